#pragma once
// Myers' O(ND) alignment in linear space, for any test of two lines of the same key.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "comparaison/comparaison.h"

namespace comparaison {

namespace detail {

// How often the work says how far it has got, in diagonals tried and lines stepped over.
inline constexpr std::uint64_t TRAVAIL_PAR_AVIS = 1u << 16;

struct Partage {
  long xmid = 0, ymid = 0;
  bool lo_minimal = false, hi_minimal = false;
};

template <class Voisines>
struct Myers {
  // The lines kept, by key, and where they stand in the whole sequences.
  std::vector<std::uint32_t> ka, kb;
  std::vector<std::size_t> xa, yb;
  const Voisines* voisines = nullptr;
  std::vector<char> change_a, change_b;
  std::vector<long> fdiag, bdiag;  // furthest points on each diagonal, forward and backward
  long decalage = 0;               // diagonal d is at index d + decalage
  long trop_cher = 0;
  commun::Avancement* avancement = nullptr;
  std::uint64_t travail = 0, prochain_avis = TRAVAIL_PAR_AVIS;
  long fait = 0, total = 0;
  bool arrete = false;

  bool egales(long x, long y) const {
    if (ka[static_cast<std::size_t>(x)] != kb[static_cast<std::size_t>(y)]) return false;
    return (*voisines)(xa[static_cast<std::size_t>(x)], yb[static_cast<std::size_t>(y)]);
  }

  // False once the work is to stop.
  bool avis() {
    if (travail < prochain_avis) return !arrete;
    prochain_avis = travail + TRAVAIL_PAR_AVIS;
    if (!avancement->continuer(static_cast<std::size_t>(fait), static_cast<std::size_t>(total))) arrete = true;
    return !arrete;
  }

  // The middle of a shortest edit path of [xoff, xlim) x [yoff, ylim), found from both
  // ends at once; or, past trop_cher rounds, the furthest point either end reached.
  void milieu(long xoff, long xlim, long yoff, long ylim, bool minimal, Partage& p) {
    long* const fd = fdiag.data() + decalage;
    long* const bd = bdiag.data() + decalage;
    const long dmin = xoff - ylim, dmax = xlim - yoff;
    const long fmid = xoff - yoff, bmid = xlim - ylim;
    long fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
    const bool impair = ((fmid - bmid) & 1) != 0;
    fd[fmid] = xoff;
    bd[bmid] = xlim;
    for (long c = 1;; ++c) {
      if (fmin > dmin)
        fd[--fmin - 1] = -1;
      else
        ++fmin;
      if (fmax < dmax)
        fd[++fmax + 1] = -1;
      else
        --fmax;
      for (long d = fmax; d >= fmin; d -= 2) {
        const long tlo = fd[d - 1], thi = fd[d + 1];
        const long x0 = tlo >= thi ? tlo + 1 : thi;
        long x = x0, y = x0 - d;
        while (x < xlim && y < ylim && egales(x, y)) ++x, ++y;
        travail += static_cast<std::uint64_t>(x - x0) + 1;
        fd[d] = x;
        if (impair && bmin <= d && d <= bmax && bd[d] <= x) {
          p = {x, y, true, true};
          return;
        }
      }
      if (bmin > dmin)
        bd[--bmin - 1] = LONG_MAX;
      else
        ++bmin;
      if (bmax < dmax)
        bd[++bmax + 1] = LONG_MAX;
      else
        --bmax;
      for (long d = bmax; d >= bmin; d -= 2) {
        const long tlo = bd[d - 1], thi = bd[d + 1];
        const long x0 = tlo < thi ? tlo : thi - 1;
        long x = x0, y = x0 - d;
        while (x > xoff && y > yoff && egales(x - 1, y - 1)) --x, --y;
        travail += static_cast<std::uint64_t>(x0 - x) + 1;
        bd[d] = x;
        if (!impair && fmin <= d && d <= fmax && x <= fd[d]) {
          p = {x, y, true, true};
          return;
        }
      }
      if (!avis()) return;
      if (minimal || c < trop_cher) continue;
      // Too dear: the point furthest along forward or backward, whichever went further.
      long fxy = -1, fx = xoff;
      for (long d = fmax; d >= fmin; d -= 2) {
        long x = std::min(fd[d], xlim), y = x - d;
        if (ylim < y) x = ylim + d, y = ylim;
        if (fxy < x + y) fxy = x + y, fx = x;
      }
      long bxy = LONG_MAX, bx = xlim;
      for (long d = bmax; d >= bmin; d -= 2) {
        long x = std::max(xoff, bd[d]), y = x - d;
        if (y < yoff) x = yoff + d, y = yoff;
        if (x + y < bxy) bxy = x + y, bx = x;
      }
      if ((xlim + ylim) - bxy < fxy - (xoff + yoff))
        p = {fx, fxy - fx, true, false};
      else
        p = {bx, bxy - bx, false, true};
      return;
    }
  }

  struct Morceau {
    long xoff, xlim, yoff, ylim;
    bool minimal;
  };

