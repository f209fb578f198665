// Block renumbering: the line helpers, Renumeroter on texts, and the F4 command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renumerotation/renumerotation.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"
#include "soutien/principale.h"

using renumerotation::Bornes_ligne;
using renumerotation::Compter_lignes;
using renumerotation::Lire_ligne;
using renumerotation::Renumeroter;
using soutien::c8;
using ui::Reponse;

namespace {

// ---- Line helpers

// Each line with its own line end; the text is their concatenation.
struct Cas_lignes {
  // Becomes the last part of the test's name, through the lambda given to
  // INSTANTIATE_TEST_SUITE_P, so it must be unique in the suite and hold nothing but letters,
  // digits and underscores.
  const char* nom;
  // A text that ends with a line end has one more, empty, line after it, so its list closes with
  // "": "N10\r\n" is two lines. The empty text has no line at all and gives an empty list.
  std::vector<std::string> lignes;
};

// Drops the trailing CR and LF characters, however many there are. That is enough here because an
// element of lignes carries at most one line end: "A\r\n" gives "A" and "\r\n" gives "".
std::string sans_fin(const std::string& l) {
  size_t n = l.size();
  while (n > 0 && (l[n - 1] == '\r' || l[n - 1] == '\n')) --n;
  return l.substr(0, n);
}

class Lignes : public ::testing::TestWithParam<Cas_lignes> {};

// Joins the lines into one text, then asks the helpers to find them again. The list is the
// reference, so a wrong split shows up as a count, a content, a pair of bounds or a position that
// disagrees with it.
TEST_P(Lignes, CompteBornesEtTexte) {
  const Cas_lignes& c = GetParam();
  std::string t;
  for (const auto& l : c.lignes) t += l;
  ASSERT_EQ(Compter_lignes(t), c.lignes.size());
  for (size_t i = 1; i <= c.lignes.size(); ++i) {
    SCOPED_TRACE("ligne " + std::to_string(i));
    const std::string ligne = sans_fin(c.lignes[i - 1]);
    EXPECT_EQ(Lire_ligne(t, i), ligne);
    auto b = Bornes_ligne(t, i);
    // Fatal on purpose: the code below uses premier - 1 as an offset, and with premier at 0 this
    // unsigned value would wrap round to a huge one.
    ASSERT_GE(b.premier, 1u);
    // Both bounds are inclusive, and an empty line has dernier one below premier. Adding 1 before
    // subtracting keeps the unsigned result from passing below zero: 4 + 1 - 5 is 0.
    EXPECT_EQ(b.dernier + 1 - b.premier, ligne.size());
    // Replacing a line keeps what stands before its first and after its last position.
    std::string remise = t.substr(0, b.premier - 1) + "<>" + t.substr(b.dernier);
    // Built from the list and not from t, so that it does not depend on the bounds under test.
    // Line i keeps only its line end behind the mark: "A\r\n" becomes "<>\r\n".
    std::string attendu;
    for (size_t j = 1; j <= c.lignes.size(); ++j)
      attendu += j == i ? "<>" + c.lignes[j - 1].substr(ligne.size()) : c.lignes[j - 1];
    EXPECT_EQ(remise, attendu);
    // Every character of the line, and of its line end, is on that line.
    for (size_t p = b.premier - 1; p < b.premier - 1 + c.lignes[i - 1].size(); ++p)
      EXPECT_EQ(renumerotation::Ligne_de_position(t, p), i) << p;
  }
  if (!c.lignes.empty()) {
    EXPECT_EQ(renumerotation::Ligne_de_position(t, t.size()), c.lignes.size());
  }
  // No line 0, no line past the last.
  for (size_t i : {size_t{0}, c.lignes.size() + 1}) {
    // Both bounds at 0 mean that there is no such line. An empty line can't be mistaken for that,
    // since its premier is at least 1. For the empty text, the two numbers tried are 0 and 1.
    auto b = Bornes_ligne(t, i);
    EXPECT_EQ(b.premier, 0u);
    EXPECT_EQ(b.dernier, 0u);
    EXPECT_EQ(Lire_ligne(t, i), "");
  }
}

// CR LF is one line end, but only when the LF directly follows the CR. So "A\n" then "\r" are two
// ends with an empty line between them, and "A\r\r\n" is "A" followed by an empty line.
INSTANTIATE_TEST_SUITE_P(
    Textes, Lignes,
    ::testing::Values(
        Cas_lignes{"vide", {}},
        Cas_lignes{"une_ligne", {"N10 G0"}},
        Cas_lignes{"fin_de_ligne_finale", {"N10\r\n", ""}},
        Cas_lignes{"seulement_CR_LF", {"\r\n", ""}},
        Cas_lignes{"ligne_vide_au_milieu", {"A\r\n", "\r\n", "BC"}},
        Cas_lignes{"LF_et_CR_seuls_finissent_aussi_une_ligne", {"A\n", "B\r", "C\r\n", "D"}},
        Cas_lignes{"CR_final_sans_LF", {"A\r", ""}},
        Cas_lignes{"LF_puis_CR_font_deux_fins", {"A\n", "\r", "B"}},
        Cas_lignes{"CR_puis_CR_LF", {"A\r", "\r\n", "B\n", ""}}),
    [](const auto& info) { return std::string(info.param.nom); });

// Positions count the line ends too: A and B are 1 and 2, the first CR LF takes 3 and 4, the
// second 5 and 6, and CDE runs from 7 to 9.
TEST(Lignes, BornesEnPositionsDepuisUn) {
  const std::string t = "AB\r\n\r\nCDE";
  auto b1 = Bornes_ligne(t, 1), b2 = Bornes_ligne(t, 2), b3 = Bornes_ligne(t, 3);
  EXPECT_EQ(b1.premier, 1u);
  EXPECT_EQ(b1.dernier, 2u);
  EXPECT_EQ(b2.premier, 5u);  // an empty line: the positions cross
  EXPECT_EQ(b2.dernier, 4u);
  EXPECT_EQ(b3.premier, 7u);
  EXPECT_EQ(b3.dernier, 9u);
}

// ---- Renumeroter on texts

struct Cas {
  const char* nom;
  std::string avant;
  // Leading spaces are gone from it, on blocks and on other lines alike, whereas a tab alone on a
  // line that is no block stays. Line ends must match byte for byte.
  std::string apres;
  // Counts occurrences, not distinct numbers: "G77 N1 N2 N1" without these blocks gives 3.
  int non_trouvees = 0;
  // Serves as the first number as well as the step: with 5, the blocks become N5, N10 and so on.
  int pas = 10;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name on a
// failure, in place of the raw bytes of the struct.
void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

class Renumerotation : public ::testing::TestWithParam<Cas> {};

// Renumeroter rewrites t in place and calls the lambda for each reference that names no block.
// Lost references do not alter its result: the cases that have some expect 0 as well.
TEST_P(Renumerotation, Resultat) {
  const Cas& c = GetParam();
  std::string t = c.avant;
  int vues = 0;
  EXPECT_EQ(Renumeroter(t, c.pas, [&](const renumerotation::Reference_perdue&) { ++vues; }), 0);
  EXPECT_EQ(t, c.apres);
  EXPECT_EQ(vues, c.non_trouvees);
}

// Some results need a trace. In "deux_programmes" the second program's N10 becomes N40, so its
// GOTO10 becomes GOTO40, but the N20 in its comment follows the first N20 of the file and stays.
// Its M99 P30 also follows the first program's N30, which keeps its number. A line that is no
// block holds number 0, so N00 after "(X)" is written N0 and is not counted as lost. N4294967306
// is 2^32 + 10, which would pass for N10 if cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Textes, Renumerotation,
    ::testing::Values(
        Cas{"programme_avec_appel_et_ligne_vide",
            "N5 G0 X0\r\nN10 G1 X5\r\n\r\nN15 G77 N5 N10\r\n",
            "N10 G0 X0\r\nN20 G1 X5\r\n\r\nN30 G77 N10 N20\r\n"},
        Cas{"n_minuscule_et_blancs_en_tete", "n7 G0\r\n   N20 G1", "N10 G0\r\nN20 G1"},
        Cas{"blancs_en_tete_des_lignes_qui_ne_sont_pas_des_blocs",
            "  (DEBUT)\r\n   \r\nN3  G0   X1", "(DEBUT)\r\n\r\nN10  G0   X1"},
        Cas{"reference_dans_un_commentaire",
            "N15 G0\r\n(REPRENDRE EN N15)\r\nN20 G1", "N10 G0\r\n(REPRENDRE EN N10)\r\nN20 G1"},
        Cas{"reference_sans_correspondance", "N10 G0\r\nN20 G77 N99", "N10 G0\r\nN20 G77 N99", 1},
        Cas{"chaque_reference_perdue_comptee", "G77 N1 N2 N1\r\nN3 G0", "G77 N1 N2 N1\r\nN10 G0", 3},
        Cas{"numero_partage_va_au_premier", "N5 G0\r\nN5 G1\r\nG77 N5", "N10 G0\r\nN20 G1\r\nG77 N10"},
        Cas{"zeros_en_tete_compares_en_nombre", "N30 X\r\nN10 Y\r\nM N010", "N10 X\r\nN20 Y\r\nM N20"},
        Cas{"N0_va_a_la_premiere_ligne_qui_n_est_pas_un_bloc",
            "N5 G0\r\n(X)\r\nN0 G1\r\nG77 N0 N00", "N10 G0\r\n(X)\r\nN20 G1\r\nG77 N0 N0"},
        Cas{"N0_va_au_bloc_0_qui_vient_avant", "N0 G0\r\n(X)\r\nG77 N0", "N10 G0\r\n(X)\r\nG77 N10"},
        Cas{"bloc_sans_chiffres_a_le_numero_0", "N G0\r\nN7\r\nG77 N000 N7",
            "N10 G0\r\nN20\r\nG77 N10 N20"},
        Cas{"references_collees", "N20\r\nN10\r\nG77 N10N20", "N10\r\nN20\r\nG77 N20N10"},
        Cas{"reference_dans_un_mot", "N5 G0\r\nG1 XN5Y", "N10 G0\r\nG1 XN10Y"},
        Cas{"n_minuscule_et_N_sans_chiffres_ne_sont_pas_des_references",
            "N5\r\nG77 n5 N N\r\nGN", "N10\r\nG77 n5 N N\r\nGN"},
        Cas{"programme_vide", "", ""},
        Cas{"lignes_vides_seulement", "\r\n\r\n", "\r\n\r\n"},
        Cas{"autre_pas", "N1\r\nN2\r\nG77 N2", "N5\r\nN10\r\nG77 N10", 0, 5},
        // Numbers past 16 and 32 bits.
        Cas{"anciens_numeros_au_dela_de_32767", "N40000\r\nN70000\r\nG77 N70000 N40000",
            "N10\r\nN20\r\nG77 N20 N10"},
        Cas{"anciens_numeros_au_dela_de_32_bits", "N10 A\r\nN4294967306 B\r\nG77 N4294967306 N10",
            "N10 A\r\nN20 B\r\nG77 N20 N10"},
        Cas{"suite_de_chiffres_enorme",
            "N123456789012345678901234567890 X\r\nG77 N0123456789012345678901234567890 "
            "N99999999999999999999999999999999",
            "N10 X\r\nG77 N10 N99999999999999999999999999999999", 1},

        // Line ends other than CR LF, each kept as it was.
        Cas{"programme_LF", "N5 G0 X0\nN10 G1 X5\nN15 G77 N5 N10",
            "N10 G0 X0\nN20 G1 X5\nN30 G77 N10 N20"},
        Cas{"programme_LF_avec_ligne_vide_et_fin_finale", "N5 G0 X0\nN10 G1 X5\n\nN15 G77 N5 N10\n",
            "N10 G0 X0\nN20 G1 X5\n\nN30 G77 N10 N20\n"},
        Cas{"programme_CR", "N5 X\rN6\rG77 N6", "N10 X\rN20\rG77 N20"},
        Cas{"fins_melangees_gardees_octet_pour_octet", "N5 G0\r\nN6 G1\nN7 G77 N5 N6\r\r\n  N8\n",
            "N10 G0\r\nN20 G1\nN30 G77 N10 N20\r\r\nN40\n"},
        Cas{"blancs_entre_CR_et_LF_gardes", "N5\r\t\nN6\r \r\n", "N10\r\t\nN20\r\r\n"},
        Cas{"LF_puis_CR_font_deux_lignes", "N5\n\rN6\n\rG77 N6", "N10\n\rN20\n\rG77 N20"},

        // Blocks as controls read them.
        Cas{"tabulations_en_tete", "\tN5 G0\r\n \t n6\r\nG77 N5 N6", "N10 G0\r\nN20\r\nG77 N10 N20"},
        Cas{"saut_de_bloc", "N10 G0\r\n/N15 M90\r\n  /1N17 M1\r\n/M01\r\nN20 G1\r\nG77 N15 N17 N20",
            "N10 G0\r\n/N20 M90\r\n/1N30 M1\r\n/M01\r\nN40 G1\r\nG77 N20 N30 N40"},
        Cas{"blancs_entre_N_et_ses_chiffres", "N 5 G0\r\nN\t 7 G1\r\nN G2\r\nG77 N5 N7",
            "N10 G0\r\nN20 G1\r\nN30 G2\r\nG77 N10 N20"},
        Cas{"nom_de_sequence", "N5 G0 X0\r\nNPG80 CALL OSUB\r\nN15 IF [V1 EQ 1] NPG80\r\nN25 M30",
            "N10 G0 X0\r\nNPG80 CALL OSUB\r\nN20 IF [V1 EQ 1] NPG80\r\nN30 M30"},
        // N800 inside ON800 is an N reference: no block has it.
        Cas{"nom_de_sequence_et_reference_dans_un_mot", "N5 G0\r\nNPG80 CALL ON800\r\nN6 M30",
            "N10 G0\r\nNPG80 CALL ON800\r\nN20 M30", 1},
        Cas{"nom_de_sequence_n_est_pas_un_bloc", "N5 G0\r\nNN5 XN5Y", "N10 G0\r\nNN10 XN10Y"},
        Cas{"affectation", "N5 G0\r\nG13 N1=8001 N5\r\nN1=20\r\nN2 = 3\r\nN =4\r\nN7 G1",
            "N10 G0\r\nG13 N1=8001 N10\r\nN1=20\r\nN2 = 3\r\nN =4\r\nN20 G1"},

        // Jumps of other dialects, read in either case.
        Cas{"macro_fanuc_GOTO",
            "O9010 (CHANGEMENT DE PALETTE)\r\n"
            "N5 #1=#4012\r\n"
            "N10 IF [#1 EQ 1] GOTO5\r\n"
            "N15 IF [#1 EQ 2] GOTO 20\r\n"
            "N20 M60\r\n"
            "N25 goto10\r\n"
            "N30 IF[#1EQ3]GOTO\t25\r\n"
            "N35 M99\r\n",
            "O9010 (CHANGEMENT DE PALETTE)\r\n"
            "N10 #1=#4012\r\n"
            "N20 IF [#1 EQ 1] GOTO10\r\n"
            "N30 IF [#1 EQ 2] GOTO 40\r\n"
            "N40 M60\r\n"
            "N50 goto20\r\n"
            "N60 IF[#1EQ3]GOTO\t50\r\n"
            "N70 M99\r\n"},
        Cas{"cycle_de_tournage",
            "%\r\n"
            "O0001 (BAGUE)\r\n"
            "N10 G50 S2000\r\n"
            "N20 G0 X52 Z2\r\n"
            "N30 G71 U2 R0.5\r\n"
            "N40 G71 P100 Q200 U0.4 W0.1 F0.25\r\n"
            "N100 G0 X20\r\n"
            "N110 G1 Z-15 F0.1\r\n"
            "N200 X52\r\n"
            "N210 G70 P100 Q200\r\n"
            "N220 g72p110q200 w0.1\r\n"
            "N230 G73 P100 Q110 U1 W0.5 R3\r\n"
            "N240 M30\r\n"
            "%",
            "%\r\n"
            "O0001 (BAGUE)\r\n"
            "N10 G50 S2000\r\n"
            "N20 G0 X52 Z2\r\n"
            "N30 G71 U2 R0.5\r\n"
            "N40 G71 P50 Q70 U0.4 W0.1 F0.25\r\n"
            "N50 G0 X20\r\n"
            "N60 G1 Z-15 F0.1\r\n"
            "N70 X52\r\n"
            "N80 G70 P50 Q70\r\n"
            "N90 g72p60q70 w0.1\r\n"
            "N100 G73 P50 Q60 U1 W0.5 R3\r\n"
            "N110 M30\r\n"
            "%"},
        Cas{"M97_et_M99_P", "N5 M97 P100 L2\r\nN8 M30\r\nN100 G1 X1\r\nN105 m99 p8",
            "N10 M97 P30 L2\r\nN20 M30\r\nN30 G1 X1\r\nN40 m99 p20"},
        // Program numbers, values, variables and comments keep their numbers.
        Cas{"ce_qui_nomme_un_programme_ou_une_valeur",
            "N1 G90 G54\r\n"
            "N2 G98 G73 X10 Y5 Z-20 R2 Q3 P2 F100\r\n"
            "N3 G04 P2\r\n"
            "N4 M98 P3\r\n"
            "N5 G65 P1 A2\r\n"
            "N6 G76 P2 Q3 R0.1\r\n"
            "N7 G71 P2 Q3 X10\r\n"
            "N8 #2=3 GOTO#2\r\n"
            "N9 M99 P3. (P1)\r\n"
            "N11 IF [#1 EQ 2] THEN #3=1\r\n"
            "N12 (GOTO2 SI RUPTURE)\r\n"
            "N13 G0 ; GOTO2\r\n"
            "N14 G70.1 P2 Q3\r\n"
            "N15 M30",
            "N10 G90 G54\r\n"
            "N20 G98 G73 X10 Y5 Z-20 R2 Q3 P2 F100\r\n"
            "N30 G04 P2\r\n"
            "N40 M98 P3\r\n"
            "N50 G65 P1 A2\r\n"
            "N60 G76 P2 Q3 R0.1\r\n"
            "N70 G71 P2 Q3 X10\r\n"
            "N80 #2=3 GOTO#2\r\n"
            "N90 M99 P3. (P1)\r\n"
            "N100 IF [#1 EQ 2] THEN #3=1\r\n"
            "N110 (GOTO2 SI RUPTURE)\r\n"
            "N120 G0 ; GOTO2\r\n"
            "N130 G70.1 P2 Q3\r\n"
            "N140 M30"},
        Cas{"N_dans_un_commentaire_toujours_reecrit", "N5 G0\r\n(GOTO5 SI RUPTURE, VOIR N5)\r\nN6 M99 (P5)",
            "N10 G0\r\n(GOTO5 SI RUPTURE, VOIR N10)\r\nN20 M99 (P5)"},
        Cas{"sauts_perdus", "N5 GOTO7\r\nN6 M97 P8\r\nN9 G71 P1 Q2 U1\r\nN10 M99 P6",
            "N10 GOTO7\r\nN20 M97 P8\r\nN30 G71 P1 Q2 U1\r\nN40 M99 P20", 4},

        // Several programs: a jump goes first to a block of its own program.
        Cas{"deux_programmes",
            "%\r\n"
            "O1000 (PRINCIPAL)\r\n"
            "N10 M98 P2000\r\n"
            "N20 IF [#1 GT 0] GOTO10\r\n"
            "N30 M30\r\n"
            "O2000 (SOUS-PROGRAMME)\r\n"
            "N10 G0 X0\r\n"
            "N20 IF [#2 GT 5] GOTO10\r\n"
            "N30 M97 P20 (RETOUR N20)\r\n"
            "N35 GOTO30\r\n"
            "N40 M99 P30\r\n"
            "%",
            "%\r\n"
            "O1000 (PRINCIPAL)\r\n"
            "N10 M98 P2000\r\n"
            "N20 IF [#1 GT 0] GOTO10\r\n"
            "N30 M30\r\n"
            "O2000 (SOUS-PROGRAMME)\r\n"
            "N40 G0 X0\r\n"
            "N50 IF [#2 GT 5] GOTO40\r\n"
            "N60 M97 P50 (RETOUR N20)\r\n"
            "N70 GOTO60\r\n"
            "N80 M99 P30\r\n"
            "%"},
        Cas{"deux_programmes_repli_sur_le_premier_bloc", ":100\r\nN5 M30\r\n:200\r\nN7 GOTO5\r\n",
            ":100\r\nN10 M30\r\n:200\r\nN20 GOTO10\r\n"},
        // One program: the first block of the file, as for an N reference.
        Cas{"un_seul_programme", "N10 G0\r\nO5\r\nN10 G1\r\nN15 GOTO10", "N10 G0\r\nO5\r\nN20 G1\r\nN30 GOTO10"}),
    [](const auto& info) { return std::string(info.param.nom); });

// Each reference that names no block, in order, with its line and as it is written.
TEST(Renumerotation, ReferencesPerduesDansLOrdre) {
  // Four lines with three kinds of line end, so that the reported line numbers depend on all of
  // them being counted. Blocks 5, 6, 7 and 8 become 10, 20, 30 and 40, which leaves N9 and p0100
  // without a block.
  std::string t = "N5 G77 N9 N5\r\nN6 GOTO 7 (VOIR N8)\nN7 goto5\rN8 M97 p0100";
  std::vector<std::pair<size_t, std::string>> vues;
  Renumeroter(t, 10, [&](const renumerotation::Reference_perdue& p) { vues.emplace_back(p.ligne, p.ecrite); });
  EXPECT_EQ(t, "N10 G77 N9 N10\r\nN20 GOTO 30 (VOIR N40)\nN30 goto10\rN40 M97 p0100");
  // The second reference keeps its small letter and its leading zero: the callback gets the text
  // as it stands in the program, not a number written again.
  EXPECT_EQ(vues, (std::vector<std::pair<size_t, std::string>>{{1, "N9"}, {4, "p0100"}}));
}

// The callback may be left out. N8 then stays as written, just as it does when someone listens.
TEST(Renumerotation, SansRappelLesReferencesPerduesRestent) {
  std::string t = "N4\r\nG77 N4 N8";
  Renumeroter(t, 10);
  EXPECT_EQ(t, "N10\r\nG77 N10 N8");
}

TEST(Renumerotation, PlusDe3276BlocsSansRetourAuNegatif) {
  // 5000 blocks numbered 1..5000 backwards, then a call of the first and last.
  const int n = 5000;
  std::string t;
  // Line k carries the number n + 1 - k, so the first line is N5000 and the last N1. Old and new
  // numbers run in opposite directions, and a reference left alone or matched by rank would show.
  for (int k = 1; k <= n; ++k) t += "N" + std::to_string(n + 1 - k) + " X\r\n";
  t += "G77 N5000 N1";
  Renumeroter(t, 10);
  std::vector<std::string> lignes;
  for (size_t i = 1; i <= Compter_lignes(t); ++i) lignes.push_back(Lire_ligne(t, i));
  // The blocks plus the call. The call has no line end, so no empty line is counted after it.
  ASSERT_EQ(lignes.size(), size_t{n + 1});
  // Index 3275 is block 3276, numbered 32760. The next one gets 32770, the first to pass 32767,
  // where a signed 16-bit number would turn negative.
  EXPECT_EQ(lignes[3275], "N32760 X");
  EXPECT_EQ(lignes[3276], "N32770 X");
  EXPECT_EQ(lignes[n - 1], "N50000 X");
  // Old N5000 stood on the first line and is now N10; old N1 stood on the last and is now N50000.
  EXPECT_EQ(lignes[n], "G77 N10 N50000");
}

// The box that lists them: the single message for one, a list under it for more.
TEST(Renumerotation, TexteDesReferencesPerdues) {
  const std::string message = c8("Correspondance de blocs non trouvée. La renumérotation ne sera pas complète");
  using renumerotation::Reference_perdue;
  using renumerotation::Texte_references_perdues;
  // A single lost reference gives the bare message, with neither its line nor its text.
  EXPECT_EQ(Texte_references_perdues({{3, "N99"}}), message);
  EXPECT_EQ(Texte_references_perdues({{3, "N99"}, {12, "GOTO 7"}}),
            message + "\r\n\r\nLigne 3 : N99\r\nLigne 12 : GOTO 7");
  std::vector<Reference_perdue> onze;
  // Eleven is one more than the box lists. The lines are multiples of 100, so a rank printed in
  // place of the line number would be noticed.
  for (size_t i = 1; i <= 11; ++i) onze.push_back({i * 100, "P" + std::to_string(i)});
  std::string attendu = message + "\r\n";
  for (size_t i = 1; i <= 10; ++i) attendu += "\r\nLigne " + std::to_string(i * 100) + " : P" + std::to_string(i);
  // The remainder is 11 - 10 = 1, written in the singular; the twelfth reference below brings the
  // plural.
  EXPECT_EQ(Texte_references_perdues(onze), attendu + "\r\n... et 1 autre.");
  onze.push_back({1300, "Q1"});
  EXPECT_EQ(Texte_references_perdues(onze), attendu + "\r\n... et 2 autres.");
  // A huge reference is cut, so that the box still fits the screen.
  std::string longue = "N" + std::string(500, '9');
  std::string texte = Texte_references_perdues({{1, longue}, {2, "N8"}});
  EXPECT_EQ(texte, message + "\r\n\r\nLigne 1 : N" + std::string(36, '9') + "...\r\nLigne 2 : N8");
}

// The width is the count of digits of the first block that has a number, provided it starts with a
// zero and has more than one digit: N0010 gives 4, N10 gives 0. The result stops at 9, as the last
// entry shows with its longer number.
TEST(Renumerotation, LargeurDesNumeros) {
  const std::pair<const char*, int> cas[] = {
      {"", 0},
      {"%\r\nO0001\r\nN0010 G0\r\nN20", 4},
      {"(X)\nN10 G0\nN0020", 0},   // the first numbered block decides
      {"  /N005 M1", 3},
      {"N0 G0\r\nN0020", 0},       // a lone 0 is no leading zero
      {"NPG80\r\nN00010", 5},
      {"N G0\r\nN010", 3},         // a block without digits gives nothing
      {"N0000000000001", 9},
  };
  for (const auto& [texte, largeur] : cas) EXPECT_EQ(renumerotation::Largeur_numeros(texte), largeur) << texte;
}

// ---- The F4 command in the main window

// Built on use: globals would depend on the order of initialisation across files.
struct Textes_commande {
  std::string titre = c8("Renumérotation des blocs");
  // The test of the five-digit warning looks for "Souhaitez" in this text to know where the extra
  // sentence goes, so the last line must keep that first word.
  std::string question = c8(
      "Cette fonction va renuméroter les blocs par pas de 10.\r\n"
      "Ctrl+Z annule cette opération.\r\n"
      "Souhaitez-vous continuer ?");
  std::string probleme = c8("Problème !");
  std::string non_trouvee =
      c8("Correspondance de blocs non trouvée. La renumérotation ne sera pas complète");
  std::string impossible = c8("Renumérotation impossible");
};

// GoogleTest builds a new fixture for each test, so the screen, the window and the counter start
// afresh. ecran is declared before app because app is built on it; members are made in this order
// and destroyed in the reverse one.
struct Commande : ::testing::Test {
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  ui::Fenetre quelmarf;
  int changements = 0;
  Textes_commande txt;

