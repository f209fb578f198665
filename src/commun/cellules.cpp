#include "commun/cellules.h"

namespace commun {

// By the dots it holds: a line across the cell, down it, or slanting; '+' where lines
// meet. Light lines are dots; the two marks are letters of their own.
char caractere_simple(Cellule c) {
  if (c.points == 0 || c.trait == Trait::vide) return ' ';
  if (c.trait == Trait::debut) return 'o';
  if (c.trait == Trait::fin) return '#';
  if (c.trait == Trait::leger) return '.';
  int n[2] = {0, 0};
  double rang[2] = {0, 0};
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 4; ++y)
      if (c.points & bit_point(x, y)) {
        ++n[x];
        rang[x] += y;
      }
  if (n[0] == 0 || n[1] == 0) return n[0] + n[1] >= 2 ? '|' : '.';
  if (n[0] >= 3 || n[1] >= 3) return '+';
  double g = rang[0] / n[0], d = rang[1] / n[1];
  if (g - d >= 1) return '/';
  if (d - g >= 1) return '\\';
  return '-';
}

}  // namespace commun
