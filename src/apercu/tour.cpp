/*
 * Turns the words of a lathe cycle into the ordered list of rapid, feed and threading moves that
 * carries it out. Each cycle function works from its arguments alone and appends to a local list;
 * a move holds only its end, so its start is the end of the one before and the order of the
 * appends is the path itself. The threading cycles first settle a list of depths, then write the
 * same group of moves for each depth. The LinuxCNC profile cycles shift the profile sideways, join
 * the shifted pieces at the corners, cut the result with level lines to find where passes end, and
 * finally follow it.
 */
#include "apercu/tour.h"

#include "apercu/bloc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace apercu {

namespace {

// Bounds on what one cycle may make, whatever its words say.
constexpr int PASSES_MAX = 2000;
constexpr double DEGRE = std::numbers::pi / 180;

// Zero counts as positive, so a direction is defined even when two coordinates are equal and the
// result never cancels a product.
double signe(double v) { return v < 0 ? -1 : 1; }

}  // namespace

// The taper r shifts only the start of the cut: in Z for 94, in X otherwise. With x = 20 and r =
// -2 the tool enters at X 18 and feeds out to X 20. Any code but 92 and 94 is cut as plain
// turning.
std::vector<Pas_tour> Cycle_simple(int code, double x0, double z0, double x, double z, double r, double pas) {
  using enum Genre_pas;
  if (code == 94) return {{x0, z + r, rapide}, {x, z, travail}, {x, z0, travail}, {x0, z0, rapide}};
  if (code == 92) return {{x + r, z0, rapide}, {x, z, filetage, pas}, {x0, z, rapide}, {x0, z0, rapide}};
  return {{x + r, z0, rapide}, {x, z, travail}, {x0, z, travail}, {x0, z0, rapide}};
}

std::vector<Pas_tour> Filetage_g76_fanuc(const Filetage_fanuc& f) {
  using enum Genre_pas;
  std::vector<Pas_tour> pas;
  if (f.hauteur <= 0) return pas;
  // The crests on the side of the start: outside the root for an outer thread.
  const double s = signe(f.x0 - f.x);
  const double sigma = signe(f.z0 - f.z);
  // The clamp keeps the half angle at 60 degrees or less, well away from 90 where the tangent has
  // no bound.
  const double t = std::tan(std::clamp(f.angle, 0.0, 120.0) / 2 * DEGRE);
  const double bout = std::max(0.0, f.hauteur - std::max(0.0, f.surepaisseur));
  std::vector<double> profondeurs;
  // Without a first depth, roughing is a single pass straight to bout.
  const double premiere = f.premiere > 0 ? f.premiere : bout;
  for (int n = 1; static_cast<int>(profondeurs.size()) < PASSES_MAX; ++n) {
    double d = premiere * std::sqrt(n);
    // Depths grow with the square root of n, so the steps get thinner; once a step falls under
    // mini, mini takes over. With premiere 0.4 and mini 0.12 the depths are 0.4, 0.566, 0.693,
    // then 0.813 instead of 0.8.
    if (!profondeurs.empty() && d - profondeurs.back() < f.mini) d = profondeurs.back() + std::max(f.mini, 1e-3);
    // The last roughing pass lands exactly on bout, even if that makes its step smaller than mini.
    if (d >= bout) {
      if (profondeurs.empty() || profondeurs.back() < bout) profondeurs.push_back(bout);
      break;
    }
    profondeurs.push_back(d);
  }
  // At least one pass is made at the full height, whatever finitions says, and it must come after
  // the roughing depths.
  for (int n = 0; n < std::clamp(f.finitions, 1, 99); ++n) profondeurs.push_back(f.hauteur);
  for (double d : profondeurs) {
    // Along the flank: each depth shifts both ends, so that the full depth ends on z.
    const double x_coupe = f.x + s * (f.hauteur - d);
    // Start and end move together by t for each unit of depth, so all passes have the same length
    // in Z and the tool advances along one flank. For a height of 1, an angle of 60 and d = 0.5,
    // with z0 = 5 and z = -20, the pass runs from 4.711 to -19.711.
    const double z_debut = f.z0 - sigma * d * t, z_fin = f.z + sigma * (f.hauteur - d) * t;
    pas.push_back({x_coupe + f.conicite, z_debut, rapide});
    pas.push_back({x_coupe, z_fin, filetage, f.pas});
    pas.push_back({f.x0, z_fin, rapide});
    pas.push_back({f.x0, f.z0, rapide});
  }
  return pas;
}

