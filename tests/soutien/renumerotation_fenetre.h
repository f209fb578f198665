#pragma once
// The box of references naming no block, for a list that holds them all.
#include <string>
#include <vector>

#include "renumerotation/fenetre/renumerotation.h"

namespace soutien {

inline std::string Texte_references_perdues(const std::vector<renumerotation::Reference_perdue>& perdues) {
  return renumerotation::fenetre::Texte_references_perdues(perdues, perdues.size());
}

}  // namespace soutien
