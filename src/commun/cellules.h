#pragma once
// The cells of a drawing: what the preview draws and the drawing control shows.

namespace commun {

// A drawing is made of character cells of 2 x 4 dots each, as the braille patterns are
// (U+2800 + points). Each cell also says what kind of line dominates it, which sets its
// colour: light lines are drawn dotted, so that they stay apart without colours too.
enum class Trait : unsigned char { vide, leger, plein, accent, debut, fin };
struct Cellule {
  unsigned char points = 0;
  Trait trait = Trait::vide;
  bool operator==(const Cellule&) const = default;
};
// The bit of the dot at column x (0-1) and row y (0-3, from the top) of a cell.
constexpr unsigned char bit_point(int x, int y) {
  return static_cast<unsigned char>(y == 3 ? (x == 0 ? 0x40 : 0x80) : 1 << (y + 3 * x));
}
// The plain character that stands for a cell where braille cannot be shown.
char caractere_simple(Cellule c);

}  // namespace commun
