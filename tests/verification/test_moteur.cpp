// The verification engine: searches, decision, report entries, whole verifications.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "soutien/soutien.h"
#include "verification/exemple.h"
#include "verification/moteur.h"
#include "verification/regles.h"

using soutien::c8;
using verification::Chercher_fonction;
using verification::Chercher_motif;
using verification::Ecrire_erreur;
using verification::Etiquette_bloc;
using verification::Position_conforme;
using verification::Regle;
using verification::Retirer_commentaires;
using verification::Verification;
using verification::Verifier;

namespace {

// ---- Searches

struct Cas_recherche {
  const char* texte;
  // Counted from 1. A start of 0, or one past the last character, gives 0 from both searches, even
  // with an empty pattern.
  int debut;
  // "AV" walks back towards the start of the text, "AP" forward towards its end.
  const char* sens;
  const char* motif;
  // Positions from 1, with 0 for not found. The two differ when a digit follows the match: in "M3
  // M30" read back from 6, the pattern stops at 4, inside M30, while the function search goes on
  // to 1.
  int motif_trouve, fonction_trouvee;
};

class Recherche : public ::testing::TestWithParam<Cas_recherche> {};

// Both searches get the same arguments, so a row whose two results differ shows the effect of the
// digit test alone.
TEST_P(Recherche, MotifEtFonction) {
  const Cas_recherche& c = GetParam();
  EXPECT_EQ(Chercher_motif(c.debut, c.sens, c.texte, c.motif), c.motif_trouve);
  EXPECT_EQ(Chercher_fonction(c.debut, c.sens, c.texte, c.motif), c.fonction_trouvee);
}

INSTANTIATE_TEST_SUITE_P(
    Textes, Recherche,
    ::testing::Values(
        // The start position is tested first, in both directions.
        Cas_recherche{"N10 M3 S500", 5, "AV", "M3", 5, 5},
        Cas_recherche{"N10 M3 S500", 5, "AP", "M3", 5, 5},
        Cas_recherche{"N10 M3 S500", 11, "AV", "M3", 5, 5},
        Cas_recherche{"N10 M3 S500", 6, "AP", "M3", 0, 0},
        // M3 is not found in M30: the search goes on past it.
        Cas_recherche{"M3 M30", 6, "AV", "M3", 4, 1},
        Cas_recherche{"M30 M3", 1, "AP", "M3", 1, 5},
        Cas_recherche{"G10 G1", 1, "AP", "G1", 1, 5},
        Cas_recherche{"G10", 3, "AV", "G1", 1, 0},
        // A letter before the match makes it part of another word; a digit or a sign does not.
        Cas_recherche{"XG1 Y", 1, "AP", "G1", 2, 0},
        Cas_recherche{"X1G1 Y", 1, "AP", "G1", 3, 3},
        Cas_recherche{"IF[#1] F2", 1, "AP", "F", 2, 8},
        Cas_recherche{"F2 IF[#1]", 9, "AV", "F", 5, 1},
        // After a letter: no letter (T in THEN), a digit or a "#" is right.
        Cas_recherche{"THEN T#1", 1, "AP", "T", 1, 6},
        Cas_recherche{"G1X5", 1, "AP", "G1", 1, 1},
        // A function at the very end of the text.
        Cas_recherche{"N20 M30", 1, "AP", "M30", 5, 5},
        Cas_recherche{"N20 M30", 1, "AP", "M3", 5, 0},
        // Near the end fewer characters remain: no match.
        Cas_recherche{"ABC", 3, "AP", "CD", 0, 0},
        Cas_recherche{"ABC", 3, "AV", "CD", 0, 0},
        // Out of the text.
        Cas_recherche{"ABC", 0, "AP", "A", 0, 0},
        Cas_recherche{"ABC", 4, "AV", "C", 0, 0},
        Cas_recherche{"", 1, "AP", "", 0, 0},
        // An empty pattern stands at the start position.
        Cas_recherche{"ABC", 2, "AV", "", 2, 2},
        Cas_recherche{"A1C", 2, "AV", "", 2, 2},
        Cas_recherche{"A1", 2, "AP", "", 2, 2},
        // Case significant.
        Cas_recherche{"g41 G41", 1, "AP", "G41", 5, 5},
        // CR LF are ordinary characters.
        Cas_recherche{"T1\r\nM06", 7, "AV", "T1", 1, 1}));

// ---- Decision: the six rows, equality included

struct Cas_decision {
  // Position of the function found. 0 stands for none and can never conform, even where 0 would
  // satisfy both comparisons, as in the row 0, AV, 10, AP, 0.
  int f;
  const char* sens;
  int p;
  // Empty when the rule has no limit; those rows carry 0 in lim, which must not weigh on the
  // answer.
  const char* sens_limite;
  int lim;
  bool conforme;
};

class Decision : public ::testing::TestWithParam<Cas_decision> {};

// A found position conforms when it lies on the search side of p and, if there is a limit, on the
// limit side of lim. Both comparisons accept equality, because a search may stop on its own start
// position.
TEST_P(Decision, Position_conforme) {
  const Cas_decision& c = GetParam();
  EXPECT_EQ(Position_conforme(c.f, c.sens, c.p, c.sens_limite, c.lim), c.conforme);
}

// For AV / AP with p 10 and lim 5, the accepted range is 5 to 10: 5 passes, 4 lies before the
// limit and 11 after the trigger. For AP / AP with p 10 and lim 1, 9 satisfies the limit but is
// still on the wrong side of the trigger.
INSTANTIATE_TEST_SUITE_P(
    Table, Decision,
    ::testing::Values(
        Cas_decision{0, "AV", 10, "", 0, false}, Cas_decision{10, "AV", 10, "", 0, true},
        Cas_decision{11, "AV", 10, "", 0, false}, Cas_decision{0, "AP", 10, "", 0, false},
        Cas_decision{10, "AP", 10, "", 0, true}, Cas_decision{9, "AP", 10, "", 0, false},
        // AV / AV
        Cas_decision{5, "AV", 10, "AV", 5, true}, Cas_decision{6, "AV", 10, "AV", 5, false},
        Cas_decision{11, "AV", 10, "AV", 20, false},
        // AV / AP
        Cas_decision{5, "AV", 10, "AP", 5, true}, Cas_decision{4, "AV", 10, "AP", 5, false},
        Cas_decision{11, "AV", 10, "AP", 5, false}, Cas_decision{0, "AV", 10, "AP", 0, false},
        // AP / AV
        Cas_decision{15, "AP", 10, "AV", 15, true}, Cas_decision{16, "AP", 10, "AV", 15, false},
        Cas_decision{9, "AP", 10, "AV", 15, false},
        // AP / AP
        Cas_decision{15, "AP", 10, "AP", 15, true}, Cas_decision{14, "AP", 10, "AP", 15, false},
        Cas_decision{9, "AP", 10, "AP", 1, false}));

// ---- Block label

struct Cas_etiquette {
  const char* texte;
  const char* trigger;  // its first occurrence
  // The text from the nearest N before the trigger up to the next blank. CR and LF do not end it,
  // so "N10\r\nG41 X" gives a label that spans two lines.
  const char* etiquette;
};

class Etiquette : public ::testing::TestWithParam<Cas_etiquette> {};

TEST_P(Etiquette, DuBloc) {
  const Cas_etiquette& c = GetParam();
  std::string t = c.texte;
  size_t k = t.find(c.trigger);
  ASSERT_NE(k, std::string::npos);
  EXPECT_EQ(Etiquette_bloc(t, static_cast<int>(k + 1)), c.etiquette);
}

INSTANTIATE_TEST_SUITE_P(
    Textes, Etiquette,
    ::testing::Values(Cas_etiquette{"%\r\nN50 G41 X10", "G41", "N50"},
                      Cas_etiquette{"N50G41 X10", "G41", "N50"},           // the digits only
                      Cas_etiquette{"N10 X0\r\nG41 X1", "G41", "N10"},      // a line above
                      Cas_etiquette{"N10 X0\r\n\r\n  G41 X1", "G41", "N10"},
                      Cas_etiquette{"  /N20 G41", "G41", "N20"},            // blanks, block delete
                      Cas_etiquette{"/2 N30 G41", "G41", "N30"},
                      Cas_etiquette{"n10 G41 X", "G41", "n10"},
                      Cas_etiquette{"G41 X", "G41", ""},                    // no N at all
                      Cas_etiquette{"X1 N10 G41", "G41", ""},               // not at the line start
                      Cas_etiquette{"N10 X\r\n%\r\nG41", "G41", ""},        // a program's start ends it
                      Cas_etiquette{"N10 X\r\nO2000\r\nG41", "G41", ""},
                      Cas_etiquette{"N10 X\r\n:2000\r\nG41", "G41", ""},
                      // Macros: NE, END1 and SIN are not block numbers.
                      Cas_etiquette{"N10 #1=1\r\nIF[#1NE0]GOTO80\r\nEND1\r\nNE G41", "G41", "N10"},
                      // Lines ended by LF alone or CR alone.
                      Cas_etiquette{"N10 X\nN20 Y\nG41", "G41", "N20"},
                      Cas_etiquette{"N10 X\rN20 Y\rG41", "G41", "N20"},
                      Cas_etiquette{"N10\r\nG41", "G41", "N10"}));

// ---- Comments

TEST(Retirer_commentaires, CommentairesFermes) {
  struct {
    std::string avant, apres;
  } cas[] = {
      {"N10 G00 X0 Y0 (approche)\r\nN20", "N10 G00 X0 Y0 \r\nN20"},
      {"(A)(B)X", "X"},
      {"(A (B) C)", " C)"},
      {"N10 (sur\r\ndeux lignes) G1", "N10  G1"},
      // ";" to the line end, the line end kept; a "(" inside it opens nothing.
      {"N10 G1 X5 ; approche\r\nN20 ;(\r\nN30", "N10 G1 X5 \r\nN20 \r\nN30"},
      {"N10 ;fin", "N10 "},
      {"N10 (A;B) X", "N10  X"},
      {"X) Y", "X) Y"},
      {"()", ""},
      {"", ""},
  };
  for (auto& c : cas) {
    std::string t = c.avant;
    EXPECT_FALSE(Retirer_commentaires(t).has_value()) << c.avant;
    EXPECT_EQ(t, c.apres) << c.avant;
  }
}

TEST(Retirer_commentaires, CommentaireNonFerme) {
  const std::string message = c8(
      "Le programme ISO à vérifier comporte un\r\n"
      "commentaire commençant par le caractère (\r\n"
      "qui ne se termine pas par un caractère ).\r\n\r\n"
      "Vérification annulée");
  for (std::string t : {std::string("N10 G41 (oups\r\nN20"), std::string("N10 G41 ("),
                        std::string("(A) (B")}) {
    std::string avant = t;
    const std::optional<verification::Message> m = Retirer_commentaires(t);
    EXPECT_EQ(t, avant);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->titre, c8("Erreur sur le programme ISO"));
    EXPECT_EQ(m->texte, message);
  }
}

