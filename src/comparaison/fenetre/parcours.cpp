// Comparing two programs by their toolpaths, and choosing among the ways of comparing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "apercu/parcours.h"
#include "commun/cp850.h"
#include "commun/lignes.h"
#include "comparaison/fenetre/comparaison.h"

namespace comparaison::fenetre {

namespace {

// A move as compared: its kind and its end, and an arc's centre.
struct Pas {
  double fin[3];
  double centre_a = 0, centre_b = 0;
  int a = 0, b = 1;
  std::uint8_t sorte = 0;  // rapid, feed, plunge, arc clockwise, arc counter-clockwise
};

// One side read: its lines and the moves of each.
struct Cote {
  std::vector<std::string_view> lignes;
  std::vector<std::uint32_t> debut;  // per line, its first move; one more at the end
  std::vector<Pas> pas;
  std::vector<std::size_t> mobiles;  // the lines that move the tool, in order
  std::vector<std::uint32_t> cles;   // per line of mobiles: its kinds of moves
};

std::uint8_t sorte_de(const apercu::Mouvement& m) {
  if (m.arc) return m.balayage < 0 ? 3 : 4;
  if (m.rapide) return 0;
  return m.trou ? 2 : 1;
}

// A part of the whole work's progress.
struct Partiel : commun::Avancement {
  commun::Avancement& dessous;
  std::size_t avant, part, total;
  Partiel(commun::Avancement& d, std::size_t a, std::size_t p, std::size_t t) : dessous(d), avant(a), part(p), total(t) {}
  bool continuer(std::size_t fait, std::size_t sur) override {
    const std::size_t f = sur == 0 ? 0 : static_cast<std::size_t>(static_cast<double>(fait) / static_cast<double>(sur) * part);
    return dessous.continuer(avant + std::min(f, part), total);
  }
};

bool lire(std::string_view texte, Cote& c, std::unordered_map<std::string, std::uint32_t>& sortes,
          commun::Avancement& avancement) {
  c.lignes = commun::decouper_lignes(texte);
  apercu::Parcours p;
  if (!apercu::Interpreter(texte::Texte(texte), p, avancement)) return false;
  const std::size_t n = c.lignes.size();
  c.debut.assign(n + 1, 0);
  c.pas.reserve(p.mouvements.size());
  std::vector<std::uint32_t> par_ligne(n, 0);
  p.mouvements.parcourir([&](const apercu::Mouvement& m) {
    if (m.ligne < 1 || static_cast<std::size_t>(m.ligne) > n) return;
    Pas x;
    for (int k = 0; k < 3; ++k) x.fin[k] = m.fin[k];
    x.sorte = sorte_de(m);
    if (m.arc) x.a = m.a, x.b = m.b, x.centre_a = m.centre_a, x.centre_b = m.centre_b;
    c.pas.push_back(x);
    ++par_ligne[static_cast<std::size_t>(m.ligne) - 1];
  });
  // The interpreter gives the moves in the order of the lines.
  for (std::size_t i = 0; i < n; ++i) c.debut[i + 1] = c.debut[i] + par_ligne[i];
  std::string forme;
  for (std::size_t i = 0; i < n; ++i) {
    if (c.debut[i + 1] == c.debut[i]) continue;
    forme.clear();
    for (std::uint32_t k = c.debut[i]; k < c.debut[i + 1]; ++k) forme += static_cast<char>('0' + c.pas[k].sorte);
    c.mobiles.push_back(i);
    c.cles.push_back(sortes.emplace(forme, static_cast<std::uint32_t>(sortes.size())).first->second);
  }
  return true;
}

// The tolerance of each axis; a little more than none where none is given, for the
// rounding of arcs' centres computed two ways.
std::array<double, 3> ecarts_permis(const Tolerances& t) {
  std::array<double, 3> e{};
  const char lettres[3] = {'X', 'Y', 'Z'};
  for (int k = 0; k < 3; ++k) {
    const Tolerance& x = t.de(lettres[k]);
    e[static_cast<std::size_t>(k)] = x.donnee ? static_cast<double>(x.unites) * std::pow(10.0, -x.decimales) : 0.0;
  }
  return e;
}

Portion ligne_entiere(std::string_view l) {
  const std::string_view s = commun::sans_blancs(l);
  return {s.empty() ? 0 : static_cast<std::size_t>(s.data() - l.data()), s.size()};
}

}  // namespace

std::string_view nom_maniere(Maniere m) {
  switch (m) {
    case Maniere::texte: return nom_mode(Mode::texte);
    case Maniere::mots: return nom_mode(Mode::mots);
    case Maniere::tolerance: return nom_mode(Mode::tolerance);
    case Maniere::parcours: return "parcours";
  }
  return "mots";
}

bool lire_maniere(std::string_view nom, Maniere& m) {
  if (nom == "parcours") {
    m = Maniere::parcours;
    return true;
  }
  Mode mode;
  if (!lire_mode(nom, mode)) return false;
  m = mode == Mode::texte ? Maniere::texte : mode == Mode::mots ? Maniere::mots : Maniere::tolerance;
  return true;
}

std::string libelle_maniere(Maniere m) {
  return m == Maniere::tolerance ? commun::cp850("tolérance") : std::string(nom_maniere(m));
}

Resultat comparer_parcours(std::string_view gauche, std::string_view droite, const Tolerances& tolerances,
                           commun::Avancement& avancement) {
  Resultat r;
  Cote g, d;
  std::unordered_map<std::string, std::uint32_t> sortes;
  const std::size_t total = 3 * (gauche.size() + droite.size()) / 2 + 1;
  Partiel pg(avancement, 0, gauche.size(), total), pd(avancement, gauche.size(), droite.size(), total);
  if (!lire(gauche, g, sortes, pg) || !lire(droite, d, sortes, pd)) {
    r.arrete = true;
    return r;
  }
  r.lignes_gauche = g.lignes.size();
  r.lignes_droite = d.lignes.size();

  const std::array<double, 3> permis = ecarts_permis(tolerances);
  auto proches = [&](double x, double y, int axe) {
    return std::fabs(x - y) <= permis[static_cast<std::size_t>(axe)] + 1e-9 * std::max(1.0, std::fabs(x));
  };
  // Two lines of the same kinds of moves: every end, and every arc's centre, within the tolerance.
  auto voisines = [&](std::size_t x, std::size_t y) {
    const std::size_t i = g.mobiles[x], j = d.mobiles[y];
    for (std::uint32_t k = g.debut[i], l = d.debut[j]; k < g.debut[i + 1]; ++k, ++l) {
      const Pas &a = g.pas[k], &b = d.pas[l];
      for (int axe = 0; axe < 3; ++axe)
        if (!proches(a.fin[axe], b.fin[axe], axe)) return false;
      if (a.sorte >= 3 && (a.a != b.a || a.b != b.b || !proches(a.centre_a, b.centre_a, a.a) ||
                           !proches(a.centre_b, b.centre_b, a.b)))
        return false;
    }
    return true;
  };
  Cles_lignes cles{g.cles, d.cles, voisines};
  Partiel pa(avancement, gauche.size() + droite.size(), (gauche.size() + droite.size()) / 2, total);
  Alignement al = aligner(cles, pa);
  if (al.arrete) {
    r.arrete = true;
    return r;
  }

  // Between two matched lines, the lines that move the tool pair in order into modified
  // lines, what is left of them is removed or added; the others change nothing and stand
  // beside one another.
  auto mobile_g = [&](std::size_t i) { return g.debut[i + 1] != g.debut[i]; };
  auto mobile_d = [&](std::size_t j) { return d.debut[j + 1] != d.debut[j]; };
  auto ajouter = [&](std::size_t i, std::size_t j, Genre genre) {
    Rangee x;
    x.gauche = i;
    x.droite = j;
    x.genre = genre;
    if (genre == Genre::modifiee) x.ecarts.push_back({ligne_entiere(g.lignes[i]), ligne_entiere(d.lignes[j])});
    r.rangees.push_back(std::move(x));
  };
  auto calmes = [&](std::size_t& i, std::size_t i1, std::size_t& j, std::size_t j1) {
    while ((i < i1 && !mobile_g(i)) || (j < j1 && !mobile_d(j))) {
      const bool a = i < i1 && !mobile_g(i), b = j < j1 && !mobile_d(j);
      ajouter(a ? i : AUCUNE, b ? j : AUCUNE, Genre::egal);
      if (a) ++i;
      if (b) ++j;
    }
  };
  auto intervalle = [&](std::size_t i, std::size_t i1, std::size_t j, std::size_t j1) {
    for (;;) {
      calmes(i, i1, j, j1);
      if (i < i1 && j < j1) {
        ajouter(i++, j++, Genre::modifiee);
      } else if (i < i1) {
        ajouter(i++, AUCUNE, Genre::retiree);
      } else if (j < j1) {
        ajouter(AUCUNE, j++, Genre::ajoutee);
      } else {
        return;
      }
    }
  };
  std::size_t i = 0, j = 0;
  for (const auto& [x, y] : al.paires) {
    const std::size_t pi = g.mobiles[x], pj = d.mobiles[y];
    intervalle(i, pi, j, pj);
    ajouter(pi, pj, Genre::egal);
    i = pi + 1, j = pj + 1;
  }
  intervalle(i, r.lignes_gauche, j, r.lignes_droite);
  for (const Rangee& x : r.rangees) {
    if (x.genre == Genre::modifiee) ++r.modifiees;
    if (x.genre == Genre::ajoutee) ++r.ajoutees;
    if (x.genre == Genre::retiree) ++r.retirees;
  }
  return r;
}

Resultat comparer_selon(std::string_view gauche, std::string_view droite, Maniere maniere, const Options& options,
                        commun::Avancement& avancement) {
  if (maniere == Maniere::parcours) return comparer_parcours(gauche, droite, options.tolerances, avancement);
  Options o = options;
  o.mode = maniere == Maniere::texte ? Mode::texte : maniere == Maniere::mots ? Mode::mots : Mode::tolerance;
  return comparer(gauche, droite, o, avancement);
}

}  // namespace comparaison::fenetre
