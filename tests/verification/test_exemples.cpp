// The bundled rule file of the mill, exemples/QUEL_01.VER.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"
#include "verification/moteur.h"
#include "verification/regles.h"

using soutien::c8;
using verification::Regle;

namespace {

// Reads the rule file from the directory given by the QUELMAR_EXEMPLES macro. A failed read is
// recorded with EXPECT, since ASSERT cannot be used in a function that returns a value, so the
// caller still goes on with whatever contenu holds.
std::string lire_exemple() {
  std::string contenu;
  EXPECT_TRUE(commun::lire_fichier(std::string(QUELMAR_EXEMPLES) + "/QUEL_01.VER", contenu).ok());
  return contenu;
}

// Loads the bundled file from a scratch copy; any message box fails the test.
std::vector<Regle> charger_exemple(soutien::Repertoire_temporaire& rep) {
  // The copy has to be written first, under the same bare name that Charger_regles is given below.
  rep.ecrire("QUEL_01.VER", lire_exemple());
  ui::Ecran_test ecran;
  ui::Controle action, nombre;
  std::vector<Regle> table;
  EXPECT_TRUE(verification::Charger_regles(ecran, "QUEL_01.VER", action, nombre, table));
  EXPECT_TRUE(ecran.vues().empty());
  // The caption is a space followed by the number of rules, so 12 rules give " 12".
  EXPECT_EQ(nombre.legende, " " + std::to_string(table.size()));
  return table;
}

// What a verification leaves in the two controls: the report text and the closing status caption.
struct Resultat {
  std::string rapport, action;
};

// Runs the verification through the same entry point as the screen, with fresh controls for each
// call so that nothing carries over between programs. A message box counts as a failure here too.
Resultat verifier(const std::vector<Regle>& table, const std::string& programme) {
  ui::Ecran_test ecran;
  ui::Controle texte, action;
  verification::Verifier_programme(ecran, table, programme, texte, action);
  EXPECT_TRUE(ecran.vues().empty());
  return {texte.texte, action.legende};
}

// Ends every block with CR LF, the last one included.
std::string blocs(std::initializer_list<const char*> lignes) {
  std::string t;
  for (const char* l : lignes) t += std::string(l) + "\r\n";
  return t;
}

TEST(QUEL_01_VER, OctetsDuFichier) {
  const std::string f = lire_exemple();
  ASSERT_FALSE(f.empty());
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '\n') {
      // The i > 0 test keeps f[i - 1] inside the text when the file starts with LF. With the CR
      // check below, line ends can only be whole CR LF pairs.
      EXPECT_TRUE(i > 0 && f[i - 1] == '\r') << "LF without CR at " << i;
    }
    if (f[i] == '\r') {
      EXPECT_TRUE(i + 1 < f.size() && f[i + 1] == '\n') << "CR without LF at " << i;
    }
  }
  // The leading CR LF in the five characters compared proves that the dash stands alone on its
  // line.
  EXPECT_EQ(f.substr(f.size() - 5), "\r\n-\r\n") << "the last line is exactly \"-\"";
  // Code page 850, not UTF-8: é is one byte.
  EXPECT_NE(f.find(c8("é")), std::string::npos);
  // In UTF-8, é would be the two bytes C3 A9, so a C3 byte betrays a file saved in the wrong
  // encoding.
  EXPECT_EQ(f.find("\xC3"), std::string::npos);
}

TEST(QUEL_01_VER, ChargeEtCouvreLesFormes) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep);
  ASSERT_GE(table.size(), 6u);
  bool sans_limite = false, avec_limite = false, prefixe = false, avant = false, apres = false;
  // Each rule sets one flag of each pair; a search direction other than "AV" counts as "after".
  for (const Regle& r : table) {
    (r.Sens_limite.empty() ? sans_limite : avec_limite) = true;
    // A trailing # marks a prefix, as in T#, which T1 satisfies. The empty test must come before
    // back(), which is undefined on an empty string.
    for (auto item : verification::Decouper_liste(r.Liste_trouver))
      if (!item.empty() && item.back() == '#') prefixe = true;
    (r.Sens_recherche == "AV" ? avant : apres) = true;
  }
  EXPECT_TRUE(sans_limite && avec_limite && prefixe && avant && apres);
}

TEST(QUEL_01_VER, ProgrammeCorrect) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep);
  // Both tools go through a full cycle. For the F of N200, the search backwards meets M3 at N170
  // before the M5 of N140, so the spindle is running again.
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

TEST(QUEL_01_VER, ProgrammeFautif) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep);
  // The F of N70 is no fault, because M3 at N60 already precedes it; only the F of N50 is.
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
  // Entries of rules with a limit end in a full stop. The others have none, so a CR LF is required
  // after them, to make sure that the text stops there. Each entry is searched on its own, so
  // their order is not checked.
  for (const char* entree :
       {" Il doit y avoir avant la fonction M06 (changement d'outil) située au bloc N20 une "
        "fonction T (appel du numéro d'outil)",
        " Il doit y avoir avant la fonction G41 (correction de rayon à gauche) située au bloc N30 "
        "une fonction G0,G1 (déplacement d'approche)",
        " Il doit y avoir après la fonction G41 (correction de rayon à gauche) située au bloc N30 "
        "une fonction G40 (annulation de la correction de rayon)",
        " Il doit y avoir avant la fonction F (vitesse d'avance) située au bloc N50 une fonction "
        "M3,M4 (mise en rotation de la broche) placée après la fonction M5 qui précède le F.",
        " Il doit y avoir après la fonction G81 (cycle de perçage) située au bloc N70 une fonction "
        "G80 (annulation du cycle)",
        " Il doit y avoir après la fonction M8 (arrosage) située au bloc N80 une fonction M9 "
        "(arrêt de l'arrosage) placée avant la fonction M30 qui suit le M8.",
        " Il doit y avoir après la fonction S (vitesse de broche) située au bloc N60 une fonction "
        "M5 (arrêt de la broche) placée avant la fonction M30 qui suit le S."})
    EXPECT_NE(r.rapport.find(c8(entree) + (std::string(entree).back() == '.' ? "" : "\r\n")),
              std::string::npos)
        << entree;
  // The exact count catches surplus entries, which the searches above would let through.
  EXPECT_EQ(r.action, c8("Vérification terminée : 7 erreurs détectées."));
}

}  // namespace
