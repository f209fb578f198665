// Renumbering with options: first number, step, digits, a range of lines, the lines without
// a number, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "renumerotation/renumerotation.h"
#include "soutien/renumerotation.h"

using renumerotation::Options;
using renumerotation::Resultat;
using soutien::Renumeroter_avec;

namespace {

Options options(long long premier, long long pas, int largeur = 0, size_t de = 1,
                size_t a = static_cast<size_t>(-1), bool sans_numero = false) {
  Options o;
  o.premier = premier;
  o.pas = pas;
  o.largeur = largeur;
  o.premiere_ligne = de;
  o.derniere_ligne = a;
  o.sans_numero = sans_numero;
  return o;
}

struct Cas {
  const char* nom;
  std::string avant;
  Options o;
  std::string apres;
  size_t perdues = 0;
};

void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

class Avec_options : public ::testing::TestWithParam<Cas> {};

TEST_P(Avec_options, Resultat) {
  const Cas& c = GetParam();
  Resultat r = Renumeroter_avec(c.avant, c.o);
  EXPECT_EQ(r.refus, Resultat::Refus::aucun);
  EXPECT_EQ(r.texte, c.apres);
  EXPECT_EQ(r.perdues.size(), c.perdues);
}

INSTANTIATE_TEST_SUITE_P(
    Textes, Avec_options,
    ::testing::Values(
        // Leading blanks stay; a reference to a line that is no block stays as written.
        Cas{"premier_numero_et_pas",
            "N10 G0\r\n  N20 G1\r\nG77 N10 N20\r\nN30 GOTO10\r\n(X)\r\nG77 N00",
            options(100, 5),
            "N100 G0\r\n  N105 G1\r\nG77 N100 N105\r\nN110 GOTO100\r\n(X)\r\nG77 N00"},
        Cas{"largeur", "N10 G0\nN20 G1\nN30 G77 N10 N20\nN40 IF [#1 EQ 1] GOTO20\nN50 M99 P010",
            options(10, 10, 4),
            "N0010 G0\nN0020 G1\nN0030 G77 N0010 N0020\nN0040 IF [#1 EQ 1] GOTO0020\nN0050 M99 P0010"},
        Cas{"largeur_juste_assez", "N1\r\nN2\r\nG77 N2", options(9990, 5, 4), "N9990\r\nN9995\r\nG77 N9995"},
        // Only lines 3 and 4; references anywhere follow them, the other blocks keep theirs.
        Cas{"lignes_choisies",
            "N10 G0\r\nN20 G1\r\nN21 X1\r\n  N22 X2\r\nN30 G77 N21 N22 N30\r\nN40 GOTO22\r\nN50 GOTO10",
            options(22, 2, 0, 3, 4),
            "N10 G0\r\nN20 G1\r\nN22 X1\r\n  N24 X2\r\nN30 G77 N22 N24 N30\r\nN40 GOTO24\r\nN50 GOTO10"},
        // Lines without a number get one, in front of their first word; comments, "%",
        // program starts, sequence names and empty lines do not.
        Cas{"lignes_sans_numero",
            "%\r\nO1000 (PIECE)\r\n(ENTREE)\r\nG90 G54\r\n\r\n  G0 X0\r\n/M01\r\n/ M00\r\nN55 G1 X5\r\n"
            "NPG1 CALL OSUB\r\n; FIN\r\n:20\r\no100 sub\r\nM30\r\n%",
            options(10, 10, 0, 1, static_cast<size_t>(-1), true),
            "%\r\nO1000 (PIECE)\r\n(ENTREE)\r\nN10 G90 G54\r\n\r\n  N20 G0 X0\r\n/N30 M01\r\n/N40 M00\r\nN50 G1 X5\r\n"
            "NPG1 CALL OSUB\r\n; FIN\r\n:20\r\no100 sub\r\nN60 M30\r\n%"},
        Cas{"lignes_sans_numero_dans_les_lignes_choisies", "G0\nN7 G1\nG2\nG3 GOTO7",
            options(8, 1, 0, 2, 3, true), "G0\nN8 G1\nN9 G2\nG3 GOTO8"},
        Cas{"references_perdues", "N10 G77 N99\r\nN20 GOTO 98", options(1, 1), "N1 G77 N99\r\nN2 GOTO 98", 2}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Avec_options, LaPlageRenumeroteeDansLeNouveauTexte) {
  Resultat r = Renumeroter_avec("N1\r\nN2 X\nN3 Y\rN4", options(100, 100, 0, 2, 3));
  ASSERT_EQ(r.refus, Resultat::Refus::aucun);
  EXPECT_EQ(r.texte, "N1\r\nN100 X\nN200 Y\rN4");
  EXPECT_EQ(r.texte.substr(r.debut_plage, r.fin_plage - r.debut_plage), "N100 X\nN200 Y");
  // A range past the last line ends with the text.
  r = Renumeroter_avec("N1\r\nN2\r\n", options(5, 5, 0, 2, 9));
  EXPECT_EQ(r.texte, "N1\r\nN5\r\n");
  EXPECT_EQ(r.texte.substr(r.debut_plage, r.fin_plage - r.debut_plage), "N5\r\n");
}

TEST(Avec_options, Refus) {
  // N100 needs three digits.
  Resultat r = Renumeroter_avec("N1\r\nN2\r\nN3", options(90, 5, 2));
  EXPECT_EQ(r.refus, Resultat::Refus::largeur);
  EXPECT_EQ(r.numero, 100);
  EXPECT_EQ(r.ligne, 3u);
  EXPECT_EQ(r.texte, "");

  // Lines 3 and 4 would get 25 and 30; line 5 keeps 30, written N0030.
  r = Renumeroter_avec("N10 G0\r\nN20 G1\r\nN21 X1\r\nN22 X2\r\nN0030 X3", options(25, 5, 0, 3, 4));
  EXPECT_EQ(r.refus, Resultat::Refus::doublon);
  EXPECT_EQ(r.numero, 30);
  EXPECT_EQ(r.ligne, 4u);
  EXPECT_EQ(r.ligne_existante, 5u);

  // A number the range already had is no clash; a line without number outside is none either.
  r = Renumeroter_avec("G0\r\nN21 X1\r\nN22 X2\r\nN0 X3", options(22, 1, 0, 2, 3));
  EXPECT_EQ(r.refus, Resultat::Refus::aucun);
  EXPECT_EQ(r.texte, "G0\r\nN22 X1\r\nN23 X2\r\nN0 X3");
}

}  // namespace
