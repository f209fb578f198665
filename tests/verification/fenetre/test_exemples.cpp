// The bundled rule files: the mill's exemples/QUEL_01.VER and the lathe's QUEL_02.VER.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"
#include "verification/fenetre/verification.h"
#include "reglages/reglages.h"
#include "verification/course.h"
#include "verification/moteur.h"
#include "verification/regles.h"

using soutien::c8;
using verification::Regle;

namespace {

// Bundled files are read as raw bytes, loaded through the window's own rule loader, and run
// against short ISO programs whose reports are compared with exact French text. charger_exemple
// yields the rule table, verifier runs one program on a silent headless screen, and entrees cuts
// the report into entries for verifier_cas and chaque_regle_mord. The macro and LinuxCNC tests go
// through constats, which calls the engine without a screen. Tables of expected programs follow
// the order of the rules in the files, so moving a rule or changing its triggers means changing
// them too.
std::string lire_exemple(const std::string& nom = "QUEL_01.VER") {
  std::string contenu;
  EXPECT_TRUE(commun::lire_fichier(std::string(QUELMAR_EXEMPLES) + "/" + nom, contenu).ok());
  return contenu;
}

// Loads the bundled file from a scratch copy; any message box fails the test.
std::vector<Regle> charger_exemple(soutien::Repertoire_temporaire& rep, const std::string& nom = "QUEL_01.VER") {
  // The loader below is given the bare name, so the copy must carry the same name as the bundled
  // file and be written before the call.
  rep.ecrire(nom, lire_exemple(nom));
  ui::sans_ecran::Ecran_test ecran;
  ui::Controle action, nombre;
  std::vector<Regle> table;
  EXPECT_TRUE(verification::fenetre::Charger_regles(ecran, nom, action, nombre, table));
  EXPECT_TRUE(ecran.vues().empty());
  // The count is shown with a leading blank: a table of 7 rules gives " 7".
  EXPECT_EQ(nombre.legende, " " + std::to_string(table.size()));
  return table;
}

// Both texts come straight from the controls in code page 850, so expected values go through c8
// before they are compared.
struct Resultat {
  std::string rapport, action;
};

// Screen and controls are new at each call, so nothing from an earlier program can pass for the
// result of this one. No answer is scripted: a program that raises a box, such as one with an
// unclosed comment, fails here and not in a later comparison.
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

// Checks the bytes themselves, before any loader has had a chance to smooth over line ends or
// accents. Both rule files go through the same loop although the test bears the mill's name.
TEST(QUEL_01_VER, OctetsDuFichier) {
  for (const char* nom : {"QUEL_01.VER", "QUEL_02.VER"}) {
  SCOPED_TRACE(nom);
  const std::string f = lire_exemple(nom);
  // An empty read ends the test here, since the tail compared further down starts at size() - 5.
  ASSERT_FALSE(f.empty());
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '\n') {
      // i > 0 comes first, so that a file starting with LF fails the check without reading before
      // its first byte.
      EXPECT_TRUE(i > 0 && f[i - 1] == '\r') << "LF without CR at " << i;
    }
    if (f[i] == '\r') {
      // The converse check: together the two allow only whole CR LF pairs, and a CR as the very
      // last byte fails on the size test.
      EXPECT_TRUE(i + 1 < f.size() && f[i + 1] == '\n') << "CR without LF at " << i;
    }
  }
  // Five bytes: the end of the line before, the dash, and the dash's own line end. A trailing
  // blank or an extra empty line would change them.
  EXPECT_EQ(f.substr(f.size() - 5), "\r\n-\r\n") << "the last line is exactly \"-\"";
  // Code page 850, not UTF-8: é is one byte.
  EXPECT_NE(f.find(c8("é")), std::string::npos);
  // In UTF-8 é is the pair C3 A9, so a file saved in that encoding by an editor is caught by its
  // first byte.
  EXPECT_EQ(f.find("\xC3"), std::string::npos);
  }
}

