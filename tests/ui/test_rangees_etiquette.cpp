// The rows of a label: its own line breaks, wrapping at blanks, cutting a run without blanks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/rangees_etiquette.h"

namespace {

std::vector<std::string> rangees(const std::string& legende, size_t largeur) {
  std::vector<std::string> r;
  for (std::string_view v : ui::Rangees_etiquette(legende, largeur)) r.emplace_back(v);
  return r;
}

TEST(RangeesEtiquette, TableDeCas) {
  struct Cas {
    const char* legende;
    size_t largeur;
    std::vector<std::string> attendu;
  };
  const Cas cas_rangees[] = {
      {"", 10, {""}},
      {"court", 10, {"court"}},
      {"juste dix!", 10, {"juste dix!"}},
      // The caption's own breaks, all three kinds, an empty line kept.
      {"a\r\nb\rc\nd", 10, {"a", "b", "c", "d"}},
      {"a\r\n\r\nb", 10, {"a", "", "b"}},
      // At the last blank that fits; the blank itself is not shown.
      {"Mes polices de gravure", 10, {"Mes", "polices de", "gravure"}},
      {"un deux trois", 7, {"un deux", "trois"}},
      // A run without blanks is cut where the row ends.
      {"/atelier/polices/BATON.GRV", 10, {"/atelier/p", "olices/BAT", "ON.GRV"}},
      // A word no row can hold starts where it stands, after a blank, and fills the row.
      {"ABC abcdefghijklmnop", 8, {"ABC abcd", "efghijkl", "mnop"}},
      // A leading blank does not leave an empty row.
      {" !\"#$%&'()*+,-./0123", 8, {" !\"#$%&'", "()*+,-./", "0123"}},
      // Blanks in a row: the row ends at the last one.
      {"a  b  cccccc", 6, {"a  b ", "cccccc"}},
      // Within a wrapped line, breaks go on applying to what follows.
      {"0123456789 x\r\nyy zz", 4, {"0123", "4567", "89 x", "yy", "zz"}},
      // No width: lines as they are.
      {"une ligne", 0, {"une ligne"}},
  };
  for (const Cas& c : cas_rangees) {
    SCOPED_TRACE(std::string(c.legende) + " / " + std::to_string(c.largeur));
    EXPECT_EQ(rangees(c.legende, c.largeur), c.attendu);
  }
}

TEST(RangeesEtiquette, LaListeDesCaracteresTientSurQuatreRangees) {
  // A font's 136 characters, the blank first or among them, in the 4 rows of 61 columns.
  std::string jeu;
  for (int c = 32; c < 127; ++c) jeu += static_cast<char>(c);
  for (int c = 0x80; c < 0x80 + 41; ++c) jeu += static_cast<char>(c);
  for (const std::string& liste : {jeu, jeu.substr(1, 46) + " " + jeu.substr(47)}) {
    const std::vector<std::string> r = rangees(liste, 61);
    ASSERT_LE(r.size(), 4u);
    std::string tout;
    for (const std::string& s : r) {
      EXPECT_LE(s.size(), 61u);
      tout += s;
    }
    // Every character shows; at most the blank where a row ends is not drawn.
    EXPECT_GE(tout.size() + 1, liste.size());
    for (unsigned char c : liste) {
      if (c == ' ') continue;
      EXPECT_NE(tout.find(static_cast<char>(c)), std::string::npos) << int(c);
    }
  }
}

}  // namespace
