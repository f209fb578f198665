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

double signe(double v) { return v < 0 ? -1 : 1; }

}  // namespace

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
  const double t = std::tan(std::clamp(f.angle, 0.0, 120.0) / 2 * DEGRE);
  const double bout = std::max(0.0, f.hauteur - std::max(0.0, f.surepaisseur));
  std::vector<double> profondeurs;
  const double premiere = f.premiere > 0 ? f.premiere : bout;
  for (int n = 1; static_cast<int>(profondeurs.size()) < PASSES_MAX; ++n) {
    double d = premiere * std::sqrt(n);
    if (!profondeurs.empty() && d - profondeurs.back() < f.mini) d = profondeurs.back() + std::max(f.mini, 1e-3);
    if (d >= bout) {
      if (profondeurs.empty() || profondeurs.back() < bout) profondeurs.push_back(bout);
      break;
    }
    profondeurs.push_back(d);
  }
  for (int n = 0; n < std::clamp(f.finitions, 1, 99); ++n) profondeurs.push_back(f.hauteur);
  for (double d : profondeurs) {
    // Along the flank: each depth shifts both ends, so that the full depth ends on z.
    const double x_coupe = f.x + s * (f.hauteur - d);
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
  if (f.k <= 0 || f.j <= 0 || f.pas <= 0) return pas;
  const double s = signe(f.i);  // the way into the work: down from the crests for an outer thread
  const double crete = f.x0 + f.i;
  const double sigma = signe(f.z0 - f.z);
  const double t = std::tan(f.q * DEGRE);
  const double degression = f.r >= 1 ? f.r : 1;
  std::vector<double> profondeurs;
  for (int n = 1; static_cast<int>(profondeurs.size()) < PASSES_MAX; ++n) {
    const double d = f.j * std::pow(n, 1 / degression);
    if (d >= f.k) break;
    profondeurs.push_back(d);
  }
  for (int n = 0; n <= std::clamp(f.h, 0, 99); ++n) profondeurs.push_back(f.k);
  const double e = std::max(0.0, f.e);
  const bool cone_debut = e > 0 && (f.l == 1 || f.l == 3), cone_fin = e > 0 && (f.l == 2 || f.l == 3);
  for (double d : profondeurs) {
    const double x_coupe = crete + s * d;
    const double x_sortie = f.x0 - s * (f.k - d);
    const double z_debut = f.z0 - sigma * d * t, z_fin = f.z + sigma * (f.k - d) * t;
    const double x_cone = x_coupe - s * f.k;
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
    if (sigma * (dk - da) >= 0) break;
    // Where the profile comes back to this depth: the end of the pass.
    double c_fin = c_de(profil.back());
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
  const int colonnes = pas_q > 0 ? entier(std::min<double>(PASSES_MAX, std::ceil(largeur / pas_q - 1e-9))) : 0;
  const int pecks = pas_p > 0 ? entier(std::min<double>(PASSES_MAX, std::ceil(profondeur / pas_p - 1e-9))) : 1;
  for (int c = 0; c <= colonnes; ++c) {
    const double q = c == colonnes ? q1 : q0 + sq * c * pas_q;
    if (c > 0) pas.push_back(point(p0, q, rapide));
    for (int n = 1; n <= std::max(1, pecks); ++n) {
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