// Guards the variety of the mill's rules, not their wording: if an edit removed the last rule of
// some form, the other tests would no longer exercise that form in the loader and the engine.
TEST(QUEL_01_VER, ChargeEtCouvreLesFormes) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep);
  ASSERT_GE(table.size(), 6u);
  // Each rule sets one flag of the pair sans_limite/avec_limite and one of avant/apres, so a
  // single rule can't satisfy either pair: at least two different rules are needed.
  bool sans_limite = false, avec_limite = false, prefixe = false, avant = false, apres = false;
  bool dans_le_bloc = false, liste = false;
  for (const Regle& r : table) {
    // Counted only together with a backward search, the form the failure message below names.
    dans_le_bloc |= r.Dans_le_bloc && r.Sens_recherche == "AV";
    // A comma in the trigger means that one rule serves several functions, such as G41 and G42.
    liste |= r.Fonction_si.find(',') != std::string::npos;
    (r.Sens_limite.empty() ? sans_limite : avec_limite) = true;
    // A final '#' marks an item that matches by its beginning: T# is met by T1 as well as T2.
    for (auto item : verification::Decouper_liste(r.Liste_trouver))
      if (!item.empty() && item.back() == '#') prefixe = true;
    (r.Sens_recherche == "AV" ? avant : apres) = true;
  }
  EXPECT_TRUE(sans_limite && avec_limite && prefixe && avant && apres);
  EXPECT_TRUE(dans_le_bloc && liste) << "CHERCHER AVANT OU DANS LE BLOC, SI with a list";
}

TEST(QUEL_01_VER, ProgrammeCorrect) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep);
  // Two tools, so that the limits of the rules are exercised: the G81 at N200 follows the M5 at
  // N140 and is accepted only because M3 comes again at N170. Likewise M8 at N60 and at N180 each
  // have their own M9, G41 at N90 has a move before it at N70 and its G40 at N120, and G80 at N220
  // closes the cycle.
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
  // The heading is searched in code page 850, like the report. Whatever stands before the first
  // heading is skipped, and a report without a heading gives an empty list.
  const std::string tete = c8(" Erreur trouvée dans le programme ISO :\r\n\r\n");
  std::vector<std::string> r;
  size_t p = rapport.find(tete);
  while (p != std::string::npos) {
    // p is moved to the next heading before the entry is cut: the entry runs from debut to that
    // heading, or to the end of the report once find returns npos, which also ends the loop.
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
  // The G40 on N10 doesn't help the G41 on N30, because that rule searches forward. The G81 gives
  // no spindle entry, since M3 stands at N60 just before it; only the G1 at N50 comes too early.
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
  // The entries are looked up one by one, so their order is free here. A rule's limit is quoted
  // even when the program never reaches it: the G1 entry speaks of M5,M05 although this program
  // has neither.
  for (const char* entree :
       {" Il doit y avoir avant la fonction M06 (changement d'outil) située au bloc N20 (ligne 4) une "
        "fonction T (appel du numéro d'outil)",
        " Il doit y avoir avant la fonction G41 (correction de rayon) située au bloc N30 (ligne 5) "
        "une fonction G0,G1,G00,G01 (déplacement d'approche)",
        " Il doit y avoir après la fonction G41 (correction de rayon) située au bloc N30 (ligne 5) "
        "une fonction G40 (annulation de la correction de rayon)",
        // One entry for the cut, whichever form of the stop the program uses.
        " Il doit y avoir avant la fonction G1 (usinage) située au bloc N50 (ligne 7) une fonction "
        "M3,M4,M03,M04 (mise en rotation de la broche) placée après l'une des fonctions M5,M05 qui précède le G1.",
        " Il doit y avoir après la fonction M3 (rotation de la broche) située au bloc N60 (ligne 8) "
        "une fonction M5,M05 (arrêt de la broche) placée avant l'une des fonctions M30,M2,M02 qui suit le M3.",
        " Il doit y avoir après la fonction G81 (cycle fixe) située au bloc N70 (ligne 9) une fonction "
        "G80,G0,G00,G1,G01,G2,G02,G3,G03 (annulation du cycle)",
        " Il doit y avoir après la fonction M8 (arrosage) située au bloc N80 (ligne 10) une fonction M9,M09 "
        "(arrêt de l'arrosage) placée avant l'une des fonctions M30,M2,M02 qui suit le M8."}) {
    const std::vector<std::string> e = entrees(r.rapport);
    // The whole entry must be equal, not just contained, so a lost or added word in the rule
    // file's texts shows up.
    EXPECT_NE(std::find(e.begin(), e.end(), c8(entree)), e.end()) << entree;
  }
  // With seven different entries found above, a count of 7 also rules out any extra one.
  EXPECT_EQ(r.action, c8("Vérification terminée : 7 erreurs détectées."));
}