  Commande() {
    quelmarf.nom = "Quelmarf";
    ui::Controle& p = quelmarf.ajouter(ui::Genre::zone_texte, "Prgm_Iso", 0, 42, 22, 37, 1, 15);
    p.longueur_max = ui::LONGUEUR_MAX_TEXTE;
    // Counts the change notifications of the text box. The lambda holds this, so it is valid only
    // as long as the fixture lives.
    p.sur_changement = [this] { ++changements; };
    // RenumLignes_Click is given the application alone; this call is what lets it reach the text
    // box of this window.
    soutien::brancher_principale(app, quelmarf);
  }
  // The method can share its name with the namespace: a name in front of :: is looked up among
  // namespaces and types only.
  texte::Texte& texte() { return quelmarf["Prgm_Iso"].texte; }
  // Writes the text directly, which does not run sur_changement. The tests can therefore expect a
  // count of 0 when the command changes nothing.
  void programme(const std::string& t) { quelmarf["Prgm_Iso"].texte = t; }
};

TEST_F(Commande, OuiRemplaceToutLeTexte) {
  programme("N5 G0 X0\r\n  n7 G1 X5\r\nN15 G77 N5 N7\r\n");
  // Answers are queued before the command runs, because the command goes through its boxes and
  // returns only when they are closed.
  ecran.repondre(txt.titre, Reponse::oui);
  renumerotation::RenumLignes_Click(app);
  // Fails if a queued answer was not used, that is, if an expected box did not come up; reste()
  // then tells what was left.
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(texte(), "N10 G0 X0\r\nN20 G1 X5\r\nN30 G77 N10 N20\r\n");
  // One notification for the whole text, not one for each line or number rewritten.
  EXPECT_EQ(changements, 1);
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].titre, txt.titre);
  EXPECT_EQ(m[0].texte, txt.question);
  EXPECT_EQ(m[0].boutons, ui::Boutons::oui_non);
}

