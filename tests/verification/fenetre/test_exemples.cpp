// The bundled rule files: the mill's exemples/QUEL_01.VER and the lathe's QUEL_02.VER.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"
#include "verification/fenetre/verification.h"
#include "verification/moteur.h"
#include "verification/regles.h"

using soutien::c8;
using verification::Regle;

namespace {

std::string lire_exemple(const std::string& nom = "QUEL_01.VER") {
  std::string contenu;
  EXPECT_TRUE(commun::lire_fichier(std::string(QUELMAR_EXEMPLES) + "/" + nom, contenu).ok());
  return contenu;
}

// Loads the bundled file from a scratch copy; any message box fails the test.
std::vector<Regle> charger_exemple(soutien::Repertoire_temporaire& rep, const std::string& nom = "QUEL_01.VER") {
  rep.ecrire(nom, lire_exemple(nom));
  ui::sans_ecran::Ecran_test ecran;
  ui::Controle action, nombre;
  std::vector<Regle> table;
  EXPECT_TRUE(verification::fenetre::Charger_regles(ecran, nom, action, nombre, table));
  EXPECT_TRUE(ecran.vues().empty());
  EXPECT_EQ(nombre.legende, " " + std::to_string(table.size()));
  return table;
}

struct Resultat {
  std::string rapport, action;
};

Resultat verifier(const std::vector<Regle>& table, const std::string& programme) {
  ui::sans_ecran::Ecran_test ecran;
  ui::Controle texte, action;
  verification::fenetre::Verifier_programme(ecran, table, programme, texte, action);
  EXPECT_TRUE(ecran.vues().empty());
  return {texte.texte, action.legende};
}

std::string blocs(std::initializer_list<const char*> lignes) {
  std::string t;
  for (const char* l : lignes) t += std::string(l) + "\r\n";
  return t;
}

TEST(QUEL_01_VER, OctetsDuFichier) {
  for (const char* nom : {"QUEL_01.VER", "QUEL_02.VER"}) {
  SCOPED_TRACE(nom);
  const std::string f = lire_exemple(nom);
  ASSERT_FALSE(f.empty());
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '\n') {
      EXPECT_TRUE(i > 0 && f[i - 1] == '\r') << "LF without CR at " << i;
    }
    if (f[i] == '\r') {
      EXPECT_TRUE(i + 1 < f.size() && f[i + 1] == '\n') << "CR without LF at " << i;
    }
  }
  EXPECT_EQ(f.substr(f.size() - 5), "\r\n-\r\n") << "the last line is exactly \"-\"";
  // Code page 850, not UTF-8: é is one byte.
  EXPECT_NE(f.find(c8("é")), std::string::npos);
  EXPECT_EQ(f.find("\xC3"), std::string::npos);
  }
}

TEST(QUEL_01_VER, ChargeEtCouvreLesFormes) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep);
  ASSERT_GE(table.size(), 6u);
  bool sans_limite = false, avec_limite = false, prefixe = false, avant = false, apres = false;
  for (const Regle& r : table) {
    (r.Sens_limite.empty() ? sans_limite : avec_limite) = true;
    for (auto item : verification::Decouper_liste(r.Liste_trouver))
      if (!item.empty() && item.back() == '#') prefixe = true;
    (r.Sens_recherche == "AV" ? avant : apres) = true;
  }
  EXPECT_TRUE(sans_limite && avec_limite && prefixe && avant && apres);
}

TEST(QUEL_01_VER, ProgrammeCorrect) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep);
  Resultat r = verifier(table, blocs({
      "%", "O1 (PLAQUE SUPPORT)", "N10 G17 G90 G40 G49 G80", "N20 G54",
      "N30 T1 M06 (FRAISE D10)", "N40 G43 H1 Z50", "N50 M3 S1200", "N60 M8",
      "N70 G0 X-10 Y-10", "N80 G1 Z-5 F300", "N90 G41 D1 X0 Y0", "N100 G1 X100", "N110 G1 Y50",
      "N120 G40 X110 Y60", "N130 G0 Z50", "N140 M5 M9", "N150 T2 M06 (FORET D8)",
      "N160 G43 H2 Z50", "N170 M3 S2000", "N180 M8", "N190 G0 X20 Y20",
      "N200 G81 Z-10 R2 F100", "N210 X50 Y25", "N220 G80", "N230 M5 M9", "N240 G91 G28 Z0",
      "N250 G28 X0 Y0", "N260 G90", "N270 M30", "%"}));
  EXPECT_EQ(r.rapport, "");
  EXPECT_EQ(r.action, c8("Vérification terminée : pas d'erreur détectée."));
}

