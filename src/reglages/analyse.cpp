/*
 * Sorts a settings line into its kind and cuts out its name and value, while Parcours steps
 * through a whole text to supply such lines. Positions found by analyser count from the start of
 * the line, so a caller adds debut to place them in the text. The views point into the caller's
 * text, which must outlive them.
 */
#include "reglages/analyse.h"

#include "commun/lignes.h"

namespace reglages::analyse {

bool blanc(char c) { return c == ' ' || c == '\t'; }

std::string_view sans_blancs(std::string_view s) {
  size_t d = 0;
  while (d < s.size() && blanc(s[d])) ++d;
  size_t f = s.size();
  while (f > d && blanc(s[f - 1])) --f;
  return s.substr(d, f - d);
}

// Only A-Z is folded, by hand, so the locale plays no part and accented bytes must be equal.
bool meme_nom(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

Ligne analyser(std::string_view ligne) {
  Ligne l;
  std::string_view t = sans_blancs(ligne);
  if (t.empty()) return l;
  if (t.front() == ';' || t.front() == '#') {
    l.genre = Genre_ligne::commentaire;
    return l;
  }
  if (t.front() == '[') {
    // "[name]" alone on its line; blanks inside the brackets do not count.
    if (t.back() != ']' || t.size() < 2) {
      l.genre = Genre_ligne::incorrecte;
      return l;
    }
    l.nom = sans_blancs(t.substr(1, t.size() - 2));
    bool propre = !l.nom.empty() && l.nom.find_first_of("[]") == std::string_view::npos;
    l.genre = propre ? Genre_ligne::section : Genre_ligne::incorrecte;
    return l;
  }
  // Searched in the untrimmed line to keep positions true. The first "=" counts, so a value may
  // hold others.
  size_t egal = ligne.find('=');
  if (egal == std::string_view::npos) {
    l.genre = Genre_ligne::incorrecte;
    return l;
  }
  l.nom = sans_blancs(ligne.substr(0, egal));
  if (l.nom.empty()) {
    l.genre = Genre_ligne::incorrecte;
    return l;
  }
  l.genre = Genre_ligne::cle;
  l.egal = egal;
  // With "A = 12 " egal is 2, d stops at 4 and f at 6, which leaves "12".
  size_t d = egal + 1;
  while (d < ligne.size() && blanc(ligne[d])) ++d;
  size_t f = ligne.size();
  while (f > d && blanc(ligne[f - 1])) --f;
  if (d == f) d = f = ligne.size();
  l.debut_valeur = d;
  l.fin_valeur = f;
  l.valeur = ligne.substr(d, f - d);
  return l;
}

bool Parcours::suivante() {
  if (position >= texte.size()) return false;
  debut = position;
  fin = commun::chercher_fin_ligne(texte, debut);
  // A last line without a line end adds nothing here, so position reaches the text's size and the
  // next call returns false.
  apres = fin + commun::longueur_fin_ligne(texte, fin);
  position = apres;
  ++numero;
  return true;
}

}  // namespace reglages::analyse
