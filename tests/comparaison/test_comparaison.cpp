// Comparing two programs: golden pairs of real programs (a renumbered copy, a reference
// moved, reformatted words, a moved block, tolerance edges, line ends), the words that
// differ, the totals and the listing, the tolerances' text, progress and stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/lignes.h"
#include "comparaison/comparaison.h"

using comparaison::AUCUNE;
using comparaison::Genre;
using comparaison::Mode;
using comparaison::Options;
using comparaison::Resultat;
using comparaison::Sans_point;

namespace {

// Expected texts are written here in UTF-8, while the library's texts are in code page 850, where
// é is one byte instead of two. An accented literal compared without this conversion would not
// match.
std::string c8(const char* utf8) { return commun::cp850(utf8); }

// Sets the mode and the reading of numbers without a decimal point. The tolerances stay as Options
// builds them, so a test that needs others writes them into the result, as Bornes does.
Options en(Mode mode, Sans_point sans_point = Sans_point::unites) {
  Options o;
  o.mode = mode;
  o.sans_point = sans_point;
  return o;
}

// The two texts go in twice, once to be compared and once to be quoted: the result refers to lines
// and words by position. The listing must therefore get the same a and b that were compared.
std::vector<std::string> liste(const std::string& a, const std::string& b, const Options& o = {}) {
  return comparaison::liste_differences(comparaison::comparer(a, b, o), a, b);
}

// Builds an expected listing, one entry per row that differs, in the code page the library writes.
// Entries in plain ASCII come through unchanged.
std::vector<std::string> cp850(std::initializer_list<const char*> lignes) {
  std::vector<std::string> v;
  for (const char* l : lignes) v.push_back(c8(l));
  return v;
}

// Three programs in one file: a main program calling a subprogram, the subprogram that
// returns into a block of the main one, and a lathe job with its roughing and finishing
// cycles. Several programs share block numbers: GOTO and the cycles name their own.
const std::string PROGRAMMES =
    "%\n"
    "O1000 (BRIDE - PROGRAMME PRINCIPAL)\n"
    "N10 G90 G54 G00 X0 Y0\n"
    "N20 T1 M06\n"
    "N30 G43 H1 Z50. M03 S1200\n"
    "N40 M98 P2000\n"
    "N50 #1=#1+1\n"
    "N60 IF [#1 LT 3] GOTO 40\n"
    "N70 G00 Z100.\n"
    "N80 M30\n"
    "O2000 (CONTOUR)\n"
    "N10 G01 X20. Y0 F300\n"
    "N20 G02 X40. Y20. R20.\n"
    "N30 G01 Y40.\n"
    "N40 M99 P70\n"
    "O3000 (ARBRE)\n"
    "N10 G50 S2000\n"
    "N20 G00 X62. Z2.\n"
    "N30 G71 U2. R0.5\n"
    "N40 G71 P50 Q80 U0.4 W0.1 F0.25\n"
    "N50 G00 X20.\n"
    "N60 G01 Z-15. F0.1\n"
    "N70 X40. Z-30.\n"
    "N80 X62.\n"
    "N90 G70 P50 Q80\n"
    "N100 GOTO 20\n"
    "%\n";

// The same renumbered through the whole file from 5 by 5, each reference rewritten to the
// new number of the block it names, and saved with CR LF.
const std::string RENUMEROTES = commun::avec_fins_ligne(
    "%\n"
    "O1000 (BRIDE - PROGRAMME PRINCIPAL)\n"
    "N5 G90 G54 G00 X0 Y0\n"
    "N10 T1 M06\n"
    "N15 G43 H1 Z50. M03 S1200\n"
    "N20 M98 P2000\n"
    "N25 #1=#1+1\n"
    "N30 IF [#1 LT 3] GOTO 20\n"
    "N35 G00 Z100.\n"
    "N40 M30\n"
    "O2000 (CONTOUR)\n"
    "N45 G01 X20. Y0 F300\n"
    "N50 G02 X40. Y20. R20.\n"
    "N55 G01 Y40.\n"
    "N60 M99 P35\n"
    "O3000 (ARBRE)\n"
    "N65 G50 S2000\n"
    "N70 G00 X62. Z2.\n"
    "N75 G71 U2. R0.5\n"
    "N80 G71 P85 Q100 U0.4 W0.1 F0.25\n"
    "N85 G00 X20.\n"
    "N90 G01 Z-15. F0.1\n"
    "N95 X40. Z-30.\n"
    "N100 X62.\n"
    "N105 G70 P85 Q100\n"
    "N110 GOTO 70\n"
    "%\n",
    "\r\n");

TEST(Comparaison, Copie_renumerotee_egale_en_mots) {
  const Resultat r = comparaison::comparer(PROGRAMMES, RENUMEROTES);
  EXPECT_EQ(r.differences(), 0u);
  EXPECT_EQ(r.lignes_gauche, 27u);
  EXPECT_EQ(r.lignes_droite, 27u);
  ASSERT_EQ(r.rangees.size(), 27u);
  // Zero differences alone would not show that the lines were paired. Here row i must hold line i
  // of both sides, counted from 0.
  for (std::size_t i = 0; i < r.rangees.size(); ++i) {
    EXPECT_EQ(r.rangees[i].gauche, i);
    EXPECT_EQ(r.rangees[i].droite, i);
    EXPECT_EQ(r.rangees[i].genre, Genre::egal);
  }
  EXPECT_EQ(comparaison::texte_totaux(r), c8("Aucune différence"));
  EXPECT_TRUE(liste(PROGRAMMES, RENUMEROTES).empty());
  // As text, every numbered line differs: the 22 blocks.
  const Resultat t = comparaison::comparer(PROGRAMMES, RENUMEROTES, en(Mode::texte));
  // The 22 are 8 blocks in the main program, 4 in the subprogram and 10 in the lathe program. They
  // count as modified in place, not as 22 removed and 22 added, and the second check proves that
  // nothing else was counted.
  EXPECT_EQ(t.modifiees, 22u);
  EXPECT_EQ(t.differences(), 22u);
}

// One line of the renumbered copy changed: what it names is no longer the same block.
struct Reference_deplacee {
  const char* nom;
  const char* avant;  // a line of RENUMEROTES
  const char* apres;
  // The whole listing expected, as its single entry.
  const char* listee;
};

// GoogleTest finds this overload by argument lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const Reference_deplacee& c, std::ostream* os) { *os << c.nom; }

class Reference_ailleurs : public ::testing::TestWithParam<Reference_deplacee> {};

TEST_P(Reference_ailleurs, Est_une_difference) {
  const Reference_deplacee& c = GetParam();
  // Works on a copy, since the other cases start from the same constant.
  std::string droite = RENUMEROTES;
  const std::size_t p = droite.find(c.avant);
  // Has to end the test: replace() called with npos as its position would throw.
  ASSERT_NE(p, std::string::npos);
  droite.replace(p, std::string_view(c.avant).size(), c.apres);
  const Resultat r = comparaison::comparer(PROGRAMMES, droite);
  // The edited line must still be paired with its old partner and count as one modification. An
  // alignment that split the pair would give one line added and one removed.
  EXPECT_EQ(r.modifiees, 1u);
  EXPECT_EQ(r.differences(), 1u);
  EXPECT_EQ(comparaison::liste_differences(r, PROGRAMMES, droite), std::vector<std::string>{c.listee});
}

INSTANTIATE_TEST_SUITE_P(
    Comparaison, Reference_ailleurs,
    ::testing::Values(
        // GOTO 20 was N40, the call of the subprogram; N15 is the block before it.
        Reference_deplacee{"goto", "GOTO 20", "GOTO 15", "ligne 8 / ligne 8 : GOTO 40 -> GOTO 15"},
        // The return into the main program, one block too early.
        Reference_deplacee{"m99_p", "M99 P35", "M99 P30", "ligne 15 / ligne 15 : P70 -> P30"},
        // The finishing cycle's last block.
        Reference_deplacee{"g70_q", "G70 P85 Q100", "G70 P85 Q95", "ligne 25 / ligne 25 : Q80 -> Q95"},
        // The lathe program's GOTO 70 names its own N70 (line 18 on both sides); GOTO 20
        // in the renumbered text names the main program's N20: same digits on the left,
        // another block.
        Reference_deplacee{"goto_du_programme", "N110 GOTO 70", "N110 GOTO 20",
                           "ligne 26 / ligne 26 : GOTO 20 (ligne 18) -> GOTO 20 (ligne 6)"}),
    [](const auto& info) { return std::string(info.param.nom); });

// Own block numbers are left out of the comparison, so N20 X5. on the left pairs with N25 X5. on
// the right, and N20 X6. is an added line. Both GOTO 20 name the second line of their text, but
// the left one is paired with the third line on the right: the reference differs.
TEST(Comparaison, Meme_numero_autre_bloc) {
  // N20 was rewritten and the old N20 came back as N25: the GOTO names the rewritten block,
  // which stands against another one.
  const std::string a =
      "N10 G00 X0 Y0\n"
      "N20 G01 X5. F200\n"
      "N30 GOTO 20\n";
  const std::string b =
      "N10 G00 X0 Y0\n"
      "N20 G01 X6. F200\n"
      "N25 G01 X5. F200\n"
      "N30 GOTO 20\n";
  const Resultat r = comparaison::comparer(a, b);
  EXPECT_EQ(comparaison::liste_differences(r, a, b),
            cp850({"après ligne 1 / ligne 2 : + N20 G01 X6. F200",
                   "ligne 3 / ligne 4 : GOTO 20 (ligne 2) -> GOTO 20 (ligne 2)"}));
  // Must hold before rangees[3] is read. The rows are N10, the added line, the X5. pair and the
  // GOTO pair.
  ASSERT_EQ(r.rangees.size(), 4u);
  // Line indexes count from 0, so 1 here is the "ligne 2" of the listing. Equal indexes on the two
  // sides do not mean the same block: the pairing of the lines decides.
  EXPECT_EQ(r.rangees[3].ecarts.at(0).nommee_gauche, 1u);
  EXPECT_EQ(r.rangees[3].ecarts.at(0).nommee_droite, 1u);
}

TEST(Comparaison, References_N_et_sans_bloc) {
  // N words after the block's own name blocks; a reference that names none is compared by
  // its value.
  const std::string a = "N10 G00 X0\nN20 G01 X5.\nN30 G25 N10 N20\nN40 GOTO 90\n";
  const std::string b = "N1 G00 X0\nN2 G01 X5.\nN3 G25 N1 N2\nN4 GOTO 90\n";
  EXPECT_EQ(comparaison::comparer(a, b).differences(), 0u);
  const std::string c = "N1 G00 X0\nN2 G01 X5.\nN3 G25 N1 N1\nN4 GOTO 91\n";
  EXPECT_EQ(liste(a, c), cp850({"ligne 3 / ligne 3 : N20 -> N1", "ligne 4 / ligne 4 : GOTO 90 -> GOTO 91"}));
}

// Two single lines, equal or not in a mode.
struct Paire_lignes {
  const char* nom;
  const char* gauche;
  const char* droite;
  Mode mode;
  // How a number without a decimal point is read: X3 is 3 with unites and 0.003 with microns.
  Sans_point sans_point;
  bool egales;
};

void PrintTo(const Paire_lignes& c, std::ostream* os) { *os << c.nom; }

class Mots : public ::testing::TestWithParam<Paire_lignes> {};

// Each text is a single line without a line end, so the result depends on this pair alone and not
// on its neighbours.
TEST_P(Mots, Egales_ou_non) {
  const Paire_lignes& c = GetParam();
  const Resultat r = comparaison::comparer(c.gauche, c.droite, en(c.mode, c.sans_point));
  EXPECT_EQ(r.differences() == 0, c.egales) << c.gauche << " / " << c.droite;
}

constexpr Sans_point U = Sans_point::unites, MICRONS = Sans_point::microns;

// Cases that are easy to break: with microns, F30 still equals F30., because the scale does not
// apply to the feed. A blank may follow the letter (X 10.) but not split the digits (X1 2 is not
// X12). N1=8001 is an assignment, so its N1 is compared and not skipped as a block number. In
// texte only the blanks at the end of a line are ignored.
INSTANTIATE_TEST_SUITE_P(
    Comparaison, Mots,
    ::testing::Values(
        Paire_lignes{"zeros_apres_le_point", "G01 X3.1 Y2.", "G1 X3.100 Y2.000", Mode::mots, U, true},
        Paire_lignes{"zeros_devant", "G01 F030", "G1 F30.", Mode::mots, U, true},
        Paire_lignes{"sans_point_en_unites", "G0 X3", "G0 X3.", Mode::mots, U, true},
        Paire_lignes{"sans_point_en_microns", "G0 X3", "G0 X.003", Mode::mots, MICRONS, true},
        Paire_lignes{"point_en_microns", "G0 X3", "G0 X3.", Mode::mots, MICRONS, false},
        Paire_lignes{"avance_hors_microns", "G1 F30", "G1 F30.", Mode::mots, MICRONS, true},
        Paire_lignes{"blancs_colles", "G01X10.Y-5.5F200.", "G1 X10. Y-5.50  F200", Mode::mots, U, true},
        Paire_lignes{"blanc_apres_la_lettre", "G1 X 10.", "G1 X10.", Mode::mots, U, true},
        Paire_lignes{"moins_zero", "G0 X-0. Y.5", "G0 X0 Y0.5", Mode::mots, U, true},
        Paire_lignes{"casse", "g1 x10. goto5", "G1 X10. GOTO 5", Mode::mots, U, true},
        Paire_lignes{"commentaires", "G1 X10. (FINITION) ; PASSE 2", "G1 (F) X10.", Mode::mots, U, true},
        Paire_lignes{"numero_propre", "N0010 G1 X10.", "G1 X10.", Mode::mots, U, true},
        Paire_lignes{"numero_avec_blanc", "N 10 G1 X10.", "N20 G1 X10.", Mode::mots, U, true},
        Paire_lignes{"expression", "#1=#1+1", "#1 = #1 + 1", Mode::mots, U, true},
        Paire_lignes{"saut_de_bloc", "/N10 M01", "N10 M01", Mode::mots, U, false},
        Paire_lignes{"niveau_de_saut", "/2 G0 X0", "/1 G0 X0", Mode::mots, U, false},
        Paire_lignes{"autre_adresse", "G1 X10.", "G1 Y10.", Mode::mots, U, false},
        Paire_lignes{"autre_valeur", "G1 X10.", "G1 X10.001", Mode::mots, U, false},
        Paire_lignes{"ordre_des_mots", "G1 X10. Y5.", "G1 Y5. X10.", Mode::mots, U, false},
        Paire_lignes{"chiffres_separes", "G1 X1 2", "G1 X12", Mode::mots, U, false},
        Paire_lignes{"affectation_n_pas_un_bloc", "N1=8001", "N2=8001", Mode::mots, U, false},
        Paire_lignes{"texte_blancs_de_fin", "G1 X10.  \t", "G1 X10.", Mode::texte, U, true},
        Paire_lignes{"texte_blancs_dedans", "G1  X10.", "G1 X10.", Mode::texte, U, false},
        Paire_lignes{"texte_blancs_devant", " G1 X10.", "G1 X10.", Mode::texte, U, false},
        Paire_lignes{"texte_casse", "g1 x10.", "G1 X10.", Mode::texte, U, false},
        Paire_lignes{"texte_zeros", "G1 X10.0", "G1 X10.", Mode::texte, U, false},
        Paire_lignes{"texte_commentaire", "G1 X10. (A)", "G1 X10. (B)", Mode::texte, U, false}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Comparaison, Programme_reformate) {
  // Another CAM output of the same job: no numbers, other zeros and blanks, other comments,
  // a header comment more.
  const std::string a =
      "%\n"
      "O0042 (PLAQUE)\n"
      "N10 G90 G54 G00 X0.000 Y0.000\n"
      "N20 G43 H01 Z5.000 M03 S2500\n"
      "N30 G01 Z-1.500 F150.\n"
      "N40 X50.000 (BORD)\n"
      "N50 Y30.000\n"
      "N60 G00 Z50.000\n"
      "N70 M30\n"
      "%\n";
  const std::string b =
      "%\n"
      "O42\n"
      "(GENERE LE 12/03)\n"
      "G90G54G0X0Y0\n"
      "G43H1Z5.M3S2500\n"
      "\n"
      "G1Z-1.5F150\n"
      "X50.\n"
      "Y30.\n"
      "G0Z50.\n"
      "M30\n"
      "%\n";
  // Block numbers, comments, blanks and zeros written differently all drop out in mots. The
  // comment line and the empty line on the right have no word left to compare.
  const Resultat r = comparaison::comparer(a, b);
  EXPECT_EQ(r.differences(), 0u);
  // The lines without words stand on rows of their own, equal.
  std::size_t seules = 0;
  for (const auto& x : r.rangees)
    if (x.gauche == AUCUNE) {
      ++seules;
      // A row marked egal may thus have a side without a line. Code that goes through equal rows
      // must test for AUCUNE before it uses an index.
      EXPECT_EQ(x.genre, Genre::egal);
    }
  EXPECT_EQ(seules, 2u);
  // As text: the comment and the empty line are lines added.
  const Resultat t = comparaison::comparer(a, b, en(Mode::texte));
  // The right side has 12 lines against 10, hence two added. Of the 10 on the left, only the two %
  // lines are written the same, which leaves 8 modified.
  EXPECT_EQ(t.ajoutees, 2u);
  EXPECT_EQ(t.modifiees, 8u);
}

// A moved line is not a kind of its own: it comes out as one line added at the new place and one
// removed at the old. The other 9 of the 10 lines must stay paired.
TEST(Comparaison, Bloc_deplace) {
  const std::string a =
      "O1 (POCHE)\n"
      "N10 G90 G00 X0 Y0\n"
      "N20 G43 H2 Z5. M03 S3000\n"
      "N30 G01 Z-2. F100\n"
      "N40 X40. F250\n"
      "N50 Y40.\n"
      "N60 X0\n"
      "N70 Y0\n"
      "N80 G00 Z50.\n"
      "N90 M30\n";
  // The last side's move went before the others.
  const std::string b =
      "O1 (POCHE)\n"
      "N10 G90 G00 X0 Y0\n"
      "N20 G43 H2 Z5. M03 S3000\n"
      "N30 G01 Z-2. F100\n"
      "N70 Y0\n"
      "N40 X40. F250\n"
      "N50 Y40.\n"
      "N60 X0\n"
      "N80 G00 Z50.\n"
      "N90 M30\n";
  const Resultat r = comparaison::comparer(a, b);
  EXPECT_EQ(r.ajoutees, 1u);
  EXPECT_EQ(r.retirees, 1u);
  EXPECT_EQ(r.modifiees, 0u);
  EXPECT_EQ(comparaison::liste_differences(r, a, b),
            cp850({"après ligne 4 / ligne 5 : + N70 Y0", "ligne 8 / après ligne 8 : - N70 Y0"}));
  // The other lines are on rows of their own, each against its copy.
  std::size_t egales = 0;
  for (const auto& x : r.rangees)
    if (x.genre == Genre::egal) {
      ++egales;
      // These stop the test before the indexes are used: AUCUNE would read far outside the list of
      // lines.
      ASSERT_NE(x.gauche, AUCUNE);
      ASSERT_NE(x.droite, AUCUNE);
      EXPECT_EQ(commun::decouper_lignes(a)[x.gauche], commun::decouper_lignes(b)[x.droite]);
    }
  EXPECT_EQ(egales, 9u);
}

TEST(Comparaison, Modifications_eparses_sur_un_long_programme) {
  // 5000 lines, 50 of them rewritten, 20 added, 10 removed, far apart: each is found
  // where it is.
  std::vector<std::string> a;
  // Each line is unique even without its number: i % 97 in X together with i / 97 in Y fixes i.
  // For i = 100 that gives X3.0 Y1. So there is one right pairing, and the exact positions can be
  // checked below.
  for (int i = 0; i < 5000; ++i)
    a.push_back("N" + std::to_string(10 * (i + 1)) + " G01 X" + std::to_string(i % 97) + "." +
                std::to_string(i % 10) + " Y" + std::to_string(i / 97) + ".");
  std::vector<std::string> b;
  std::vector<std::size_t> modifiees, ajoutees, retirees;
  for (int i = 0; i < 5000; ++i) {
    // The remainders 10, 30 and 45 do not overlap and leave unchanged lines between the edits.
    // 5000 lines hold 83 whole groups of 60, so the limits of 50, 20 and 10 groups are all
    // reached.
    const int k = i % 60;
    if (i % 60 == 30 && i / 60 < 20) {
      ajoutees.push_back(b.size());
      b.push_back("G04 P" + std::to_string(i));
    }
    if (k == 10 && i / 60 < 50) {
      modifiees.push_back(static_cast<std::size_t>(i));
      // One word more, not a changed value, so the line differs in the tolerance mode too.
      b.push_back(a[static_cast<std::size_t>(i)] + " F" + std::to_string(100 + i));
    } else if (k == 45 && i / 60 < 10) {
      retirees.push_back(static_cast<std::size_t>(i));
    } else {
      b.push_back(a[static_cast<std::size_t>(i)]);
    }
  }
  auto joindre = [](const std::vector<std::string>& l) {
    std::string t;
    for (const auto& x : l) t += x + "\r\n";
    return t;
  };
  const std::string ta = joindre(a), tb = joindre(b);
  for (Mode m : {Mode::texte, Mode::mots, Mode::tolerance}) {
    const Resultat r = comparaison::comparer(ta, tb, en(m));
    EXPECT_EQ(r.modifiees, 50u);
    EXPECT_EQ(r.ajoutees, 20u);
    EXPECT_EQ(r.retirees, 10u);
    // Left indexes for modified and removed lines, right indexes for added ones, in row order.
    // Comparing the vectors checks position and order, where the counts alone would pass with
    // wrong lines.
    std::vector<std::size_t> mg, ad, rg;
    for (const auto& x : r.rangees) {
      if (x.genre == Genre::modifiee) mg.push_back(x.gauche);
      if (x.genre == Genre::ajoutee) ad.push_back(x.droite);
      if (x.genre == Genre::retiree) rg.push_back(x.gauche);
    }
    EXPECT_EQ(mg, modifiees);
    EXPECT_EQ(ad, ajoutees);
    EXPECT_EQ(rg, retirees);
  }
}

// One move against another in the tolerance mode (X, Y, Z 0.001 and F 1 unless said).
struct Cas_tolerance {
  const char* nom;
  const char* gauche;
  const char* droite;
  bool egales;
  // Null keeps the tolerances of Options. A text replaces the whole set instead of adding to it:
  // after "X=0.01", Y has no tolerance left, and Y2. against Y2.0004 is a difference.
  const char* tolerances = nullptr;
  Sans_point sans_point = Sans_point::unites;
};

void PrintTo(const Cas_tolerance& c, std::ostream* os) { *os << c.nom; }

class Tolerance : public ::testing::TestWithParam<Cas_tolerance> {};

TEST_P(Tolerance, Bornes) {
  const Cas_tolerance& c = GetParam();
  Options o = en(Mode::tolerance, c.sans_point);
  std::string erreur;
  if (c.tolerances != nullptr) {
    // Reading must succeed, or the case would go on with tolerances other than its own.
    ASSERT_TRUE(comparaison::lire_tolerances(c.tolerances, o.tolerances, erreur));
  }
  // The line under test stands between two lines that are the same on both sides. These hold the
  // alignment, so a difference must show as one modified line.
  const std::string a = std::string("N10 G00 X0 Y0\n") + c.gauche + "\nN30 M30\n";
  const std::string b = std::string("N10 G00 X0 Y0\n") + c.droite + "\nN30 M30\n";
  const Resultat r = comparaison::comparer(a, b, o);
  EXPECT_EQ(r.differences() == 0, c.egales);
  if (!c.egales) {
    EXPECT_EQ(r.modifiees, 1u);
  } else {
    // In mots they differ, unless written alike.
    EXPECT_EQ(comparaison::comparer(a, b, en(Mode::mots, c.sans_point)).differences() == 0,
              std::string_view(c.gauche) == c.droite);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Comparaison, Tolerance,
    ::testing::Values(
        Cas_tolerance{"moins_que_la_tolerance", "N20 G01 X3. Y2. F200", "N20 G01 X3.0009 Y2. F200", true},
        Cas_tolerance{"plus_que_la_tolerance", "N20 G01 X3. Y2. F200", "N20 G01 X3.0011 Y2. F200", false},
        Cas_tolerance{"la_tolerance_juste", "N20 G01 X3. Y2. F200", "N20 G01 X3.001 Y2. F200", true},
        Cas_tolerance{"en_dessous", "N20 G01 X3. Y2. F200", "N20 G01 X2.9999 Y2. F200", true},
        Cas_tolerance{"en_dessous_juste", "N20 G01 X3. Y2. F200", "N20 G01 X2.999 Y2. F200", true},
        Cas_tolerance{"en_dessous_trop", "N20 G01 X3. Y2. F200", "N20 G01 X2.9989 Y2. F200", false},
        // 0.301 - 0.3 is more than 0.001 in binary floating point, not in decimal.
        Cas_tolerance{"decimal_exact", "N20 G01 X0.3 Y2.", "N20 G01 X0.301 Y2.", true},
        Cas_tolerance{"de_part_et_d_autre_de_zero", "N20 G01 X-0.0004", "N20 G01 X0.0005", true},
        Cas_tolerance{"de_part_et_d_autre_trop", "N20 G01 X-0.0004", "N20 G01 X0.0007", false},
        Cas_tolerance{"avance_un", "N20 G01 X3. F200", "N20 G01 X3. F201", true},
        Cas_tolerance{"avance_plus_d_un", "N20 G01 X3. F200", "N20 G01 X3. F201.5", false},
        Cas_tolerance{"autre_mot", "N20 G01 X3. F200", "N20 G02 X3. F200", false},
        Cas_tolerance{"adresse_sans_tolerance", "N20 G01 X3. S1000", "N20 G01 X3. S1001", false},
        Cas_tolerance{"mot_en_plus", "N20 G01 X3.", "N20 G01 X3. Z0", false},
        Cas_tolerance{"y_sans_tolerance_donnee", "N20 G01 X3. Y2.", "N20 G01 X3.001 Y2.0004", false, "X=0.01"},
        Cas_tolerance{"tolerance_donnee", "N20 G01 X3. Y2.", "N20 G01 X3.009 Y2.", true, "X=0.01"},
        Cas_tolerance{"microns", "N20 G01 X3000", "N20 G01 X3.0009", true, nullptr, Sans_point::microns},
        Cas_tolerance{"grands_nombres", "N20 G01 X123456789.123456", "N20 G01 X123456789.124", true},
        // More decimals than the quick test holds: computed on all of them.
        Cas_tolerance{"treize_decimales", "N20 G01 X3.", "N20 G01 X3.0009999999999", true},
        Cas_tolerance{"dix_decimales_juste", "N20 G01 X3.0000000001", "N20 G01 X3.0010000001", true},
        Cas_tolerance{"treize_decimales_trop", "N20 G01 X3.", "N20 G01 X3.0010000000001", false},
        Cas_tolerance{"egales_ecrites_pareil", "N20 G01 X3. Y2.", "N20 G01 X3. Y2.", true}),
    [](const auto& info) { return std::string(info.param.nom); });

// In a line that differs, only the words beyond their tolerance are listed. X is off by 0.0004 and
// stays out, Y is off by 0.0011 and is named. The second line, off by 0.0005, is equal and has no
// entry.
TEST(Comparaison, Tolerance_liste_ce_qui_depasse) {
  const std::string a = "N10 G01 X3. Y2. F200\nN20 X4. Y2.\n";
  const std::string b = "N10 G01 X3.0004 Y2.0011 F200\nN20 X4.0005 Y2.\n";
  EXPECT_EQ(liste(a, b, en(Mode::tolerance)), cp850({"ligne 1 / ligne 1 : Y2. -> Y2.0011"}));
}

// LF, CR LF and a lone CR each end a line. The end of the last line does not open an empty eighth
// one, so the text has 7 lines with or without it.
TEST(Comparaison, Fins_de_ligne) {
  const std::string lf =
      "%\nO2 (ENTRETOISE)\nN10 G90 G00 X0 Y0\nN20 G01 Z-1. F100\nN30 X20.\nN40 M30\n%\n";
  const std::string crlf = commun::avec_fins_ligne(lf, "\r\n");
  const std::string cr = commun::avec_fins_ligne(lf, "\r");
  // The last line without its line end.
  const std::string sans_fin = lf.substr(0, lf.size() - 1);
  for (Mode m : {Mode::texte, Mode::mots, Mode::tolerance})
    for (const std::string* autre : {&crlf, &cr, &sans_fin}) {
      const Resultat r = comparaison::comparer(lf, *autre, en(m));
      EXPECT_EQ(r.differences(), 0u);
      EXPECT_EQ(r.lignes_gauche, 7u);
      EXPECT_EQ(r.lignes_droite, 7u);
    }
}

TEST(Comparaison, Mode_texte) {
  const std::string a = "%\nO3\nN10 G00 X0 Y0   \nN20 G01  X10. F100\nN30 g01 Y5.\nN40 M30\n";
  const std::string b = "%\nO3\nN10 G00 X0 Y0\nN20 G01 X10. F100\nN30 G01 Y5.\nN40 M30\n";
  const Resultat r = comparaison::comparer(a, b, en(Mode::texte));
  EXPECT_EQ(r.modifiees, 2u);
  // Only blanks differ: both lines whole.
  EXPECT_EQ(comparaison::liste_differences(r, a, b),
            cp850({"ligne 4 / ligne 4 : N20 G01  X10. F100 -> N20 G01 X10. F100", "ligne 5 / ligne 5 : g01 -> G01"}));
  EXPECT_EQ(comparaison::comparer(a, b).differences(), 0u);
}

TEST(Comparaison, Mots_qui_different) {
  const std::string a = "N10 G00 X0 Y0\nN20 G01 X10. F200 M09\nN30 M30\n";
  const std::string b = "N10 G00 X0 Y0\nN20 G01 X10.5 F200 M08\nN30 M30\n";
  const Resultat r = comparaison::comparer(a, b);
  ASSERT_EQ(r.rangees.size(), 3u);
  const auto& x = r.rangees[1];
  EXPECT_EQ(x.genre, Genre::modifiee);
  ASSERT_EQ(x.ecarts.size(), 2u);
  // The positions in ecarts are offsets within one line, not within the whole text, so the lines
  // are cut out first. The lists of lines are temporaries: la and lb rely on a and b, which must
  // stay alive and unchanged.
  const std::string_view la = commun::decouper_lignes(a)[1], lb = commun::decouper_lignes(b)[1];
  EXPECT_EQ(la.substr(x.ecarts[0].gauche.debut, x.ecarts[0].gauche.longueur), "X10.");
  EXPECT_EQ(lb.substr(x.ecarts[0].droite.debut, x.ecarts[0].droite.longueur), "X10.5");
  EXPECT_EQ(la.substr(x.ecarts[1].gauche.debut, x.ecarts[1].gauche.longueur), "M09");
  EXPECT_EQ(lb.substr(x.ecarts[1].droite.debut, x.ecarts[1].droite.longueur), "M08");
  // AUCUNE when the word is not a reference to a block, as with X10. here.
  EXPECT_EQ(x.ecarts[0].nommee_gauche, AUCUNE);
  EXPECT_EQ(comparaison::liste_differences(r, a, b), cp850({"ligne 2 / ligne 2 : X10. -> X10.5, M09 -> M08"}));

  // Words only on one side: added, removed, and where they would stand.
  const std::string c = "N10 G00 X0 Y0\nN20 G01 X10. M08 F200\nN30 M30\n";
  const Resultat s = comparaison::comparer(a, c);
  // F200 is found on both sides and splits the change in two: M08 comes before it on the right,
  // M09 after it on the left. Hence one word added and one removed, instead of M09 -> M08.
  EXPECT_EQ(comparaison::liste_differences(s, a, c), cp850({"ligne 2 / ligne 2 : + M08, - M09"}));
  const auto& y = s.rangees.at(1);
  ASSERT_EQ(y.ecarts.size(), 2u);
  // A word missing on one side has an empty span there, placed where the word would go. For M08
  // that is offset 13 on the left, the start of F200. Code that marks the words must accept a
  // length of 0.
  EXPECT_EQ(y.ecarts[0].gauche.longueur, 0u);
  EXPECT_EQ(y.ecarts[0].gauche.debut, la.find("F200"));
  EXPECT_EQ(y.ecarts[1].droite.longueur, 0u);
}

// When no line comes before the place on the other side, the listing says début in place of a line
// number.
TEST(Comparaison, Lignes_ajoutees_et_retirees) {
  const std::string a = "N10 G00 X0\nN20 G01 X5.\nN30 G01 X9.\n";
  const std::string b = "%\nN10 G00 X0\nN20 G01 X5.\n";
  const Resultat r = comparaison::comparer(a, b);
  EXPECT_EQ(comparaison::liste_differences(r, a, b),
            cp850({"début / ligne 1 : + %", "ligne 3 / après ligne 3 : - N30 G01 X9."}));
  EXPECT_EQ(comparaison::texte_totaux(r), c8("2 différences : 0 modifiée, 1 ajoutée, 1 retirée"));
  // Against nothing, every line removed.
  const Resultat vide = comparaison::comparer(a, "");
  EXPECT_EQ(vide.retirees, 3u);
  EXPECT_EQ(comparaison::liste_differences(vide, a, "").front(), c8("ligne 1 / début : - N10 G00 X0"));
  EXPECT_EQ(comparaison::comparer("", "").rangees.size(), 0u);
}

TEST(Comparaison, Totaux) {
  struct Cas {
    std::size_t m, a, r;
    const char* texte;
  };
  // The total is the sum of the three counts: 9 + 2 + 1 = 12. 0 and 1 take the singular, as French
  // does, and thousands are set apart: 1 239.
  for (const Cas& c : {Cas{0, 0, 0, "Aucune différence"},
                       Cas{1, 0, 0, "1 différence : 1 modifiée, 0 ajoutée, 0 retirée"},
                       Cas{9, 2, 1, "12 différences : 9 modifiées, 2 ajoutées, 1 retirée"},
                       Cas{0, 1, 1, "2 différences : 0 modifiée, 1 ajoutée, 1 retirée"},
                       Cas{1000, 234, 5, "1 239 différences : 1 000 modifiées, 234 ajoutées, 5 retirées"}}) {
    // Only the counts are filled in: the totals are made from them, and the rows can stay empty.
    Resultat r;
    r.modifiees = c.m;
    r.ajoutees = c.a;
    r.retirees = c.r;
    EXPECT_EQ(comparaison::texte_totaux(r), c8(c.texte));
  }
}

// Rows 1 and 3 differ. Starting from AUCUNE means before the first row, or after the last one when
// going backwards. The search does not wrap round: past the last difference it returns AUCUNE,
// which is why the window can ring there.
TEST(Comparaison, Difference_suivante_et_precedente) {
  const std::string a = "N10 G00 X0\nN20 X1.\nN30 X2.\nN40 X3.\nN50 X4.\n";
  const std::string b = "N10 G00 X0\nN20 X1.5\nN30 X2.\nN40 X3.5\nN50 X4.\n";
  const Resultat r = comparaison::comparer(a, b);
  EXPECT_EQ(comparaison::prochaine_difference(r, AUCUNE), 1u);
  EXPECT_EQ(comparaison::prochaine_difference(r, 1), 3u);
  EXPECT_EQ(comparaison::prochaine_difference(r, 3), AUCUNE);
  EXPECT_EQ(comparaison::prochaine_difference(r, AUCUNE, true), 3u);
  EXPECT_EQ(comparaison::prochaine_difference(r, 3, true), 1u);
  EXPECT_EQ(comparaison::prochaine_difference(r, 1, true), AUCUNE);
}

TEST(Comparaison, Lire_les_tolerances) {
  struct Cas {
    const char* texte;
    bool bon;
    // Written back in a fixed form: sorted by letter, one entry for each letter, numbers without
    // useless zeros. XYZ=0.001 becomes three entries, .5 becomes 0.5 and 2. becomes 2.
    const char* relu;  // as written back
  };
  // An empty text is accepted and leaves no tolerance, which is not the same as the defaults. X=0
  // is kept as an entry. A sign, a second point, a point without digits, an empty entry between
  // commas or a number of 19 digits refuses the text as a whole.
  for (const Cas& c : {Cas{"X=0.001,Y=0.001,F=1", true, "F=1,X=0.001,Y=0.001"},
                       Cas{"XYZ=0.001, F = 1", true, "F=1,X=0.001,Y=0.001,Z=0.001"},
                       Cas{"X Y Z = 0.001", true, "X=0.001,Y=0.001,Z=0.001"},
                       Cas{" x = 0.0010 ", true, "X=0.001"},
                       Cas{"A=.5,B=2.", true, "A=0.5,B=2"},
                       Cas{"X=0", true, "X=0"},
                       Cas{"", true, ""},
                       Cas{"X=", false, ""},
                       Cas{"=1", false, ""},
                       Cas{"X=-1", false, ""},
                       Cas{"X=1.2.3", false, ""},
                       Cas{"X1", false, ""},
                       Cas{"X=abc", false, ""},
                       Cas{"1=2", false, ""},
                       Cas{"X=.", false, ""},
                       Cas{"X=0.001,,F=1", false, ""},
                       Cas{"X=1234567890123456789", false, ""}}) {
    // Starts from the defaults so that both outcomes show: accepted, the letters not named are
    // gone; refused, all four are still there, even if the entries before the bad one could be
    // read.
    comparaison::Tolerances t = comparaison::tolerances_par_defaut();
    std::string erreur;
    EXPECT_EQ(comparaison::lire_tolerances(c.texte, t, erreur), c.bon) << c.texte;
    if (c.bon) {
      EXPECT_EQ(comparaison::ecrire_tolerances(t), c.relu) << c.texte;
      EXPECT_TRUE(erreur.empty());
    } else {
      // Refused: unchanged, and said.
      EXPECT_EQ(comparaison::ecrire_tolerances(t), "F=1,X=0.001,Y=0.001,Z=0.001") << c.texte;
      // rfind with position 0 only tries the start of the string, so this tests for a prefix.
      EXPECT_EQ(erreur.rfind(c8("Tolérance illisible : "), 0), 0u) << c.texte;
    }
  }
}

// The names must read back to the same mode. The accented name is expected in code page 850.
// "parcours" is refused here: it is a Maniere of the window, not a Mode of this comparison.
TEST(Comparaison, Noms_des_modes) {
  for (Mode m : {Mode::texte, Mode::mots, Mode::tolerance}) {
    Mode lu = Mode::mots;
    EXPECT_TRUE(comparaison::lire_mode(comparaison::nom_mode(m), lu));
    EXPECT_EQ(lu, m);
  }
  Mode lu = Mode::mots;
  EXPECT_TRUE(comparaison::lire_mode(c8("tolérance"), lu));
  EXPECT_EQ(lu, Mode::tolerance);
  EXPECT_FALSE(comparaison::lire_mode("parcours", lu));
  EXPECT_FALSE(comparaison::lire_mode("", lu));
}

// Counts what the work says, and stops after so many calls.
struct Compteur : commun::Avancement {
  // arret is the number of the call that gets the refusal: with 5, four calls return true and the
  // fifth false. Its default is the largest size_t, which no run here reaches. dernier and total
  // keep the last report.
  std::size_t appels = 0, arret = static_cast<std::size_t>(-1), dernier = 0, total = 0;
  bool en_ordre = true;
  bool continuer(std::size_t fait, std::size_t sur) override {
    // Progress may not go back nor pass its total, and the total may not change once announced.
    // The value 0 stands for no total yet, which lets the first report through.
    en_ordre = en_ordre && fait >= dernier && fait <= sur && (total == 0 || sur == total);
    dernier = fait;
    total = sur;
    return ++appels < arret;
  }
};

// decalage touches one line in 50 and changes its X only: with 3, line i = 50 has X353 instead of
// X350. Two texts made with different shifts keep the same number of lines.
std::string long_programme(int lignes, int decalage) {
  std::string t;
  for (int i = 0; i < lignes; ++i)
    t += "N" + std::to_string(i + 1) + " G01 X" + std::to_string((i * 7 + (i % 50 == 0 ? decalage : 0)) % 1000) +
         ". Y" + std::to_string(i % 313) + ".\n";
  return t;
}

TEST(Comparaison, Avancement_et_arret) {
  const std::string a = long_programme(40000, 0), b = long_programme(40000, 3);
  for (Mode m : {Mode::texte, Mode::mots, Mode::tolerance}) {
    Compteur c;
    const Resultat r = comparaison::comparer(a, b, en(m), c);
    EXPECT_FALSE(r.arrete);
    // One line in 50 of the 40000, each off by 3 and so far beyond the tolerance as well.
    EXPECT_EQ(r.modifiees, 800u);
    EXPECT_GT(c.appels, 10u);
    EXPECT_TRUE(c.en_ordre);
    // Stopped at any point: nothing.
    for (std::size_t arret : {1u, 5u, 15u}) {
      Compteur s;
      s.arret = arret;
      const Resultat x = comparaison::comparer(a, b, en(m), s);
      EXPECT_TRUE(x.arrete) << arret;
      EXPECT_TRUE(x.rangees.empty());
      // Once refused, the work must not ask again, and no rows made so far may be handed out.
      EXPECT_EQ(s.appels, arret);
    }
  }
}

TEST(Comparaison, Arret_a_chaque_avis) {
  // Every line rewritten: the rows' work is long enough to be told too.
  const std::string a = long_programme(12000, 0);
  std::string b;
  // Two words more on each line leave no equal pair, yet every line must still be matched with its
  // own old form and count as modified.
  for (std::string_view l : commun::decouper_lignes(a)) b += std::string(l) + " F100 M08\n";
  for (Mode m : {Mode::mots, Mode::tolerance}) {
    Compteur tout;
    const Resultat r = comparaison::comparer(a, b, en(m), tout);
    ASSERT_EQ(r.modifiees, 12000u);
    EXPECT_TRUE(tout.en_ordre);
    // The last calls come after the alignment, once the rows are being made.
    EXPECT_GT(tout.dernier, 2 * (r.lignes_gauche + r.lignes_droite));
    // Stops once at each report of the full run, the last one included, so both stages are cut at
    // every point they offer. The number of comparisons grows with the number of reports, which
    // weighs on the time this test takes.
    for (std::size_t k = 1; k <= tout.appels; ++k) {
      Compteur s;
      s.arret = k;
      const Resultat x = comparaison::comparer(a, b, en(m), s);
      EXPECT_TRUE(x.arrete) << k;
      EXPECT_TRUE(x.rangees.empty()) << k;
    }
  }
}

// Works on bare keys: two lines may be paired when their numbers are equal, and pairs may not
// cross. Of 2 and 3, which change places, only one can be kept beside 1 and 4, so there are three
// pairs.
TEST(Comparaison, Aligner_des_cles) {
  comparaison::Cles_lignes c;
  c.gauche = {1, 2, 3, 4};
  c.droite = {1, 3, 2, 4};
  const auto a = comparaison::aligner(c, commun::sans_avancement());
  ASSERT_EQ(a.paires.size(), 3u);
  // Either the 2s or the 3s would be a valid answer here, so only the equality of the keys is
  // checked.
  for (const auto& [i, j] : a.paires) EXPECT_EQ(c.gauche[i], c.droite[j]);
  // The finer test refuses the 3s: the 2s are matched.
  c.voisines = [](std::size_t i, std::size_t j) { return !(i == 2 && j == 1); };
  const auto b = comparaison::aligner(c, commun::sans_avancement());
  EXPECT_EQ(b.paires, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {1, 2}, {3, 3}}));
  comparaison::Cles_lignes vide;
  EXPECT_TRUE(comparaison::aligner(vide, commun::sans_avancement()).paires.empty());
}

}  // namespace
