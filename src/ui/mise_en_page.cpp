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
  if (largeur == 0) return fin;
  // Every byte takes one cell at least: what fits is among the first largeur + 1.
  std::string tampon;
  std::string_view s = t.vue(debut, std::min(fin - debut, largeur + 1), tampon);
  size_t n = 0, colonne = 0;
  while (n < s.size() && colonne + largeur_octet(static_cast<unsigned char>(s[n]), colonne) <= largeur)
    colonne += largeur_octet(static_cast<unsigned char>(s[n++]), colonne);
  if (debut + n >= fin) return fin;
  // A tab that does not fit ends its row past the edge, as a blank would; so does anything
  // wider than the whole row, which must still move on.
  if (n < largeur && s[n] == '\t') return debut + n + 1;
  if (n == 0) return debut + 1;
  // The last blank within the row ends it, unless it leaves the row less than half full: a
  // long word (a font line under its ruler, a path) is cut at the width, so what comes
  // before it keeps its columns.
  for (size_t j = n; j > n / 2; --j)
    if (s[j - 1] == ' ' || s[j - 1] == '\t') return debut + j;
  return debut + n;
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
  size_t c;
  // No byte takes more than 8 cells: past that many, the row's end without reading it.
  size_t p = colonne / 8 >= g.fin - g.debut ? g.fin : octet_en_colonne(t, g.debut, g.fin, colonne, c);
  // A row cut inside a line ends where the next one starts: stay on this row.
  if (largeur_retour && p == g.fin && g.fin < t.fin_ligne(t.ligne_de(g.debut)) && p > g.debut) --p;
  return p;
}

bool octet_de_controle(unsigned char o) {
  char32_t u = commun::unicode_de(o);
  return u < 0x20 || u == 0x7f;
}

size_t largeur_octet(unsigned char o, size_t colonne) {
  if (o == '\t') return 8 - colonne % 8;
  return octet_de_controle(o) ? 2 : 1;
}

size_t colonne_de(std::string_view rangee, size_t k) {
  size_t colonne = 0;
  for (size_t i = 0; i < k && i < rangee.size(); ++i)
    colonne += largeur_octet(static_cast<unsigned char>(rangee[i]), colonne);
  return colonne;
}

size_t octet_de_colonne(std::string_view rangee, size_t colonne) {
  size_t c = 0;
  for (size_t i = 0; i < rangee.size(); ++i) {
    c += largeur_octet(static_cast<unsigned char>(rangee[i]), c);
    if (c > colonne) return i;
  }
  return rangee.size();
}

namespace {

// A place is kept this many bytes behind the one asked for: an edit just before the caret
// (Backspace) or a move a little to the left still finds it good.
constexpr size_t RECUL = 4096;

// The columns from q over the bytes up to p, where the cells of the byte at c would pass c
// (SIZE_MAX: no such stop), q and colonne moved there. True when it stopped at c.
bool avancer(const texte::Texte& t, size_t& q, size_t p, size_t& colonne, size_t c, std::string& tampon) {
  while (q < p) {
    size_t n = std::min(p - q, texte::Texte::BLOC);
    std::string_view s = t.vue(q, n, tampon);
    size_t i = 0;
    for (; i < s.size(); ++i) {
      size_t l = largeur_octet(static_cast<unsigned char>(s[i]), colonne);
      if (c != SIZE_MAX && colonne + l > c) break;
      colonne += l;
    }
    q += i;
    if (i < s.size()) return true;
  }
  return false;
}

}  // namespace

size_t colonne_dans(const texte::Texte& t, size_t debut, size_t p, Repere* r) {
  size_t q = debut, colonne = 0;
  if (r && r->vaut(t, debut) && r->position <= p) {
    q = r->position;
    colonne = r->colonne;
  }
  std::string tampon;
  if (p - q > RECUL) {
    avancer(t, q, p - RECUL, colonne, SIZE_MAX, tampon);
    if (r) *r = {debut, q, colonne, t.version()};
  } else if (r && !r->vaut(t, debut)) {
    *r = {debut, q, colonne, t.version()};
  }
  avancer(t, q, p, colonne, SIZE_MAX, tampon);
  return colonne;
}

size_t octet_en_colonne(const texte::Texte& t, size_t debut, size_t fin, size_t c, size_t& colonne, Repere* r) {
  size_t q = debut;
  colonne = 0;
  if (r && r->vaut(t, debut) && r->position <= fin && r->colonne <= c) {
    q = r->position;
    colonne = r->colonne;
  }
  std::string tampon;
  // Columns are never fewer than bytes: the place RECUL columns before c is before the byte.
  if (c > RECUL && c - RECUL > colonne) {
    size_t avant = q;
    if (avancer(t, q, fin, colonne, c - RECUL, tampon) || q > avant)
      if (r) *r = {debut, q, colonne, t.version()};
  } else if (r && !r->vaut(t, debut)) {
    *r = {debut, q, colonne, t.version()};
  }
  avancer(t, q, fin, colonne, c, tampon);
  return q;
}

void cellules(const texte::Texte& t, Rangee r, size_t x0, size_t largeur, std::wstring& sortie) {
  // Every byte takes one cell at least: the cells up to x0 + largeur come from as many bytes.
  std::string tampon;
  cellules(t.vue(r.debut, std::min(x0 + largeur, r.fin - r.debut), tampon), x0, largeur, sortie);
}

void cellules(std::string_view rangee, size_t x0, size_t largeur, std::wstring& sortie,
              std::vector<size_t>* octets, size_t debut) {
  sortie.assign(largeur, L' ');
  if (octets) octets->assign(largeur, std::string_view::npos);
  // Only the bytes up to the last cell shown are read: each takes one cell at least.
  if (x0 + largeur <= debut) return;
  rangee = rangee.substr(0, std::min(rangee.size(), x0 + largeur - debut));
  size_t colonne = debut;
  for (size_t i = 0; i < rangee.size() && colonne < x0 + largeur; ++i) {
    unsigned char o = static_cast<unsigned char>(rangee[i]);
    size_t n = largeur_octet(o, colonne);
    wchar_t premier = L' ', second = L' ';
    if (o != '\t') {
      if (octet_de_controle(o)) {
        premier = L'^';
        second = o == 0x7f ? L'?' : static_cast<wchar_t>(o + 0x40);
      } else {
        premier = static_cast<wchar_t>(commun::unicode_de(o));
      }
    }
    for (size_t j = 0; j < n; ++j, ++colonne) {
      if (colonne < x0 || colonne >= x0 + largeur) continue;
      size_t k = colonne - x0;
      sortie[k] = o == '\t' ? L' ' : j == 0 ? premier : second;
      if (octets) (*octets)[k] = i;
    }
  }
}

}  // namespace ui
