// The rows of a multi-line text box: line starts for CR LF, lone LF and lone CR, the index
// kept up to date by each edit of the text, wrapping at blanks, and position <-> (row,
// column).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ui/mise_en_page.h"

namespace {

using texte::Texte;
using ui::Mise_en_page;
using ui::Rangee;

// Line starts worked out the plain way, to check the index against.
std::vector<size_t> debuts_attendus(const std::string& t) {
  std::vector<size_t> d{0};
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
      d.push_back(i + 2);
      ++i;
    } else if (t[i] == '\r' || t[i] == '\n') {
      d.push_back(i + 1);
    }
  }
  return d;
}

Mise_en_page mise_de(const Texte& t, size_t largeur = 0) {
  Mise_en_page m;
  m.refaire(t);
  if (largeur) m.fixer_retour(t, largeur);
  return m;
}

// What each row holds, as text.
std::vector<std::string> rangees(const Mise_en_page& m, const Texte& t) {
  std::vector<std::string> v;
  for (size_t r = 0; r < m.nombre_rangees(t); ++r) {
    Rangee g = m.rangee(t, r);
    v.push_back(t.substr(g.debut, g.fin - g.debut));
  }
  return v;
}

// The line starts as the layout sees them.
std::vector<size_t> debuts_de(const Mise_en_page& m, const Texte& t) {
  std::vector<size_t> d;
  for (size_t l = 0; l < m.nombre_lignes(t); ++l) d.push_back(m.debut_ligne(t, l));
  return d;
}

using Textes = std::vector<std::string>;

struct Cas_lignes {
  std::string texte;
  std::vector<size_t> debuts;
  Textes lignes;
};

TEST(Mise_en_page, LesFinsDeLigneCrLfLfEtCrSeules) {
  const Cas_lignes cas[] = {
      {"", {0}, {""}},
      {"G0 X1", {0}, {"G0 X1"}},
      {"A\r\nB", {0, 3}, {"A", "B"}},
      {"A\nB", {0, 2}, {"A", "B"}},
      {"A\rB", {0, 2}, {"A", "B"}},
      {"A\r\n", {0, 3}, {"A", ""}},  // a final line end opens an empty line
      {"A\r", {0, 2}, {"A", ""}},
      {"A\n\rB", {0, 2, 3}, {"A", "", "B"}},  // LF then CR: two line ends
      {"\r\r\n\n", {0, 1, 3, 4}, {"", "", "", ""}},
      {"A\n\r\nB", {0, 2, 4}, {"A", "", "B"}},
      {"N1\r\nN2\nN3\rN4\r\n", {0, 4, 7, 10, 14}, {"N1", "N2", "N3", "N4", ""}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::PrintToString(c.texte));
    const Texte t(c.texte);
    Mise_en_page m = mise_de(t);
    EXPECT_EQ(debuts_de(m, t), c.debuts);
    EXPECT_EQ(debuts_de(m, t), debuts_attendus(c.texte));
    EXPECT_EQ(m.nombre_lignes(t), c.lignes.size());
    EXPECT_EQ(m.nombre_rangees(t), c.lignes.size());
    EXPECT_EQ(rangees(m, t), c.lignes);
    for (size_t l = 0; l < m.nombre_lignes(t); ++l)
      EXPECT_EQ(m.fin_ligne(t, l) - m.debut_ligne(t, l), c.lignes[l].size()) << "ligne " << l;
  }
}

struct Cas_edition {
  std::string avant;
  size_t position, retire;
  std::string insere;
  Textes lignes;
};