TEST_F(Commande, NonLaisseLeTexteIntact) {
  // N99 names no block, so a renumbering started in spite of the refusal would betray itself by a
  // second box.
  const std::string avant = "N5 G0\r\nG77 N5 N99";
  programme(avant);
  ecran.repondre(txt.titre, Reponse::non);
  renumerotation::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(texte(), avant);
  EXPECT_EQ(changements, 0);
  EXPECT_EQ(ecran.messages().size(), 1u);  // no box about N99
}

TEST_F(Commande, UneReferencePerdueLeMessageSeul) {
  programme("N5 G0\r\nN6 G77 N5 N98");
  // The answers follow the order of the boxes: first the question, then the report of the lost
  // reference.
  ecran.repondre(txt.titre, Reponse::oui).repondre(txt.probleme, Reponse::ok);
  renumerotation::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  // A lost reference does not hold back the rest: the blocks and N5 are renumbered, and N98 stays
  // as written.
  EXPECT_EQ(texte(), "N10 G0\r\nN20 G77 N10 N98");
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].titre, txt.probleme);
  EXPECT_EQ(m[1].texte, txt.non_trouvee);
  EXPECT_EQ(m[1].boutons, ui::Boutons::ok);
}

// Every reference naming no block, in one box that lists them, then the text replaced.
TEST_F(Commande, UneSeuleBoitePourPlusieursReferencesPerdues) {
  programme("N5 G0\r\nN6 G77 N5 N98\n(VOIR N97)\r\nN7 IF [#1 EQ 0] GOTO 96");
  ecran.repondre(txt.titre, Reponse::oui).repondre(txt.probleme, Reponse::ok);
  renumerotation::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(texte(), "N10 G0\r\nN20 G77 N10 N98\n(VOIR N97)\r\nN30 IF [#1 EQ 0] GOTO 96");
  EXPECT_EQ(changements, 1);
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].titre, txt.probleme);
  EXPECT_EQ(m[1].texte, txt.non_trouvee + "\r\n\r\nLigne 2 : N98\r\nLigne 3 : N97\r\nLigne 4 : GOTO 96");
  EXPECT_EQ(m[1].boutons, ui::Boutons::ok);
}

