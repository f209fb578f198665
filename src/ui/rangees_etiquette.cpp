/*
 * Splits a caption into lines at its breaks, then wraps each line into rows. The rows are views
 * into the caption, so its characters must outlive the returned vector.
 */
#include "ui/rangees_etiquette.h"

namespace ui {

namespace {

void couper(std::string_view ligne, size_t largeur, std::vector<std::string_view>& rangees) {
  size_t d = 0;
  while (largeur > 0 && ligne.size() - d > largeur) {
    // With a width of 3, "abc def" gives "abc", skips the blank and leaves "def".
    if (ligne[d + largeur] == ' ') {  // the row ends right before a blank
      rangees.push_back(ligne.substr(d, largeur));
      d += largeur + 1;
      continue;
    }
    const size_t blanc = ligne.rfind(' ', d + largeur - 1);
    // A blank at or before d would give an empty row or step back.
    if (blanc != std::string_view::npos && blanc > d) {
      size_t fin_mot = ligne.find(' ', blanc + 1);
      if (fin_mot == std::string_view::npos) fin_mot = ligne.size();
      // A word that a row cannot hold is cut anyway: it starts on this row.
      if (fin_mot - (blanc + 1) <= largeur) {
        rangees.push_back(ligne.substr(d, blanc - d));
        d = blanc + 1;
        continue;
      }
    }
    rangees.push_back(ligne.substr(d, largeur));
    d += largeur;
  }
  rangees.push_back(ligne.substr(d));
}

}  // namespace

std::vector<std::string_view> Rangees_etiquette(std::string_view legende, size_t largeur) {
  std::vector<std::string_view> rangees;
  size_t d = 0;
  while (true) {
    const size_t f = legende.find_first_of("\r\n", d);
    if (f == std::string_view::npos) {
      couper(legende.substr(d), largeur, rangees);
      break;
    }
    couper(legende.substr(d, f - d), largeur, rangees);
    // A caption ending in a break leaves d at its size, which adds a last empty row.
    d = f + (legende[f] == '\r' && f + 1 < legende.size() && legende[f + 1] == '\n' ? 2 : 1);
  }
  return rangees;
}

}  // namespace ui