// The entries of a report, each without its heading.
std::vector<std::string> entrees(const std::string& rapport) {
  const std::string tete = c8(" Erreur trouvée dans le programme ISO :\r\n\r\n");
  std::vector<std::string> r;
  size_t p = rapport.find(tete);
  while (p != std::string::npos) {
    size_t debut = p + tete.size();
    p = rapport.find(tete, debut);
    std::string e = rapport.substr(debut, p == std::string::npos ? std::string::npos : p - debut);
    if (p != std::string::npos) e.resize(e.size() - 4);  // the CR LF CR LF between entries
    r.push_back(e);
  }
  return r;
}

TEST(QUEL_01_VER, ProgrammeFautif) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep);
  Resultat r = verifier(table, blocs({
      "%", "O2 (PLAQUE FAUTIVE)", "N10 G17 G90 G40 G49 G80",
      "N20 M06",                  // no tool called
      "N30 G41 D1 X0 Y0",         // no move before, never cancelled
      "N40 G0 X-10 Y-10",
      "N50 G1 Z-5 F300",          // feed with the spindle stopped
      "N60 M3 S1200",             // never stopped before M30
      "N70 G81 Z-10 R2 F100",     // cycle never cancelled
      "N80 M8",                   // coolant never stopped
      "N90 M30", "%"}));
  for (const char* entree :
       {" Il doit y avoir avant la fonction M06 (changement d'outil) située au bloc N20 (ligne 4) une "
        "fonction T (appel du numéro d'outil)",
        " Il doit y avoir avant la fonction G41 (correction de rayon à gauche) située au bloc N30 (ligne 5) "
        "une fonction G0,G1,G00,G01 (déplacement d'approche)",
        " Il doit y avoir après la fonction G41 (correction de rayon à gauche) située au bloc N30 (ligne 5) "
        "une fonction G40 (annulation de la correction de rayon)",
        // One entry for the feed, whichever form of the stop the program uses.
        " Il doit y avoir avant la fonction F (vitesse d'avance) située au bloc N50 (ligne 7) une fonction "
        "M3,M4,M03,M04 (mise en rotation de la broche) placée après l'une des fonctions M5,M05 qui précède le F.",
        " Il doit y avoir après la fonction M3 (rotation de la broche à droite) située au bloc N60 (ligne 8) "
        "une fonction M5,M05 (arrêt de la broche) placée avant l'une des fonctions M30,M2,M02 qui suit le M3.",
        " Il doit y avoir après la fonction G81 (cycle de perçage) située au bloc N70 (ligne 9) une fonction "
        "G80,G0,G00,G1,G01,G2,G02,G3,G03 (annulation du cycle)",
        " Il doit y avoir après la fonction M8 (arrosage) située au bloc N80 (ligne 10) une fonction M9,M09 "
        "(arrêt de l'arrosage) placée avant l'une des fonctions M30,M2,M02 qui suit le M8."}) {
    const std::vector<std::string> e = entrees(r.rapport);
    EXPECT_NE(std::find(e.begin(), e.end(), c8(entree)), e.end()) << entree;
  }
  EXPECT_EQ(r.action, c8("Vérification terminée : 7 erreurs détectées."));
}

struct Cas_regles {
  const char* quoi;
  std::vector<const char*> programme;
  std::vector<const char*> attendu;  // the report's entries, in order
};

void verifier_cas(const std::vector<Regle>& table, const std::vector<Cas_regles>& cas) {
  for (const Cas_regles& c : cas) {
    SCOPED_TRACE(c.quoi);
    std::string programme;
    for (const char* l : c.programme) programme += std::string(l) + "\r\n";
    std::vector<std::string> attendu;
    for (const char* e : c.attendu) attendu.push_back(" " + c8(e));  // each entry begins with a blank
    EXPECT_EQ(entrees(verifier(table, programme).rapport), attendu);
  }
}