std::vector<Pas_tour> Filetage_g76_linuxcnc(const Filetage_linuxcnc& f) {
  using enum Genre_pas;
  std::vector<Pas_tour> pas;
  // The depth, the first cut and the lead must all be positive; otherwise there are no moves at
  // all.
  if (f.k <= 0 || f.j <= 0 || f.pas <= 0) return pas;
  const double s = signe(f.i);  // the way into the work: down from the crests for an outer thread
  const double crete = f.x0 + f.i;
  const double sigma = signe(f.z0 - f.z);
  const double t = std::tan(f.q * DEGRE);
  // A degression under 1 is read as 1, which gives equal steps. With j = 0.2, k = 0.5 and r = 2
  // the roughing depths are 0.2, 0.283, 0.346, 0.4, 0.447 and 0.490; the seventh, 0.529, is past k
  // and ends the loop.
  const double degression = f.r >= 1 ? f.r : 1;
  std::vector<double> profondeurs;
  for (int n = 1; static_cast<int>(profondeurs.size()) < PASSES_MAX; ++n) {
    const double d = f.j * std::pow(n, 1 / degression);
    if (d >= f.k) break;
    profondeurs.push_back(d);
  }
  // The bound is inclusive: one pass at full depth, then h spring passes at that same depth.
  for (int n = 0; n <= std::clamp(f.h, 0, 99); ++n) profondeurs.push_back(f.k);
  const double e = std::max(0.0, f.e);
  // l is 1 for a taper at the start, 2 at the end, 3 at both. Requiring e > 0 also protects the
  // division by e in the entry lead.
  const bool cone_debut = e > 0 && (f.l == 1 || f.l == 3), cone_fin = e > 0 && (f.l == 2 || f.l == 3);
  for (double d : profondeurs) {
    const double x_coupe = crete + s * d;
    // Shallow passes withdraw beyond the drive line by the depth still to cut, so the stroke
    // between clearance and cut is the same for every pass; the full-depth pass withdraws to the
    // drive line itself.
    const double x_sortie = f.x0 - s * (f.k - d);
    const double z_debut = f.z0 - sigma * d * t, z_fin = f.z + sigma * (f.k - d) * t;
    const double x_cone = x_coupe - s * f.k;
    // The thread's lead is measured along Z, while a move's lead is along the move, hence the
    // factor l / dz: a lead of 1.5 on a 45 degree taper becomes 2.12. The list must not be empty,
    // and a is read before push_back, which may invalidate it.
    auto filet = [&](double x, double z) {
      const Pas_tour& a = pas.back();
      const double dz = std::fabs(z - a.z), l = std::hypot(x - a.x, z - a.z);
      pas.push_back({x, z, filetage, dz > 0 ? f.pas * l / dz : f.pas});
    };
    pas.push_back({x_sortie, z_debut, rapide});
    if (cone_debut) {
      // In to the taper's start already in step with the spindle, at the taper's lead.
      pas.push_back({x_cone, z_debut, filetage, f.pas * std::hypot(f.k, e) / e});
      filet(x_coupe, z_debut - sigma * e);
    } else {
      pas.push_back({x_coupe, z_debut, rapide});
    }
    if (cone_fin) {
      filet(x_coupe, z_fin + sigma * e);
      filet(x_cone, z_fin);
    } else {
      filet(x_coupe, z_fin);
    }
    pas.push_back({x_sortie, z_fin, rapide});
  }
  return pas;
}

