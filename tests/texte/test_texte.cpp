// The text of a text box in blocks: every edit, cut and splice gives the bytes a plain
// string would hold, and the line index (line of a position, start and end of a line, the
// longest line) agrees with a scan of those bytes, across the blocks' boundaries.
#include <gtest/gtest.h>

#include <random>

#include "commun/lignes.h"
#include "ui/modele.h"
#include "texte/texte.h"

namespace {

using texte::Texte;

// The line index by a plain scan: the starts of the lines.
std::vector<size_t> debuts(const std::string& t) {
  std::vector<size_t> d{0};
  for (size_t q = 1; q <= t.size(); ++q) {
    char c = t[q - 1];
    if (c == '\n' || (c == '\r' && (q == t.size() || t[q] != '\n'))) d.push_back(q);
  }
  return d;
}

size_t fin_de(const std::string& t, const std::vector<size_t>& d, size_t l) {
  if (l + 1 >= d.size()) return t.size();
  size_t e = d[l + 1] - 1;
  if (t[e] == '\n' && e > d[l] && t[e - 1] == '\r') --e;
  return e;
}

void verifier(const Texte& t, const std::string& r, std::mt19937& hasard) {
  ASSERT_EQ(t.size(), r.size());
  ASSERT_EQ(t.chaine(), r);
  ASSERT_TRUE(t == r);
  // Blocks within bounds, and never parting a CR LF.
  for (size_t i = 0; i < t.nombre_blocs(); ++i) {
    ASSERT_FALSE(t.bloc(i).empty());
    ASSERT_LE(t.bloc(i).size(), Texte::BLOC_MAX);
    if (i + 1 < t.nombre_blocs()) {
      ASSERT_FALSE(t.bloc(i).back() == '\r' && t.bloc(i + 1).front() == '\n') << "bloc " << i;
    }
  }
  std::vector<size_t> d = debuts(r);
  ASSERT_EQ(t.nombre_lignes(), d.size());
  size_t plus_longue = 0;
  for (size_t l = 0; l < d.size(); ++l) plus_longue = std::max(plus_longue, fin_de(r, d, l) - d[l]);
  ASSERT_EQ(t.plus_longue_ligne(), plus_longue);
  for (int k = 0; k < 40; ++k) {
    size_t p = hasard() % (r.size() + 1);
    size_t l = static_cast<size_t>(std::upper_bound(d.begin(), d.end(), p) - d.begin()) - 1;
    // Between the CR and the LF of a line end, the position is on the line before.
    ASSERT_EQ(t.ligne_de(p), l) << p;
    ASSERT_EQ(t.debut_ligne(l), d[l]);
    ASSERT_EQ(t.fin_ligne(l), fin_de(r, d, l)) << l;
    size_t fin = fin_de(r, d, l);
    ASSERT_EQ(t.fin_de_ligne_depuis(p), p > fin ? p - 1 : fin) << p;
    if (p < r.size()) {
      ASSERT_EQ(t[p], r[p]);
    }
    size_t n = hasard() % 9000;
    ASSERT_EQ(t.substr(p, n), r.substr(p, n));
    std::string motif = r.substr(hasard() % (r.size() + 1), 1 + hasard() % 6);
    size_t depuis = hasard() % (r.size() + 1);
    ASSERT_EQ(t.find(motif, depuis), r.find(motif, depuis)) << motif << " @" << depuis;
  }
  // Line by line, as a sequential read gives them.
  texte::Lignes_texte lignes(t);
  commun::Lecteur_lignes attendu(r);
  while (!attendu.fin()) {
    ASSERT_FALSE(lignes.fin());
    size_t debut = attendu.position;
    std::string_view l = attendu.ligne();
    ASSERT_EQ(lignes.ligne(), l);
    ASSERT_EQ(lignes.position(), attendu.position);
    // Its line end, as it stands.
    ASSERT_EQ(lignes.fin_ligne(), r.substr(debut + l.size(), attendu.position - debut - l.size()));
  }
  ASSERT_TRUE(lignes.fin());
  // Built piece by piece, the same text.
  texte::Constructeur_texte c;
  for (size_t p = 0; p < r.size();) {
    size_t n = std::min(r.size() - p, static_cast<size_t>(hasard() % 700));
    c.ajouter(std::string_view(r).substr(p, n));
    p += n;
  }
  Texte b = c.finir();
  ASSERT_EQ(b.chaine(), r);
  ASSERT_EQ(b.nombre_lignes(), d.size());
  for (size_t i = 0; i + 1 < b.nombre_blocs(); ++i) {
    ASSERT_FALSE(b.bloc(i).back() == '\r' && b.bloc(i + 1).front() == '\n');
    ASSERT_LE(b.bloc(i).size(), Texte::BLOC_MAX);
  }
}

// Blocks of a program, with all three line ends, some runs without any.
std::string morceau(std::mt19937& hasard, size_t n) {
  static const char* fins[] = {"\r\n", "\n", "\r", "\r\n", "\r\n"};
  std::string s;
  while (s.size() < n) {
    s += "N" + std::to_string(hasard() % 100000) + " G1 X" + std::to_string(hasard() % 500);
    if (hasard() % 50 == 0) s += std::string(hasard() % 20000, 'Y');
    s += fins[hasard() % 5];
  }
  s.resize(n);
  return s;
}

TEST(Texte, LesEditionsAuHasardDonnentLesOctetsDUneChaine) {
  for (unsigned graine = 1; graine <= 6; ++graine) {
    SCOPED_TRACE(graine);
    std::mt19937 hasard(graine);
    std::string r = morceau(hasard, 60000 + hasard() % 60000);
    Texte t(r);
    verifier(t, r, hasard);
    for (int i = 0; i < 400; ++i) {
      size_t p = hasard() % (r.size() + 1);
      size_t n = std::min(r.size() - p, static_cast<size_t>(hasard() % (i % 10 == 0 ? 30000 : 12)));
      switch (hasard() % 6) {
        case 0: {  // a line end typed, or taken away, where a block may end
          const char* s[] = {"\r", "\n", "\r\n", ""};
          std::string x = s[hasard() % 4];
          t.replace(p, n % 3, x);
          r.replace(p, n % 3, x);
          break;
        }
        case 1: {  // a big text spliced in
          std::string x = morceau(hasard, 9000 + hasard() % 30000);
          t.inserer(p, Texte(x));
          r.insert(p, x);
          break;
        }
        case 2: {  // a stretch cut out
          Texte c = t.couper(p, n);
          ASSERT_EQ(c, r.substr(p, n));
          r.erase(p, n);
          break;
        }
        case 3: {
          std::string x = morceau(hasard, hasard() % 20);
          t.append(x);
          r += x;
          break;
        }
        default: {
          std::string x = morceau(hasard, hasard() % 5);
          t.replace(p, n, x);
          r.replace(p, n, x);
        }
      }
      if (i % 20 == 0 || r.size() < 20000) verifier(t, r, hasard);
      if (r.size() > 400000) {  // kept within bounds
        t.erase(0, 200000);
        r.erase(0, 200000);
      }
    }
    verifier(t, r, hasard);
  }
}

TEST(Texte, LignesDePetitsTextes) {
  struct Cas {
    const char* texte;
    size_t lignes, plus_longue;
  } cas[] = {
      {"", 1, 0},
      {"N10", 1, 3},
      {"N10\r\n", 2, 3},
      {"N10\nN200\rN3", 3, 4},
      {"\r\r\n\n", 4, 0},
      {"N10\r\n\r\nN3000", 3, 5},
  };
  std::mt19937 hasard(7);
  for (const auto& k : cas) {
    SCOPED_TRACE(k.texte);
    Texte t(k.texte);
    EXPECT_EQ(t.nombre_lignes(), k.lignes);
    EXPECT_EQ(t.plus_longue_ligne(), k.plus_longue);
    verifier(t, k.texte, hasard);
  }
}

// What is put in never makes one line end of two: a lone LF after a CR, or a lone CR before
// an LF, is written CR LF; any other line end is put in as it is.
TEST(Texte, CeQuiEstSaisiGardeSesFinsDeLigneAPart) {
  struct Cas {
    const char* texte;
    size_t debut, fin;
    const char* s;
    const char* attendu;  // s as it is written
  } cas[] = {
      {"N10 G0\rN20 X1\nN30", 13, 13, "\r", "\r\n"},  // CR before the LF of line 2
      {"N10 G0\nN20 X1\r", 14, 14, "\n", "\r\n"},     // LF after a lone CR at the end
      {"N10\r\n", 3, 3, "\r", "\r"},                   // before the CR: apart already
      {"A\rB", 2, 2, "\n", "\r\n"},
      {"A\rB", 2, 2, "\nX", "\r\nX"},
      {"A\nB", 1, 1, "\r", "\r\n"},
      {"A\nB", 1, 1, "X\r", "X\r\n"},
      {"A\r\nB", 1, 1, "\n", "\n"},                   // before a CR: no LF beside it
      {"AXB", 1, 2, "\n", "\n"},                        // a selection replaced between letters
      {"A\rXB", 2, 3, "\n", "\r\n"},                   // the selection's start is beside the CR
      {"A\rX\nB", 2, 3, "\r", "\r\n"},                 // and its end beside the LF
      {"", 0, 0, "\n", "\n"},
      {"A\r", 2, 2, "", ""},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(testing::PrintToString(std::string(k.texte)) + " @" + std::to_string(k.debut));
    const Texte t(k.texte);
    EXPECT_EQ(texte::lignes_a_part(t, k.debut, k.fin, k.s), k.attendu);
  }
  // Enter as the box does it, in a text whose lines end with CR: a line more, the LF kept.
  ui::Controle c;
  c.genre = ui::Genre::zone_texte;
  c.fixer_texte("N10 G0\rN20 X1\nN30 X2\r");
  c.fixer_sel_debut(13);
  ASSERT_TRUE(c.saisir(c.texte.fin_de_ligne_du_texte()));
  EXPECT_EQ(c.texte, "N10 G0\rN20 X1\r\n\nN30 X2\r");
  EXPECT_EQ(c.texte.nombre_lignes(), 5u);
  EXPECT_EQ(c.curseur, 15u);  // on the new empty line
}

TEST(Texte, UnCrLfNEstJamaisCoupeEntreDeuxBlocs) {
  // The CR at the very end of a full block, its LF just after.
  std::string r(Texte::BLOC - 1, 'X');
  r += "\r\nN20";
  Texte t(r);
  std::mt19937 hasard(3);
  verifier(t, r, hasard);
  EXPECT_EQ(t.nombre_lignes(), 2u);
  // Taking away what stands between a CR and an LF makes them one line end.
  std::string s(Texte::BLOC - 1, 'X');
  s += "\rY\nN20";
  Texte u(s);
  u.erase(Texte::BLOC, 1);
  s.erase(Texte::BLOC, 1);
  verifier(u, s, hasard);
  EXPECT_EQ(u.nombre_lignes(), 2u);
  // An LF typed right after a CR that ends a block.
  Texte v(std::string(Texte::BLOC - 1, 'X') + "\rN20");
  v.insert(Texte::BLOC, "\n");
  verifier(v, std::string(Texte::BLOC - 1, 'X') + "\r\nN20", hasard);
}

// Keystrokes that move no line end: the longest line follows them, longer or shorter, at
// the block's start, in its middle and at its end.
TEST(Texte, LaPlusLongueLigneSuitLaFrappe) {
  std::mt19937 hasard(5);
  std::string r = "N1 X\r\n" + std::string(50, 'B') + "\r\nN3 " + std::string(20, 'C') + "\r\nN4";
  Texte t(r);
  struct Pas {
    size_t position, retire;
    const char* insere;
    size_t plus_longue;
  } pas[] = {
      {10, 1, "", 49},   // the longest, one shorter: the next longest is still it
      {10, 30, "", 23},  // now shorter than the third line
      {27, 0, "DD", 25},
      {0, 0, "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%", 34},  // the first line, before any line end
      {t.size(), 0, "", 34},
  };
  for (const Pas& p : pas) {
    size_t position = std::min(p.position, r.size());
    t.replace(position, p.retire, p.insere);
    r.replace(position, p.retire, p.insere);
    EXPECT_EQ(t.plus_longue_ligne(), p.plus_longue) << r;
    verifier(t, r, hasard);
  }
  t.insert(t.size(), std::string(40, 'E'));  // the last line, after the last line end
  r += std::string(40, 'E');
  EXPECT_EQ(t.plus_longue_ligne(), 42u);
  verifier(t, r, hasard);
}

TEST(Texte, ChaqueChangementCompte) {
  Texte t("N10");
  uint64_t v = t.version();
  t.insert(3, " G0");
  EXPECT_GT(t.version(), v);
  v = t.version();
  t = "N20";
  EXPECT_GT(t.version(), v);
  v = t.version();
  t.replace(0, 0, "");  // nothing changes
  EXPECT_EQ(t.version(), v);
}

}  // namespace