// Posts write the codes with a leading zero (M03, G01): the mill's rules know both forms.
TEST(QUEL_01_VER, FormesAvecZeroEnTete) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep);
  verifier_cas(table, {
      {"tout en forme longue",
       {"%", "N10 G90 G40 G80", "N20 T1 M06", "N30 M03 S1000", "N40 M08", "N50 G00 X-10 Y0",
        "N60 G01 Z-2 F100", "N70 G41 D1 X0", "N80 G01 X50", "N90 G40 X60", "N100 M05 M09", "N110 M30", "%"},
       {}},
      {"changement d'outil M6 sans outil appelé",
       {"%", "N10 M6", "N20 M30", "%"},
       {"Il doit y avoir avant la fonction M6 (changement d'outil) située au bloc N10 (ligne 2) une fonction T "
        "(appel du numéro d'outil)"}},
      {"avance après un arrêt M05, sans remise en rotation",
       {"%", "N10 M03 S800", "N20 G01 X10 F100", "N30 M05", "N40 G01 X20 F100", "N50 M30", "%"},
       {"Il doit y avoir avant la fonction F (vitesse d'avance) située au bloc N40 (ligne 5) une fonction "
        "M3,M4,M03,M04 (mise en rotation de la broche) placée après l'une des fonctions M5,M05 qui précède le F."}},
      {"avance après un arrêt M05 puis M04",
       {"%", "N10 M03 S800", "N20 M05", "N30 M04 S800", "N40 G01 X20 F100", "N50 M05", "N60 M30", "%"},
       {}},
      {"arrosage M08 jamais arrêté",
       {"%", "N10 M08", "N20 M05"},
       {"Il doit y avoir après la fonction M08 (arrosage) située au bloc N10 (ligne 2) une fonction M9,M09 "
        "(arrêt de l'arrosage) placée avant l'une des fonctions M30,M2,M02 qui suit le M08."}},
      {"broche M03 jamais arrêtée avant M02",
       {"%", "N10 M03 S800", "N20 M02"},
       {"Il doit y avoir après la fonction M03 (rotation de la broche à droite) située au bloc N10 (ligne 2) une "
        "fonction M5,M05 (arrêt de la broche) placée avant l'une des fonctions M30,M2,M02 qui suit le M03."}},
  });
}

// The lathe's rules: the nose radius compensation, the spindle speed limit before a
// constant cutting speed, and threading at a constant spindle speed.
TEST(QUEL_02_VER, ReglesDuTour) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep, "QUEL_02.VER");
  verifier_cas(table, {
      {"profil correct",
       {"%", "N10 G18 G21 G40 G99", "N20 T0101", "N30 G50 S3000", "N40 G96 S200 M3", "N50 M8",
        "N60 G0 X47 Z2", "N70 G42 X20", "N80 G1 Z-30 F0.2", "N90 G40 G0 X100 Z100", "N100 G97 S800 M03",
        "N110 G76 X18.16 Z-26 P920 Q400 F1.5", "N120 M05 M09", "N130 M30", "%"},
       {}},
      {"vitesse de coupe constante sans limitation",
       {"%", "N10 G96 S200 M3", "N20 M5", "N30 M30", "%"},
       {"Il doit y avoir avant la fonction G96 (vitesse de coupe constante) située au bloc N10 (ligne 2) une "
        "fonction G50 (limitation de la vitesse de broche)"}},
      {"filetage resté en vitesse de coupe constante",
       {"%", "N10 G97 S500 M3", "N20 G50 S2000", "N30 G96 S180", "N40 G33 Z-20 F1.5", "N50 M5", "N60 M30", "%"},
       {"Il doit y avoir avant la fonction G33 (filetage) située au bloc N40 (ligne 5) une fonction G97 "
        "(vitesse de rotation constante) placée après la fonction G96 qui précède le G33."}},
      {"correction de bec jamais annulée",
       {"%", "N10 G0 X20 Z2", "N20 G41 X18", "N30 M30", "%"},
       {"Il doit y avoir après la fonction G41 (correction de rayon de bec à gauche) située au bloc N20 (ligne 3) "
        "une fonction G40 (annulation de la correction)"}},
  });
}

// Each bundled rule still bites: a program written to break it gives that rule's entry,
// and only it.
void chaque_regle_mord(const std::vector<Regle>& table, const std::vector<std::vector<const char*>>& fautifs) {
  ASSERT_EQ(fautifs.size(), table.size()) << "one program a rule";
  for (size_t i = 0; i < table.size(); ++i) {
    const Regle& r = table[i];
    SCOPED_TRACE(commun::utf8(r.Fonction_si + r.Texte_si + " " + r.Sens_recherche));
    std::string programme;
    for (const char* l : fautifs[i]) programme += std::string(l) + "\r\n";
    const std::vector<std::string> e = entrees(verifier(table, programme).rapport);
    ASSERT_EQ(e.size(), 1u) << commun::utf8(programme);
    EXPECT_EQ(e[0].rfind(c8(r.Sens_recherche == "AV" ? " Il doit y avoir avant la fonction " : " Il doit y avoir après la fonction ") +
                             r.Fonction_si + r.Texte_si + c8(" située"), 0), 0u)
        << commun::utf8(e[0]);
    std::string liste = r.Liste_trouver;
    if (liste.back() == '#') liste.pop_back();
    EXPECT_NE(e[0].find(" une fonction " + liste + r.Texte_trouver), std::string::npos) << commun::utf8(e[0]);
  }
}