// One named case: quoi appears in the failure trace, and an empty attendu means that the program
// must give no entry at all.
struct Cas_regles {
  const char* quoi;
  std::vector<const char*> programme;
  std::vector<const char*> attendu;  // the report's entries, in order
};

// Compares whole lists, so an extra entry, a lost one or a change of order fails, unlike the
// lookups in ProgrammeFautif.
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
  // In the third case M03 at N10 covers the G01 at N20, but the search back from the G01 at N40
  // meets M05 at N30 first and stops, so M03 no longer counts. The fourth case puts M04 after the
  // stop and is accepted. The M08 case has no M30: the search for M9 also ends at the end of the
  // program.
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
       {"Il doit y avoir avant la fonction G01 (usinage) située au bloc N40 (ligne 5) une fonction "
        "M3,M4,M03,M04 (mise en rotation de la broche) placée après l'une des fonctions M5,M05 qui précède le G01."}},
      {"avance après un arrêt M05 puis M04",
       {"%", "N10 M03 S800", "N20 M05", "N30 M04 S800", "N40 G01 X20 F100", "N50 M05", "N60 M30", "%"},
       {}},
      {"arrosage M08 jamais arrêté",
       {"%", "N10 M08", "N20 M05"},
       {"Il doit y avoir après la fonction M08 (arrosage) située au bloc N10 (ligne 2) une fonction M9,M09 "
        "(arrêt de l'arrosage) placée avant l'une des fonctions M30,M2,M02 qui suit le M08."}},
      {"broche M03 jamais arrêtée avant M02",
       {"%", "N10 M03 S800", "N20 M02"},
       {"Il doit y avoir après la fonction M03 (rotation de la broche) située au bloc N10 (ligne 2) une "
        "fonction M5,M05 (arrêt de la broche) placée avant l'une des fonctions M30,M2,M02 qui suit le M03."}},
  });
}

// The lathe's rules: the nose radius compensation, the spindle speed limit before a
// constant cutting speed, and threading at a constant spindle speed.
TEST(QUEL_02_VER, ReglesDuTour) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep, "QUEL_02.VER");
  // In the threading case G97 at N10 doesn't count for G33 at N40, because G96 at N30 lies between
  // them and bounds the search. The correct profile has G97 at N100, after its G96 at N40, and so
  // passes. G50 must come before G96: N30 then N40 there, none at all in the second case.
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
       {"Il doit y avoir après la fonction G41 (correction de rayon de bec) située au bloc N20 (ligne 3) "
        "une fonction G40 (annulation de la correction)"}},
  });
}

// Each bundled rule still bites: for each of its triggers, a program written to break it
// gives that rule's entry on that trigger, and only it.
struct Fautif {
  // The trigger spelled exactly as in the rule's list, since it is compared with the item and then
  // searched for in the report.
  std::string declencheur;
  // Lines without their CR LF; chaque_regle_mord adds it.
  std::vector<std::string> programme;
};

// The tables are parallel: fautifs[i] belongs to rule i and its j-th program to the j-th trigger
// of that rule, both in file order. A rule or a trigger added to a file therefore fails here until
// a program is written for it.
void chaque_regle_mord(const std::vector<Regle>& table, const std::vector<std::vector<Fautif>>& fautifs) {
  // Checked before the loop, which indexes fautifs by the table's size; a fatal failure leaves
  // this function at once.
  ASSERT_EQ(fautifs.size(), table.size()) << "one list a rule";
  for (size_t i = 0; i < table.size(); ++i) {
    const Regle& r = table[i];
    const std::vector<std::string_view> declencheurs = verification::Decouper_liste(r.Fonction_si);
    ASSERT_EQ(fautifs[i].size(), declencheurs.size()) << "one program a trigger: " << r.Fonction_si;
    for (size_t j = 0; j < declencheurs.size(); ++j) {
      const Fautif& f = fautifs[i][j];
      // Rule texts are in code page 850 and are turned into UTF-8 for the messages only; the
      // comparisons keep the original bytes.
      SCOPED_TRACE(commun::utf8(std::string(f.declencheur) + r.Texte_si + " " + r.Sens_recherche));
      EXPECT_EQ(declencheurs[j], f.declencheur);
      std::string programme;
      for (const std::string& l : f.programme) programme += l + "\r\n";
      const std::vector<std::string> e = entrees(verifier(table, programme).rapport);
      // Exactly one entry: the program must satisfy all the other rules, otherwise the entry
      // checked below might belong to one of them.
      ASSERT_EQ(e.size(), 1u) << commun::utf8(programme);
      // rfind with position 0 can match only at the start, so this is a prefix test. For M06 the
      // prefix reads " Il doit y avoir avant la fonction M06 (changement d'outil) située".
      EXPECT_EQ(e[0].rfind(c8(r.Sens_recherche == "AV" ? " Il doit y avoir avant la fonction " : " Il doit y avoir après la fonction ") +
                               f.declencheur + r.Texte_si + c8(" située"), 0), 0u)
          << commun::utf8(e[0]);
      std::string liste = r.Liste_trouver;
      // The report prints a prefix item without its mark: the list T# appears as "une fonction T".
      // back() needs a list that isn't empty.
      if (liste.back() == '#') liste.pop_back();
      EXPECT_NE(e[0].find(" une fonction " + liste + r.Texte_trouver), std::string::npos) << commun::utf8(e[0]);
    }
  }
}

