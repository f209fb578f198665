// The evaluator of programs that compute: expressions, parameters, jumps, loops, calls,
// and the blocks it hands on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "apercu/macro.h"
#include "commun/cp850.h"

namespace {

using apercu::Bloc;
using apercu::Etat_commande;
using apercu::Langage_macro;
using apercu::Rapport_macro;

// The two dialects the evaluator reads. Nearly every case names one, because the same text can
// give different results: `6 AND 3` is 2 bit by bit in Fanuc and 1 as a truth value in LinuxCNC.
constexpr Langage_macro FANUC = Langage_macro::fanuc;
constexpr Langage_macro LINUXCNC = Langage_macro::linuxcnc;

// What one run left behind: a copy of each block handed on, in order, and the final report. The
// number of blocks is not `rapport.blocs_executes`, which counts lines run, settings and loop
// lines included.
struct Execution {
  std::vector<Bloc> blocs;
  Rapport_macro rapport;

  // The value of a word of block b, or NaN when the block has no such word.
  double mot(size_t b, char lettre) const {
    // `at` throws when the block does not exist, so a run that gave too few blocks fails its test
    // instead of reading past the end. The first word with the letter wins; a second G in the same
    // block has to be read through `mots` by index.
    for (const auto& m : blocs.at(b).mots)
      if (m.lettre == lettre) return m.valeur;
    // NaN equals nothing, so an EXPECT_EQ on a missing word fails whatever value it expects. A
    // test that wants the word to be absent uses `std::isnan`.
    return std::nan("");
  }
  // The blocks that have the word, in order.
  std::vector<const Bloc*> avec(char lettre, double valeur) const {
    // The pointers lead into `blocs`: they hold only while this Execution lives and its vector is
    // left alone. Values are compared exactly, which suits G codes and whole coordinates, not
    // computed ones.
    std::vector<const Bloc*> r;
    for (const auto& b : blocs)
      for (const auto& m : b.mots)
        if (m.lettre == lettre && m.valeur == valeur) r.push_back(&b);
    return r;
  }
};

// Lines joined by CR LF, as in a program box.
std::string programme(std::initializer_list<const char*> lignes) {
  // Every line gets its ending, the last one too. The n-th string of the list is line n of the
  // program, counted from 1, and that is how to check the `ligne` values expected below.
  std::string t;
  for (const char* l : lignes) t += std::string(l) + "\r\n";
  return t;
}

// Runs a text from reading to report. With `etat` null the program has no machine state to read;
// `borne` is the largest number of lines run before the evaluator gives up.
Execution executer(const std::string& texte, Langage_macro langage, const Etat_commande* etat = nullptr,
                   size_t borne = apercu::BORNE_BLOCS) {
  Execution e;
  apercu::Programme_macro p = apercu::lire_programme(texte, langage);
  // Blocks are copied because the parsed program `p` ends with this function while the result goes
  // on. Returning true asks for the next block; false would stop the run.
  e.rapport = apercu::executer_macro(p, etat, [&](const Bloc& b) {
    e.blocs.push_back(b);
    return true;
  }, borne);
  return e;
}

// --- Expressions

struct Cas_expression {
  // A dialect, the right-hand side of a setting and the value worked out by hand.
  Langage_macro langage;
  const char* expression;  // what follows "#1 ="
  double attendu;
};

const double R2 = std::sqrt(2.0);

// The rows that tell the dialects apart matter most. `4+2 AND 2` is 4 + (2 AND 2) = 6 in Fanuc,
// but (4+2) AND 2, both non-zero, so 1 in LinuxCNC. `2**3**2` goes from the left: 8**2 = 64, not
// 2**9. `FIX[-1.2]` goes towards zero in Fanuc (-1) and down in LinuxCNC (-2), and FUP differs the
// same way. `ATAN[-1]/[-1]` is one direction written 225 or -135. `1 EQ 1.00001` is true:
// LinuxCNC's EQ has a tolerance.
const Cas_expression EXPRESSIONS[] = {
    // Fanuc: * / AND MOD before + - OR XOR, comparisons last; the whole line is the value.
    {FANUC, "1+2*3", 7},
    {FANUC, "[1+2]*3", 9},
    {FANUC, "10/4", 2.5},
    {FANUC, "10-4-3", 3},
    {FANUC, "16/4/2", 2},
    {FANUC, "-2*3", -6},
    {FANUC, "2*-3", -6},
    {FANUC, "7 MOD 3", 1},
    {FANUC, "2+3 MOD 2", 3},
    {FANUC, "6 AND 3", 2},
    {FANUC, "4+2 AND 2", 6},
    {FANUC, "1 OR 2*3", 7},
    {FANUC, "5 XOR 1", 4},
    {FANUC, "[1+1 EQ 2]", 1},
    {FANUC, "SIN[30]", 0.5},
    {FANUC, "COS[60]", 0.5},
    {FANUC, "TAN[45]", 1},
    {FANUC, "ASIN[0.5]", 30},
    {FANUC, "ACOS[0]", 90},
    {FANUC, "ATAN[1]/[1]", 45},
    {FANUC, "ATAN[-1]/[-1]", 225},
    {FANUC, "ATAN[1,-1]", 135},
    {FANUC, "SQRT[16]", 4},
    {FANUC, "SQRT[2]*SQRT[2]", 2},
    {FANUC, "ABS[-3.5]", 3.5},
    {FANUC, "ROUND[2.5]", 3},
    {FANUC, "ROUND[-2.5]", -3},
    {FANUC, "FIX[-1.2]", -1},
    {FANUC, "FUP[-1.2]", -2},
    {FANUC, "FUP[1.2]", 2},
    {FANUC, "EXP[0]", 1},
    {FANUC, "LN[EXP[2]]", 2},
    {FANUC, "50*COS[45]", 25 * R2},
    {FANUC, "[[2+3]*[4-1]]/5", 3},
    {FANUC, "POW[2,10]", 1024},
    // LinuxCNC: ** then * / MOD then + - then comparisons then AND OR XOR; brackets needed.
    {LINUXCNC, "[1+2*3]", 7},
    {LINUXCNC, "[2**3**2]", 64},
    {LINUXCNC, "[2*3**2]", 18},
    {LINUXCNC, "[2+3 MOD 2]", 3},
    {LINUXCNC, "[-7 MOD 3]", 2},
    {LINUXCNC, "[6 AND 3]", 1},
    {LINUXCNC, "[4+2 AND 2]", 1},
    {LINUXCNC, "[1 EQ 1 AND 2 GT 3]", 0},
    {LINUXCNC, "[1 EQ 1 OR 2 GT 3]", 1},
    {LINUXCNC, "[1 + 1 EQ 2]", 1},
    {LINUXCNC, "[1 LT 2]", 1},
    {LINUXCNC, "[2 LE 1]", 0},
    {LINUXCNC, "[1 EQ 1.00001]", 1},
    {LINUXCNC, "ATAN[-1]/[-1]", -135},
    {LINUXCNC, "FIX[-1.2]", -2},
    {LINUXCNC, "FUP[-1.2]", -1},
    {LINUXCNC, "[sqrt[9] + abs[-1]]", 4},
    {LINUXCNC, "-[2*3]", -6},
    {LINUXCNC, "[EXISTS[#<a>]]", 0},
};

// Serves only the TEST_P below, whose cases run under the suite name Table/Expression. The plain
// TEST(Expression, ...) cases form a suite of their own and do not use this class.
class Expression : public testing::TestWithParam<Cas_expression> {};

// A setting alone hands on no block, so the value is brought out by a second line, `X#1`, and
// exactly one block is expected.
TEST_P(Expression, ValeurCalculeeALaMain) {
  const Cas_expression& c = GetParam();
  std::string texte = "#1=" + std::string(c.expression) + "\r\nX#1\r\n";
  Execution e = executer(texte, c.langage);
  // The message is read only when the assertion fails, that is when `arret` holds something; on
  // success the empty optional is not touched.
  ASSERT_FALSE(e.rapport.arret) << e.rapport.arret->message;
  ASSERT_EQ(e.blocs.size(), 1u);
  // A tolerance is needed because sines, roots and logarithms come back rounded.
  EXPECT_NEAR(e.mot(0, 'X'), c.attendu, 1e-9) << c.expression;
}

// No name function here, so the cases are numbered by their place in the table: expressions hold
// signs that gtest does not accept in a test name.
INSTANTIATE_TEST_SUITE_P(Table, Expression, testing::ValuesIn(EXPRESSIONS));

TEST(Expression, ParametresEtNomsDansLesExpressions) {
  // With #2 at 3, X is 3*(3+1) = 12. `A##5` reads a parameter whose number is itself a parameter,
  // and `B#[#5+1]` computes the number between brackets.
  Execution e = executer(programme({"#2 = 3", "#<a> = 1", "#<_g> = 4", "#5 = 2",
                                    "X[#2*[#2+1]] Y[EXISTS[#<a>]] Z#<_g> A##5 B#[#5+1]"}),
                         LINUXCNC);
  ASSERT_EQ(e.blocs.size(), 1u);
  EXPECT_EQ(e.mot(0, 'X'), 12);
  EXPECT_EQ(e.mot(0, 'Y'), 1);
  EXPECT_EQ(e.mot(0, 'Z'), 4);
  EXPECT_EQ(e.mot(0, 'A'), 3);  // ##5: #5 is 2, #2 is 3
  EXPECT_EQ(e.mot(0, 'B'), 0);  // #3, never set
}

// Fanuc's empty: 0 in arithmetic and in GT GE LT LE, not 0 in EQ NE, a word left out.
TEST(Expression, VideDeFanuc) {
  struct Cas {
    const char* expression;
    double attendu;
  } cas[] = {
      {"#2+1", 1},         {"#2*5", 0},           {"[#2 EQ 0]", 0}, {"[#2 NE 0]", 1},
      {"[#2 EQ #0]", 1},   {"[#0 EQ #0]", 1},     {"[#2 GE 0]", 1}, {"[#2 LT 1]", 1},
      {"[#2 GT -1]", 1},   {"[#3 EQ #0]", 0},
  };
  for (const Cas& c : cas) {
    // #3 is set to 0 and #2 is never set, so the table can show that the two differ: `#3 EQ #0` is
    // false where `#2 EQ #0` is true.
    std::string texte = "#3=0\r\n#1=" + std::string(c.expression) + "\r\nX#1\r\n";
    Execution e = executer(texte, FANUC);
    ASSERT_EQ(e.blocs.size(), 1u) << c.expression;
    EXPECT_EQ(e.mot(0, 'X'), c.attendu) << c.expression;
  }
  // An empty value leaves its word out; the same in LinuxCNC is 0.
  Execution f = executer(programme({"#1=#0", "G1 X#1 Y#2 Z5"}), FANUC);
  // The block itself stays, with its G1 and its Z; only the words X and Y, whose values are empty,
  // are gone.
  ASSERT_EQ(f.blocs.size(), 1u);
  EXPECT_TRUE(std::isnan(f.mot(0, 'X')));
  EXPECT_TRUE(std::isnan(f.mot(0, 'Y')));
  EXPECT_EQ(f.mot(0, 'Z'), 5);
  Execution l = executer(programme({"G1 X#1 Y#2 Z5"}), LINUXCNC);
  EXPECT_EQ(l.mot(0, 'X'), 0);
  EXPECT_EQ(l.mot(0, 'Y'), 0);
}

TEST(Expression, CrochetsTropImbriques) {
  // Nesting has a limit: 200 levels stop the program with a message, 30 are still read. The exact
  // limit lies somewhere between and is not fixed by this test.
  std::string texte = "#1=" + std::string(200, '[') + "1" + std::string(200, ']') + "\r\n";
  Execution e = executer(texte, FANUC);
  ASSERT_TRUE(e.rapport.arret);
  // `rfind` from position 0 is a test of the beginning only; the rest of the message quotes the
  // block.
  EXPECT_EQ(e.rapport.arret->message.rfind("bloc illisible : ", 0), 0u);
  Execution f = executer("#1=" + std::string(30, '[') + "1" + std::string(30, ']') + "\r\nX#1\r\n", FANUC);
  EXPECT_EQ(f.mot(0, 'X'), 1);
}

TEST(Expression, CasseEtBlancsIgnores) {
  // Three tolerances at once: names match whatever their case (`Rayon`, `rayon`, `RAYON`), so do
  // o-words (`o10`, `O10`), and blanks are skipped even inside a number, `y 1 0` being Y10.
  Execution e = executer(programme({"#<Rayon> = 2", "o10 IF [#<rayon> eq 2]", "  g1 x [ #<RAYON> * 3 ] y 1 0", "O10 ENDIF"}),
                         LINUXCNC);
  ASSERT_FALSE(e.rapport.arret) << e.rapport.arret->message;
  ASSERT_EQ(e.blocs.size(), 1u);
  EXPECT_EQ(e.mot(0, 'X'), 6);
  EXPECT_EQ(e.mot(0, 'Y'), 10);
}

TEST(Expression, AvecPoint) {
  Execution e = executer(programme({"#1=10", "X10 Y10. Z#1 A-.5"}), FANUC);
  ASSERT_EQ(e.blocs.size(), 1u);
  const auto& m = e.blocs[0].mots;
  ASSERT_EQ(m.size(), 4u);
  // A bare `10` has no point, while a computed value counts as having one, even though #1 was set
  // from a `10` without a point.
  EXPECT_FALSE(m[0].avec_point);
  EXPECT_TRUE(m[1].avec_point);
  EXPECT_TRUE(m[2].avec_point);
  EXPECT_TRUE(m[3].avec_point);
  EXPECT_EQ(m[3].valeur, -0.5);
}

struct Cas_erreur {
  Langage_macro langage;
  const char* nom;
  // Owned by the case, since `programme` returns a temporary; a pointer into it would not last.
  std::string texte;
  const char* message;  // UTF-8
  int ligne;
};

const Cas_erreur ERREURS[] = {
    {FANUC, "division_par_zero", programme({"#1=2", "#2=0", "G1 X[#1/#2]"}), "division par zéro", 3},
    {LINUXCNC, "division_par_zero_mod", programme({"G0 X0", "#1=[5 MOD 0]"}), "division par zéro", 2},
    {FANUC, "racine_negative", programme({"#1=SQRT[-4]"}), "racine d'un nombre négatif", 1},
    {FANUC, "asin_hors_limites", programme({"G0 X0", "#1=ASIN[2]"}), "ASIN d'un nombre hors de -1 à 1", 2},
    {FANUC, "logarithme", programme({"#1=LN[0]"}), "logarithme d'un nombre nul ou négatif", 1},
    {FANUC, "variable_systeme_non_suivie", programme({"G0 X0", "#1=#5221"}),
     "variable système #5221 non suivie", 2},
    {LINUXCNC, "variable_systeme_linuxcnc", programme({"G0 X0", "G0 X#5221"}),
     "variable système #5221 non suivie", 2},
    {FANUC, "alarme", programme({"G0 X0", "IF[#1 NE #0] GOTO 10", "#3000=1 (PAS DE DIAMETRE)", "N10 M30"}),
     "alarme 3001 : PAS DE DIAMETRE", 3},
    {LINUXCNC, "nom_non_defini", programme({"G0 X#<rayon>"}), "paramètre #<rayon> non défini", 1},
    {FANUC, "goto_sans_sequence", programme({"G0 X0", "GOTO 50", "N40 M30"}), "N50 introuvable", 2},
    {FANUC, "while_sans_end", programme({"#1=0", "WHILE[#1 LT 3] DO1", "#1=#1+1"}), "DO1 sans END1", 2},
    {FANUC, "end_sans_do", programme({"#1=0", "END2"}), "END2 sans DO2", 2},
    {LINUXCNC, "if_sans_endif", programme({"#1=0", "o10 if [#1 EQ 0]", "G0 X1"}), "o10 if sans endif", 2},
    {LINUXCNC, "endwhile_sans_while", programme({"o10 endwhile"}), "o10 endwhile sans while", 1},
    {FANUC, "expression_illisible", programme({"G0 X0", "#1=[1+2"}), "bloc illisible : #1=[1+2", 2},
};

class Erreur : public testing::TestWithParam<Cas_erreur> {};

// Both the text and the line have to match, since they are what the report tells about the stop.
TEST_P(Erreur, ArreteALaLigneAvecSonMessage) {
  const Cas_erreur& c = GetParam();
  Execution e = executer(c.texte, c.langage);
  // Has to be an ASSERT: the next lines dereference `arret`.
  ASSERT_TRUE(e.rapport.arret);
  // The report's messages are in code page 850 and the table is in UTF-8. Without the conversion,
  // a message with an accent would differ in its bytes.
  EXPECT_EQ(e.rapport.arret->message, commun::cp850(c.message));
  EXPECT_EQ(e.rapport.arret->ligne, c.ligne);
}

// Names the cases after `nom`, which must therefore be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, Erreur, testing::ValuesIn(ERREURS),
                         [](const auto& i) { return std::string(i.param.nom); });

