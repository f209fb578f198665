#pragma once
// The toolpath drawn into a grid of character cells of 2 x 4 dots, in one of three views,
// with its zoom and its place.
#include <cstdint>
#include <vector>

#include "apercu/parcours.h"
#include "commun/cellules.h"

namespace apercu {

enum class Vue { xy, xz, yz };

// The axes drawn to the right (u) and upwards (v). In XZ a lathe program has Z to the
// right and X upwards, as lathe drawings are; a mill program is seen from the front.
struct Axes_vue {
  int u, v;
};
Axes_vue Axes_de(Vue vue, bool tour);
Vue Vue_suivante(Vue vue, int sens);  // XY, XZ, YZ and round

struct Cadrage {
  Vue vue = Vue::xy;
  double centre_u = 0, centre_v = 0;  // mm, at the middle of the drawing
  double echelle = 1;                 // dots per mm
};

// The whole path in the drawing, aspect kept (dots are as wide as they are high: a cell is
// about twice as high as it is wide, and holds 4 rows of 2 dots).
Cadrage Ajuster(const Parcours& p, Vue vue, int colonnes, int rangees);
// About the middle of the drawing.
void Zoomer(Cadrage& c, double facteur);
// By an eighth of the drawing: du to the right, dv upwards (-1, 0 or 1).
void Deplacer(Cadrage& c, int du, int dv, int colonnes, int rangees);

// The cells, row by row: rapid moves light and dotted, feed moves solid, the moves of the
// given line (from 1; 0 = none) accented, the start and the end point marked, the plunge
// of a drilling cycle seen end-on as a ring. Only the moves from premier to before apres are
// accented: one pass of a loop's block.
std::vector<commun::Cellule> Tracer(const Parcours& p, const Cadrage& c, int colonnes, int rangees,
                                int ligne_accent, size_t premier = 0, size_t apres = SIZE_MAX);

}  // namespace apercu