TEST(Mise_en_page, UneEditionCoupeOuRejointCrLf) {
  const Cas_edition cas[] = {
      {"A\r\nB", 2, 0, "x", {"A", "x", "B"}},           // CR LF split: CR and LF end a line each
      {"A\rx\nB", 2, 1, "", {"A", "B"}},                // and joined again
      {"A\r", 2, 0, "\nB", {"A", "B"}},                 // LF typed after a final CR
      {"A\rB", 2, 0, "\n", {"A", "B"}},                 // lone CR becomes CR LF
      {"A\nB", 1, 0, "\r", {"A", "B"}},                 // lone LF becomes CR LF
      {"A\r\nB", 1, 1, "", {"A", "B"}},                 // CR removed: lone LF
      {"A\r\nB", 2, 1, "", {"A", "B"}},                 // LF removed: lone CR
      {"A\r\nB", 1, 2, "", {"AB"}},                     // line end removed
      {"A\r\nB\r\nC", 1, 5, "", {"AC"}},                // two line ends at once
      {"A\r\nB", 2, 0, "\r\n", {"A", "", "", "B"}},     // CR [CR LF] LF: three line ends
      {"A\r\r\nB", 2, 1, "", {"A", "B"}},               // CR [CR] LF: the first CR meets the LF
      {"A\n\nB", 1, 0, "\r", {"A", "", "B"}},
      {"\r\nB", 0, 0, "A", {"A", "B"}},                 // edit at the very start
      {"\nB", 0, 0, "\r", {"", "B"}},
      {"AB", 1, 0, "\r\n\r", {"A", "", "B"}},
      {"A\r", 1, 1, "", {"A"}},                         // final CR removed
      {"A\r\n", 3, 0, "B", {"A", "B"}},                 // typing at the end
      {"X\rY\nZ", 0, 5, "Q", {"Q"}},                    // all replaced
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::PrintToString(c.avant) + " @" + std::to_string(c.position) + " -" +
                 std::to_string(c.retire) + " +" + testing::PrintToString(c.insere));
    std::string t = c.avant;
    Texte tt(t);
    Mise_en_page m = mise_de(tt);
    Mise_en_page enroulee = mise_de(tt, 3);
    t.replace(c.position, c.retire, c.insere);
    tt.replace(c.position, c.retire, c.insere);
    m.modifier(tt, c.position, c.retire, c.insere.size());
    enroulee.modifier(tt, c.position, c.retire, c.insere.size());
    EXPECT_EQ(debuts_de(m, tt), debuts_attendus(t));
    EXPECT_EQ(rangees(m, tt), c.lignes);
    Mise_en_page neuve = mise_de(Texte(t), 3);
    EXPECT_EQ(debuts_de(enroulee, tt), debuts_attendus(t));
    EXPECT_EQ(enroulee.rangees_par_ligne, neuve.rangees_par_ligne);
    EXPECT_EQ(enroulee.rangees_avant, neuve.rangees_avant);
  }
}

struct Cas_retour {
  std::string texte;
  size_t largeur;
  Textes rangees;
};

TEST(Mise_en_page, RetourAuxBlancsEtMotsTropLongsCoupes) {
  const Cas_retour cas[] = {
      {"G0 X10 Y20", 7, {"G0 X10 ", "Y20"}},
      {"G0 X10 Y20", 10, {"G0 X10 Y20"}},  // exactly the width: one row
      {"G0 X10 Y20", 20, {"G0 X10 Y20"}},
      {"ABCDEFGHIJ", 4, {"ABCD", "EFGH", "IJ"}},
      {"AB CDEFGHIJ", 4, {"AB ", "CDEF", "GHIJ"}},
      {"A BCDEFGHIJ", 4, {"A BC", "DEFG", "HIJ"}},  // a blank that would leave the row half empty
      {"  \"M X0Y0-X1Y1\"", 12, {"  \"M X0Y0-X1", "Y1\""}},
      {"A B C D E F", 4, {"A B ", "C D ", "E F"}},  // the last blank within the row
      {"AB\tCDEF", 4, {"AB\t", "CDEF"}},            // a tab is a blank
      {"AB CD\r\nEFGHIJ\nK", 3, {"AB ", "CD", "EFG", "HIJ", "K"}},
      {"\r\nABCDE\r", 2, {"", "AB", "CD", "E", ""}},
      {"", 5, {""}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::PrintToString(c.texte) + " / " + std::to_string(c.largeur));
    const Texte t(c.texte);
    Mise_en_page m = mise_de(t, c.largeur);
    EXPECT_EQ(m.nombre_rangees(t), c.rangees.size());
    EXPECT_EQ(rangees(m, t), c.rangees);
    // Setting the width before the text gives the same rows.
    Mise_en_page avant;
    avant.fixer_retour(Texte(), c.largeur);
    avant.refaire(t);
    EXPECT_EQ(rangees(avant, t), c.rangees);
  }
  // Back to no wrapping: one row per line again.
  const Texte t = "ABCDEFGHIJ\nK";
  Mise_en_page m = mise_de(t, 4);
  m.fixer_retour(t, 0);
  EXPECT_EQ(rangees(m, t), (Textes{"ABCDEFGHIJ", "K"}));
}

