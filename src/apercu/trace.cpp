#include "apercu/trace.h"

#include <algorithm>
#include <cmath>

namespace apercu {

namespace {

constexpr double ECHELLE_MIN = 1e-6, ECHELLE_MAX = 1e6;
constexpr int MARGE = 1;  // dots left free at each edge when fitting

struct Grille {
  int colonnes, rangees, largeur, hauteur;  // cells; dots
  std::vector<commun::Cellule> cellules;

  Grille(int c, int r)
      : colonnes(std::max(0, c)), rangees(std::max(0, r)), largeur(colonnes * 2), hauteur(rangees * 4),
        cellules(static_cast<size_t>(colonnes) * static_cast<size_t>(rangees)) {}

  // The cell that holds dot (x, y), which is inside the grid.
  commun::Cellule& cellule(long x, long y) {
    return cellules[static_cast<size_t>(y / 4) * static_cast<size_t>(colonnes) + static_cast<size_t>(x / 2)];
  }
  void point(int x, int y, commun::Trait t) {
    if (x < 0 || y < 0 || x >= largeur || y >= hauteur) return;
    commun::Cellule& c = cellule(x, y);
    c.points |= commun::bit_point(x % 2, y % 4);
    c.trait = std::max(c.trait, t);
  }
  void marque(double x, double y, commun::Trait t) {
    long cx = std::lround(x), cy = std::lround(y);
    if (cx < 0 || cy < 0 || cx >= largeur || cy >= hauteur) return;
    commun::Cellule& c = cellule(cx, cy);
    c.points = 0xff;
    c.trait = std::max(c.trait, t);
  }
};

// From a point of the path to the dots of the grid.
struct Projection {
  Axes_vue axes;
  double cu, cv, e, x0, y0;