// --- Fanuc's control flow

TEST(Fanuc, CercleDePercagesParWhile) {
  Execution e = executer(programme({
                             "O0001 (CERCLE DE 8 TROUS)",
                             "#1=50 (RAYON)",
                             "#2=8 (TROUS)",
                             "#3=0",
                             "N10 G90 G0 Z5",
                             "WHILE [#3 LT #2] DO1",
                             "#4=360*#3/#2",
                             "G81 X[#1*COS[#4]] Y[#1*SIN[#4]] Z-10 R2 F100",
                             "#3=#3+1",
                             "END1",
                             "G80",
                             "M30",
                         }),
                         FANUC);
  ASSERT_FALSE(e.rapport.arret);
  const double d = 50 / R2;
  // In drilling order, anticlockwise from the X axis; d = 50/V2, about 35.36, is both coordinates
  // of the holes at 45 degrees.
  const double trous[8][2] = {{50, 0}, {d, d}, {0, 50}, {-d, d}, {-50, 0}, {-d, -d}, {0, -50}, {d, -d}};
  auto g81 = e.avec('G', 81);
  ASSERT_EQ(g81.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    const Bloc& b = *g81[k];
    EXPECT_EQ(b.ligne, 8);
    // Words keep the order of the line: 0 is G81, 1 is X, 2 is Y. The letters are checked below so
    // that a change of order does not go unseen.
    EXPECT_NEAR(b.mots[1].valeur, trous[k][0], 1e-9) << k;
    EXPECT_NEAR(b.mots[2].valeur, trous[k][1], 1e-9) << k;
    EXPECT_EQ(b.mots[1].lettre, 'X');
    EXPECT_EQ(b.mots[2].lettre, 'Y');
  }
  // 5 lines, 8 passes of 5, the last test of WHILE, G80 and M30.
  EXPECT_EQ(e.rapport.blocs_executes, 48u);
  EXPECT_EQ(e.blocs.back().ligne, 12);
}