// An empty program still gets the question, and a yes leads to no further box.
TEST_F(Commande, ProgrammeVide) {
  ecran.repondre(txt.titre, Reponse::oui);
  renumerotation::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(texte(), "");
  EXPECT_EQ(ecran.messages().size(), 1u);
}

// Longer numbers can make the text outgrow its box: refused whole, with one clear box,
// and no "Problème !" box for a renumbering that does not happen.
TEST_F(Commande, TexteTropLongRefuse) {
  // One character short of the limit; N10 and N20 in place of N1 make it one too many.
  std::string avant = "N1\r\nN1\r\nG77 N99\r\n(";
  // The target is LONGUEUR_MAX_TEXTE - 1; the last 1 taken off leaves room for the closing
  // parenthesis added next. The two blocks then grow by one character each, which brings the
  // result to LONGUEUR_MAX_TEXTE + 1.
  avant += std::string(ui::LONGUEUR_MAX_TEXTE - 1 - avant.size() - 1, 'X');
  avant += ")";
  ASSERT_EQ(avant.size(), ui::LONGUEUR_MAX_TEXTE - 1);
  programme(avant);
  ecran.repondre(txt.titre, Reponse::oui).repondre("", Reponse::ok);
  renumerotation::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(texte(), avant);
  EXPECT_EQ(changements, 0);
  auto m = ecran.messages();
  // The question and the refusal. N99 has no block either, but it gets no box of its own here.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].titre, txt.impossible);
  // Pins only the figure, with its thousands set apart by spaces, and leaves the rest of the
  // wording free.
  EXPECT_NE(m[1].texte.find("67 108 864"), std::string::npos) << m[1].texte.substr(0, 200);
  EXPECT_EQ(m[1].boutons, ui::Boutons::ok);
}

