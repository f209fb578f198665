#pragma once
// Renumbering on a plain string, as the tests write their programs.
#include <string_view>

#include "renumerotation/renumerotation.h"

namespace soutien {

inline renumerotation::Resultat Renumeroter_avec(std::string_view texte, const renumerotation::Options& options) {
  return renumerotation::Renumeroter(texte::Texte(texte), options, commun::sans_avancement());
}

}  // namespace soutien