TEST(Fanuc, BoucleParGoto) {
  // X goes 0, 10, 20, 30; then #1 is 40, the test fails and M30 is reached. That makes four G1
  // blocks and M30, five in all.
  Execution e = executer(programme({"#1=0", "N10 G1 X#1 Y0 F200", "#1=#1+10", "IF [#1 LE 30] GOTO 10",
                                    "M30", "G0 X999"}),
                         FANUC);
  ASSERT_FALSE(e.rapport.arret);
  ASSERT_EQ(e.blocs.size(), 5u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(e.mot(k, 'X'), 10 * k);
  EXPECT_TRUE(e.avec('X', 999).empty());  // nothing after M30
}

TEST(Fanuc, DoImbriquesEnGrille) {
  // Conditions are written without blanks, `#1LT3`, and must still be split into parameter,
  // operator and number. The inner loop starts again for each of the three columns, hence 3 * 2 =
  // 6 holes with Y changing first.
  Execution e = executer(programme({
                             "#1=0",
                             "WHILE[#1LT3]DO1",
                             "#2=0",
                             "WHILE[#2LT2]DO2",
                             "G81 X[#1*20] Y[#2*15] Z-5 R1 F80",
                             "#2=#2+1",
                             "END2",
                             "#1=#1+1",
                             "END1",
                             "(DO SANS WHILE, QUITTE PAR GOTO)",
                             "#5=0",
                             "DO3",
                             "#5=#5+1",
                             "IF[#5GE2]GOTO99",
                             "G0 Z#5",
                             "END3",
                             "N99 M30",
                         }),
                         FANUC);
  ASSERT_FALSE(e.rapport.arret);
  auto g81 = e.avec('G', 81);
  ASSERT_EQ(g81.size(), 6u);
  const double attendu[6][2] = {{0, 0}, {0, 15}, {20, 0}, {20, 15}, {40, 0}, {40, 15}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(g81[k]->mots[1].valeur, attendu[k][0]);
    EXPECT_EQ(g81[k]->mots[2].valeur, attendu[k][1]);
  }
  // DO3 has no condition and ends only by the GOTO. The first pass gives Z1; in the second #5 is 2
  // and the jump leaves the loop before the G0, so there is just one such block.
  ASSERT_EQ(e.avec('G', 0).size(), 1u);
  EXPECT_EQ(e.avec('G', 0)[0]->mots[1].valeur, 1);
}

TEST(Fanuc, M98AvecL3EtSerieZero) {
  // Two ways of writing the same call. In `P31000` the last four digits are the program, 1000, and
  // those before them the number of passes, 3.
  for (const char* appel : {"M98 P1000 L3", "M98 P31000"}) {
    Execution e = executer(programme({"O0001", "#1=5", "G90 G0 X0 Y0", appel, "G0 X#1", "M30", "O1000 (PAS)",
                                      "#1=#1+1", "G91 G1 X10 F100", "G90", "M99"}),
                           FANUC);
    ASSERT_FALSE(e.rapport.arret) << appel;
    auto pas = e.avec('X', 10);
    ASSERT_EQ(pas.size(), 3u) << appel;
    EXPECT_EQ(pas[0]->ligne, 9);
    // M98 shares its caller's locals: three passes made #1 8. M30 ends it.
    ASSERT_EQ(e.blocs.size(), 9u);
    EXPECT_EQ(e.blocs[7].ligne, 5);
    EXPECT_EQ(e.mot(7, 'X'), 8);
    EXPECT_EQ(e.blocs[8].ligne, 6);
    // The M99 of a subprogram only returns; the flag is for one met in the main program.
    EXPECT_FALSE(e.rapport.fin_par_m99);
  }
}

TEST(Fanuc, G65AvecArgumentsEtArgumentManquant) {
  // Each letter of G65 fills its own local: A is #1, B is #2, D is #7, X is #24. An argument left
  // out stays empty, which the subprogram tests with `#2 NE #0` to put its own default, 99, in the
  // second call.
  Execution e = executer(programme({
                             "O0001",
                             "#1=7",
                             "G65 P9010 A10 B20",
                             "G65 P9010 A5",
                             "G65 P9011 X1 Y2 Z3 I4 J5 K6 R7 D8 F9",
                             "G0 X#1",
                             "M30",
                             "O9010",
                             "IF [#2 NE #0] GOTO 10",
                             "#2=99",
                             "N10 G1 X#1 Y#2 F100",
                             "M99",
                             "O9011",
                             "G1 X#24 Y#25 Z#26 I#4 J#5 K#6 R#18 D#7 F#9",
                             "M99",
                         }),
                         FANUC);
  ASSERT_FALSE(e.rapport.arret);
  ASSERT_EQ(e.blocs.size(), 5u);  // and M30
  EXPECT_EQ(e.mot(0, 'X'), 10);
  EXPECT_EQ(e.mot(0, 'Y'), 20);
  EXPECT_EQ(e.mot(1, 'X'), 5);
  EXPECT_EQ(e.mot(1, 'Y'), 99);
  const char lettres[] = "XYZIJKRDF";
  // The third call gives the letters the values 1 to 9 in this order, so a letter sent to the
  // wrong local shows up as a wrong number.
  for (int k = 0; k < 9; ++k) EXPECT_EQ(e.mot(2, lettres[k]), k + 1) << lettres[k];
  // The caller's locals are back after each call.
  EXPECT_EQ(e.mot(3, 'X'), 7);
}

TEST(Fanuc, M99DuProgrammePrincipalFaitUnPassage) {
  // The main program is not started again: it runs once, the report notes it, and the M99 itself
  // is not handed on as a block.
  Execution e = executer(programme({"O0001", "G0 X0", "G1 X50 F100", "M99"}), FANUC);
  EXPECT_TRUE(e.rapport.fin_par_m99);
  EXPECT_FALSE(e.rapport.arret);
  EXPECT_EQ(e.blocs.size(), 2u);
}

TEST(Fanuc, M99PRevientALaSequenceDeLAppelant) {
  // N20 exists in both programs on purpose. The return must look for it in the caller, which also
  // skips `G0 X1`: what remains is X9, X2 and M30.
  Execution e = executer(programme({"O0001", "M98 P2", "G0 X1", "N20 G0 X2", "M30", "O0002", "N20 G0 X9",
                                    "M99 P20"}),
                         FANUC);
  ASSERT_FALSE(e.rapport.arret);
  ASSERT_EQ(e.blocs.size(), 3u);
  EXPECT_EQ(e.mot(0, 'X'), 9);
  EXPECT_EQ(e.mot(1, 'X'), 2);  // the main program's N20, not the subprogram's
}

TEST(Fanuc, SousProgrammeAbsentEtCommunsLusAvant) {
  // A call to a program that is not in the text does not stop the run; it is noted with its name
  // and line, and the next line follows.
  Execution e = executer(programme({"#500=1", "M98 P2000", "G1 X#100 Y#500 Z#101", "#100=3", "G0 X#100",
                                    "M98 P2000", "M30"}),
                         FANUC);
  ASSERT_FALSE(e.rapport.arret);
  ASSERT_EQ(e.rapport.non_suivis.size(), 2u);  // each line of a call once
  EXPECT_EQ(e.rapport.non_suivis[0].nom, "O2000");
  EXPECT_EQ(e.rapport.non_suivis[0].ligne, 2);
  EXPECT_EQ(e.rapport.non_suivis[1].ligne, 6);
  EXPECT_EQ(e.rapport.communs_lus_avant, (std::vector<int>{100, 101}));
  ASSERT_EQ(e.blocs.size(), 3u);
  // A common variable not yet set is empty, so its word is left out like that of an empty local.
  EXPECT_TRUE(std::isnan(e.mot(0, 'X')));
  EXPECT_EQ(e.mot(0, 'Y'), 1);
  EXPECT_EQ(e.mot(1, 'X'), 3);
}

TEST(Fanuc, VariablesSystemeDeLEtat) {
  // The state as seen through system variables: `#5001` and `#5043` read the position on X and Z,
  // `#4120` the tool, `#4109` the feed. `increments` comes back through `#4003` as the code in
  // force, 91.
  Etat_commande etat;
  etat.position[0] = 12.5;
  etat.position[2] = -3;
  etat.outil = 4;
  etat.avance = 250;
  etat.mouvement = 1;
  etat.increments = true;
  Execution e = executer(programme({"G0 X[#5001+1] Z#5043 T#4120 F#4109 G#4001 H#4003"}), FANUC, &etat);
  ASSERT_FALSE(e.rapport.arret);
  EXPECT_EQ(e.mot(0, 'X'), 13.5);
  EXPECT_EQ(e.mot(0, 'Z'), -3);
  EXPECT_EQ(e.mot(0, 'T'), 4);
  EXPECT_EQ(e.mot(0, 'F'), 250);
  // Read by index because the block has two G words and `mot` would give the first, G0.
  EXPECT_EQ(e.blocs[0].mots[5].valeur, 1);
  EXPECT_EQ(e.mot(0, 'H'), 91);
}

TEST(Fanuc, ReglagesDansLOrdre) {
  // In Fanuc, settings on one line are done from left to right, so #2 takes the new #1. LinuxCNC
  // gives the old value; see ReglagesApresLaLigneEntiere.
  Execution e = executer(programme({"#1=1", "#1=2 #2=#1", "X#2"}), FANUC);
  EXPECT_EQ(e.mot(0, 'X'), 2);
}

TEST(Fanuc, SiAlorsEtBlocSautable) {
  Execution e = executer(programme({"#1=0", "IF [#1 EQ 0] THEN #2=4", "IF [#1 EQ 1] THEN #2=8", "/N5 G0 X#2",
                                    "G0 X10 &", "G0 Y1"}),
                         FANUC);
  ASSERT_FALSE(e.rapport.arret);
  ASSERT_EQ(e.blocs.size(), 2u);
  EXPECT_EQ(e.mot(0, 'X'), 4);
  EXPECT_EQ(e.rapport.lignes_illisibles, (std::vector<int>{5}));
}

// --- LinuxCNC's o-words

TEST(Linuxcnc, SubEtCallAvecArguments) {
  // Lines between sub and endsub are run only when called. The arguments become the #1, #2, #3 of
  // the callee: `o100 call [2]` makes #1 equal to 2 in o100, which passes it on as the third
  // argument, hence Z-2 in each hole.
  Execution e = executer(programme({
                             "o<trou> sub",
                             "  G0 X#1 Y#2",
                             "  G1 Z[0-#3] F100",
                             "  G0 Z2",
                             "o<trou> endsub",
                             "o100 sub",
                             "  #<n> = 0",
                             "  o101 while [#<n> LT 3]",
                             "    o<trou> call [#<n>*10] [5] [#1]",
                             "    #<n> = [#<n> + 1]",
                             "  o101 endwhile",
                             "o100 endsub",
                             "G21 G90",
                             "#1 = 4 (OUTSIDE)",
                             "o100 call [2]",
                             "G0 X#1",
                             "M2",
                         }),
                         LINUXCNC);
  ASSERT_FALSE(e.rapport.arret) << e.rapport.arret->message;
  // G21, three holes of three blocks each, X4 and M2.
  ASSERT_EQ(e.blocs.size(), 12u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(e.mot(1 + 3 * k, 'X'), 10 * k);
    EXPECT_EQ(e.mot(1 + 3 * k, 'Y'), 5);
    EXPECT_EQ(e.mot(2 + 3 * k, 'Z'), -2);
    EXPECT_EQ(e.blocs[1 + 3 * k].ligne, 2);
  }
  EXPECT_EQ(e.mot(10, 'X'), 4);  // the caller's #1 is back
}

TEST(Linuxcnc, RepeatIfWhileDoBreakContinue) {
  // After the repeat #1 is 3. The do loop gives Y2, then breaks at 1 before its G1. In o5, #2 = 1
  // draws Z1 twice, 2 continues at once, 3 continues from inside o7 and must leave that repeat as
  // well, 4 draws Z4 twice. The `o3 while` that ends a do must not be taken for the opening of a
  // new loop.
  Execution e = executer(programme({
                             "#1 = 0",
                             "o1 repeat [3]",
                             "  #1 = [#1 + 1]",
                             "  o2 if [#1 EQ 2]",
                             "    G1 X200",
                             "  o2 elseif [#1 EQ 3]",
                             "    G1 X300",
                             "  o2 else",
                             "    G1 X100",
                             "  o2 endif",
                             "o1 endrepeat",
                             "o3 do",
                             "  #1 = [#1 - 1]",
                             "  o4 if [#1 EQ 1]",
                             "    o3 break",
                             "  o4 endif",
                             "  G1 Y#1",
                             "o3 while [#1 GT 0]",
                             "#2 = 0",
                             "o5 while [#2 LT 4]",
                             "  #2 = [#2 + 1]",
                             "  o6 if [#2 EQ 2]",
                             "    o5 continue",
                             "  o6 endif",
                             "  o7 repeat [2]",
                             "    o8 if [#2 EQ 3]",
                             "      o5 continue",
                             "    o8 endif",
                             "    G1 Z#2",
                             "  o7 endrepeat",
                             "o5 endwhile",
                             "M2",
                         }),
                         LINUXCNC);
  ASSERT_FALSE(e.rapport.arret) << e.rapport.arret->message;
  std::vector<std::pair<char, double>> mots;
  // Only the last word is kept: it is the one that tells which branch or pass made the block.
  for (const auto& b : e.blocs) mots.push_back({b.mots.back().lettre, b.mots.back().valeur});
  const std::vector<std::pair<char, double>> attendu = {{'X', 100}, {'X', 200}, {'X', 300}, {'Y', 2},
                                                        {'Z', 1},   {'Z', 1},   {'Z', 4},   {'Z', 4},
                                                        {'M', 2}};
  EXPECT_EQ(mots, attendu);
}

TEST(Linuxcnc, ReglagesApresLaLigneEntiere) {
  Execution e = executer(programme({"#1 = 1", "#1 = 2 #2 = #1", "G1 X#2 Y#1 Z#3 #3 = 5", "G1 Z#3"}), LINUXCNC);
  ASSERT_EQ(e.blocs.size(), 2u);
  EXPECT_EQ(e.mot(0, 'X'), 1);
  EXPECT_EQ(e.mot(0, 'Y'), 2);
  EXPECT_EQ(e.mot(0, 'Z'), 0);
  EXPECT_EQ(e.mot(1, 'Z'), 5);
}

TEST(Linuxcnc, NomsLocauxGlobauxEtValeurRendue) {
  // A name that begins with an underscore is global, so the surface 3*4 = 12 outlives the sub. The
  // value of `return`, 3+4 = 7, is left in `#<_value>`, and the `G0 X999` after it is not run.
  Execution e = executer(programme({"o<aire> sub", "  #<_surface> = [#1 * #2]", "  o<aire> return [#1 + #2]",
                                    "  G0 X999", "o<aire> endsub", "#<local> = 1", "o<aire> call [3] [4]",
                                    "G0 X#<_surface> Y#<_value> Z#<local>", "o<absent> call", "M2"}),
                         LINUXCNC);
  ASSERT_FALSE(e.rapport.arret) << e.rapport.arret->message;
  ASSERT_EQ(e.blocs.size(), 2u);
  EXPECT_EQ(e.mot(0, 'X'), 12);
  EXPECT_EQ(e.mot(0, 'Y'), 7);
  EXPECT_EQ(e.mot(0, 'Z'), 1);
  ASSERT_EQ(e.rapport.non_suivis.size(), 1u);
  EXPECT_EQ(e.rapport.non_suivis[0].nom, "o<absent>");
  EXPECT_EQ(e.rapport.non_suivis[0].ligne, 9);
  // A local name of the caller is not seen in the sub.
  Execution f = executer(programme({"o1 sub", "G0 X#<local>", "o1 endsub", "#<local> = 1", "o1 call"}), LINUXCNC);
  ASSERT_TRUE(f.rapport.arret);
  EXPECT_EQ(f.rapport.arret->ligne, 2);
}

TEST(Linuxcnc, VariablesSystemeEtMotsPolaires) {
  // The position can be read by number (`#5420`, `#5422`) or by name (`#<_y>`), and `#5220` gives
  // the coordinate system in force. The polar signs @ and ^ are kept as the letters of their
  // words.
  Etat_commande etat;
  etat.position[0] = 1;
  etat.position[1] = 2;
  etat.position[2] = 3;
  etat.outil = 6;
  etat.repere = 2;
  Execution e = executer(programme({"G1 X[#5420+10] Y#<_y> Z#5422 T#5400 P#5220", "G1 @10 ^45"}), LINUXCNC,
                         &etat);
  ASSERT_FALSE(e.rapport.arret) << e.rapport.arret->message;
  EXPECT_EQ(e.mot(0, 'X'), 11);
  EXPECT_EQ(e.mot(0, 'Y'), 2);
  EXPECT_EQ(e.mot(0, 'Z'), 3);
  EXPECT_EQ(e.mot(0, 'T'), 6);
  EXPECT_EQ(e.mot(0, 'P'), 2);
  EXPECT_EQ(e.mot(1, '@'), 10);
  EXPECT_EQ(e.mot(1, '^'), 45);
  // Without the state, nothing is known.
  Execution f = executer(programme({"G1 X#<_x>"}), LINUXCNC);
  ASSERT_TRUE(f.rapport.arret);
  EXPECT_EQ(f.rapport.arret->message, commun::cp850("variable système #<_x> non suivie"));
}

// --- The bound

TEST(Borne, BoucleSansFinArreteeALaBorne) {
  // The loop hands on no block at all, so only a count of lines run can end it. The line expected
  // depends on the bound: (10 000 000 - 1) is a multiple of 3, and another bound could stop on
  // another line.
  Execution e = executer(programme({"#1=0", "WHILE [1 EQ 1] DO1", "#1=#1+1", "END1"}), FANUC);
  ASSERT_TRUE(e.rapport.arret);
  EXPECT_EQ(e.rapport.arret->message, commun::cp850("arrêté : boucle trop longue ?"));
  // Line 1 once, then 3 333 333 passes of 3 lines: the 10 000 001st is the WHILE.
  EXPECT_EQ(e.rapport.arret->ligne, 2);
  EXPECT_EQ(e.rapport.blocs_executes, apercu::BORNE_BLOCS);
}

TEST(Borne, BorneDonneeEtMouvementsDeLaBoucle) {
  // Each pass runs four lines and hands on two blocks, so 100 lines give 25 * 2 = 50 blocks. The
  // blocks made before the stop are kept.
  Execution e = executer(programme({"o1 while [1]", "G1 X1", "G1 X0", "o1 endwhile"}), LINUXCNC, nullptr, 100);
  ASSERT_TRUE(e.rapport.arret);
  EXPECT_EQ(e.rapport.arret->ligne, 1);  // the 101st line, after 25 passes of 4
  EXPECT_EQ(e.blocs.size(), 50u);
}

TEST(Borne, ArretParLeReceveur) {
  apercu::Programme_macro p = apercu::lire_programme(programme({"G0 X1", "G0 X2", "G0 X3"}), FANUC);
  int vus = 0;
  // The receiver answers true to the first block and false to the second; the third must not reach
  // it. This ending has its own flag, `interrompu`.
  Rapport_macro r = apercu::executer_macro(p, nullptr, [&](const Bloc&) { return ++vus < 2; });
  EXPECT_TRUE(r.interrompu);
  EXPECT_EQ(vus, 2);
}

// --- Which programs need the evaluator, and their language

TEST(Detection, ABesoinDuMacro) {
  // Guards against the near misses. Signs and words inside comments do not count, M980, G650 and
  // G6.5 are not M98 or G65, and `O100` alone is a program number, whereas the same number
  // followed by sub or call is an o-word. A leading zero changes nothing: M099 is M99.
  struct Cas {
    const char* texte;
    bool attendu;
  } cas[] = {
      {"G0 X10 Y10\r\nG1 Z-1 F100\r\nM30\r\n", false},
      {"%\r\nO1234\r\nG0 X0\r\nM30\r\n%\r\n", false},
      {"O100 (PROGRAMME)\r\nG0 X0\r\n", false},
      {"(WHILE #1 [MM])\r\nG0 X0 ; #2\r\n", false},
      {"M9\r\nM980\r\nG650 X1\r\nG6.5\r\n", false},
      {"#1=5\r\n", true},
      {"G0 X[1+2]\r\n", true},
      {"M98 P100\r\n", true},
      {"M099\r\n", true},
      {"G65 P9000 A1\r\n", true},
      {"GOTO 10\r\n", true},
      {"WHILE", true},
      {"o100 sub\r\n", true},
      {"O100 CALL\r\n", true},
      {"o<trou> call\r\n", true},
  };
  for (const Cas& c : cas) EXPECT_EQ(apercu::a_besoin_du_macro(c.texte), c.attendu) << c.texte;
}

TEST(Detection, Langage) {
  // Jumps, DO and G65 point to Fanuc; o-words, named parameters and ** to LinuxCNC. The fifth case
  // has Fanuc words in a comment only, and they must not weigh in.
  struct Cas {
    const char* texte;
    Langage_macro attendu;
  } cas[] = {
      {"#1=5\r\nG0 X#1\r\n", LINUXCNC},  // neither: the default given
      {"#1=5\r\nIF [#1 GT 2] GOTO 10\r\n", FANUC},
      {"N10 WHILE [#1 LT 3] DO1\r\n", FANUC},
      {"G65 P9010 A1\r\n", FANUC},
      {"(IF [] GOTO)\r\no100 sub\r\n", LINUXCNC},
      {"#<r> = 5\r\n", LINUXCNC},
      {"#1 = [2 ** 3]\r\n", LINUXCNC},
  };
  for (const Cas& c : cas) EXPECT_EQ(apercu::langage_du_programme(c.texte, LINUXCNC), c.attendu) << c.texte;
  // The first text of the table again with the other default, to show that the answer really comes
  // from the argument.
  EXPECT_EQ(apercu::langage_du_programme("#1=5\r\n", FANUC), FANUC);
}

}  // namespace

// Numbers no control reads as a block's or a label's, far past 32 bits: read, never
// trusted as a number of that size.
TEST(Borne, NumerosDeBlocHorsDePortee) {
  const std::string enorme(60, '1');
  // The joined strings are temporaries that last until the end of the whole statement, and
  // `programme` copies them before that, so their `c_str()` pointers are still good when used.
  Execution e = executer(programme({("N" + enorme + " G0 X1").c_str(), "#1=1", ("GOTO " + enorme).c_str(),
                                    "G0 X2"}),
                         FANUC);
  ASSERT_TRUE(e.rapport.arret);
  EXPECT_EQ(e.rapport.arret->ligne, 3);  // a label that names no block
  ASSERT_FALSE(e.blocs.empty());
  EXPECT_EQ(e.blocs[0].mots.back().valeur, 1);
}