std::vector<Pas_tour> Ebauche(const std::vector<std::pair<double, double>>& profil, double x0, double z0,
                              double prise, double degagement, bool g72) {
  using enum Genre_pas;
  std::vector<Pas_tour> pas;
  if (profil.empty() || prise <= 0) return pas;
  // d: the axis the passes step along; c: the one they cut along.
  auto d_de = [g72](const std::pair<double, double>& p) { return g72 ? p.second : p.first; };
  auto c_de = [g72](const std::pair<double, double>& p) { return g72 ? p.first : p.second; };
  // Maps depth and cut back to (x, z), so that one loop serves both G71 and G72.
  auto point = [g72](double d, double c, Genre_pas g) {
    return g72 ? Pas_tour{c, d, g} : Pas_tour{d, c, g};
  };
  const double d0 = g72 ? z0 : x0, c0 = g72 ? x0 : z0;
  const double da = d_de(profil.front());
  if (da == d0) return pas;
  const double sigma = signe(da - d0);
  const double e = std::max(0.0, degagement);
  for (int k = 1; k <= PASSES_MAX; ++k) {
    const double dk = d0 + sigma * k * prise;
    // No pass is made at the profile's own first depth or beyond. From 50 to 20 with prise 8, the
    // passes are at 42, 34 and 26; 18 would be too deep.
    if (sigma * (dk - da) >= 0) break;
    // Where the profile comes back to this depth: the end of the pass.
    double c_fin = c_de(profil.back());
    // Takes the first piece, from the deep end, that comes back through dk; a and b then differ,
    // so the division holds. From depth 20 to 30 with c from -10 to -20, a pass at 26 gives u =
    // 0.6 and ends at -16. If no piece does, the pass runs to the profile's last point.
    for (size_t i = 0; i + 1 < profil.size(); ++i) {
      const double a = d_de(profil[i]), b = d_de(profil[i + 1]);
      if (sigma * (b - dk) <= 0 && sigma * (a - dk) > 0) {
        const double u = (dk - a) / (b - a);
        c_fin = c_de(profil[i]) + u * (c_de(profil[i + 1]) - c_de(profil[i]));
        break;
      }
    }
    const double tau = signe(c0 - c_fin);
    pas.push_back(point(dk, c0, rapide));
    pas.push_back(point(dk, c_fin, travail));
    pas.push_back(point(dk - sigma * e, c_fin + tau * e, travail));
    pas.push_back(point(dk - sigma * e, c0, rapide));
  }
  return pas;
}

