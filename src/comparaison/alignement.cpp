// The alignment of two sequences of lines, for keys of any kind.
#include "comparaison/myers.h"

namespace comparaison {

Alignement aligner(const Cles_lignes& cles, commun::Avancement& avancement) {
  if (!cles.voisines) return aligner_avec(cles.gauche, cles.droite, [](std::size_t, std::size_t) { return true; }, avancement);
  return aligner_avec(cles.gauche, cles.droite, cles.voisines, avancement);
}

}  // namespace comparaison