// ---- Report entries

TEST(Ecrire_erreur, MotPourMot) {
  const std::string tete = c8(" Erreur trouvée dans le programme ISO :\r\n\r\n");
  struct {
    Regle regle;
    const char* etiquette;
    size_t ligne;
    const char* fonction;
    std::string suite;
  } cas[] = {
      {{"M06", "", "AV", "T#", "", "", ""}, "N20", 3, "",
       c8(" Il doit y avoir avant la fonction M06 située au bloc N20 (ligne 3) une fonction T")},
      {{"M8", c8(" (arrosage)"), "AP", "M9", c8(" (arrêt)"), "AV", "M30"}, "N10", 12, "",
       c8(" Il doit y avoir après la fonction M8 (arrosage) située au bloc N10 (ligne 12) une fonction M9 "
          "(arrêt) placée avant la fonction M30 qui suit le M8.")},
      {{"G41", "", "AV", "G0,G1", "", "AP", "G40,G49"}, "N5", 1, "",
       c8(" Il doit y avoir avant la fonction G41 située au bloc N5 (ligne 1) une fonction G0,G1 placée "
          "après l'une des fonctions G40,G49 qui précède le G41.")},
      // Only the last character of the whole list is dropped.
      {{"G81", "", "AP", "G8#,T#", "", "", ""}, "N1", 2, "",
       c8(" Il doit y avoir après la fonction G81 située au bloc N1 (ligne 2) une fonction G8#,T")},
      // No block number: the line alone.
      {{"G81", "", "AP", "G8#,T1", "", "", ""}, "", 7, "",
       c8(" Il doit y avoir après la fonction G81 située ligne 7 une fonction G8#,T1")},
      // A prefix trigger names what it found, in both places.
      {{"G8#", c8(" (cycle)"), "AP", "G80", "", "AV", "M30"}, "N40", 5, "G83",
       c8(" Il doit y avoir après la fonction G83 (cycle) située au bloc N40 (ligne 5) une fonction G80 "
          "placée avant la fonction M30 qui suit le G83.")},
  };
  std::string rapport_cumule, attendu_cumule;
  for (auto& c : cas) {
    std::string rapport;
    Ecrire_erreur(rapport, c.etiquette, c.ligne, c.regle, c.fonction);
    EXPECT_EQ(rapport, tete + c.suite);
    Ecrire_erreur(rapport_cumule, c.etiquette, c.ligne, c.regle, c.fonction);
    attendu_cumule += (attendu_cumule.empty() ? "" : "\r\n\r\n") + tete + c.suite;
  }
  EXPECT_EQ(rapport_cumule, attendu_cumule);
}