namespace {

// A point of the lathe's plane with Z to the right and X upwards.
struct Pt {
  // Z comes first here, whereas Pas_tour and Element_profil put X first; mind the order in brace
  // initialisers.
  double z, x;
};
Pt operator+(Pt a, Pt b) { return {a.z + b.z, a.x + b.x}; }
Pt operator-(Pt a, Pt b) { return {a.z - b.z, a.x - b.x}; }
Pt operator*(Pt a, double k) { return {a.z * k, a.x * k}; }
double norme(Pt a) { return std::hypot(a.z, a.x); }
// Positive when b points to the left of a, which is how corners are told apart.
double croix(Pt a, Pt b) { return a.z * b.x - a.x * b.z; }
Pt gauche(Pt a) { return {-a.x, a.z}; }
// A null vector stays null instead of dividing by zero, so an element without length has a null
// tangent.
Pt unitaire(Pt a) {
  const double n = norme(a);
  return n > 0 ? a * (1 / n) : Pt{0, 0};
}
Pt debut(const Element_profil& e) { return {e.z0, e.x0}; }
Pt fin(const Element_profil& e) { return {e.z1, e.x1}; }
Pt centre(const Element_profil& e) { return {e.cz, e.cx}; }
double rayon(const Element_profil& e) { return norme(debut(e) - centre(e)); }
void poser_debut(Element_profil& e, Pt p) { e.z0 = p.z, e.x0 = p.x; }
void poser_fin(Element_profil& e, Pt p) { e.z1 = p.z, e.x1 = p.x; }

double angle_vers(Pt c, Pt p) { return std::atan2(p.x - c.x, p.z - c.z); }
double tour_complet(double a) {  // to [0, 2 pi)
  a = std::fmod(a, 2 * std::numbers::pi);
  return a < 0 ? a + 2 * std::numbers::pi : a;
}
// How far round its way an arc goes from its start to the angle a.
double ecart_arc(const Element_profil& e, double a) {
  const double a0 = angle_vers(centre(e), debut(e));
  return e.sens > 0 ? tour_complet(a - a0) : tour_complet(a0 - a);
}

Pt tangente(const Element_profil& e, bool a_la_fin) {
  if (!e.arc) return unitaire(fin(e) - debut(e));
  // The radius turned a quarter to the left is the way of a counter-clockwise arc; sens reverses
  // it for a clockwise one.
  return gauche(unitaire((a_la_fin ? fin(e) : debut(e)) - centre(e))) * e.sens;
}

// The element moved by d to its side s (1 left of its way, -1 right); false when an arc
// shrinks to nothing.
bool decaler_element(Element_profil& e, int s, double d) {
  if (!e.arc) {
    const Pt n = gauche(tangente(e, false)) * (s * d);
    poser_debut(e, debut(e) + n);
    poser_fin(e, fin(e) + n);
    return true;
  }
  // The left of a counter-clockwise arc is towards its centre. With r = 5, sens = 1 and d = 2 the
  // radius becomes 3 on the left and 7 on the right. On failure e is left as it was.
  const double r = rayon(e), r2 = r - s * e.sens * d;
  if (r2 <= 1e-9) return false;
  const Pt c = centre(e);
  poser_debut(e, c + unitaire(debut(e) - c) * r2);
  poser_fin(e, c + unitaire(fin(e) - c) * r2);
  return true;
}

// Where two elements, taken whole (lines, circles), cross.
std::vector<Pt> croisements(const Element_profil& a, const Element_profil& b) {
  std::vector<Pt> v;
  // u must be a unit vector: the quadratic in t is solved with a leading coefficient of 1. A
  // tangent line gives the same point twice.
  auto droite_cercle = [&v](Pt p, Pt u, Pt c, double r) {
    const Pt w = p - c;
    const double bb = w.z * u.z + w.x * u.x, cc = w.z * w.z + w.x * w.x - r * r;
    const double delta = bb * bb - cc;
    if (delta < 0) return;
    for (double t : {-bb - std::sqrt(delta), -bb + std::sqrt(delta)}) v.push_back(p + u * t);
  };
  if (!a.arc && !b.arc) {
    const Pt u = tangente(a, false), w = tangente(b, false);
    const double det = croix(u, w);
    if (std::fabs(det) < 1e-12) return v;
    const double t = croix(debut(b) - debut(a), w) / det;
    v.push_back(debut(a) + u * t);
  } else if (!a.arc || !b.arc) {
    const Element_profil& l = a.arc ? b : a;
    const Element_profil& c = a.arc ? a : b;
    droite_cercle(debut(l), tangente(l, false), centre(c), rayon(c));
  } else {
    const Pt c0 = centre(a), c1 = centre(b);
    const double r0 = rayon(a), r1 = rayon(b), dd = norme(c1 - c0);
    if (dd < 1e-12 || dd > r0 + r1 || dd < std::fabs(r0 - r1)) return v;
    // l is the distance from the first centre to the common chord and h half that chord: two radii
    // of 5 with centres 8 apart give l = 4 and h = 3. The max absorbs rounding when the circles
    // just touch.
    const double l = (r0 * r0 - r1 * r1 + dd * dd) / (2 * dd), h = std::sqrt(std::max(0.0, r0 * r0 - l * l));
    const Pt u = unitaire(c1 - c0), m = c0 + u * l;
    v.push_back(m + gauche(u) * h);
    v.push_back(m - gauche(u) * h);
  }
  return v;
}

// The profile at the distance d on its side s: outside a corner an arc about it, inside
// the two pieces cut where they cross.
std::vector<Element_profil> decaler(const std::vector<Element_profil>& profil, int s, double d) {
  std::vector<Element_profil> v;
  if (d <= 0) return profil;
  // Points to the unshifted element behind v.back(), whose tangent decides the kind of corner. An
  // arc that vanishes does not update it, so the next element is joined to the last one kept.
  const Element_profil* avant = nullptr;
  for (const Element_profil& o : profil) {
    Element_profil e = o;
    if (!decaler_element(e, s, d)) continue;
    if (avant && !v.empty() && norme(fin(v.back()) - debut(e)) > 1e-9) {
      const Pt sommet = debut(o);
      // A turn away from side s opens a gap, filled by an arc about the original corner; a turn
      // towards s makes the pieces overlap, so they are trimmed. With s = 1 a right turn gives a
      // clockwise arc, hence -s.
      if (s * croix(tangente(*avant, true), tangente(o, false)) < 0) {
        Element_profil coin{v.back().x1, v.back().z1, e.x0, e.z0, true, sommet.x, sommet.z, -s};
        v.push_back(coin);
      } else {
        const std::vector<Pt> c = croisements(v.back(), e);
        if (c.empty()) {
          v.push_back({v.back().x1, v.back().z1, e.x0, e.z0});
        } else {
          Pt meilleur = c[0];
          // A circle can be crossed twice; the crossing nearest the original corner is the one
          // that belongs to this joint.
          for (const Pt& p : c)
            if (norme(p - sommet) < norme(meilleur - sommet)) meilleur = p;
          poser_fin(v.back(), meilleur);
          poser_debut(e, meilleur);
        }
      }
    }
    v.push_back(e);
    avant = &o;
  }
  return v;
}

// Where the path crosses the line at lv = niveau (lv: Z for g72, else X): the other axis.
std::vector<double> coupes(const std::vector<Element_profil>& chemin, double niveau, bool g72) {
  std::vector<double> v;
  auto l = [g72](Pt p) { return g72 ? p.z : p.x; };
  auto c = [g72](Pt p) { return g72 ? p.x : p.z; };
  for (const Element_profil& e : chemin) {
    if (!e.arc) {
      const double a = l(debut(e)), b = l(fin(e));
      if (a == b) {
        if (a == niveau) v.push_back(c(fin(e)));
        continue;
      }
      // The small margin keeps a level that passes through a vertex from slipping between two
      // pieces; the vertex may then appear twice.
      const double t = (niveau - a) / (b - a);
      if (t >= -1e-12 && t <= 1 + 1e-12) v.push_back(c(debut(e)) + t * (c(fin(e)) - c(debut(e))));
      continue;
    }
    const Pt ce = centre(e);
    const double r = rayon(e), h = niveau - l(ce);
    if (std::fabs(h) > r) continue;
    const double balayage = ecart_arc(e, angle_vers(ce, fin(e)));
    for (double sg : {-1.0, 1.0}) {
      const double k = c(ce) + sg * std::sqrt(r * r - h * h);
      const Pt p = g72 ? Pt{niveau, k} : Pt{k, niveau};
      if (ecart_arc(e, angle_vers(ce, p)) <= balayage + 1e-9) v.push_back(k);
    }
  }
  return v;
}

// Only the ends of the elements are written, so the tool must already stand at the path's start.
void suivre(std::vector<Pas_tour>& pas, const std::vector<Element_profil>& chemin) {
  for (const Element_profil& e : chemin) {
    if (e.arc) pas.push_back({e.x1, e.z1, Genre_pas::travail, 0, true, e.cx, e.cz, e.sens < 0});
    else pas.push_back({e.x1, e.z1, Genre_pas::travail});
  }
}

}  // namespace

