// The toolpath drawn in cells of 2 x 4 dots: fit, aspect, dotted rapids, accent, marks,
// views, zoom and pan.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "apercu/trace.h"

namespace {

using apercu::Cadrage;
using apercu::Vue;
using commun::Trait;

constexpr int COLONNES = 40, RANGEES = 12;

// The dots of a drawing, with the kind of their cell.
struct Points {
  std::vector<commun::Cellule> cellules;
  bool a(int x, int y) const {
    if (x < 0 || y < 0 || x >= COLONNES * 2 || y >= RANGEES * 4) return false;
    return cellules[static_cast<size_t>(y / 4 * COLONNES + x / 2)].points & commun::bit_point(x % 2, y % 4);
  }
  Trait trait(int x, int y) const { return cellules[static_cast<size_t>(y / 4 * COLONNES + x / 2)].trait; }
  // The box of the dots of the given kind.
  struct Boite {
    int xmin = 1 << 30, xmax = -1, ymin = 1 << 30, ymax = -1, n = 0;
  };
  Boite boite(Trait t) const {
    Boite b;
    for (int y = 0; y < RANGEES * 4; ++y)
      for (int x = 0; x < COLONNES * 2; ++x)
        if (a(x, y) && trait(x, y) == t) {
          b.xmin = std::min(b.xmin, x);
          b.xmax = std::max(b.xmax, x);
          b.ymin = std::min(b.ymin, y);
          b.ymax = std::max(b.ymax, y);
          ++b.n;
        }
    return b;
  }
};

Points tracer(const std::string& texte, Cadrage* c = nullptr, int ligne = 0) {
  apercu::Parcours p = apercu::Interpreter(texte);
  Cadrage k = c ? *c : apercu::Ajuster(p, p.tour ? Vue::xz : Vue::xy, COLONNES, RANGEES);
  return {apercu::Tracer(p, k, COLONNES, RANGEES, ligne)};
}

const std::string CARRE = "G0 X0 Y0\r\nG1 X50 F100\r\nY50\r\nX0\r\nY0\r\n";

TEST(Trace, LeCarreRemplitLaHauteurEtResteCarre) {
  Points p = tracer(CARRE);
  auto b = p.boite(Trait::plein);
  ASSERT_GT(b.n, 0);
  // 48 dots high, one left free at each edge; as many dots across as down.
  EXPECT_EQ(b.ymin, 1);
  EXPECT_EQ(b.ymax, 46);
  EXPECT_EQ(b.xmax - b.xmin, b.ymax - b.ymin);
  EXPECT_NEAR((b.xmin + b.xmax) / 2.0, (COLONNES * 2 - 1) / 2.0, 1);
  // Its dots on its four sides only.
  for (int y = b.ymin + 1; y < b.ymax; ++y)
    for (int x = b.xmin + 1; x < b.xmax; ++x) EXPECT_FALSE(p.a(x, y)) << x << "," << y;
  for (int y = b.ymin; y <= b.ymax; ++y) EXPECT_TRUE(p.a(b.xmax, y)) << y;
}

TEST(Trace, DebutEtFinMarques) {
  // From the origin to (50, 0), then up to (50, 50): the marks at both ends.
  Points p = tracer("G1 X50 F100\r\nY50\r\n");
  auto d = p.boite(Trait::debut), f = p.boite(Trait::fin);
  EXPECT_EQ(d.n, 8);  // one whole cell
  EXPECT_EQ(f.n, 8);
  EXPECT_LT(d.xmin, f.xmin);  // the start on the left, low; the end on the right, high
  EXPECT_GT(d.ymin, f.ymin);
}

TEST(Trace, LesRapidesSontPointilles) {
  Points rapide = tracer("G0 X100\r\nG1 Y1 F100\r\n");
  Points travail = tracer("G1 X100 F100\r\nG0 Y1\r\n");
  int r = rapide.boite(Trait::leger).n, t = travail.boite(Trait::plein).n;
  ASSERT_GT(t, 60);
  EXPECT_NEAR(r, t / 2.0, 3);
  // Every other dot along the line.
  auto b = rapide.boite(Trait::leger);
  for (int x = b.xmin; x + 1 <= b.xmax; ++x) EXPECT_NE(rapide.a(x, b.ymin), rapide.a(x + 1, b.ymin)) << x;
}

TEST(Trace, LeBlocDuCurseurEstAccentue) {
  // Line 3 is the right side of the square.
  Points p = tracer(CARRE, nullptr, 3);
  auto a = p.boite(Trait::accent), t = p.boite(Trait::plein);
  ASSERT_GT(a.n, 0);
  EXPECT_GE(a.xmin, t.xmax - 1);
  EXPECT_GE(a.ymax - a.ymin, 40);
  EXPECT_EQ(tracer(CARRE, nullptr, 0).boite(Trait::accent).n, 0);
  EXPECT_EQ(tracer(CARRE, nullptr, 9).boite(Trait::accent).n, 0);  // a line without a move
}

TEST(Trace, VuesDeCoteEtDeTour) {
  EXPECT_EQ(apercu::Axes_de(Vue::xz, true).u, 2);   // lathe: Z to the right
  EXPECT_EQ(apercu::Axes_de(Vue::xz, true).v, 0);   // and X upwards
  EXPECT_EQ(apercu::Axes_de(Vue::xz, false).u, 0);  // mill, from the front
  EXPECT_EQ(apercu::Axes_de(Vue::yz, false).v, 2);
  EXPECT_EQ(apercu::Vue_suivante(Vue::yz, 1), Vue::xy);
  EXPECT_EQ(apercu::Vue_suivante(Vue::xy, -1), Vue::yz);
  // A lathe program's Z move runs across; the same move on a mill, seen from the front, down.
  auto tour = tracer("G18\r\nG1 Z-50 F100\r\nX2\r\n").boite(Trait::plein);
  EXPECT_GT(tour.xmax - tour.xmin, 40);
  apercu::Parcours fraise = apercu::Interpreter("G1 Z-50 F100\r\nX2\r\n");
  Cadrage c = apercu::Ajuster(fraise, Vue::xz, COLONNES, RANGEES);
  Points p{apercu::Tracer(fraise, c, COLONNES, RANGEES, 0)};
  auto b = p.boite(Trait::plein);
  EXPECT_GT(b.ymax - b.ymin, 40);
  EXPECT_LT(b.xmax - b.xmin, 10);
  // In XY the same path is almost a point: only the short X move shows.
  EXPECT_LT(tracer("G1 Z-50 F100\r\nX2\r\n").boite(Trait::plein).ymax -
                tracer("G1 Z-50 F100\r\nX2\r\n").boite(Trait::plein).ymin,
            2);
}

TEST(Trace, UnCycleVuDeDessusDessineDesTrous) {
  const std::string texte = "G0 Z10\r\nG81 X10 Y10 Z-5 R2 F100\r\nX40 Y10\r\nG80\r\nG0 X25 Y30\r\n";
  apercu::Parcours par = apercu::Interpreter(texte);
  Cadrage c = apercu::Ajuster(par, Vue::xy, COLONNES, RANGEES);
  Points p{apercu::Tracer(par, c, COLONNES, RANGEES, 0)};
  // The first hole: a ring of 8 dots about its centre.
  int cx = static_cast<int>(std::lround((COLONNES * 2 - 1) / 2.0 + (10 - c.centre_u) * c.echelle));
  int cy = static_cast<int>(std::lround((RANGEES * 4 - 1) / 2.0 - (10 - c.centre_v) * c.echelle));
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      EXPECT_TRUE(p.a(cx + dx, cy + dy)) << dx << "," << dy;
    }
  }
  // Seen from the side, the plunges are lines down to Z-5.
  Cadrage cote = apercu::Ajuster(par, Vue::xz, COLONNES, RANGEES);
  auto b = Points{apercu::Tracer(par, cote, COLONNES, RANGEES, 0)}.boite(Trait::plein);
  const double fond = (RANGEES * 4 - 1) / 2.0 - (-5 - cote.centre_v) * cote.echelle;
  const double niveau_r = (RANGEES * 4 - 1) / 2.0 - (2 - cote.centre_v) * cote.echelle;
  EXPECT_EQ(b.ymax, std::lround(fond));
  EXPECT_EQ(b.ymin, std::lround(niveau_r));
}