// A cut of each kind, the spindle never started: a move, or a cycle then cancelled.
std::vector<Fautif> coupes_sans_broche(std::initializer_list<const char*> codes) {
  // Gives one program for each code, in the order of the codes, which must be that of the rule's
  // trigger list.
  std::vector<Fautif> r;
  for (const std::string code : codes) {
    // A code outside this list is taken for a cycle and gets a G80 on the next line; without it
    // the mill's rule on cycles never cancelled would add a second entry.
    const std::vector<std::string> deplacements = {"G1", "G01", "G2", "G02", "G3", "G03"};
    if (std::find(deplacements.begin(), deplacements.end(), code) != deplacements.end())
      r.push_back({code, {"%", "N10 " + code + " X10 Y0 R5 F100", "N20 M30"}});
    else
      r.push_back({code, {"%", "N10 " + code + " Z-5 R1 F100", "N20 G80", "N30 M30"}});
  }
  return r;
}

// The rules a mill's and a lathe's programs share, in the files' order.
const std::vector<std::vector<Fautif>> FAUTIFS_COMMUNS = {
    {{"M8", {"%", "N10 M8", "N20 M30"}}, {"M08", {"%", "N10 M08", "N20 M30"}}},  // coolant never stopped
    {{"M3", {"%", "N10 M3 S1000", "N20 M30"}},  // spindle never stopped
     {"M03", {"%", "N10 M03 S1000", "N20 M2"}},
     {"M4", {"%", "N10 M4 S1000", "N20 M02"}},
     {"M04", {"%", "N10 M04 S1000", "N20 M30"}}},
};

TEST(QUEL_01_VER, ChaqueRegleMord) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep);
  // The first four rules of the file. G41 and G42 trigger two of them, and each program satisfies
  // the other: the first pair has no move before but a G40 after, the second has a G0 before and
  // no G40.
  std::vector<std::vector<Fautif>> fautifs = {
      {{"M6", {"%", "N10 M6", "N20 M30"}}, {"M06", {"%", "N10 M06", "N20 M30"}}},
      {{"G41", {"%", "N10 G41 D1 X0", "N20 G40", "N30 M30"}}, {"G42", {"%", "N10 G42 D1 X0", "N20 G40", "N30 M30"}}},
      {{"G41", {"%", "N10 G0 X0", "N20 G41 D1 X5", "N30 M30"}}, {"G42", {"%", "N10 G0 X0", "N20 G42 D1 X5", "N30 M30"}}},
      coupes_sans_broche({"G1", "G01", "G2", "G02", "G3", "G03", "G73", "G74", "G81", "G82", "G83", "G84", "G85",
                          "G86", "G89"}),
  };
  // The two shared rules come next, then the cycles: 4 + 2 + 1 lists for the 7 rules.
  fautifs.insert(fautifs.end(), FAUTIFS_COMMUNS.begin(), FAUTIFS_COMMUNS.end());
  // A cycle never cancelled, the spindle started and stopped.
  std::vector<Fautif> jamais_annules;
  // M3 before and M5 after keep both spindle rules quiet, so only the lack of a G80 is reported.
  for (const std::string cycle : {"G73", "G74", "G81", "G82", "G83", "G84", "G85", "G86", "G89"})
    jamais_annules.push_back({cycle, {"%", "N10 M3 S1000", "N20 " + cycle + " Z-10 R1 F100", "N30 M5", "N40 M30"}});
  fautifs.push_back(jamais_annules);
  chaque_regle_mord(table, fautifs);
}