std::vector<Pas_tour> Cycle_g7x_linuxcnc(const std::vector<Element_profil>& profil, double x0, double z0,
                                         const Cycle_g7x& c) {
  using enum Genre_pas;
  std::vector<Pas_tour> pas;
  if (profil.empty()) return pas;
  const Pt p0{z0, x0}, bout = fin(profil.back());
  const bool g72 = c.code == 72;
  const Pt corde = bout - p0;
  // For a profile going to -Z with X growing, the product is negative and the side is the right of
  // its way, towards +X; for a bore with X shrinking it is the left, towards -X. G72 takes the
  // opposite side.
  const int s71 = corde.z * corde.x < 0 ? -1 : 1;
  const int s = g72 ? -s71 : s71;
  // The start brought back to the profile's first Z (X for G72) when past it.
  const double sens_z = signe(bout.z - p0.z);
  const double z_depart = (p0.z - c.z) * sens_z < 0 ? p0.z : c.z;
  pas.push_back({c.x, c.z, rapide});
  if (c.code == 70) {
    const int n = std::clamp(c.passes, 1, 100);
    for (int k = 1; k <= n; ++k) {
      // The first pass is already one step in from d and the last is at e: with d = 0.6, e = 0 and
      // three passes, the distances are 0.4, 0.2 and 0. A single pass goes straight to e.
      const std::vector<Element_profil> chemin = decaler(profil, s, c.e + (c.d - c.e) * (n - k) / n);
      if (chemin.empty()) break;
      pas.push_back({c.x, z_depart, rapide});
      pas.push_back({chemin.front().x0, chemin.front().z0, rapide});
      suivre(pas, chemin);
    }
    return pas;
  }
  std::vector<Element_profil> chemin = decaler(profil, s, c.d);
  if (chemin.empty()) return pas;
  auto l = [g72](Pt p) { return g72 ? p.z : p.x; };
  auto cv = [g72](Pt p) { return g72 ? p.x : p.z; };
  auto point = [g72](double niveau, double k, Genre_pas g) {
    return g72 ? Pas_tour{k, niveau, g} : Pas_tour{niveau, k, g};
  };
  const Pt a = debut(chemin.front()), b = fin(chemin.back());
  // Out to the start's X (G71) or Z (G72) at the end.
  const Pt sortie = g72 ? Pt{c.z, b.x} : Pt{b.z, c.x};
  // This last piece is also a wall for the roughing: levels between the profile's end and the
  // tool's start would otherwise meet nothing to stop at. It must be added before coupes is
  // called.
  chemin.push_back({b.x, b.z, sortie.x, sortie.z});
  const double sens_coupe = signe(cv(b) - cv(p0));
  const double l0 = g72 ? c.z : c.x;
  double c0 = g72 ? c.x : c.z;
  if ((cv(p0) - c0) * sens_coupe < 0) c0 = cv(p0);
  pas.push_back(point(l0, c0, rapide));
  const double sens_niveau = signe(l(a) - l0);
  const double prise = std::fabs(c.prise);
  // With no prise the roughing is skipped and only the profile is followed. The test on l(a)
  // guards the division below. The first pass, k = 0, is at the starting level itself.
  for (int k = 0; prise > 0 && k < PASSES_MAX && l(a) != l0; ++k) {
    const double niveau = l0 + sens_niveau * k * prise;
    if ((l(a) - niveau) * sens_niveau <= 1e-9) break;
    // Passes start on the straight line from the tool's start to the profile's start: halfway down
    // in level, with c0 = 2 and the profile at 0, the cut starts at 1.
    const double debut_coupe = c0 + (niveau - l0) / (l(a) - l0) * (cv(a) - c0);
    double fin_coupe = debut_coupe, plus_pres = 1e300;
    // Keeps the nearest crossing ahead of the start, so a pass stops at the first wall it meets.
    // With none ahead, the cut has no length.
    for (double k2 : coupes(chemin, niveau, g72)) {
      const double d = (k2 - debut_coupe) * sens_coupe;
      if (d > 1e-9 && d < plus_pres) plus_pres = d, fin_coupe = k2;
    }
    // At most half the cut, so that the two retreat points cannot pass each other: a cut of 0.6
    // with retrait 0.5 backs off by 0.3.
    const double r = std::min(std::fabs(c.retrait), std::fabs(fin_coupe - debut_coupe) / 2);
    pas.push_back(point(niveau, debut_coupe, rapide));
    pas.push_back(point(niveau, fin_coupe, travail));
    pas.push_back(point(niveau - sens_niveau * r, fin_coupe - sens_coupe * r, rapide));
    pas.push_back(point(niveau - sens_niveau * r, debut_coupe + sens_coupe * r, rapide));
    pas.push_back(point(niveau, debut_coupe, rapide));
  }
  pas.push_back({a.x, a.z, rapide});
  suivre(pas, chemin);
  return pas;
}