// Over many blocks, where a line or a CR LF may straddle two: the rows of each copy of a
// small program are the same wherever the copy lies, and so are they after an edit.
TEST(Mise_en_page, RetourSurUnTexteDeNombreuxBlocs) {
  const std::string motif = "AB CDEFGHIJ\r\nK\rXY\n";  // 17 bytes: the copies fall across block ends
  const Textes lignes_motif = {"AB ", "CDEF", "GHIJ", "K", "XY"};
  const size_t copies = 3 * Texte::BLOC;
  std::string s;
  for (size_t k = 0; k < copies; ++k) s += motif;
  Texte t(s);
  Mise_en_page m = mise_de(t, 4);
  ASSERT_EQ(m.nombre_rangees(t), lignes_motif.size() * copies + 1);
  auto verifier = [&] {
    for (size_t k = 0; k < copies; k += 97)
      for (size_t j = 0; j < lignes_motif.size(); ++j) {
        Rangee g = m.rangee(t, k * lignes_motif.size() + j);
        ASSERT_EQ(t.substr(g.debut, g.fin - g.debut), lignes_motif[j]) << "copie " << k << ", rangée " << j;
      }
  };
  verifier();
  // One copy's first line made one row long, then put back, in the middle of the text.
  const size_t milieu = (copies / 2) * motif.size();
  t.replace(milieu, 11, "AB");
  m.modifier(t, milieu, 11, 2);
  EXPECT_EQ(m.nombre_rangees(t), lignes_motif.size() * copies + 1 - 2);
  t.replace(milieu, 2, "AB CDEFGHIJ");
  m.modifier(t, milieu, 2, 11);
  EXPECT_EQ(m.nombre_rangees(t), lignes_motif.size() * copies + 1);
  verifier();
}

struct Cas_position {
  size_t largeur;
  std::vector<size_t> rangee_de;  // for each position 0 .. size
  // (row, column) -> position
  std::vector<std::array<size_t, 3>> positions;
};