// ---- Whole verifications

Regle r(const char* si, const char* sens, const char* trouver, const char* sens_limite = "",
        const char* limite = "") {
  // The empty strings at the second and fifth places are Texte_si and Texte_trouver.
  return Regle{si, "", sens, trouver, "", sens_limite, limite};
}

// Stops at the first question, and counts the steps told.
struct Arret_immediat : commun::Avancement {
  std::vector<size_t> etapes;
  bool continuer(size_t, size_t) override { return false; }
  void etape(size_t n) override { etapes.push_back(n); }
};

struct Suivi : commun::Avancement {
  std::vector<size_t> etapes;
  bool continuer(size_t fait, size_t total) override {
    EXPECT_LE(fait, total);
    return true;
  }
  void etape(size_t n) override { etapes.push_back(n); }
};

TEST(Verifier, ExempleDeLaDocumentation) {
  soutien::Repertoire_temporaire rep;
  rep.ecrire("QUEL_01.VER", exemple::regles());
  const verification::Regles_lues lues = verification::Lire_regles("QUEL_01.VER");
  ASSERT_TRUE(lues.ok());
  Suivi suivi;
  const Verification v = Verifier(exemple::programme(), lues.table, suivi);
  EXPECT_EQ(v.rapport,
            c8(" Erreur trouvée dans le programme ISO :\r\n"
               "\r\n"
               " Il doit y avoir avant la fonction G41 (correction à gauche) située au bloc N50 (ligne 6) une "
               "fonction G00,G01 (déplacement) placée après la fonction G40 qui précède le G41.\r\n"
               "\r\n"
               " Erreur trouvée dans le programme ISO :\r\n"
               "\r\n"
               " Il doit y avoir avant la fonction M06 située au bloc N20 (ligne 3) une fonction T"));
  EXPECT_EQ(v.erreurs, 2);
  // Each entry's start in the report, its line and its trigger in the program as given.
  const std::string& p = exemple::programme();
  ASSERT_EQ(v.entrees.size(), 2u);
  EXPECT_EQ(v.entrees[0].debut, 0u);
  EXPECT_EQ(v.entrees[1].debut, v.rapport.find(c8(" Erreur"), 10));
  EXPECT_EQ(v.entrees[0].ligne, 6u);
  EXPECT_EQ(v.entrees[1].ligne, 3u);
  EXPECT_EQ(p.substr(v.entrees[0].position, v.entrees[0].longueur), "G41");
  EXPECT_EQ(v.entrees[0].position, p.find("G41"));
  EXPECT_EQ(v.entrees[1].position, p.find("M06"));
  EXPECT_EQ(v.entrees[1].longueur, 3u);
  EXPECT_FALSE(v.commentaire_non_ferme);
  EXPECT_FALSE(v.arrete);
  EXPECT_EQ(suivi.etapes, (std::vector<size_t>{1, 2})) << "one step a rule";
}