TEST(QUEL_02_VER, ChaqueRegleMord) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep, "QUEL_02.VER");
  // Five rules of the lathe's own, then the two shared ones. The G33 program gives G50 before G96,
  // so that the speed limit rule stays quiet and only the lack of G97 is reported.
  std::vector<std::vector<Fautif>> fautifs = {
      {{"G41", {"%", "N10 G41 X20", "N20 G40", "N30 M30"}}, {"G42", {"%", "N10 G42 X20", "N20 G40", "N30 M30"}}},
      {{"G41", {"%", "N10 G0 X20 Z2", "N20 G41 X18", "N30 M30"}},
       {"G42", {"%", "N10 G0 X20 Z2", "N20 G42 X18", "N30 M30"}}},
      {{"G96", {"%", "N10 G96 S200", "N20 M30"}}},
      {{"G33", {"%", "N10 G50 S2000", "N20 G96 S180", "N30 G33 Z-20 K1.5", "N40 M30"}},
       {"G76", {"%", "N10 G76 X18.16 Z-26 P920 Q400", "N20 M30"}}},
      coupes_sans_broche({"G1", "G01", "G2", "G02", "G3", "G03"}),
  };
  fautifs.insert(fautifs.end(), FAUTIFS_COMMUNS.begin(), FAUTIFS_COMMUNS.end());
  chaque_regle_mord(table, fautifs);
}

// Fanuc macros: IF, GOTO, WHILE, FIX and the like hold no function of the rules.
TEST(QUEL_01_VER, MacroSansFausseAlerte) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep);
  // The real functions here are all in order: T3 before M06, M03 at N50 before the G81 and the G1,
  // G80 at N140, M05 and M09 at N190. An entry could therefore come only from macro text read as a
  // function, such as the G of GOTO or the T of LT#20.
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

namespace {

// The entries of the bundled rules on one program: "line trigger" each.
std::vector<std::string> constats(const std::vector<Regle>& table, const std::string& programme) {
  // Calls the engine directly, so an unclosed comment becomes a line of the list instead of a
  // message box, and a long run over many programs goes on.
  const verification::Verification v = verification::Verifier(programme, table, commun::sans_avancement());
  std::vector<std::string> r;
  if (v.commentaire_non_ferme) r.push_back("commentaire non fermé");
  for (const verification::Entree& e : v.entrees)
    r.push_back(std::to_string(e.ligne) + " " + programme.substr(e.position, e.longueur));
  return r;
}

// Fanuc macros of a workshop: a main program that calls a drilling pattern by G65 and a
// tool change by M98, both in the same file, and macros full of IF, GOTO, WHILE and
// system variables. None holds a fault.
const char* const MACROS_FANUC[] = {
    "%\r\nO1000 (PLATINE)\r\nN10 G21 G17 G40 G49 G80 G90\r\nN20 #100=6 (OUTIL)\r\nN30 M98 P9001\r\n"
    "N40 G54 G0 X0 Y0 S1800 M3\r\nN50 G43 H#100 Z50 M8\r\nN60 G65 P9010 A10 B25 C4 D3 F120 Z-12\r\n"
    "N70 G0 Z100 M9\r\nN80 M5\r\nN90 M30\r\n"
    "O9001 (CHANGEMENT D'OUTIL)\r\nN10 IF[#100EQ#4120]GOTO99\r\nN20 G91 G28 Z0\r\nN30 T#100 M6\r\n"
    "N99 M99\r\n"
    "O9010 (GRILLE DE TROUS)\r\nN10 #1=0\r\nN20 WHILE[#1LT#7]DO1\r\nN30 #2=FIX[#1/#3]\r\n"
    "N40 #4=#1-#2*#3\r\nN50 IF[#4 EQ 0] GOTO 70\r\nN60 IF[#1NE#2]THEN#5=1\r\n"
    "N70 G90 G0 X[#4*#1] Y[#2*#2]\r\nN80 G81 Z#26 R2 F#9\r\nN90 G80\r\nN100 #1=#1+1\r\nN110 END1\r\n"
    "N120 M99\r\n%\r\n",
    "%\r\nO9020 (SURFACAGE EN ZIGZAG)\r\nN10 #10=#5001 #11=#5002\r\nN20 IF[#19LE0]GOTO900\r\n"
    "N30 #12=ROUND[#24/#19]\r\nN40 G1 Z-#26 F#9\r\nN50 WHILE[#12GT0]DO1\r\nN60 G91 G1 X#24 F#9\r\n"
    "N70 Y#19\r\nN80 X-#24\r\nN90 Y#19\r\nN100 #12=#12-2\r\nN110 END1\r\nN120 G90 G0 Z[#26+5]\r\n"
    "N130 GOTO999\r\nN900 #3000=1 (PAS NUL)\r\nN999 M99\r\n%\r\n",
};

}  // namespace

