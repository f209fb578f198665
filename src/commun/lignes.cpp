/*
 * Cuts a text held in memory into lines or comma-separated items and rewrites its line ends. The
 * scanning rests on two steps: one function finds where a line stops, the other tells how many
 * characters its end takes, so CR LF is passed as one. A reader keeps its position between calls,
 * so whole lines and single items can be read in turn from the same text. The views returned point
 * into the caller's text, which must outlive them.
 */
#include "commun/lignes.h"

namespace commun {

namespace {

bool blanc_ou_tabulation(char c) { return c == ' ' || c == '\t'; }

}  // namespace

size_t longueur_fin_ligne(std::string_view t, size_t i) {
  if (i >= t.size()) return 0;
  if (t[i] == '\n') return 1;
  if (t[i] != '\r') return 0;
  return i + 1 < t.size() && t[i + 1] == '\n' ? 2 : 1;
}

size_t chercher_fin_ligne(std::string_view t, size_t i) {
  // A plain loop: lines are short, and find_first_of tests each character against a set.
  while (i < t.size() && t[i] != '\r' && t[i] != '\n') ++i;
  // A start beyond the end is brought back to t.size(), so callers can test for "none" by equality
  // and pass the result to substr.
  return i < t.size() ? i : t.size();
}

std::string_view fin_ligne_du_texte(std::string_view t) {
  size_t p = chercher_fin_ligne(t);
  if (p == t.size()) return FIN_LIGNE;
  return t.substr(p, longueur_fin_ligne(t, p));
}

std::string avec_fins_ligne(std::string_view s, std::string_view fin) {
  std::string r;
  r.reserve(s.size() + s.size() / 16);
  size_t debut = 0;
  for (;;) {
    size_t p = chercher_fin_ligne(s, debut);
    r.append(s.substr(debut, p - debut));
    // The test follows the append so that a last line without an end is kept: "a\nb" gives "a",
    // fin, "b".
    if (p == s.size()) break;
    r.append(fin);
    debut = p + longueur_fin_ligne(s, p);
  }
  return r;
}

std::string_view Lecteur_lignes::ligne() {
  if (fin()) return {};
  size_t debut = position;
  size_t fin_ligne = chercher_fin_ligne(texte, debut);
  position = fin_ligne + longueur_fin_ligne(texte, fin_ligne);
  return texte.substr(debut, fin_ligne - debut);
}

std::string_view Lecteur_lignes::element() {
  // "10, 20\r\n30" gives "10", "20", "30". An empty item inside the text is returned ("a,\r\nb"
  // gives "a", "", "b"), but "a," gives only "a", since the comma leaves the position at the end.
  if (fin()) return {};
  size_t debut = position;
  size_t arret = texte.find_first_of(",\r\n", debut);
  if (arret == std::string_view::npos) arret = texte.size();
  std::string_view item = texte.substr(debut, arret - debut);
  // After the last item of a line the next read starts on the next line.
  position = arret < texte.size() && texte[arret] == ',' ? arret + 1 : arret + longueur_fin_ligne(texte, arret);
  // A sequential read drops the tabs around an item as well as the blanks.
  size_t a = 0, b = item.size();
  while (a < b && blanc_ou_tabulation(item[a])) ++a;
  while (b > a && blanc_ou_tabulation(item[b - 1])) --b;
  return item.substr(a, b - a);
}

std::vector<std::string_view> decouper_lignes(std::string_view texte) {
  std::vector<std::string_view> lignes;
  Lecteur_lignes lecteur(texte);
  while (!lecteur.fin()) lignes.push_back(lecteur.ligne());
  return lignes;
}

std::string_view sans_blancs_debut(std::string_view s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string_view{} : s.substr(i);
}

std::string_view sans_blancs_fin(std::string_view s) {
  size_t i = s.find_last_not_of(' ');
  return i == std::string_view::npos ? std::string_view{} : s.substr(0, i + 1);
}

std::string_view sans_blancs(std::string_view s) { return sans_blancs_fin(sans_blancs_debut(s)); }

}  // namespace commun