// ---- Whole words: each case a program and one rule; the entries as line and what the
// program box selects for them.

struct Cas_mot {
  const char* quoi;
  Regle regle;
  const char* programme;
  std::vector<std::string> entrees;  // "line:selected text"
};

class Mots : public ::testing::TestWithParam<Cas_mot> {};

TEST_P(Mots, Entrees) {
  const Cas_mot& c = GetParam();
  const std::string programme = c.programme;
  const Verification v = Verifier(programme, {c.regle}, commun::sans_avancement());
  std::vector<std::string> vues;
  for (const verification::Entree& e : v.entrees)
    vues.push_back(std::to_string(e.ligne) + ":" + programme.substr(e.position, e.longueur));
  EXPECT_EQ(vues, c.entrees) << commun::utf8(v.rapport);
  EXPECT_EQ(v.erreurs, static_cast<int>(c.entrees.size()));
}

// Its own limit: each F bounds its own search, so that every occurrence is a fault of its
// own and gives its entry.
const Regle avance{"F", "", "AV", "M3", "", "AP", "F"};

INSTANTIATE_TEST_SUITE_P(
    Cas, Mots,
    ::testing::Values(
        Cas_mot{"if_fix_fup", avance, "%\r\nIF[#1EQ1]GOTO5\r\n#2=FIX[#3]+FUP[#4]\r\nM30", {}},
        Cas_mot{"formes_de_f", avance, "%\r\nG1X5F200\r\nF.2\r\nF#1\r\nF[#2*2]\r\nF-1",
                {"2:F", "3:F", "4:F", "5:F", "6:F"}},
        Cas_mot{"m6_pas_dans_m60_ni_m06", {"M6", "", "AV", "T#", "", "", ""}, "%\r\nM60\r\nM06\r\nM61 M6", {"4:M6"}},
        Cas_mot{"prefixe_g8", {"G8#", "", "AP", "G80", "", "", ""}, "%\r\nG81 Z-5\r\nG80\r\nG83 Z-2\r\nM30", {"4:G83"}},
        Cas_mot{"prefixe_g8_sur_g80", {"G8#", "", "AV", "T#", "", "", ""}, "%\r\nG80\r\nIG81", {"2:G80"}},
        Cas_mot{"t_pas_dans_then", {"M06", "", "AV", "T#", "", "", ""},
                "%\r\nIF[#1EQ1]THEN#2=1\r\nTAN[30]\r\nGOTO5\r\nM06", {"5:M06"}},
        Cas_mot{"t_apres_diese", {"M06", "", "AV", "T#", "", "", ""}, "%\r\nT#5\r\nM06", {}},
        Cas_mot{"debut_de_ligne_et_de_texte", avance, "F1\r\nF2", {"1:F", "2:F"}},
        Cas_mot{"apres_un_chiffre_et_une_barre", avance, "%\r\nX1F2\r\n/F3", {"2:F", "3:F"}},
        Cas_mot{"apres_un_commentaire", avance, "%\r\nX1 (A)F2\r\nA(B)F3", {"2:F", "3:F"}},
        Cas_mot{"dans_un_commentaire_point_virgule", avance, "%\r\nG1 X1 ; F200\r\nM30", {}},
        // The line counts the line ends that a comment over two lines took away.
        Cas_mot{"ligne_apres_un_commentaire_sur_deux_lignes", avance, "%\r\n(A\r\nB)\r\nG1 F2", {"4:F"}},
        Cas_mot{"fins_lf_et_cr", avance, "%\nG1\nF1\rF2", {"3:F", "4:F"}},
        // The selection spans a comment cut out of the trigger.
        Cas_mot{"declencheur_coupe", {"M6", "", "AV", "T#", "", "", ""}, "%\r\nM(x)6", {"2:M(x)6"}}),
    [](const auto& info) { return std::string(info.param.quoi); });

