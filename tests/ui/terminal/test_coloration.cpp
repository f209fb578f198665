// The colours of the ISO words of a row.
#include <gtest/gtest.h>

#include <set>

#include "ui/terminal/coloration.h"

namespace {

using ui::terminal::Classe_iso;

// One letter per character: . text, n block number, f G/M, a axis or parameter,
// s F/S/T, c comment, p program heading.
std::string classes(std::string_view rangee) {
  std::vector<ui::terminal::Segment_iso> s;
  ui::terminal::colorer_rangee(rangee, s);
  std::string r;
  size_t attendu = 0;
  for (const auto& g : s) {
    EXPECT_EQ(g.debut, attendu) << "trou ou chevauchement dans « " << rangee << " »";
    EXPECT_LT(g.debut, g.fin);
    attendu = g.fin;
    const char lettre = ".nfascp"[static_cast<int>(g.classe)];
    r.append(g.fin - g.debut, lettre);
  }
  EXPECT_EQ(attendu, rangee.size());
  for (size_t i = 1; i < s.size(); ++i) EXPECT_NE(s[i - 1].classe, s[i].classe) << rangee;
  return r;
}

TEST(Coloration, LesMotsDUnBloc) {
  struct Cas {
    const char* rangee;
    const char* attendu;
  } cas[] = {
      {"N10 G1 X10 Y-5.5 F200", "nnn.ff.aaa.aaaaa.ssss"},
      {"n10 g1 x10 f200", "nnn.ff.aaa.ssss"},              // lower case as upper
      {"N20 M3 S8000 T1 M6", "nnn.ff.sssss.ss.ff"},
      {"G2 X5 Y5 I-2.5 J0 R.5 K+1", "ff.aa.aa.aaaaa.aa.aaa.aaa"},
      {"G1X10Y5", "ffaaaaa"},                              // words without blanks
      {"X#101 Z-#2", "aaaaa.aaaa"},                        // macro variables
      {"GOTO10 IF", "........."},                          // a letter after a letter starts no word
      {"X Y- Z.", "......."},                              // a letter with no value
      {"G0 (X10) Y5", "ff.ccccc.aa"},
      {"G0 (X10 Y5", "ff.ccccccc"},                        // open comment: to the row's end
      {"G0 X1 ; Y5 (A)", "ff.aa.cccccccc"},
      {"(A) (B)", "ccc.ccc"},
      {"%", "p"},
      {"%1(GRAVURE DE TEXTE)", "pp" "cccccccccccccccccc"},
      {"O1234 (PIECE)", "pppppp" "ccccccc"},
      {"  o12", "ppppp"},
      {"OX1", "..."},                                      // O without a number is no heading
      {"", ""},
  };
  for (const auto& k : cas) EXPECT_EQ(classes(k.rangee), k.attendu) << k.rangee;
}

TEST(Coloration, DesCouleursDistinctesQuiNeSontPasLeFond) {
  const int fond = 1, encre = 15;  // the program box
  std::set<int> vues;
  for (Classe_iso c : {Classe_iso::numero, Classe_iso::fonction, Classe_iso::axe, Classe_iso::technologie,
                       Classe_iso::commentaire, Classe_iso::programme}) {
    int k = ui::terminal::couleur_iso(c, encre);
    EXPECT_GE(k, 0);
    EXPECT_LE(k, 15);
    EXPECT_NE(k, fond);
    EXPECT_NE(k, encre);
    vues.insert(k);
  }
  EXPECT_EQ(vues.size(), 6u);
  EXPECT_EQ(ui::terminal::couleur_iso(Classe_iso::texte, encre), encre);
}

// A piece of a row, from a place where no word goes on, in the mode the row is in there,
// has the classes the whole row gives it.
TEST(Coloration, UnMorceauCommeLaRangeeEntiere) {
  const char* rangees[] = {
      "N10 G1 X10 (COMMENTAIRE X5) Y-5.5 ; FIN G0",
      "%123 (ENTETE) O5",
      "  O1000 (PROG;X)",
      "G1X10Y5(A(B)C)Z-.5;",
      "N5 #1=2 X#1 ((( Y2",
      "MAXI X+ Y+.5 Z-1.",
  };
  for (std::string_view rangee : rangees) {
    const std::string tout = classes(rangee);
    const bool entete = ui::terminal::rangee_entete(rangee);
    for (size_t k = 0; k <= rangee.size(); ++k) {
      if (k > 0 && ui::terminal::octet_de_mot(rangee[k - 1])) continue;
      auto m = ui::terminal::mode_apres(rangee.substr(0, k), ui::terminal::Mode_iso::mots);
      std::vector<ui::terminal::Segment_iso> s;
      ui::terminal::colorer_morceau(rangee.substr(k), entete, m, s);
      std::string r;
      for (const auto& g : s) r.append(g.fin - g.debut, ".nfascp"[static_cast<int>(g.classe)]);
      EXPECT_EQ(r, tout.substr(k)) << rangee << " depuis " << k;
    }
  }
}

// The mode at a place of a long row, from a kept place, after edits told to it.
TEST(Coloration, LeModeDepuisUnePlaceGardee) {
  std::string ligne;
  for (int i = 0; i < 3000; ++i) ligne += i % 7 == 0 ? "(A B) " : i % 11 == 0 ? "X1 ( " : "N1 ) G1 ";
  texte::Texte t(ligne + ";FIN\r\nN20");
  ui::terminal::Repere_iso r;
  for (size_t p = 0; p <= ligne.size() + 4; p += 997) {
    auto attendu = ui::terminal::mode_apres(t.substr(0, p), ui::terminal::Mode_iso::mots);
    EXPECT_EQ(ui::terminal::mode_en(t, 0, p, &r), attendu) << p;
  }
  t.insert(5, "(");
  r.modifie(t, 5);
  EXPECT_EQ(ui::terminal::mode_en(t, 0, 12000, &r), ui::terminal::mode_apres(t.substr(0, 12000), ui::terminal::Mode_iso::mots));
}

}  // namespace
