#include "ui/mise_en_page.h"

#include <algorithm>

#include "commun/cp850.h"

namespace ui::terminal {

namespace {

// Whether a line starts at q (0 < q <= size): after a LF, or after a CR not followed by LF.
bool debut_en(std::string_view t, size_t q) {
  char c = t[q - 1];
  if (c == '\n') return true;
  return c == '\r' && (q == t.size() || t[q] != '\n');
}

}  // namespace

void Mise_en_page::refaire(std::string_view t) {
  debuts.assign(1, 0);
  for (size_t q = 1; q <= t.size(); ++q)
    if (debut_en(t, q)) debuts.push_back(q);
  if (largeur_retour) {
    rangees_par_ligne.assign(debuts.size(), 1);
    recompter(t, 0, debuts.size());
  }
}

void Mise_en_page::modifier(std::string_view t, size_t p, size_t r, size_t i) {
  // Starts before p keep their place; the starts in [p, p + r] of the old text are found
  // again in [p, p + i] of the new one; those after p + r move by i - r.
  auto premier = std::lower_bound(debuts.begin() + 1, debuts.end(), p);
  auto apres = std::upper_bound(premier, debuts.end(), p + r);
  size_t a = static_cast<size_t>(premier - debuts.begin());
  size_t b = static_cast<size_t>(apres - debuts.begin());
  for (auto it = apres; it != debuts.end(); ++it) *it = *it + i - r;

  size_t fin_scan = std::min(p + i, t.size());
  std::vector<size_t> nouveaux;
  for (size_t q = std::max<size_t>(p, 1); q <= fin_scan; ++q)
    if (debut_en(t, q)) nouveaux.push_back(q);

  size_t ancien = b - a;
  if (nouveaux.size() == ancien) {
    std::copy(nouveaux.begin(), nouveaux.end(), debuts.begin() + static_cast<std::ptrdiff_t>(a));
  } else {
    debuts.erase(debuts.begin() + static_cast<std::ptrdiff_t>(a),
                 debuts.begin() + static_cast<std::ptrdiff_t>(b));
    debuts.insert(debuts.begin() + static_cast<std::ptrdiff_t>(a), nouveaux.begin(), nouveaux.end());
  }

  if (largeur_retour) {
    auto debut_r = rangees_par_ligne.begin() + static_cast<std::ptrdiff_t>(a);
    if (nouveaux.size() != ancien) {
      rangees_par_ligne.erase(debut_r, debut_r + static_cast<std::ptrdiff_t>(ancien));
      rangees_par_ligne.insert(rangees_par_ligne.begin() + static_cast<std::ptrdiff_t>(a),
                               nouveaux.size(), 1);
    }
    size_t l0 = ligne_de(p);
    size_t l1 = ligne_de(std::min(p + i, t.size()));
    recompter(t, l0, l1 + 1);
  }
}

void Mise_en_page::fixer_retour(std::string_view t, size_t largeur) {
  largeur_retour = largeur;
  rangees_par_ligne.clear();
  rangees_avant.clear();
  if (largeur_retour) {
    rangees_par_ligne.assign(debuts.size(), 1);
    recompter(t, 0, debuts.size());
  }
}

size_t Mise_en_page::ligne_de(size_t position) const {
  auto it = std::upper_bound(debuts.begin(), debuts.end(), position);
  return static_cast<size_t>(it - debuts.begin()) - 1;
}

size_t Mise_en_page::fin_ligne(std::string_view t, size_t l) const {
  if (l + 1 >= debuts.size()) return t.size();
  size_t e = debuts[l + 1];
  if (t[e - 1] == '\n') {
    --e;
    if (e > debuts[l] && t[e - 1] == '\r') --e;
  } else {
    --e;  // lone CR
  }
  return e;
}

size_t coupure(std::string_view t, size_t debut, size_t fin, size_t largeur) {
  if (largeur == 0 || fin - debut <= largeur) return fin;
  // The last blank within the row ends it, unless it leaves the row less than half full: a
  // long word (a font line under its ruler, a path) is cut at the width, so what comes
  // before it keeps its columns.
  for (size_t j = debut + largeur; j > debut + largeur / 2; --j)
    if (t[j - 1] == ' ' || t[j - 1] == '\t') return j;
  return debut + largeur;
}

uint32_t Mise_en_page::compter_rangees(std::string_view t, size_t l) const {
  size_t s = debuts[l], e = fin_ligne(t, l);
  uint32_t n = 1;
  while (true) {
    size_t suivant = coupure(t, s, e, largeur_retour);
    if (suivant >= e) return n;
    s = suivant;
    ++n;
  }
}

void Mise_en_page::recompter(std::string_view t, size_t de, size_t a) {
  for (size_t l = de; l < a && l < debuts.size(); ++l) rangees_par_ligne[l] = compter_rangees(t, l);
  rangees_avant.resize(debuts.size() + 1);
  if (de == 0) rangees_avant[0] = 0;
  for (size_t l = de; l < debuts.size(); ++l)
    rangees_avant[l + 1] = rangees_avant[l] + rangees_par_ligne[l];
}

size_t Mise_en_page::nombre_rangees() const {
  return largeur_retour ? rangees_avant.back() : debuts.size();
}

Rangee Mise_en_page::rangee(std::string_view t, size_t r) const {
  if (!largeur_retour) return {debuts[r], fin_ligne(t, r)};
  auto it = std::upper_bound(rangees_avant.begin(), rangees_avant.end() - 1, r);
  size_t l = static_cast<size_t>(it - rangees_avant.begin()) - 1;
  size_t k = r - rangees_avant[l];
  size_t s = debuts[l], e = fin_ligne(t, l);
  for (; k > 0; --k) s = coupure(t, s, e, largeur_retour);
  return {s, coupure(t, s, e, largeur_retour)};
}

size_t Mise_en_page::rangee_de(std::string_view t, size_t position) const {
  size_t l = ligne_de(position);
  if (!largeur_retour) return l;
  size_t r = rangees_avant[l];
  size_t s = debuts[l], e = fin_ligne(t, l);
  while (true) {
    size_t suivant = coupure(t, s, e, largeur_retour);
    if (suivant >= e || position < suivant) return r;
    s = suivant;
    ++r;
  }
}

size_t Mise_en_page::position_de(std::string_view t, size_t r, size_t colonne) const {
  Rangee g = rangee(t, r);
  size_t p = g.debut + std::min(colonne, g.fin - g.debut);
  // A row cut inside a line ends where the next one starts: stay on this row.
  if (largeur_retour && p == g.fin && g.fin < fin_ligne(t, ligne_de(g.debut)) && p > g.debut) --p;
  return p;
}

size_t Mise_en_page::plus_longue_ligne(std::string_view t) const {
  // The line end takes no column.
  size_t m = 0;
  for (size_t l = 0; l < debuts.size(); ++l) m = std::max(m, fin_ligne(t, l) - debuts[l]);
  return m;
}

void cellules(std::string_view t, Rangee r, size_t x0, size_t largeur, std::wstring& sortie) {
  sortie.assign(largeur, L' ');
  size_t debut = r.debut + x0;
  for (size_t k = 0; k < largeur && debut + k < r.fin; ++k) {
    unsigned char o = static_cast<unsigned char>(t[debut + k]);
    char32_t u = commun::unicode_de(o);
    if (u < 0x20 || u == 0x7f) u = U' ';
    sortie[k] = static_cast<wchar_t>(u);
  }
}

}  // namespace ui::terminal