std::vector<Pas_tour> Debourrage(bool g75, double x0, double z0, double x, double z, double pas_x, double pas_z,
                                 double retrait) {
  using enum Genre_pas;
  std::vector<Pas_tour> pas;
  // p: the axis of the pecks; q: the one stepped between them.
  const double p0 = g75 ? x0 : z0, p1 = g75 ? x : z, q0 = g75 ? z0 : x0, q1 = g75 ? z : x;
  const double pas_p = std::fabs(g75 ? pas_x : pas_z), pas_q = std::fabs(g75 ? pas_z : pas_x);
  auto point = [g75](double p, double q, Genre_pas g) { return g75 ? Pas_tour{p, q, g} : Pas_tour{q, p, g}; };
  const double sp = signe(p1 - p0), sq = signe(q1 - q0);
  const double profondeur = std::fabs(p1 - p0), largeur = std::fabs(q1 - q0);
  // Counts steps, not columns: there is one column more. The 1e-9 keeps a quotient a hair above a
  // whole number from adding a step.
  const int colonnes = pas_q > 0 ? entier(std::min<double>(PASSES_MAX, std::ceil(largeur / pas_q - 1e-9))) : 0;
  const int pecks = pas_p > 0 ? entier(std::min<double>(PASSES_MAX, std::ceil(profondeur / pas_p - 1e-9))) : 1;
  for (int c = 0; c <= colonnes; ++c) {
    const double q = c == colonnes ? q1 : q0 + sq * c * pas_q;
    if (c > 0) pas.push_back(point(p0, q, rapide));
    for (int n = 1; n <= std::max(1, pecks); ++n) {
      // The last peck lands on p1 exactly: a depth of 10 in pecks of 4 stops at 4, 8 and 10. Only
      // the pecks before it back off, and a negative retrait counts as none.
      const double p = n >= pecks ? p1 : p0 + sp * n * pas_p;
      pas.push_back(point(p, q, travail));
      if (n < pecks) pas.push_back(point(p - sp * std::max(0.0, retrait), q, rapide));
    }
    pas.push_back(point(p0, q, rapide));
  }
  pas.push_back(point(p0, q0, rapide));
  return pas;
}

}  // namespace apercu
