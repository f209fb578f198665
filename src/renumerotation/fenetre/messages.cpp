// The messages of renumbering: the references naming no block, the numbers past five digits.
#include "commun/cp850.h"
#include "commun/nombres.h"
#include "renumerotation/fenetre/renumerotation.h"

namespace renumerotation::fenetre {

// The list stops at ten references, and the closing count comes from nombre, the full total, since
// Renumeroter_programme keeps no more than ten in perdues: with nombre at 12 the text ends "... et
// 2 autres." A nombre of 0 gives the first sentence alone.
std::string Texte_references_perdues(const std::vector<Reference_perdue>& perdues, std::size_t nombre) {
  std::string texte =
      commun::cp850("Correspondance de blocs non trouvée. La renumérotation ne sera pas complète");
  if (nombre == 0) return texte;
  constexpr std::size_t MONTREES = 10, LONGUEUR = 40;
  texte += "\r\n";
  for (std::size_t i = 0; i < perdues.size() && i < MONTREES; ++i) {
    std::string ecrite = perdues[i].ecrite;
    // 37 characters and the three dots make 40 again, so a cut reference is never longer than an
    // uncut one.
    if (ecrite.size() > LONGUEUR) ecrite = ecrite.substr(0, LONGUEUR - 3) + "...";
    texte += "\r\nLigne " + commun::entier(static_cast<long long>(perdues[i].ligne)) + " : " + ecrite;
  }
  if (nombre > MONTREES) {
    std::size_t reste = nombre - MONTREES;
    texte += "\r\n... et " + commun::entier(static_cast<long long>(reste)) + (reste == 1 ? " autre." : " autres.");
  }
  return texte;
}

// An empty result means no warning is needed; RenumLignes_Click tests for it before adding to its
// question.
std::string Avertissement_cinq_chiffres(long long dernier) {
  if (dernier <= NUMERO_CINQ_CHIFFRES) return "";
  return commun::cp850("Les numéros iront jusqu'à N") + commun::entier(dernier) +
         commun::cp850(" : beaucoup de commandes ne lisent que 5 chiffres après N.");
}

}  // namespace renumerotation::fenetre