TEST(Verifier, EtiquettesDesEntrees) {
  struct {
    const char* programme;
    std::vector<std::string> situees;  // what follows "située" in each entry
  } cas[] = {
      // No blank anywhere: the label stops with the digits.
      {"%\r\nN10IF[#4EQ#0]GOTO80\r\nIF[#4EQ0]GOTO80\r\nN20G1F2\r\nM30", {"au bloc N20 (ligne 4)"}},
      // No N words: the line alone.
      {"%\r\nG21\r\nG64\r\nG1 X1 F100", {"ligne 4"}},
      // NE, END1, SIN in a macro are no block numbers; the nearest N above is.
      {"O1000\r\nN5 #1=SIN[30]\r\nWHILE[#1NE0]DO1\r\nG1 X#1 F100\r\nEND1\r\nM30", {"au bloc N5 (ligne 4)"}},
      // A new program starts afresh.
      {"O1\r\nN10 X0\r\nM99\r\nO2\r\nG1 F100", {"ligne 5"}},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.programme);
    const Verification v = Verifier(c.programme, {avance}, commun::sans_avancement());
    std::vector<std::string> situees;
    const std::string mot = c8(" située ");
    for (size_t k = v.rapport.find(mot); k != std::string::npos; k = v.rapport.find(mot, k + 1)) {
      size_t fin = v.rapport.find(" une fonction", k);
      situees.push_back(v.rapport.substr(k + mot.size(), fin - k - mot.size()));
    }
    EXPECT_EQ(situees, c.situees);
  }
}