TEST(Mise_en_page, PositionEtRangeeColonne) {
  // Rows when wrapped at 4: "AB " "CDEF" "GHIJ" | "K" | "" (after a lone CR).
  const Texte t = "AB CDEFGHIJ\r\nK\r";
  const Cas_position cas[] = {
      {0,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2},
       {{0, 0, 0}, {0, 5, 5}, {0, 11, 11}, {0, 99, 11}, {1, 0, 13}, {1, 9, 14}, {2, 0, 15},
        {2, 3, 15}}},
      {4,
       {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 4},
       {{0, 0, 0},
        {0, 2, 2},
        {0, 3, 2},   // the end of a cut row is the next row's start: stay on this row
        {0, 99, 2},
        {1, 0, 3},
        {1, 3, 6},
        {1, 4, 6},
        {2, 4, 11},  // the last row of a line reaches the line's end
        {2, 99, 11},
        {3, 1, 14},
        {4, 0, 15}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE("largeur " + std::to_string(c.largeur));
    Mise_en_page m = mise_de(t, c.largeur);
    ASSERT_EQ(c.rangee_de.size(), t.size() + 1);
    for (size_t p = 0; p <= t.size(); ++p) EXPECT_EQ(m.rangee_de(t, p), c.rangee_de[p]) << "position " << p;
    for (const auto& [r, col, p] : c.positions)
      EXPECT_EQ(m.position_de(t, r, col), p) << "rangee " << r << " colonne " << col;
  }
}

TEST(Mise_en_page, PlusLongueLigneSansLesFinsDeLigne) {
  const std::pair<std::string, size_t> cas[] = {
      {"", 0}, {"ABC", 3}, {"AB\r\nABC\nX", 3}, {"ABCD\r\n", 4}, {"A\rBCDEF", 5}, {"\r\n\r\n", 0},
  };
  for (const auto& [t, n] : cas) EXPECT_EQ(mise_de(t).plus_longue_ligne(t), n) << testing::PrintToString(t);
}

TEST(Cellules, TabulationsAuMultipleDe8ControlesEnMarquesCaracteresCp850) {
  // CP850: 0x82 e acute, 0x85 a grave, 0xFE black square; 0x1A is Ctrl+Z, 0x01 Ctrl+A.
  const Texte t = "A\tB\x01\x82\x85\xFE\x1A";
  const Rangee g{0, t.size()};
  std::wstring s;
  ui::cellules(t, g, 0, 18, s);
  EXPECT_EQ(s, L"A       B^A\u00e9\u00e0\u25a0^Z  ");
  ui::cellules(t, g, 6, 5, s);  // from column 6: the tab's last cells, B, the mark
  EXPECT_EQ(s, L"  B^A");
  ui::cellules(t, g, 10, 2, s);  // the second half of a mark
  EXPECT_EQ(s, L"A\u00e9");
  ui::cellules(t, g, 20, 4, s);  // past the row's end: blanks only
  EXPECT_EQ(s, L"    ");
  // Each cell knows its byte; DEL shows as ^?.
  std::vector<size_t> octets;
  ui::cellules(std::string_view("\t\x7F"), 6, 6, s, &octets);
  EXPECT_EQ(s, L"  ^?  ");
  const size_t npos = std::string_view::npos;
  EXPECT_EQ(octets, (std::vector<size_t>{0, 0, 1, 1, npos, npos}));
  // Columns and bytes, both ways: a tab reaches the next multiple of 8 wherever it starts.
  const std::string_view r = "AB\tC\t\x1A";
  EXPECT_EQ(ui::colonne_de(r, 2), 2u);
  EXPECT_EQ(ui::colonne_de(r, 3), 8u);
  EXPECT_EQ(ui::colonne_de(r, 5), 16u);
  EXPECT_EQ(ui::colonne_de(r, 6), 18u);
  EXPECT_EQ(ui::octet_de_colonne(r, 5), 2u);   // inside the tab
  EXPECT_EQ(ui::octet_de_colonne(r, 17), 5u);  // the mark's second cell
  EXPECT_EQ(ui::octet_de_colonne(r, 40), 6u);  // past the end
  // A row in the middle of the text shows only its own characters.
  const Texte u = "N1\r\nG0 X1\r\nM30";
  Mise_en_page m = mise_de(u);
  ui::cellules(u, m.rangee(u, 1), 0, 8, s);
  EXPECT_EQ(s, L"G0 X1   ");
  // A tab reaches column 8: the character after it is there, and a click inside the tab
  // lands on it.
  const Texte v = "A\tB";
  EXPECT_EQ(mise_de(v).position_de(v, 0, 8), 2u);
  EXPECT_EQ(mise_de(v).position_de(v, 0, 4), 1u);
  // Nothing of the text changes.
  EXPECT_EQ(v, "A\tB");
}

// Many random edits, the index kept by each one against the index built anew; CR LF pairs
// are split and CR joined to LF on purpose.
TEST(Mise_en_page, IndexSuiviEgalIndexRefaitApresEditionsAuHasard) {
  std::mt19937 alea(20240611u);
  auto tirer = [&](size_t n) { return static_cast<size_t>(alea() % n); };
  const std::string jeu = "aab  \t\r\r\n\n";
  auto morceau = [&](size_t n) {
    std::string s;
    for (size_t k = 0; k < n; ++k) s += jeu[tirer(jeu.size())];
    return s;
  };
  constexpr size_t LARGEUR = 5;

  std::string t = "N10 G0 X1\r\nN20 G1 Y2\r\n";
  Texte tt(t);  // edited alongside t: its index is the one followed edit after edit
  Mise_en_page lignes = mise_de(tt), enroulee = mise_de(tt, LARGEUR);
  int coupees = 0, jointes = 0;

  for (int n = 0; n < 4000; ++n) {
    size_t p = 0, r = 0;
    std::string i;
    size_t genre = tirer(10);
    if (genre == 0) {
      // Split a CR LF pair.
      std::vector<size_t> paires;
      for (size_t q = 1; q < t.size(); ++q)
        if (t[q - 1] == '\r' && t[q] == '\n') paires.push_back(q);
      if (paires.empty()) continue;
      p = paires[tirer(paires.size())];
      i = morceau(1 + tirer(2));
      ++coupees;
    } else if (genre == 1) {
      // Join a CR with a LF one or two characters further on.
      std::vector<std::pair<size_t, size_t>> ecarts;
      for (size_t q = 0; q < t.size(); ++q)
        for (size_t k = 2; k <= 3 && q + k < t.size(); ++k)
          if (t[q] == '\r' && t[q + k] == '\n') ecarts.push_back({q + 1, k - 1});
      if (ecarts.empty()) continue;
      std::tie(p, r) = ecarts[tirer(ecarts.size())];
      ++jointes;
    } else {
      // 2-4 remove, 5-7 insert, 8-9 replace; only removals once the text has grown long.
      if (t.size() > 300 && genre >= 5 && genre <= 7) genre = 2;
      p = tirer(t.size() + 1);
      if (genre <= 4 || genre >= 8) r = std::min(t.size() - p, 1 + tirer(4));
      if (genre >= 5) i = morceau(1 + tirer(4));
    }
    t.replace(p, r, i);
    tt.replace(p, r, i);
    lignes.modifier(tt, p, r, i.size());
    enroulee.modifier(tt, p, r, i.size());

    SCOPED_TRACE("edition " + std::to_string(n) + " @" + std::to_string(p) + " -" + std::to_string(r) +
                 " +" + testing::PrintToString(i));
    ASSERT_EQ(debuts_de(lignes, tt), debuts_attendus(t));
    const Texte neuf(t);
    Mise_en_page neuve = mise_de(neuf, LARGEUR);
    ASSERT_EQ(debuts_de(enroulee, tt), debuts_de(neuve, neuf));
    ASSERT_EQ(enroulee.rangees_par_ligne, neuve.rangees_par_ligne);
    ASSERT_EQ(enroulee.rangees_avant, neuve.rangees_avant);
    ASSERT_EQ(enroulee.nombre_rangees(tt), neuve.nombre_rangees(neuf));

    if (n % 50 == 0) {
      // The rows pave each line with pieces of at most the width, none empty but an empty
      // line's; every caret position maps to a (row, column) and back.
      size_t r_prec = 0;
      for (size_t g = 0; g < enroulee.nombre_rangees(tt); ++g) {
        Rangee x = enroulee.rangee(tt, g);
        size_t l = enroulee.ligne_de(tt, x.debut);
        ASSERT_LE(x.fin - x.debut, LARGEUR);
        if (x.debut == enroulee.debut_ligne(tt, l)) {
          ASSERT_EQ(x.fin == x.debut, enroulee.fin_ligne(tt, l) == x.debut);
        } else {
          ASSERT_EQ(x.debut, r_prec);
          ASSERT_GT(x.fin, x.debut);
        }
        r_prec = x.fin;
      }
      for (size_t q = 0; q <= t.size(); ++q) {
        if (q > 0 && q < t.size() && t[q - 1] == '\r' && t[q] == '\n') continue;  // inside a line end
        for (const Mise_en_page* m : {&lignes, &enroulee}) {
          size_t g = m->rangee_de(tt, q);
          Rangee x = m->rangee(tt, g);
          ASSERT_LE(x.debut, q);
          ASSERT_LE(q, x.fin);
          const size_t colonne = ui::colonne_de(std::string_view(t).substr(x.debut, x.fin - x.debut), q - x.debut);
          ASSERT_EQ(m->position_de(tt, g, colonne), q) << "position " << q;
        }
      }
    }
  }
  EXPECT_GT(coupees, 100);
  EXPECT_GT(jointes, 100);
}

// A long row's columns from a kept place give what a count from its start gives, after
// edits after the place, before it, and on another row.
TEST(Repere, LesColonnesDepuisUnePlaceGardee) {
  std::mt19937 alea(31);
  std::string ligne;
  const char motif[] = "N10\tG1 X5\x01Y2 ";
  for (size_t i = 0; ligne.size() < 3 * texte::Texte::BLOC * 4; ++i) ligne += motif[alea() % (sizeof motif - 1)];
  texte::Texte t(std::string("%\r\n") + ligne + "\r\nM30");
  const size_t debut = 3;
  ui::Repere r, r_gauche;
  for (int essai = 0; essai < 300; ++essai) {
    size_t fin = t.fin_ligne(1);
    std::string rangee = t.substr(debut, fin - debut);
    size_t p = debut + alea() % (rangee.size() + 1);
    ASSERT_EQ(ui::colonne_dans(t, debut, p, &r), ui::colonne_de(rangee, p - debut)) << essai;
    size_t c = alea() % (ui::colonne_de(rangee, rangee.size()) + 4), colonne = 0;
    size_t o = ui::octet_en_colonne(t, debut, fin, c, colonne, &r_gauche);
    ASSERT_EQ(o - debut, ui::octet_de_colonne(rangee, c)) << essai;
    ASSERT_EQ(colonne, ui::colonne_de(rangee, o - debut)) << essai;
    // An edit somewhere on the text, told to both places as a view tells them.
    size_t e = alea() % t.size();
    if (t[e] == '\r' || t[e] == '\n' || (e > 0 && t[e - 1] == '\r')) continue;
    if (alea() % 2) t.insert(e, alea() % 2 ? "\t" : "X");
    else t.erase(e, 1);
    r.modifie(t, e);
    r_gauche.modifie(t, e);
  }
  // A text changed without telling the places is counted from the row's start again.
  t.insert(debut, "\t");
  std::string rangee = t.substr(debut, t.fin_ligne(1) - debut);
  EXPECT_EQ(ui::colonne_dans(t, debut, debut + rangee.size(), &r), ui::colonne_de(rangee, rangee.size()));
}

// A piece of a row starting at a column that is no multiple of 8: its tabs reach the same
// stops as in the whole row.
TEST(Cellules, UnMorceauQuiCommenceAuMilieu) {
  const std::string rangee = "N1\tX\x02\tY5";
  std::wstring tout, morceau;
  std::vector<size_t> octets_tout, octets_morceau;
  for (size_t k = 0; k < rangee.size(); ++k) {
    size_t debut = ui::colonne_de(rangee, k);
    for (size_t x0 : {debut, debut + 1, size_t{9}}) {
      if (x0 < debut) continue;
      ui::cellules(rangee, x0, 12, tout, &octets_tout);
      ui::cellules(std::string_view(rangee).substr(k), x0, 12, morceau, &octets_morceau, debut);
      EXPECT_EQ(tout, morceau) << k << " " << x0;
      for (size_t j = 0; j < 12; ++j)
        if (octets_morceau[j] != std::string_view::npos) {
          EXPECT_EQ(octets_morceau[j] + k, octets_tout[j]);
        }
    }
  }
}

}  // namespace
