// The line helpers: lines end at CR LF, LF or CR.
#include "commun/lignes.h"
#include "renumerotation/renumerotation.h"

namespace renumerotation {

std::size_t Compter_lignes(std::string_view texte) {
  if (texte.empty()) return 0;
  std::size_t n = 1;
  for (std::size_t p = commun::chercher_fin_ligne(texte); p < texte.size();
       p = commun::chercher_fin_ligne(texte, p + commun::longueur_fin_ligne(texte, p)))
    ++n;
  return n;
}

Bornes Bornes_ligne(std::string_view texte, std::size_t i) {
  if (i == 0 || texte.empty()) return {};
  std::size_t debut = 0;  // 0-based start of line i
  for (std::size_t j = 1; j < i; ++j) {
    std::size_t p = commun::chercher_fin_ligne(texte, debut);
    // No line end is left before line i is reached, so the text has fewer than i lines.
    if (p == texte.size()) return {};
    debut = p + commun::longueur_fin_ligne(texte, p);
  }
  return {debut + 1, commun::chercher_fin_ligne(texte, debut)};
}

std::string Lire_ligne(std::string_view texte, std::size_t i) {
  Bornes b = Bornes_ligne(texte, i);
  // Without this test premier - 1 would wrap around and substr would throw.
  if (b.premier == 0) return {};
  return std::string(texte.substr(b.premier - 1, b.dernier + 1 - b.premier));
}

std::size_t Ligne_de_position(const texte::Texte& texte, std::size_t position) { return texte.ligne_de(position) + 1; }

}  // namespace renumerotation
