#include "shell/machine.h"

#include "reglages/reglages.h"

namespace shell {

void Lire_reglages_machine(ui::Application& app, Etat& etat) {
  etat.reglages = reglages::lire_reglages_machine(etat.Fichier_machine);
  if (reglages::boite_a_montrer(etat.reglages, etat.reglages_montres))
    app.ecran.message(reglages::titre_boite(), reglages::texte_boite(etat.reglages), ui::Boutons::ok);
}

}  // namespace shell
