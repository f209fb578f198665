// Engraving program generation: the worked examples, the number texts, the failures.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "gravure/generation.h"
#include "gravure/police.h"
#include "gravure/police_exemple.h"
#include "soutien/soutien.h"

using exemple::generer;
using exemple::POLICE_EXEMPLE;
using soutien::c8;

namespace {

// A letter opens with its comment and a G59 block at its offset: width 5 plus interval 2 at scale
// 1 puts L at X7. The first point is reached in the air, the "-" after it writes Z0 and the "#"
// writes Z1. Block numbers go up by 10 across letters.
TEST(Generation, ExempleIL) {
  gravure::Resultat_gravure r = generer(POLICE_EXEMPLE, 1, "IL");
  EXPECT_FALSE(r.erreur);
  EXPECT_EQ(r.programme,
            "%1\r\n"
            "( Texte : IL )\r\n"
            "( I )\r\n"
            "N10 G59 X0 Y0\r\n"
            "N20 G1 X2 Y0\r\n"
            "N30 G1 Z0\r\n"
            "N40 G1 X2 Y7\r\n"
            "N50 G1 Z1\r\n"
            "( L )\r\n"
            "N60 G59 X7 Y0\r\n"
            "N70 G1 X0 Y7\r\n"
            "N80 G1 Z0\r\n"
            "N90 G1 X0 Y0\r\n"
            "N100 G1 X4 Y0\r\n"
            "N110 G1 Z1\r\n");
}

// The scale applies to coordinates and radius alike: Y7 becomes Y3.5 and R2 becomes R1. H gives a
// clockwise G2. A "-" met with the tool already down writes no block and uses no number, so N50
// follows N40 directly.
TEST(Generation, ExempleDArcs) {
  gravure::Resultat_gravure r = generer(POLICE_EXEMPLE, 0.5f, "D");
  EXPECT_FALSE(r.erreur);
  EXPECT_EQ(r.programme,
            "%1\r\n"
            "( Texte : D )\r\n"
            "( D )\r\n"
            "N10 G59 X0 Y0\r\n"
            "N20 G1 X0 Y0\r\n"
            "N30 G1 Z0\r\n"
            "N40 G1 X0 Y3.5\r\n"
            "N50 G1 X1 Y3.5\r\n"
            "N60 G2 X2 Y2.5 R1\r\n"
            "N70 G1 X2 Y1\r\n"
            "N80 G2 X1 Y0 R1\r\n"
            "N90 G1 X0 Y0\r\n"
            "N100 G1 Z1\r\n");
}

TEST(Generation, BlancEntreDeuxLettres) {
  gravure::Resultat_gravure r = generer(POLICE_EXEMPLE, 1, "I I");
  EXPECT_EQ(r.programme,
            "%1\r\n"
            "( Texte : I I )\r\n"
            "( I )\r\n"
            "N10 G59 X0 Y0\r\n"
            "N20 G1 X2 Y0\r\n"
            "N30 G1 Z0\r\n"
            "N40 G1 X2 Y7\r\n"
            "N50 G1 Z1\r\n"
            "(   )\r\n"
            "N60 G59 X7 Y0\r\n"
            "N70 G1 X0 Y0\r\n"
            "( I )\r\n"
            "N80 G59 X14 Y0\r\n"
            "N90 G1 X2 Y0\r\n"
            "N100 G1 Z0\r\n"
            "N110 G1 X2 Y7\r\n"
            "N120 G1 Z1\r\n");
}

// The space inside a character line separates strokes: it raises the tool at N50, N60 travels in
// the air and N70 lowers it again. T after a radius gives G3, and the step is 4 + 2 = 6.
TEST(Generation, DeplacementEnLAirEtArcAntihoraire) {
  const std::string police = "4\r\n6\r\n2\r\nT X0Y7-X4Y7 X2Y7-X2Y0#\r\nC X4Y4-X2Y6R2T#\r\n";
  gravure::Resultat_gravure r = generer(police, 1, "TC", 4, 2);
  EXPECT_EQ(r.programme,
            "%1\r\n"
            "( Texte : TC )\r\n"
            "( T )\r\n"
            "N10 G59 X0 Y0\r\n"
            "N20 G1 X0 Y7\r\n"
            "N30 G1 Z0\r\n"
            "N40 G1 X4 Y7\r\n"
            "N50 G1 Z1\r\n"
            "N60 G1 X2 Y7\r\n"
            "N70 G1 Z0\r\n"
            "N80 G1 X2 Y0\r\n"
            "N90 G1 Z1\r\n"
            "( C )\r\n"
            "N100 G59 X6 Y0\r\n"
            "N110 G1 X4 Y4\r\n"
            "N120 G1 Z0\r\n"
            "N130 G3 X2 Y6 R2\r\n"
            "N140 G1 Z1\r\n");
}

TEST(Generation, EchelleUnDixieme) {
  // 0.1 held in single precision shows in the double texts, not in the float offsets.
  const std::string police = std::string(POLICE_EXEMPLE) + "E X3Y0-X3Y1.5#\r\n";
  // 0.1 as a float is 0.100000001490116, so X2 gives .200000002980232 once written as a double,
  // while the steps .7, 1.4 and 2.1 stay short. Computing both in the same precision would change
  // these texts.
  gravure::Resultat_gravure r = generer(police, static_cast<float>(0.1), "ILIE");
  EXPECT_FALSE(r.erreur);
  EXPECT_EQ(r.programme,
            "%1\r\n"
            "( Texte : ILIE )\r\n"
            "( I )\r\n"
            "N10 G59 X0 Y0\r\n"
            "N20 G1 X.200000002980232 Y0\r\n"
            "N30 G1 Z0\r\n"
            "N40 G1 X.200000002980232 Y.700000010430813\r\n"
            "N50 G1 Z1\r\n"
            "( L )\r\n"
            "N60 G59 X.7 Y0\r\n"
            "N70 G1 X0 Y.700000010430813\r\n"
            "N80 G1 Z0\r\n"
            "N90 G1 X0 Y0\r\n"
            "N100 G1 X.400000005960464 Y0\r\n"
            "N110 G1 Z1\r\n"
            "( I )\r\n"
            "N120 G59 X1.4 Y0\r\n"
            "N130 G1 X.200000002980232 Y0\r\n"
            "N140 G1 Z0\r\n"
            "N150 G1 X.200000002980232 Y.700000010430813\r\n"
            "N160 G1 Z1\r\n"
            "( E )\r\n"
            "N170 G59 X2.1 Y0\r\n"
            "N180 G1 X.300000004470348 Y0\r\n"
            "N190 G1 Z0\r\n"
            "N200 G1 X.300000004470348 Y.150000002235174\r\n"
            "N210 G1 Z1\r\n");
}

// Width plus interval, times the scale: (5 + 2) * 0.1 must be the very float 0.7f, as EXPECT_EQ
// allows no tolerance.
TEST(Generation, PasLettreEnSimplePrecision) {
  EXPECT_EQ(gravure::Pas_lettre(5, 2, 1), 7.0f);
  EXPECT_EQ(gravure::Pas_lettre(5, 2, 0.1f), 0.7f);
  EXPECT_EQ(gravure::Pas_lettre(4, 2, 0.5f), 3.0f);
}

TEST(Generation, EchelleNulleOuNegative) {
  const std::string police = "5\r\n7\r\n2\r\nO X2Y0-X2Y4R2H-X2Y0R2H#\r\n";
  // Scale 0 is not refused: points, radii and offsets all become 0, yet the blocks are written and
  // numbered, up to N120 for two letters.
  gravure::Resultat_gravure nulle = generer(police, 0, "OO");
  EXPECT_EQ(nulle.programme,
            "%1\r\n( Texte : OO )\r\n"
            "( O )\r\nN10 G59 X0 Y0\r\nN20 G1 X0 Y0\r\nN30 G1 Z0\r\nN40 G2 X0 Y0 R0\r\n"
            "N50 G2 X0 Y0 R0\r\nN60 G1 Z1\r\n"
            "( O )\r\nN70 G59 X0 Y0\r\nN80 G1 X0 Y0\r\nN90 G1 Z0\r\nN100 G2 X0 Y0 R0\r\n"
            "N110 G2 X0 Y0 R0\r\nN120 G1 Z1\r\n");
  // The sign position is dropped with the first character of every number.
  EXPECT_EQ(generer(police, -0.5f, "OO").programme, generer(police, 0.5f, "OO").programme);
}

// The value stops at a second point: X2.5.1 counts as 2.5, which scale 2 turns into X5. The
// scanner lets such a text through without an error.
TEST(Generation, NombreAuDelaDeSaPartieDecimale) {
  const std::string police = "5\r\n7\r\n2\r\nP X2.5.1Y0-X1Y2.50#\r\n";
  EXPECT_EQ(generer(police, 2, "P").programme,
            "%1\r\n( Texte : P )\r\n( P )\r\nN10 G59 X0 Y0\r\nN20 G1 X5 Y0\r\nN30 G1 Z0\r\n"
            "N40 G1 X2 Y5\r\nN50 G1 Z1\r\n");
}

TEST(Generation, ArretApresLaLettreFautive) {
  // The third element of A has no direction: the blocks of its first two stay, nothing
  // of the following letters is written.
  const std::string police =
      std::string(POLICE_EXEMPLE) + "A X0Y0-X2Y7-X4Y0R2-X1Y3#\r\n";
  gravure::Resultat_gravure r = generer(police, 1, "IAL");
  EXPECT_TRUE(r.erreur);
  EXPECT_EQ(r.ligne_fautive, "A X0Y0-X2Y7-X4Y0R2-X1Y3#");
  EXPECT_EQ(r.programme,
            "%1\r\n( Texte : IAL )\r\n"
            "( I )\r\nN10 G59 X0 Y0\r\nN20 G1 X2 Y0\r\nN30 G1 Z0\r\nN40 G1 X2 Y7\r\nN50 G1 Z1\r\n"
            "( A )\r\nN60 G59 X7 Y0\r\nN70 G1 X0 Y0\r\nN80 G1 Z0\r\nN90 G1 X2 Y7\r\n");
  // One mistake yields two messages at the same position: the cause, then [16], since the scan
  // stopped before the closing "#".
  EXPECT_EQ(r.Erreurs_police,
            c8("Erreur [9] ligne < A > caractère <19> : Argument de R non valide. H ou T non "
               "spécifié.\r\n"
               "Erreur [16] ligne < A > caractère <19> : Fin de ligne non valide.\r\n"
               "\"#\" attendu.\r\n"));
}

// The comment and the G59 block are written before the failure is found, so Z leaves both behind.
// Its table entry is empty, and so is ligne_fautive; erreur is what tells the failure.
TEST(Generation, CaractereInconnuApresSonBlocG59) {
  gravure::Resultat_gravure r = generer(POLICE_EXEMPLE, 1, "IZI");
  EXPECT_TRUE(r.erreur);
  EXPECT_EQ(r.ligne_fautive, "");
  EXPECT_EQ(r.programme,
            "%1\r\n( Texte : IZI )\r\n"
            "( I )\r\nN10 G59 X0 Y0\r\nN20 G1 X2 Y0\r\nN30 G1 Z0\r\nN40 G1 X2 Y7\r\nN50 G1 Z1\r\n"
            "( Z )\r\nN60 G59 X7 Y0\r\n");
  EXPECT_EQ(r.Erreurs_police, c8("Erreur [0] ligne < Z >  : Caractère inconnu.\r\n"));
}

TEST(Generation, PremiereLettreFautive) {
  // The header lines are written even when the first character fails; the end of the
  // failed element still counts its block, and a blank at p - 2 lifts the tool.
  const std::string police = "5\r\n7\r\n2\r\nP X.5Y0-X1Y2#\r\n";
  // X.5 has no digit before its point and fails at position 3, before any move. N20 goes to the
  // move that is not written, so the lift carries N30.
  gravure::Resultat_gravure r = generer(police, 1, "PP");
  EXPECT_TRUE(r.erreur);
  EXPECT_EQ(r.programme, "%1\r\n( Texte : PP )\r\n( P )\r\nN10 G59 X0 Y0\r\nN30 G1 Z1\r\n");
}

TEST(Generation, LesNumerosDeBlocsNeRepartentPasEnArriere) {
  // 1000 letters of five blocks each go well past 32767.
  gravure::Resultat_gravure r = generer(POLICE_EXEMPLE, 1, std::string(1000, 'I'));
  EXPECT_FALSE(r.erreur);
  EXPECT_EQ(r.programme.find("N-"), std::string::npos);
  EXPECT_NE(r.programme.find("\r\nN32760 G59 X4585 Y0\r\nN32770 G1 X2 Y0\r\n"), std::string::npos);
  EXPECT_NE(r.programme.find("\r\nN49960 G59 X6993 Y0\r\n"), std::string::npos);
  const std::string fin = "N50000 G1 Z1\r\n";
  EXPECT_EQ(r.programme.substr(r.programme.size() - fin.size()), fin);
}

TEST(Generation, LesCommentairesRestentFermes) {
  // "(" and ")" of the text would end a comment early or open one: the comments write them
  // "[" and "]", while the strokes engraved stay those of the parentheses.
  const std::string police = std::string(POLICE_EXEMPLE) +
                             "( X3Y7-X3Y0R4T#\r\n"
                             ") X1Y7-X1Y0R4H#\r\n";
  gravure::Resultat_gravure r = generer(police, 1, "I(L))(");
  ASSERT_FALSE(r.erreur) << r.Erreurs_police;
  EXPECT_EQ(r.programme.rfind("%1\r\n( Texte : I[L]][ )\r\n( I )\r\n", 0), 0u);
  EXPECT_NE(r.programme.find("( [ )\r\nN60 G59 X7 Y0\r\nN70 G1 X3 Y7\r\nN80 G1 Z0\r\n"
                             "N90 G3 X3 Y0 R4\r\n"),
            std::string::npos);
  EXPECT_NE(r.programme.find("( ] )\r\nN170 G59 X21 Y0\r\nN180 G1 X1 Y7\r\nN190 G1 Z0\r\n"
                             "N200 G2 X1 Y0 R4\r\n"),
            std::string::npos);
  // Read as a control reads it, with its comments cut, the program is blocks only.
  std::string code;
  for (size_t i = 0; i < r.programme.size(); ++i) {
    if (r.programme[i] != '(') {
      code += r.programme[i];
      continue;
    }
    // Jumps to the closing parenthesis, which ++i then passes; the assertion leaves the test
    // before an npos index could be used.
    i = r.programme.find(')', i);
    ASSERT_NE(i, std::string::npos) << "commentaire non fermé";
  }
  // The empty last alternative accepts the lines left blank once their comment is cut.
  const std::regex bloc("%1|N[0-9]+ (G59 X[0-9.]+ Y0|G1 Z[01]|G1 X[0-9.]+ Y[0-9.]+|"
                        "G[23] X[0-9.]+ Y[0-9.]+ R[0-9.]+)|");
  for (size_t d = 0, f; d < code.size(); d = f + 2) {
    f = code.find("\r\n", d);
    ASSERT_NE(f, std::string::npos);
    const std::string ligne = code.substr(d, f - d);
    EXPECT_TRUE(std::regex_match(ligne, bloc)) << ligne;
  }

  struct Cas {
    const char* texte;
    const char* commentaire;
  };
  // Brackets already in a text stay as they are, so a comment cannot be turned back into its text:
  // "[x]" may come from either form.
  for (const Cas& c : {Cas{"", ""}, Cas{"(", "["}, Cas{"))", "]]"}, Cas{"a(b)c", "a[b]c"},
                       Cas{"[x]", "[x]"}, Cas{"%1;", "%1;"}})
    EXPECT_EQ(gravure::Texte_de_commentaire(c.texte), c.commentaire);
}

}  // namespace