TEST(QUEL_01_VER, MacrosFanucSansFausseAlerte) {
  soutien::Repertoire_temporaire rep;
  auto table = charger_exemple(rep);
  // Read straight down, the G81 of O9010 comes after the M5 of the main program with no M3
  // between, and O9020 cuts with G1 without starting a spindle itself. Both must still give an
  // empty list.
  for (const char* macro : MACROS_FANUC) {
    SCOPED_TRACE(macro);
    EXPECT_EQ(constats(table, macro), std::vector<std::string>{});
  }
}

// The programs LinuxCNC ships as samples, each read once whatever the links that lead to
// it: what remains is a real finding (see the list). Without LinuxCNC, nothing to run.
TEST(QUEL_01_VER, ProgrammesDeLinuxCNC) {
  namespace fs = std::filesystem;
  const fs::path racine = "/usr/share/doc/linuxcnc/examples";
  std::error_code ec;
  // The overload with an error code returns false when the directory doesn't exist, where the
  // other would throw; the test is then skipped, not failed.
  if (!fs::is_directory(racine, ec)) GTEST_SKIP() << "LinuxCNC's sample programs are not installed";
  std::set<std::string> programmes;
  // Links to directories are followed, so the same file can be met by several paths. ec is shared
  // with the body, but increment runs before the condition and sets it again, so a bad link inside
  // the loop doesn't end the walk; a failure of the walk itself does.
  for (auto it = fs::recursive_directory_iterator(racine, fs::directory_options::follow_directory_symlink |
                                                              fs::directory_options::skip_permission_denied,
                                                  ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".ngc") continue;
    // The real path is the key in the set: several links to one program make one entry, and a
    // dangling link fails here and is passed over.
    const fs::path vrai = fs::canonical(it->path(), ec);
    if (!ec && fs::is_regular_file(vrai, ec)) programmes.insert(vrai.string());
  }
  // A walk that stopped early fails here with a plain count, before the long comparison of lists.
  ASSERT_GT(programmes.size(), 100u);
  soutien::Repertoire_temporaire rep;
  const auto fraiseuse = charger_exemple(rep), tour = charger_exemple(rep, "QUEL_02.VER");
  std::vector<std::string> vus;
  for (const std::string& chemin : programmes) {
    std::string programme;
    ASSERT_TRUE(commun::lire_fichier(chemin, programme).ok()) << chemin;
    // Cut at "linuxcnc/" so that the expected names don't depend on where the directory is
    // installed; a real path must contain it, as substr throws on npos.
    const std::string nom = chemin.substr(chemin.find("linuxcnc/"));
    // Every program is run through the mill's rules; only those with "lathe" in their name also go
    // through the lathe's. That is why lathe_pawn.ngc is expected twice, once for each table.
    for (const std::string& c : constats(fraiseuse, programme)) vus.push_back("fraiseuse " + nom + " " + c);
    if (nom.find("lathe") != std::string::npos)
      for (const std::string& c : constats(tour, programme)) vus.push_back("tour " + nom + " " + c);
  }
  const std::string sim = "linuxcnc/examples/sample-configs/sim/", demos = sim + "axis/vismach/5axis/table-rotary-tilting/demos/",
                    gmoccapy = sim + "gmoccapy/non_trivial_kinematics/table-rotary-tilting/examples/";
  // Grouped by reason, not by order of discovery. hole-circle.ngc 10 G81 is listed twice on
  // purpose: the same trigger breaks both the spindle rule and the cycle rule.
  std::vector<std::string> attendus = {
      // Cuts and drilling with a spindle never started in the whole program: a foam cutter,
      // robot and kinematics demonstrations, interpreter tests. On a mill each would cut
      // with the tool at rest.
      "fraiseuse " + sim + "axis/foam/foam.ngc 12 G1",
      "fraiseuse " + sim + "axis/remap/manual-toolchange-with-tool-length-switch/nc_files/tcdemo.ngc 45 G01",
      "fraiseuse " + demos + "xyzac_switchkins_test_1.ngc 7 G1",
      "fraiseuse " + demos + "xyzac_switchkins_test_3.ngc 5 G1",
      "fraiseuse " + sim + "axis/vismach/melfa-sim/example.ngc 23 G01",
      "fraiseuse linuxcnc/ncfiles/comp-g1.ngc 13 G1",
      "fraiseuse linuxcnc/ncfiles/hole-circle.ngc 10 G81",
      "fraiseuse linuxcnc/ncfiles/nestedcall.ngc 7 G1",
      "fraiseuse linuxcnc/ncfiles/polar.ngc 9 G81",
      "fraiseuse linuxcnc/ncfiles/systems.ngc 14 G01",
      "fraiseuse linuxcnc/ncfiles/tort.ngc 6 G1",
      // The spindle started and never stopped by M5 before the end: the program leaves it
      // to M2 or M30.
      "fraiseuse " + sim + "axis/remap/getting-started/nc_files/examples.ngc 11 M3",
      "fraiseuse " + demos + "boat-xyzac.ngc 13 M03",
      "fraiseuse " + demos + "boat-xyzbc.ngc 11 M03",
      "fraiseuse " + demos + "xyzac_switchkins_test_2.ngc 6 M3",
      "fraiseuse " + sim + "axis/vismach/millturn/example.ngc 15 M3",
      "fraiseuse " + gmoccapy + "boat-xyzac.ngc 12 M03",
      "fraiseuse " + gmoccapy + "boat-xyzbc.ngc 10 M03",
      "fraiseuse linuxcnc/ncfiles/3D_Chips.ngc 20 M3",
      "fraiseuse linuxcnc/ncfiles/lathe_pawn.ngc 4 M3",
      "tour linuxcnc/ncfiles/lathe_pawn.ngc 4 M3",
      // The second tool's cutter compensation is never cancelled before M2.
      "fraiseuse linuxcnc/ncfiles/gmoccapy_2_tools_with_cutter_radius_compensation.ngc 77 G41",
      // A drilling cycle left in force to the end, no G80 nor move after it.
      "fraiseuse linuxcnc/ncfiles/hole-circle.ngc 10 G81",
      "fraiseuse linuxcnc/ncfiles/polar.ngc 19 G81",
  };
  // Both lists are sorted because they are built in different orders. They stay vectors, since a
  // set would merge the two findings on one trigger.
  std::sort(vus.begin(), vus.end());
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(vus, attendus);
}