  Projection(const Cadrage& c, bool tour, const Grille& g)
      : axes(Axes_de(c.vue, tour)), cu(c.centre_u), cv(c.centre_v), e(c.echelle),
        x0((g.largeur - 1) / 2.0), y0((g.hauteur - 1) / 2.0) {}
  double x(const Point& p) const { return x0 + (p[axes.u] - cu) * e; }
  double y(const Point& p) const { return y0 - (p[axes.v] - cv) * e; }
};

// Where the line drawn stands: the last dot it reached, and for dotted lines the count of
// the dots passed, carried from one move to the next, so that a run of short moves stays
// dotted and a dot shared by two moves is counted once.
struct Plume {
  long pas = 0;
  long x = -1, y = -1;
  bool posee = false;
};

// A straight stretch of dots, cut to the grid. Dotted: every other dot along the path.
void segment(Grille& g, double x0, double y0, double x1, double y1, commun::Trait t, bool pointille,
             Plume& plume) {
  // Liang-Barsky against the grid, half a dot beyond its edges.
  double t0 = 0, t1 = 1, dx = x1 - x0, dy = y1 - y0;
  const double bords[4][2] = {{-dx, x0 + 0.5}, {dx, g.largeur - 0.5 - x0},
                              {-dy, y0 + 0.5}, {dy, g.hauteur - 0.5 - y0}};
  for (const auto& [p, q] : bords) {
    if (p == 0) {
      if (q < 0) {
        plume.posee = false;
        return;
      }
      continue;
    }
    double r = q / p;
    if (p < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) {
      plume.posee = false;
      return;
    }
  }
  const double n = std::ceil(std::max(std::fabs(dx), std::fabs(dy)) * (t1 - t0));
  const long etapes = static_cast<long>(n);
  for (long i = 0; i <= etapes; ++i) {
    double f = etapes == 0 ? t0 : t0 + (t1 - t0) * static_cast<double>(i) / static_cast<double>(etapes);
    const long x = std::lround(x0 + dx * f), y = std::lround(y0 + dy * f);
    if (plume.posee && x == plume.x && y == plume.y) {
      // The dot the line is on: counted once for the dotting, inked by a solid line.
      if (!pointille) g.point(static_cast<int>(x), static_cast<int>(y), t);
      continue;
    }
    plume.x = x;
    plume.y = y;
    plume.posee = true;
    if (!pointille || (plume.pas++ % 2) == 0) g.point(static_cast<int>(x), static_cast<int>(y), t);
  }
  if (t1 < 1) plume.posee = false;
}

// Whether an arc can reach the grid at all: its box, the whole circle's in its plane.
bool arc_visible(const Mouvement& m, const Projection& pr, const Grille& g) {
  const int n = 3 - m.a - m.b;
  double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
  for (int i = 0; i < 8; ++i) {
    Point q;
    q[m.a] = m.centre_a + ((i & 1) ? m.rayon : -m.rayon);
    q[m.b] = m.centre_b + ((i & 2) ? m.rayon : -m.rayon);
    q[n] = (i & 4) ? m.fin[n] : m.debut[n];
    xmin = std::min(xmin, pr.x(q));
    xmax = std::max(xmax, pr.x(q));
    ymin = std::min(ymin, pr.y(q));
    ymax = std::max(ymax, pr.y(q));
  }
  return xmax >= -1 && ymax >= -1 && xmin <= g.largeur && ymin <= g.hauteur;
}

// Every move is drawn, whatever its length: a move shorter than a dot inks the dot where
// it starts, so that a path of many short moves (a CAM program's) stays a continuous line
// and a dense one fills the cells it crosses. pas carries the dotting of rapid moves from
// one to the next, so that a run of short rapids stays dotted.
void dessiner(Grille& g, const Projection& pr, const Mouvement& m, commun::Trait t, Plume& plume) {
  const bool pointille = m.rapide;
  if (!pointille) plume.pas = 0;
  const double x0 = pr.x(m.debut), y0 = pr.y(m.debut), x1 = pr.x(m.fin), y1 = pr.y(m.fin);
  if (!m.arc) {
    if (m.trou && std::hypot(x1 - x0, y1 - y0) < 0.5) {
      // A plunge seen end-on: a ring round the hole.
      int cx = static_cast<int>(std::lround(x0)), cy = static_cast<int>(std::lround(y0));
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (dx != 0 || dy != 0) g.point(cx + dx, cy + dy, t);
      return;
    }
    segment(g, x0, y0, x1, y1, t, pointille, plume);
    return;
  }
  if (!arc_visible(m, pr, g)) {
    plume.posee = false;
    return;
  }
  // Chords within a quarter of a dot of the arc.
  const double r = m.rayon * pr.e;
  const double pas_angle = r > 0.25 ? 2 * std::acos(1 - 0.25 / r) : 7;
  // Clamped before it becomes a count: a sweep without end (or not a number) is 4096 chords.
  const double cordes = std::ceil(std::fabs(m.balayage) / pas_angle);
  const long n = cordes >= 1 ? static_cast<long>(std::min(cordes, 4096.0)) : (cordes == cordes ? 1 : 4096);
  double xa = x0, ya = y0;
  for (long i = 1; i <= n; ++i) {
    Point q = m.point(static_cast<double>(i) / static_cast<double>(n));
    double xb = pr.x(q), yb = pr.y(q);
    segment(g, xa, ya, xb, yb, t, pointille, plume);
    xa = xb;
    ya = yb;
  }
}

}  // namespace

Axes_vue Axes_de(Vue vue, bool tour) {
  switch (vue) {
    case Vue::xy: return {0, 1};
    case Vue::xz: return tour ? Axes_vue{2, 0} : Axes_vue{0, 2};
    case Vue::yz: return {1, 2};
  }
  return {0, 1};
}

Vue Vue_suivante(Vue vue, int sens) {
  int i = (static_cast<int>(vue) + (sens < 0 ? 2 : 1)) % 3;
  return static_cast<Vue>(i);
}

Cadrage Ajuster(const Parcours& p, Vue vue, int colonnes, int rangees) {
  Cadrage c;
  c.vue = vue;
  const Axes_vue a = Axes_de(vue, p.tour);
  const double du = p.maxi[a.u] - p.mini[a.u], dv = p.maxi[a.v] - p.mini[a.v];
  c.centre_u = (p.mini[a.u] + p.maxi[a.u]) / 2;
  c.centre_v = (p.mini[a.v] + p.maxi[a.v]) / 2;
  const double large = colonnes * 2 - 1 - 2 * MARGE, haut = rangees * 4 - 1 - 2 * MARGE;
  double e = ECHELLE_MAX;
  if (du > 0) e = std::min(e, large / du);
  if (dv > 0) e = std::min(e, haut / dv);
  if (du <= 0 && dv <= 0) e = 1;  // a single point
  c.echelle = std::clamp(e, ECHELLE_MIN, ECHELLE_MAX);
  return c;
}

void Zoomer(Cadrage& c, double facteur) {
  c.echelle = std::clamp(c.echelle * facteur, ECHELLE_MIN, ECHELLE_MAX);
}

void Deplacer(Cadrage& c, int du, int dv, int colonnes, int rangees) {
  c.centre_u += du * (colonnes * 2 / 8.0) / c.echelle;
  c.centre_v += dv * (rangees * 4 / 8.0) / c.echelle;
}

std::vector<commun::Cellule> Tracer(const Parcours& p, const Cadrage& c, int colonnes, int rangees,
                                int ligne_accent, size_t premier, size_t apres) {
  Grille g(colonnes, rangees);
  if (p.mouvements.empty() || g.cellules.empty()) return std::move(g.cellules);
  const Projection pr(c, p.tour, g);
  Plume plume;
  size_t i = 0;
  auto accentue = [&](const Mouvement& m) { return m.ligne == ligne_accent && i >= premier && i < apres; };
  p.mouvements.parcourir([&](const Mouvement& m) {
    if (!accentue(m)) dessiner(g, pr, m, m.rapide ? commun::Trait::leger : commun::Trait::plein, plume);
    else plume.posee = false;
    ++i;
  });
  // Over the others, so that the block stands out where moves cross.
  if (ligne_accent > 0) {
    plume = Plume{};
    i = 0;
    p.mouvements.parcourir([&](const Mouvement& m) {
      if (accentue(m)) dessiner(g, pr, m, commun::Trait::accent, plume);
      else plume.posee = false;
      ++i;
    });
  }
  const Point debut = p.mouvements.front().debut;
  const Point fin = p.mouvements.back().fin;
  g.marque(pr.x(debut), pr.y(debut), commun::Trait::debut);
  g.marque(pr.x(fin), pr.y(fin), commun::Trait::fin);
  return std::move(g.cellules);
}

}  // namespace apercu