TEST_F(Commande, LaLimiteEstLaLongueurMaxDuTexte) {
  // "N1\r\nN2" (6 characters) becomes "N10\r\nN20" (8 characters).
  for (size_t limite : {size_t{7}, size_t{8}}) {
    SCOPED_TRACE(limite);
    // Each round has its own screen and application, so that boxes and answers of the first do not
    // count in the second. The window is the fixture's, hence the new call to brancher_principale.
    ui::sans_ecran::Ecran_test e;
    ui::Application a{e};
    soutien::brancher_principale(a, quelmarf);
    // The limit is inclusive: a result of 8 characters is refused at 7 and accepted at 8.
    quelmarf["Prgm_Iso"].longueur_max = limite;
    programme("N1\r\nN2");
    // The counter belongs to the fixture and outlives a round.
    changements = 0;
    e.repondre(txt.titre, Reponse::oui);
    // Queued for the refused round only; in the other, the unused answer would make
    // script_epuise() fail.
    if (limite < 8) e.repondre(txt.impossible, Reponse::ok);
    renumerotation::RenumLignes_Click(a);
    ASSERT_TRUE(e.script_epuise()) << e.reste();
    EXPECT_EQ(texte(), limite < 8 ? "N1\r\nN2" : "N10\r\nN20");
    EXPECT_EQ(changements, limite < 8 ? 0 : 1);
  }
}

}  // namespace

