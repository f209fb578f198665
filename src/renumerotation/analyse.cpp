#include "renumerotation/analyse.h"

#include <algorithm>
#include <cstring>

namespace renumerotation {

namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }
bool blanc(char c) { return c == ' ' || c == '\t'; }
bool lettre(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char majuscule(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The value of a run of digits, for the codes of a block (G71, M99); a run too long for
// any code reads as -1.
long long code(std::string_view chiffres) {
  chiffres = cle(chiffres);
  if (chiffres.size() > 6) return -1;
  long long v = 0;
  for (char c : chiffres) v = v * 10 + (c - '0');
  return v;
}

// After digits ending at s: an "=", blanks allowed before it, makes them a value assigned.
bool affectation(std::string_view t, std::size_t s, std::size_t fin) {
  while (s < fin && blanc(t[s])) ++s;
  return s < fin && t[s] == '=';
}

// What a block starts with: "/" or "/digit", then N or n, then its number.
void lire_entete(std::string_view t, Ligne& l) {
  const std::size_t fin = l.fin;
  std::size_t p = l.texte;
  if (p < fin && t[p] == '/') {
    ++p;
    if (p < fin && chiffre(t[p])) ++p;
  }
  l.prefixe = p;
  if (p < fin && (t[p] == 'N' || t[p] == 'n')) {
    std::size_t q = p + 1;
    if (q < fin && lettre(t[q])) return;  // a sequence name (NPG80)
    std::size_t r = q;
    while (r < fin && blanc(t[r])) ++r;  // "N 10": the blanks belong to the number
    std::size_t s = r;
    while (s < fin && chiffre(t[s])) ++s;
    if (s == r) {
      // No digits: the old number is 0 and the words keep their spacing.
      if (affectation(t, q, fin)) return;  // N = 5, which numbered would read N10 = 5
      l.chiffres = l.fin_chiffres = l.reste = q;
    } else {
      if (affectation(t, s, fin)) return;  // N1=8001
      l.chiffres = r;
      l.fin_chiffres = l.reste = s;
    }
    l.bloc = true;
    return;
  }
  // Not a block: a number can go in front of anything but a comment, a "%", a program
  // start (O, ":") or another N word.
  std::size_t q = p;
  while (q < fin && blanc(t[q])) ++q;
  l.reste = q;
  l.numerotable = q < fin && std::strchr("(;%:OoNn", t[q]) == nullptr;
}

}  // namespace

std::string_view cle(std::string_view chiffres) {
  std::size_t p = chiffres.find_first_not_of('0');
  if (p == AUCUNE) return "0";
  return chiffres.substr(p);
}

Ligne analyser(std::string_view ligne) {
  Ligne l;
  l.fin = ligne.size();
  while (l.texte < l.fin && blanc(ligne[l.texte])) ++l.texte;
  lire_entete(ligne, l);
  return l;
}

bool debut_de_programme(std::string_view ligne, const Ligne& l) {
  return l.texte < l.fin && (ligne[l.texte] == 'O' || ligne[l.texte] == ':');
}

void lire_sauts(std::string_view t, std::size_t debut_ligne, std::size_t h, std::size_t fin,
                std::vector<Saut>& sauts) {
  sauts.clear();
  bool m97 = false, m99 = false, cycle = false, axe = false, ailleurs = false;
  bool avec_P = false, avec_Q = false;
  std::size_t p = h;
  while (p < fin) {
    const char c = t[p];
    if (c == '(') {
      while (p < fin && t[p] != ')') ++p;
      continue;
    }
    if (c == ';') break;
    if (!lettre(c) || (p > debut_ligne && lettre(t[p - 1]))) {
      ++p;
      continue;
    }
    const char L = majuscule(c);
    if (L == 'G' && fin - p >= 4 && majuscule(t[p + 1]) == 'O' && majuscule(t[p + 2]) == 'T' &&
        majuscule(t[p + 3]) == 'O') {
      std::size_t q = p + 4;
      while (q < fin && blanc(t[q])) ++q;
      std::size_t s = q;
      while (s < fin && chiffre(t[s])) ++s;
      if (s > q && !(s < fin && t[s] == '.')) sauts.push_back({p, q, s, 'G', true});
      p = std::max(s, p + 4);
      continue;
    }
    std::size_t q = p + 1;
    while (q < fin && blanc(t[q])) ++q;
    std::size_t s = q;
    while (s < fin && chiffre(t[s])) ++s;
    // A whole number: G71.1 or P100. name no block.
    const bool entier = s > q && !(s < fin && t[s] == '.');
    const long long v = entier ? code(t.substr(q, s - q)) : -1;
    switch (L) {
      case 'X': case 'Y': case 'Z':
        if (q < fin && (chiffre(t[q]) || std::strchr("+-.#[", t[q]) != nullptr)) axe = true;
        break;
      case 'G':
        if (v >= 70 && v <= 73) cycle = true;
        if (v == 4 || v == 65 || v == 76) ailleurs = true;  // a dwell, a macro call, threading
        break;
      case 'M':
        if (v == 97) m97 = true;
        if (v == 99) m99 = true;
        if (v == 98) ailleurs = true;  // a subprogram call: its P is a program number
        break;
      case 'P':
        if (entier) {
          sauts.push_back({p, q, s, 'P', false});
          avec_P = true;
        }
        break;
      case 'Q':
        if (entier) {
          sauts.push_back({p, q, s, 'Q', false});
          avec_Q = true;
        }
        break;
      default: break;
    }
    p = s > q ? s : p + 1;
  }
  // The first and last block of a lathe cycle; on a mill, G73 with axis words is a
  // peck-drilling cycle whose Q is a depth.
  const bool tournage = cycle && avec_P && avec_Q && !axe && !ailleurs;
  const bool retour = (m97 || m99) && !ailleurs;
  std::size_t garde = 0;
  for (const Saut& s : sauts) {
    bool prendre = s.genre == 'G' || (s.genre == 'P' && (tournage || retour)) || (s.genre == 'Q' && tournage);
    if (!prendre) continue;
    Saut g = s;
    // M99 P returns into the calling program: resolved like an N reference.
    g.par_programme = s.genre == 'G' || tournage || m97;
    sauts[garde++] = g;
  }
  sauts.resize(garde);
}

Reference_N prochaine_reference_N(std::string_view t, std::size_t h, std::size_t fin) {
  // A plain loop: on the few characters of a line, a library search costs more than it saves.
  for (std::size_t m = h; m < fin; ++m) {
    if (t[m] != 'N') continue;
    std::size_t s = m + 1;
    while (s < fin && chiffre(t[s])) ++s;
    if (s > m + 1 && !affectation(t, s, fin)) return {m, s};
    m = s - 1;
  }
  return {};
}

}  // namespace renumerotation