// Several limit items: the nearest of them in the search direction is the limit.
TEST(Verifier, LimiteLaPlusProche) {
  const Regle r{"F", "", "AV", "M3,M03", "", "AP", "M5,M05"};
  struct {
    const char* programme;
    int erreurs;
  } cas[] = {
      {"%\r\nM3 S1\r\nG1 F1\r\nM05\r\nG1 F2", 1},   // stopped by M05, not started again
      {"%\r\nM3 S1\r\nG1 F1\r\nM5\r\nG1 F2", 1},    // the same with M5
      {"%\r\nM5\r\nM03 S1\r\nM05\r\nM3\r\nG1 F2", 0},
      {"%\r\nM05\r\nM3 S1\r\nM5\r\nG1 F2", 1},
      {"%\r\nG1 F2", 1},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.programme);
    EXPECT_EQ(Verifier(c.programme, {r}, commun::sans_avancement()).erreurs, c.erreurs);
  }
}

TEST(Verifier, CommentaireNonFermeNeVerifieRien) {
  Suivi suivi;
  const Verification v = Verifier("%\r\nN10 G41 (sans fin\r\n", {r("G41", "AV", "G0")}, suivi);
  EXPECT_TRUE(v.commentaire_non_ferme);
  EXPECT_FALSE(v.arrete);
  EXPECT_EQ(v.rapport, "");
  EXPECT_EQ(v.erreurs, 0);
  EXPECT_TRUE(suivi.etapes.empty());
}

TEST(Verifier, ArreteNeRapporteRien) {
  Arret_immediat arret;
  const Verification v = Verifier("%\r\nN10 G41\r\n", {r("G41", "AV", "G0")}, arret);
  EXPECT_TRUE(v.arrete);
  EXPECT_FALSE(v.commentaire_non_ferme);
  EXPECT_EQ(v.rapport, "");
}

}  // namespace

// ---- The engine against a literal reading of the procedures, on random programs

namespace literal {

using verification::Position;

bool lettre(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool chiffre(char c) { return c >= '0' && c <= '9'; }

// The working text, and for each of its characters where it stood in the program, and
// whether a comment was cut right before it.
struct Travail {
  std::string t;
  std::vector<size_t> origine;
  std::vector<bool> coupe;
  bool ferme = true;
};

Travail sans_commentaires(const std::string& p) {
  Travail w;
  bool coupe = false;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '(') {
      size_t f = p.find(')', i + 1);
      if (f == std::string::npos) {
        w.ferme = false;
        return w;
      }
      i = f;
      coupe = true;
    } else if (p[i] == ';') {
      while (i + 1 < p.size() && p[i + 1] != '\r' && p[i + 1] != '\n') ++i;
      coupe = true;
    } else {
      w.t += p[i];
      w.origine.push_back(i);
      w.coupe.push_back(coupe);
      coupe = false;
    }
  }
  w.coupe.push_back(coupe);
  return w;
}

// Whether the pattern at index k is a word: no letter before, and after it no digit after
// a digit, no letter after a letter; a prefix takes anything after a digit.
bool entier(const Travail& w, size_t k, const std::string& m, bool prefixe) {
  if (m.empty()) return true;
  if (k > 0 && lettre(w.t[k - 1]) && !w.coupe[k]) return false;
  size_t e = k + m.size();
  if (e >= w.t.size() || w.coupe[e]) return true;
  char d = m.back();
  if (lettre(d)) return !lettre(w.t[e]);
  if (chiffre(d))
    return prefixe || !(chiffre(w.t[e]) || (w.t[e] == '.' && e + 1 < w.t.size() && chiffre(w.t[e + 1])));
  return true;
}