// The bundled machines' travel against the bundled programs: each stays within its machine's.
TEST(QUEL_01_CFG, CourseDesExemples) {
  // Pairs each settings file with the programs meant for its machine; lire_exemple reads these
  // files as it does the rules.
  struct Cas {
    const char* reglages;
    std::vector<const char*> programmes;
  } cas[] = {{"QUEL_01.CFG", {"POCHE.CN", "PERCAGE.CN", "REPETE.CN", "FAUTIF.CN"}},
             {"QUEL_02.CFG", {"ARBRE.CN"}}};
  for (const Cas& c : cas) {
    const reglages::Reglages r = reglages::lire_reglages(lire_exemple(c.reglages), c.reglages);
    ASSERT_TRUE(r.messages.empty()) << c.reglages;
    // Without a travel there would be no limit to pass, and the checks below would succeed without
    // testing anything.
    ASSERT_TRUE(verification::Course_donnee(r.machine)) << c.reglages;
    for (const char* nom : c.programmes) {
      SCOPED_TRACE(nom);
      const texte::Texte programme(lire_exemple(nom));
      verification::Course_suivie course;
      ASSERT_TRUE(verification::Suivre_course(programme, r.machine, course, commun::sans_avancement()));
      // Each overrun is reported by its line, so one run shows every block to correct.
      for (const verification::Depassement& d : course.depassements) ADD_FAILURE() << "line " << d.ligne;
      // With an empty rule table, an entry can come only from the travel. The second pass thus
      // checks that the combined verification agrees with Suivre_course.
      const std::vector<Regle> aucune_regle;
      const verification::Verification v =
          verification::Verifier_avec_course(programme, &aucune_regle, r.machine, commun::sans_avancement());
      EXPECT_TRUE(v.entrees.empty()) << v.rapport;
    }
  }
}
