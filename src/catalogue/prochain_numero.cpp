// The number the next block inserted gets, read from the end of the program.
#include <cmath>
#include <limits>
#include <string_view>

#include "catalogue/catalogue.h"
#include "commun/nombres.h"

namespace catalogue {

namespace {

long long numero_de_ligne(std::string_view ligne) {
  std::string_view chiffres = ligne.substr(1);
  size_t blanc = chiffres.find(' ');
  if (blanc != std::string_view::npos) chiffres = chiffres.substr(0, blanc);
  double v = std::round(commun::valeur(chiffres));
  // Block numbers are 32-bit: no wrap to negative numbers, nothing out of range.
  constexpr double borne = std::numeric_limits<int>::max();
  if (v > borne) v = borne;
  if (v < -borne) v = -borne;
  return static_cast<long long>(v);
}

// Only lines that have their line end count, and the last one that begins with N decides.
std::string_view derniere_ligne_N(std::string_view texte) {
  std::string_view derniere;
  const size_t n = texte.size();
  size_t debut = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = texte[i];
    if (c != '\r' && c != '\n') continue;
    if (debut < i && texte[debut] == 'N') derniere = texte.substr(debut, i - debut);
    if (c == '\r' && i + 1 < n && texte[i + 1] == '\n') ++i;
    debut = i + 1;
  }
  return derniere;
}

}  // namespace

long long Prochain_numero(const texte::Texte& programme) {
  if (programme.empty()) return 10;
  // The last lines only, from the start of a line, as many as it takes to meet one.
  for (size_t n = size_t{1} << 12;; n *= 8) {
    const size_t p = programme.size() > n ? programme.size() - n : 0;
    const size_t debut = programme.debut_ligne(programme.ligne_de(p));
    const std::string fin = programme.substr(debut);
    std::string_view derniere = derniere_ligne_N(fin);
    // Its number alone is read.
    if (!derniere.empty()) return numero_de_ligne(derniere) + 10;
    if (debut == 0) return 10;
  }
}

}  // namespace catalogue