// Tries each position in turn from a, the start included. The bounds are tested before the
// pattern, which is why an empty pattern gives 0 in an empty text.
Position motif(Position a, const std::string& sens, const std::string& t, const std::string& m) {
  const Position pas = sens == "AV" ? -1 : 1;
  for (;; a += pas) {
    if (a <= 0 || a > static_cast<Position>(t.size())) return 0;
    // Checked before any character is read, so the comparison never leaves the text. "CD" at 3 in
    // "ABC" would need 4 characters, hence no match there, but the walk goes on.
    bool egal = static_cast<size_t>(a) - 1 + m.size() <= t.size();
    for (size_t i = 0; egal && i < m.size(); ++i) egal = t[a - 1 + i] == m[i];
    if (egal) return a;
  }
}

Position mot(Position a, const std::string& sens, const Travail& w, const std::string& m, bool prefixe) {
  const Position pas = sens == "AV" ? -1 : 1;
  for (;;) {
    Position q = motif(a, sens, w.t, m);
    if (q == 0) return 0;
    if (entier(w, q - 1, m, prefixe)) return q;
    a = q + pas;
  }
}

bool conforme(Position f, const std::string& sens, Position p, const std::string& sl, Position lim) {
  // Has to come first: for "AV" a position of 0 would pass as lying before p.
  if (f == 0) return false;
  bool cote = sens == "AV" ? f <= p : f >= p;
  if (sl.empty()) return cote;
  return cote && (sl == "AV" ? f <= lim : f >= lim);
}

std::vector<std::string> liste(const std::string& l) {
  std::vector<std::string> v;
  size_t d = 0;
  for (;;) {
    size_t k = l.find(',', d);
    v.push_back(l.substr(d, k == std::string::npos ? std::string::npos : k - d));
    // A comma at the very end adds no empty item: "G00," gives G00 alone and "," one empty item.
    // An empty list still gives one empty item.
    if (k == std::string::npos || k + 1 == l.size()) return v;
    d = k + 1;
  }
}

bool fin_de_ligne(const std::string& t, size_t i) {
  return t[i] == '\n' || (t[i] == '\r' && (i + 1 >= t.size() || t[i + 1] != '\n'));
}

// The label of working character k: line by line upwards from its own.
std::string etiquette(const std::string& t, size_t k) {
  size_t debut = k;
  for (;;) {
    while (debut > 0 && !fin_de_ligne(t, debut - 1)) --debut;
    size_t i = debut;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    if (i < t.size() && t[i] == '/') {
      ++i;
      if (i < t.size() && chiffre(t[i])) ++i;
      while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    }
    if (i + 1 < t.size() && (t[i] == 'N' || t[i] == 'n') && chiffre(t[i + 1])) {
      size_t j = i + 1;
      while (j < t.size() && chiffre(t[j])) ++j;
      return t.substr(i, j - i);
    }
    if (i < t.size() && std::string("%:Oo").find(t[i]) != std::string::npos) return "";
    if (debut == 0) return "";
    --debut;
  }
}

size_t ligne(const std::string& programme, size_t o) {
  size_t n = 1;
  for (size_t i = 0; i < o; ++i) n += fin_de_ligne(programme, i);
  return n;
}

// Whether item m stands whole in the working line that holds character k.
bool dans_la_ligne(const Travail& w, size_t k, const std::string& m, bool prefixe) {
  const std::string& t = w.t;
  size_t debut = k, fin = k;
  while (debut > 0 && t[debut - 1] != '\r' && t[debut - 1] != '\n') --debut;
  while (fin < t.size() && t[fin] != '\r' && t[fin] != '\n') ++fin;
  for (size_t q = debut; q < fin; ++q)
    if (q + m.size() <= fin && t.compare(q, m.size(), m) == 0 && entier(w, q, m, prefixe)) return true;
  return false;
}