TEST(Trace, ZoomDeplacementEtAjustement) {
  apercu::Parcours par = apercu::Interpreter(CARRE);
  const Cadrage depart = apercu::Ajuster(par, Vue::xy, COLONNES, RANGEES);
  const auto b0 = Points{apercu::Tracer(par, depart, COLONNES, RANGEES, 0)}.boite(Trait::plein);
  // Zoomed out about the middle: the square half as large, same middle.
  Cadrage c = depart;
  apercu::Zoomer(c, 0.5);
  auto b1 = Points{apercu::Tracer(par, c, COLONNES, RANGEES, 0)}.boite(Trait::plein);
  EXPECT_NEAR(b1.xmax - b1.xmin, (b0.xmax - b0.xmin) / 2.0, 1);
  EXPECT_NEAR(b1.xmin + b1.xmax, b0.xmin + b0.xmax, 2);
  EXPECT_NEAR(b1.ymin + b1.ymax, b0.ymin + b0.ymax, 2);
  // The view goes right by an eighth of the drawing: the square goes left by 10 dots.
  apercu::Deplacer(c, 1, 0, COLONNES, RANGEES);
  auto b2 = Points{apercu::Tracer(par, c, COLONNES, RANGEES, 0)}.boite(Trait::plein);
  EXPECT_NEAR(b2.xmin, b1.xmin - 10, 1);
  apercu::Deplacer(c, 0, 1, COLONNES, RANGEES);  // up: the square goes down by 6 dots
  auto b3 = Points{apercu::Tracer(par, c, COLONNES, RANGEES, 0)}.boite(Trait::plein);
  EXPECT_NEAR(b3.ymin, b2.ymin + 6, 1);
  // Fitted again, the same cells as at the start.
  c = apercu::Ajuster(par, c.vue, COLONNES, RANGEES);
  EXPECT_EQ(apercu::Tracer(par, c, COLONNES, RANGEES, 0), apercu::Tracer(par, depart, COLONNES, RANGEES, 0));
}