// The rules a mill's and a lathe's programs share, in the files' order.
const std::vector<std::vector<const char*>> FAUTIFS_COMMUNS = {
    {"%", "N10 G1 X5 F100", "N20 M30"},  // feed, the spindle never started
    {"%", "N10 M8", "N20 M30"},          // coolant never stopped
    {"%", "N10 M08", "N20 M30"},
    {"%", "N10 M3 S1000", "N20 M30"},    // spindle never stopped
    {"%", "N10 M03 S1000", "N20 M2"},
    {"%", "N10 M4 S1000", "N20 M02"},
    {"%", "N10 M04 S1000", "N20 M30"},
};

TEST(QUEL_01_VER, ChaqueRegleMord) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep);
  std::vector<std::vector<const char*>> fautifs = {
      {"%", "N10 M06", "N20 M30"},
      {"%", "N10 M6", "N20 M30"},
      {"%", "N10 G41 D1 X0", "N20 G40", "N30 M30"},
      {"%", "N10 G42 D1 X0", "N20 G40", "N30 M30"},
      {"%", "N10 G0 X0", "N20 G41 D1 X5", "N30 M30"},
      {"%", "N10 G0 X0", "N20 G42 D1 X5", "N30 M30"},
  };
  fautifs.insert(fautifs.end(), FAUTIFS_COMMUNS.begin(), FAUTIFS_COMMUNS.end());
  for (const char* cycle : {"N10 G81 Z-5 R1", "N10 G82 Z-5 R1 P500", "N10 G83 Z-20 R1 Q5", "N10 G84 Z-10 R5",
                            "N10 G85 Z-10 R1", "N10 G86 Z-10 R1", "N10 G89 Z-10 R1 P500", "N10 G73 Z-20 R1 Q2",
                            "N10 G74 Z-10 R5"})
    fautifs.push_back({"%", cycle, "N20 M30"});  // cycle never cancelled
  chaque_regle_mord(table, fautifs);
}

TEST(QUEL_02_VER, ChaqueRegleMord) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep, "QUEL_02.VER");
  std::vector<std::vector<const char*>> fautifs = {
      {"%", "N10 G41 X20", "N20 G40", "N30 M30"},
      {"%", "N10 G42 X20", "N20 G40", "N30 M30"},
      {"%", "N10 G0 X20 Z2", "N20 G41 X18", "N30 M30"},
      {"%", "N10 G0 X20 Z2", "N20 G42 X18", "N30 M30"},
      {"%", "N10 G96 S200", "N20 M30"},
      {"%", "N10 G50 S2000", "N20 G96 S180", "N30 G33 Z-20 K1.5", "N40 M30"},
      {"%", "N10 G76 X18.16 Z-26 P920 Q400", "N20 M30"},
  };
  fautifs.insert(fautifs.end(), FAUTIFS_COMMUNS.begin(), FAUTIFS_COMMUNS.end());
  chaque_regle_mord(table, fautifs);
}

// Fanuc macros: IF, GOTO, WHILE, FIX and the like hold no function of the rules.
TEST(QUEL_01_VER, MacroSansFausseAlerte) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep);
  Resultat r = verifier(table, blocs({
      "%", "O9010 (PERCAGE EN GRILLE)", "N10 #1=0 (COMPTEUR)", "N20 #2=#5041", "N30 T3 M06",
      "N40 G43 H3 Z50", "N50 M03 S1500", "N60 M08", "N70 WHILE[#1LT#20]DO1", "N80 #3=FIX[#1/#21]",
      "N90 #4=#1-#3*#21", "N100 IF[#4EQ0]GOTO120", "N110 IF[#1 EQ 1] GOTO 5", "N120 G0 X[#3*#22] Y[#4*#23]",
      "N130 G81 Z-#24 R2 F#9", "N140 G80", "N150 #1=#1+1", "N160 END1", "N5 #5=ROUND[#2]",
      "N170 IF[#5NE#2]THEN#6=1", "N180 G1 Z5 F[#9*2]", "N190 M05 M09", "N200 M30", "%"}));
  EXPECT_EQ(r.rapport, "");
  EXPECT_EQ(r.action, c8("Vérification terminée : pas d'erreur détectée."));
}

}  // namespace