std::string rapport(const std::vector<Regle>& table, const std::string& programme) {
  const Travail w = sans_commentaires(programme);
  const std::string& t = w.t;
  std::string r;
  for (const Regle& regle : table) {
    auto requis = liste(regle.Liste_trouver);
    for (const char* appel : {"CALL", "call", "M98", "G65"}) requis.push_back(appel);
    std::vector<std::string> limites;
    if (!regle.Sens_limite.empty()) limites = liste(regle.Liste_limite);
    std::vector<std::string> declencheurs;
    for (const std::string& d : liste(regle.Fonction_si))
      if (!d.empty()) declencheurs.push_back(d);
    std::optional<Position> cause;
    for (Position p = 1; p <= static_cast<Position>(t.size()); ++p) {
      std::string si;
      bool prefixe = false, trouve = false;
      for (std::string d : declencheurs) {
        prefixe = d.back() == '#';
        if (prefixe) d.pop_back();
        if (motif(p, "AP", t, d) == p && entier(w, p - 1, d, prefixe)) {
          si = d;
          trouve = true;
          break;
        }
      }
      if (!trouve) continue;
      Position lim = 0;
      for (const std::string& l : limites) {
        Position x = mot(p, regle.Sens_recherche, w, l, false);
        if (x != 0 && (lim == 0 || (regle.Sens_recherche == "AV" ? x > lim : x < lim))) lim = x;
      }
      bool ok = false;
      for (const std::string& item : requis) {
        const bool pre = !item.empty() && item.back() == '#';
        const std::string m = pre ? item.substr(0, item.size() - 1) : item;
        Position f = mot(p, regle.Sens_recherche, w, m, pre);
        ok |= lim == 0 ? conforme(f, regle.Sens_recherche, p, "", 0)
                       : conforme(f, regle.Sens_recherche, p, regle.Sens_limite, lim);
        ok |= regle.Dans_le_bloc && dans_la_ligne(w, p - 1, m, pre);
      }
      if (ok) continue;
      // The same limit, the same fault: its first occurrence only.
      if (cause == lim) continue;
      cause = lim;
      std::string fonction = si;
      if (prefixe)
        for (size_t e = p - 1 + si.size(); e < t.size() && (chiffre(t[e]) || t[e] == '.' || t[e] == '#'); ++e)
          fonction += t[e];
      Ecrire_erreur(r, etiquette(t, p - 1), ligne(programme, w.origine[p - 1]), regle, fonction);
    }
  }
  return r;
}

}  // namespace literal

TEST(Verifier, CommeLaLectureLitteraleSurDesProgrammesAuHasard) {
  std::uint32_t graine = 7;
  auto tirer = [&graine](size_t n) {
    graine = graine * 1103515245u + 12345u;
    return static_cast<size_t>((graine >> 16) % n);
  };
  const char* mots[] = {"N10", "N", "G0", "G1", "G01", "G40", "G41", "G410", "M3", "M30", "M5",
                        "T1",  "T",  "X5", "(G41)", " ", " ", "\r\n", "\r\n", "0", "1", ")",
                        "IF[", "THEN", "/", "%", "O1", "; M3", "\n", "\r", "\t", "#1", "F.2", ".5",
                        "M98", "CALL"};
  const char* codes[] = {"G41", "G4", "M3", "M30", "G0", "T", "1", "N", "X5", "G1", " ", "G4#", "T#", "F", "M3,M30", "G0,G4#,G41"};
  const char* items[] = {"G0", "G1", "G40", "M3", "M30", "M5", "T#", "G#", "", "#", "1", "N"};
  auto une_liste = [&] {
    std::string l = items[tirer(std::size(items))];
    for (size_t n = tirer(3); n > 0; --n) l += std::string(",") + items[tirer(std::size(items))];
    return l;
  };
  for (int essai = 0; essai < 300; ++essai) {
    std::string programme;
    for (size_t n = 5 + tirer(120); n > 0; --n) programme += mots[tirer(std::size(mots))];
    std::vector<Regle> table;
    for (size_t n = 1 + tirer(4); n > 0; --n) {
      Regle r{codes[tirer(std::size(codes))], " (t)", tirer(2) ? "AV" : "AP", une_liste(), "", "", ""};
      r.Dans_le_bloc = tirer(3) == 0;
      if (tirer(2)) {
        r.Sens_limite = tirer(2) ? "AV" : "AP";
        r.Liste_limite = une_liste();
      }
      table.push_back(r);
    }
    SCOPED_TRACE(commun::utf8(programme));
    const Verification v = Verifier(programme, table, commun::sans_avancement());
    EXPECT_FALSE(v.commentaire_non_ferme);
    EXPECT_FALSE(v.arrete);
    EXPECT_EQ(v.rapport, literal::rapport(table, programme));
    EXPECT_EQ(v.entrees.size(), static_cast<size_t>(v.erreurs));
  }
}