TEST(Trace, ZoomeDeTresPresSeulementCeQuiPasseDansLeDessin) {
  // A diagonal through the middle and a circle far beyond the edges: the dots stay on
  // the diagonal.
  apercu::Parcours par = apercu::Interpreter("G1 X100 Y100 F100\r\nG2 X100 Y100 I-50 J-50\r\n");
  Cadrage c = apercu::Ajuster(par, Vue::xy, COLONNES, RANGEES);
  c.centre_u = c.centre_v = 50;
  apercu::Zoomer(c, 1000);
  Points p{apercu::Tracer(par, c, COLONNES, RANGEES, 0)};
  int n = 0;
  for (int y = 0; y < RANGEES * 4; ++y)
    for (int x = 0; x < COLONNES * 2; ++x)
      if (p.a(x, y)) {
        ++n;
        EXPECT_NEAR(x - (COLONNES * 2 - 1) / 2.0, (RANGEES * 4 - 1) / 2.0 - y, 1) << x << "," << y;
      }
  EXPECT_GT(n, 40);
}

TEST(Trace, RienATracer) {
  for (const char* t : {"", "(rien)\r\n", "G4 X2\r\n"}) {
    Points p = tracer(t);
    for (const auto& c : p.cellules) EXPECT_EQ(c.points, 0) << t;
  }
  // A single point fitted does not divide by zero.
  apercu::Parcours p = apercu::Interpreter("G1 Z5 F100\r\n");
  Cadrage c = apercu::Ajuster(p, Vue::xy, COLONNES, RANGEES);
  EXPECT_TRUE(std::isfinite(c.echelle));
  EXPECT_GT(c.echelle, 0);
}

}  // namespace