namespace {

// Numbers past 99999, which many controls do not read: the confirmation says so, from the
// 10,000th block on; a text of fewer lines is not even counted.
TEST_F(Commande, LaQuestionDitQuandLesNumerosPassentCinqChiffres) {
  // Ends with its own line end because it is inserted as a whole line before the closing question.
  const std::string avertissement =
      c8("Les numéros iront jusqu'à N100000 : beaucoup de commandes ne lisent que 5 chiffres après N.\r\n");
  // With a step of 10, block 9999 gets 99990, still five digits, and block 10,000 gets 100000. The
  // middle case has 14,999 lines but 9999 blocks: it shows that blocks count, not lines. This
  // local Cas hides the one used by the text tests.
  struct Cas {
    int blocs, autres_lignes;
    bool averti;
  } cas[] = {{9999, 0, false}, {9999, 5000, false}, {10000, 0, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.blocs) + " blocs, " + std::to_string(c.autres_lignes) + " autres lignes");
    std::string t;
    for (int k = 0; k < c.blocs; ++k) t += "N" + std::to_string(k + 1) + " X1\r\n";
    for (int k = 0; k < c.autres_lignes; ++k) t += "(PASSE)\r\n";
    programme(t);
    // app was built on this very object, so a fresh screen is assigned into it. That clears the
    // boxes of the previous round, and at(0) below is this round's question.
    ecran = ui::sans_ecran::Ecran_test();
    // Answering no is enough, since only the wording of the question is tested, and it leaves the
    // text as it was for the check at the end of the round.
    ecran.repondre(txt.titre, Reponse::non);
    renumerotation::RenumLignes_Click(app);
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
    std::string question = txt.question;
    if (c.averti) question.insert(question.rfind("Souhaitez"), avertissement);
    EXPECT_EQ(ecran.messages().at(0).texte, question);
    EXPECT_EQ(texte(), t);
  }
}

// More references naming no block than the box lists: the first ten, and the count of the
// others.
TEST_F(Commande, LesReferencesPerduesAuDelaDeDixSontComptees) {
  std::string t = "N1 G0\r\n";
  for (int k = 0; k < 25; ++k) t += "G77 N" + std::to_string(900 + k) + "\r\n";
  programme(t);
  ecran.repondre(txt.titre, Reponse::oui).repondre(txt.probleme, Reponse::ok);
  renumerotation::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  const std::string boite = ecran.messages().back().texte;
  EXPECT_NE(boite.find("Ligne 11 : N909"), std::string::npos) << boite;
  EXPECT_EQ(boite.find("N910"), std::string::npos) << boite;
  // 25 lost references less the 10 listed.
  EXPECT_NE(boite.find("... et 15 autres."), std::string::npos) << boite;
}

}  // namespace
