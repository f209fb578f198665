#include "ui/mise_en_page.h"

#include <algorithm>

#include "commun/cp850.h"

namespace ui {

void Mise_en_page::refaire(const texte::Texte& t) {
  if (largeur_retour) {
    rangees_par_ligne.assign(t.nombre_lignes(), 1);
    recompter(t, 0, t.nombre_lignes());
  }
}

void Mise_en_page::modifier(const texte::Texte& t, size_t p, size_t r, size_t i) {
  if (!largeur_retour) return;  // the lines are the text's own
  // The lines from the one before the edit (a CR before it may have met an LF) to the one
  // holding its end are laid out again; those of the old text between them go.
  size_t n = t.nombre_lignes();
  size_t ancien = rangees_par_ligne.size();
  size_t l0 = t.ligne_de(p > 0 ? p - 1 : 0);
  size_t l1 = std::min(n - 1, t.ligne_de(std::min(p + i, t.size())) + 1);
  // Lines [l0, l1] now stand where lines [l0, l1 + ancien - n] stood.
  size_t fin_ancien = l1 + 1 + ancien >= n ? l1 + 1 + ancien - n : l0;
  fin_ancien = std::clamp(fin_ancien, l0, ancien);
  (void)r;
  rangees_par_ligne.erase(rangees_par_ligne.begin() + static_cast<std::ptrdiff_t>(l0),
                          rangees_par_ligne.begin() + static_cast<std::ptrdiff_t>(fin_ancien));
  rangees_par_ligne.insert(rangees_par_ligne.begin() + static_cast<std::ptrdiff_t>(l0), l1 + 1 - l0, 1);
  recompter(t, l0, l1 + 1);
}

void Mise_en_page::fixer_retour(const texte::Texte& t, size_t largeur) {
  largeur_retour = largeur;
  rangees_par_ligne.clear();
  rangees_avant.clear();
  refaire(t);
}

size_t coupure(const texte::Texte& t, size_t debut, size_t fin, size_t largeur) {
  if (largeur == 0 || fin - debut <= largeur) return fin;
  // The last blank within the row ends it, unless it leaves the row less than half full: a
  // long word (a font line under its ruler, a path) is cut at the width, so what comes
  // before it keeps its columns.
  std::string tampon;
  std::string_view s = t.vue(debut, largeur, tampon);
  for (size_t j = largeur; j > largeur / 2; --j)
    if (s[j - 1] == ' ' || s[j - 1] == '\t') return debut + j;
  return debut + largeur;
}

uint32_t Mise_en_page::compter_rangees(const texte::Texte& t, size_t s, size_t e) const {
  uint32_t n = 1;
  while (true) {
    size_t suivant = coupure(t, s, e, largeur_retour);
    if (suivant >= e) return n;
    s = suivant;
    ++n;
  }
}

void Mise_en_page::recompter(const texte::Texte& t, size_t de, size_t a) {
  size_t n = rangees_par_ligne.size();
  // Line after line from the first one's start: finding each line's start anew would scan
  // its block from the top, too slow for a report of millions of lines.
  if (de < a && de < n) {
    texte::Lignes_texte lignes(t, t.debut_ligne(de));
    for (size_t l = de; l < a && l < n; ++l) {
      size_t s = lignes.position();
      rangees_par_ligne[l] = compter_rangees(t, s, s + lignes.ligne().size());
    }
  }
  rangees_avant.resize(n + 1);
  if (de == 0) rangees_avant[0] = 0;
  for (size_t l = de; l < n; ++l) rangees_avant[l + 1] = rangees_avant[l] + rangees_par_ligne[l];
}

size_t Mise_en_page::nombre_rangees(const texte::Texte& t) const {
  return largeur_retour ? rangees_avant.back() : t.nombre_lignes();
}

Rangee Mise_en_page::rangee(const texte::Texte& t, size_t r) const {
  if (!largeur_retour) return {t.debut_ligne(r), t.fin_ligne(r)};
  auto it = std::upper_bound(rangees_avant.begin(), rangees_avant.end() - 1, r);
  size_t l = static_cast<size_t>(it - rangees_avant.begin()) - 1;
  size_t k = r - rangees_avant[l];
  size_t s = t.debut_ligne(l), e = t.fin_ligne(l);
  for (; k > 0; --k) s = coupure(t, s, e, largeur_retour);
  return {s, coupure(t, s, e, largeur_retour)};
}

size_t Mise_en_page::rangee_de(const texte::Texte& t, size_t position) const {
  size_t l = t.ligne_de(position);
  if (!largeur_retour) return l;
  size_t r = rangees_avant[l];
  size_t s = t.debut_ligne(l), e = t.fin_ligne(l);
  while (true) {
    size_t suivant = coupure(t, s, e, largeur_retour);
    if (suivant >= e || position < suivant) return r;
    s = suivant;
    ++r;
  }
}

size_t Mise_en_page::position_de(const texte::Texte& t, size_t r, size_t colonne) const {
  Rangee g = rangee(t, r);
  size_t p = g.debut + std::min(colonne, g.fin - g.debut);
  // A row cut inside a line ends where the next one starts: stay on this row.
  if (largeur_retour && p == g.fin && g.fin < t.fin_ligne(t.ligne_de(g.debut)) && p > g.debut) --p;
  return p;
}

void cellules(const texte::Texte& t, Rangee r, size_t x0, size_t largeur, std::wstring& sortie) {
  sortie.assign(largeur, L' ');
  size_t debut = r.debut + x0;
  if (debut >= r.fin) return;
  std::string tampon;
  cellules(t.vue(debut, std::min(largeur, r.fin - debut), tampon), 0, largeur, sortie);
}

void cellules(std::string_view rangee, size_t x0, size_t largeur, std::wstring& sortie) {
  sortie.assign(largeur, L' ');
  if (x0 >= rangee.size()) return;
  std::string_view s = rangee.substr(x0, largeur);
  for (size_t k = 0; k < s.size(); ++k) {
    unsigned char o = static_cast<unsigned char>(s[k]);
    char32_t u = commun::unicode_de(o);
    if (u < 0x20 || u == 0x7f) u = U' ';
    sortie[k] = static_cast<wchar_t>(u);
  }
}

}  // namespace ui