  // The stretches are taken from the start on, so that fait only grows.
  void comparer(long n, long m) {
    std::vector<Morceau> pile{{0, n, 0, m, false}};
    while (!pile.empty() && !arrete) {
      Morceau s = pile.back();
      pile.pop_back();
      fait = s.xoff + s.yoff;
      while (s.xoff < s.xlim && s.yoff < s.ylim && egales(s.xoff, s.yoff)) ++s.xoff, ++s.yoff;
      while (s.xoff < s.xlim && s.yoff < s.ylim && egales(s.xlim - 1, s.ylim - 1)) --s.xlim, --s.ylim;
      travail += static_cast<std::uint64_t>(s.xoff - fait + s.yoff) + 1;
      if (!avis()) return;
      if (s.xoff == s.xlim) {
        for (long y = s.yoff; y < s.ylim; ++y) change_b[static_cast<std::size_t>(y)] = 1;
        continue;
      }
      if (s.yoff == s.ylim) {
        for (long x = s.xoff; x < s.xlim; ++x) change_a[static_cast<std::size_t>(x)] = 1;
        continue;
      }
      Partage p;
      milieu(s.xoff, s.xlim, s.yoff, s.ylim, s.minimal, p);
      if (arrete) return;
      // A split that leaves the stretch whole would never end: the stretch changes as a whole.
      if ((p.xmid == s.xoff && p.ymid == s.yoff) || (p.xmid == s.xlim && p.ymid == s.ylim)) {
        for (long x = s.xoff; x < s.xlim; ++x) change_a[static_cast<std::size_t>(x)] = 1;
        for (long y = s.yoff; y < s.ylim; ++y) change_b[static_cast<std::size_t>(y)] = 1;
        continue;
      }
      pile.push_back({p.xmid, s.xlim, p.ymid, s.ylim, p.hi_minimal});
      pile.push_back({s.xoff, p.xmid, s.yoff, p.ymid, p.lo_minimal});
    }
  }
};

}  // namespace detail

// The alignment of lines keyed cles_g and cles_d; voisines(i, j) is asked of lines of
// the same key only.
template <class Voisines>
Alignement aligner_avec(const std::vector<std::uint32_t>& cles_g, const std::vector<std::uint32_t>& cles_d,
                        const Voisines& voisines, commun::Avancement& avancement) {
  Alignement resultat;
  const std::size_t na = cles_g.size(), nb = cles_d.size();
  // A line whose key the other side never holds matches nothing: left out of the search,
  // which then only sees lines that may match (two programs with nothing in common cost
  // one pass).
  std::uint32_t cle_max = 0;
  for (std::uint32_t k : cles_g) cle_max = std::max(cle_max, k);
  for (std::uint32_t k : cles_d) cle_max = std::max(cle_max, k);
  std::vector<std::uint8_t> presente;
  std::vector<std::uint32_t> triees_g, triees_d;
  // Keys numbered for a whole text and a short stretch of it: sorted, not a table.
  const bool table = static_cast<std::size_t>(cle_max) < 4 * (na + nb) + 64;
  if (table) {
    presente.assign(static_cast<std::size_t>(cle_max) + 1, 0);
    for (std::uint32_t k : cles_g) presente[k] |= 1;
    for (std::uint32_t k : cles_d) presente[k] |= 2;
  } else {
    triees_g = cles_g;
    triees_d = cles_d;
    std::sort(triees_g.begin(), triees_g.end());
    std::sort(triees_d.begin(), triees_d.end());
  }
  auto des_deux = [&](std::uint32_t k) {
    if (table) return presente[k] == 3;
    return std::binary_search(triees_g.begin(), triees_g.end(), k) &&
           std::binary_search(triees_d.begin(), triees_d.end(), k);
  };

  detail::Myers<Voisines> m;
  m.voisines = &voisines;
  for (std::size_t i = 0; i < na; ++i)
    if (des_deux(cles_g[i])) {
      m.ka.push_back(cles_g[i]);
      m.xa.push_back(i);
    }
  for (std::size_t j = 0; j < nb; ++j)
    if (des_deux(cles_d[j])) {
      m.kb.push_back(cles_d[j]);
      m.yb.push_back(j);
    }
  const long n = static_cast<long>(m.ka.size()), k = static_cast<long>(m.kb.size());
  m.change_a.assign(static_cast<std::size_t>(n), 0);
  m.change_b.assign(static_cast<std::size_t>(k), 0);
  m.fdiag.assign(static_cast<std::size_t>(n + k + 3), 0);
  m.bdiag.assign(static_cast<std::size_t>(n + k + 3), 0);
  m.decalage = k + 1;
  // About the square root of the size, 1024 at least: past it a stretch is cut where
  // either end got furthest (on a program with one line in a hundred changed the result
  // is still the shortest).
  m.trop_cher = 1;
  for (long d = n + k + 3; d != 0; d >>= 2) m.trop_cher <<= 1;
  m.trop_cher = std::max(1024L, m.trop_cher);
  m.avancement = &avancement;
  m.total = n + k;
  if (!avancement.continuer(0, static_cast<std::size_t>(m.total))) {
    resultat.arrete = true;
    return resultat;
  }
  m.comparer(n, k);
  if (m.arrete) {
    resultat.arrete = true;
    return resultat;
  }
  // The lines left unchanged on both sides are as many and match in order.
  long x = 0, y = 0;
  while (x < n && y < k) {
    if (m.change_a[static_cast<std::size_t>(x)]) {
      ++x;
    } else if (m.change_b[static_cast<std::size_t>(y)]) {
      ++y;
    } else {
      resultat.paires.emplace_back(m.xa[static_cast<std::size_t>(x)], m.yb[static_cast<std::size_t>(y)]);
      ++x, ++y;
    }
  }
  return resultat;
}

}  // namespace comparaison
