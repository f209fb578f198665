// quelmar --comparer A B: the line read, the differences written, the exit codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commun/noms.h"
#include "shell/comparer.h"
#include "shell/ligne_commande.h"
#include "soutien/soutien.h"

using shell::Ligne_commande;
using Action = Ligne_commande::Action;

namespace {

// Each row is read by Lire_ligne_commande and the fields it fills are compared. The rows put
// --mode before or after --comparer, and give values both as the next argument and after "=".
// Where no mode is given, "mots" is expected; where no machine or tolerance is given, an empty
// text.
TEST(Comparer_ligne_commande, Lecture) {
  struct Cas {
    std::vector<std::string> arguments;
    Action action;
    std::string gauche, droite, mode, tolerances, machine;
    std::string erreur;  // part of the message
  } cas[] = {
      {{"--comparer", "A.CN", "B.CN"}, Action::comparer, "A.CN", "B.CN", "mots", "", "", ""},
      {{"--comparer", "A.CN", "B.CN", "--mode", "parcours", "-m", "QUEL_01.DAT"}, Action::comparer, "A.CN", "B.CN",
       "parcours", "", "QUEL_01.DAT", ""},
      {{"--mode=texte", "--comparer", "A.CN", "B.CN", "--tolerance=X=0.01"}, Action::comparer, "A.CN", "B.CN", "texte",
       "X=0.01", "", ""},
      {{"--comparer", "A.CN", "B.CN", "--tolerance", "X Y Z = 0.01, F=5"}, Action::comparer, "A.CN", "B.CN", "mots",
       "X Y Z = 0.01, F=5", "", ""},
      {{"--comparer", "A.CN"}, Action::erreur, "", "", "", "", "", "demande deux programmes"},
      {{"--comparer", "A.CN", "B.CN", "C.CN"}, Action::erreur, "", "", "", "", "", "« C.CN » est de trop"},
      {{"--comparer", "A.CN", "B.CN", "--mode", "dessin"}, Action::erreur, "", "", "", "", "", "« dessin »"},
      {{"--comparer", "A.CN", "B.CN", "--tolerance", "X=-1"}, Action::erreur, "", "", "", "", "", "X=-1"},
      {{"--comparer", "A.CN", "B.CN", "--mode"}, Action::erreur, "", "", "", "", "", "demande une valeur"},
      {{"--mode", "texte", "A.CN"}, Action::erreur, "", "", "", "", "", "--mode va avec --comparer"},
  };
  for (const Cas& c : cas) {
    // front() needs at least one argument in each row. The second is looked at only when there is
    // one.
    SCOPED_TRACE(c.arguments.front() + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
    Ligne_commande l = shell::Lire_ligne_commande(c.arguments);
    EXPECT_EQ(l.action, c.action) << l.erreur;
    // On an error row only the message is checked. The empty file names and mode in those rows are
    // fillers, not expectations, so the loop moves on before comparing them.
    if (c.action == Action::erreur) {
      EXPECT_NE(l.erreur.find(c.erreur), std::string::npos) << l.erreur;
      continue;
    }
    EXPECT_EQ(l.comparaison.gauche, c.gauche);
    EXPECT_EQ(l.comparaison.droite, c.droite);
    EXPECT_EQ(l.comparaison.mode, c.mode);
    EXPECT_EQ(l.comparaison.tolerances, c.tolerances);
    EXPECT_EQ(l.options.machine, c.machine);
  }
  EXPECT_NE(shell::Texte_usage().find("quelmar --comparer A B"), std::string::npos);
}

struct Sortie {
  int statut;
  std::string sortie, erreurs;
};

// Fills a request as the command line would and keeps the status with both texts, so that one call
// can be checked for what it wrote on each side.
Sortie comparer(const std::string& a, const std::string& b, const std::string& mode = "mots",
                const std::string& tolerances = "", const std::string& machine = "") {
  shell::Comparaison_demandee d;
  d.gauche = a;
  d.droite = b;
  d.mode = mode;
  d.tolerances = tolerances;
  // An empty text stands for --tolerance not given, and the flag is derived from it. A test here
  // cannot ask for a tolerance given but empty.
  d.tolerances_donnees = !tolerances.empty();
  Sortie s;
  s.statut = shell::Comparer_en_ligne(d, machine, s.sortie, s.erreurs);
  return s;
}

TEST(Comparer_ligne_commande, Codes_de_sortie) {
  soutien::Repertoire_temporaire rep;
  rep.ecrire("A.CN", "%\r\nN10 G90 G00 X0 Y0\r\nN20 G01 X10. F200\r\nN30 G02 X20. Y10. R10.\r\nN40 M30\r\n");
  // Renumbered, CR LF to LF, zeros and blanks: nothing in mots.
  rep.ecrire("B.CN", "%\nN1 G90 G0 X0 Y0\nN2 G1 X10.000 F200\nN3 G2 X20. Y10. R10.\nN4 M30\n");
  // The arc in its I J form (centre X20 Y0), and a move 0.0005 further.
  rep.ecrire("C.CN", "%\r\nN10 G90 G00 X0 Y0\r\nN20 G01 X10.0005 F200\r\nN30 G02 X20. Y10. I10. J0\r\nN40 M30\r\n");
  // Numbers without a point in thousandths on this machine.
  rep.ecrire("D.CN", "%\r\nN10 G90 G00 X0 Y0\r\nN20 G01 X10000 F200\r\nN30 G02 X20000 Y10000 R10000\r\nN40 M30\r\n");
  rep.ecrire("QUEL_09.DAT", "Fraiseuse en microns\r\n");
  // The tests pass only the path of QUEL_09.DAT. This setting has to be picked up from the .CFG of
  // the same base name beside it: then X10000 is 10.000 and equals X10., while without the machine
  // the same word is reported.
  rep.ecrire("QUEL_09.CFG", "[machine]\r\nnombres_sans_point = microns\r\n");

  struct Cas {
    const char *a, *b, *mode, *tolerances, *machine;
    int statut;
    std::string sortie;
  } cas[] = {
      {"A.CN", "B.CN", "mots", "", "", 0, ""},
      {"A.CN", "B.CN", "texte", "", "", 1,
       "ligne 2 / ligne 2 : N10 -> N1, G00 -> G0\nligne 3 / ligne 3 : N20 -> N2, G01 -> G1, X10. -> X10.000\n"
       "ligne 4 / ligne 4 : N30 -> N3, G02 -> G2\nligne 5 / ligne 5 : N40 -> N4\n"},
      {"A.CN", "C.CN", "mots", "", "", 1,
       "ligne 3 / ligne 3 : X10. -> X10.0005\nligne 4 / ligne 4 : R10. -> I10. J0\n"},
      {"A.CN", "C.CN", "tolerance", "", "", 1, "ligne 4 / ligne 4 : R10. -> I10. J0\n"},
      {"A.CN", "C.CN", "parcours", "", "", 0, ""},
      {"A.CN", "C.CN", "parcours", "X=0.0001", "", 1,
       "ligne 3 / ligne 3 : N20 G01 X10. F200 -> N20 G01 X10.0005 F200\n"
       "ligne 4 / ligne 4 : N30 G02 X20. Y10. R10. -> N30 G02 X20. Y10. I10. J0\n"},
      {"A.CN", "D.CN", "mots", "", "QUEL_09.DAT", 0, ""},
      {"A.CN", "D.CN", "mots", "", "", 1, "ligne 3 / ligne 3 : X10. -> X10000\n"
                                          "ligne 4 / ligne 4 : X20. -> X20000, Y10. -> Y10000, R10. -> R10000\n"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b + " " + c.mode + " " + c.tolerances + " " + c.machine);
    // An empty machine name is passed on as it is. Made into a path, it would no longer mean that
    // no machine was asked for.
    Sortie s = comparer(rep.chemin(c.a), rep.chemin(c.b), c.mode, c.tolerances, c.machine[0] ? rep.chemin(c.machine) : "");
    EXPECT_EQ(s.statut, c.statut);
    EXPECT_EQ(s.sortie, c.sortie);
    EXPECT_EQ(s.erreurs, "");
  }
  // Trouble: a file that cannot be read, a machine that is not there, a bad mode.
  for (Sortie s : {comparer(rep.chemin("A.CN"), rep.chemin("X.CN")),
                   comparer(rep.chemin("A.CN"), rep.chemin("B.CN"), "mots", "", rep.chemin("QUEL_99.DAT")),
                   comparer(rep.chemin("A.CN"), rep.chemin("B.CN"), "dessin")}) {
    // Trouble has its own status, so it cannot be mistaken for the 1 of two programs that differ.
    EXPECT_EQ(s.statut, 2);
    EXPECT_EQ(s.sortie, "");
    // rfind with position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(s.erreurs.rfind("quelmar : ", 0), 0u) << s.erreurs;
  }
  EXPECT_NE(comparer(rep.chemin("A.CN"), rep.chemin("X.CN")).erreurs.find("X.CN"), std::string::npos);
}

TEST(Comparer_ligne_commande, Dans_le_jeu_de_la_locale) {
  const std::string texte = soutien::c8("ligne 3 / ligne 3 : (ÉBAUCHE) -> (FINITION ±) ■");
  EXPECT_EQ(shell::Vers_locale(texte), "ligne 3 / ligne 3 : (ÉBAUCHE) -> (FINITION ±) ■");
  // In ISO-8859-1, É is C9 and ± is B1, but ■ has no code and comes out as "?". The expected
  // literal is cut after \xC9 because B and A are hexadecimal digits and would be taken into the
  // escape.
  commun::fixer_jeu_des_noms("ISO-8859-1");
  EXPECT_EQ(shell::Vers_locale(texte), "ligne 3 / ligne 3 : (\xC9" "BAUCHE) -> (FINITION \xB1) ?");
  // The character set outlives this test, so it is put back for the ones that follow. The checks
  // above are EXPECT, which go on after a failure, so this line is still reached.
  commun::fixer_jeu_des_noms("");
}

}  // namespace
