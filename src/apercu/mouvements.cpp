#include <algorithm>

#include "apercu/parcours.h"

namespace apercu {

namespace {

bool egal(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

void Mouvements::push_back(const Mouvement& m) {
  if (n_ % PAR_PAQUET == 0) {
    paquets_.emplace_back();
    paquets_.back().reserve(PAR_PAQUET);
  }
  Compact c{m.fin, m.longueur, static_cast<std::uint32_t>(m.ligne), 0};
  if (m.rapide) c.genre |= RAPIDE;
  if (m.trou) c.genre |= TROU;
  if (m.longueur_outil) c.genre |= LONGUEUR;
  // An arc has its own place for what it needs more; a start that is not the end of the
  // move before has its own too (an arc's start is always the end before).
  if (m.arc) {
    c.genre |= ARC | static_cast<std::uint32_t>(arcs_.size());
    arcs_.push_back({m.a, m.b, m.centre_a, m.centre_b, m.rayon, m.angle_debut, m.balayage});
  }
  if (n_ == 0 || !egal(m.debut, compact(n_ - 1).fin)) {
    c.genre |= DEBUT;
    debuts_.emplace_back(n_, m.debut);
  }
  paquets_.back().push_back(c);
  ++n_;
}

Mouvement Mouvements::operator[](size_t i) const {
  const Compact& c = compact(i);
  Mouvement m;
  m.debut = (c.genre & DEBUT) ? debut_explicite(i) : compact(i - 1).fin;
  lire(c, m);
  return m;
}

Point Mouvements::debut_explicite(size_t i) const {
  auto it = std::lower_bound(debuts_.begin(), debuts_.end(), i,
                             [](const std::pair<size_t, Point>& d, size_t k) { return d.first < k; });
  return it->second;
}

void Mouvements::remplir_arc(Mouvement& m, size_t arc) const {
  const Arc& a = arcs_[arc];
  m.a = a.a;
  m.b = a.b;
  m.centre_a = a.centre_a;
  m.centre_b = a.centre_b;
  m.rayon = a.rayon;
  m.angle_debut = a.angle_debut;
  m.balayage = a.balayage;
}

}  // namespace apercu
