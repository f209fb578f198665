#include "shell/machine.h"

#include <algorithm>

#include "reglages/reglages.h"
#include "transmission/fenetre/transmission.h"

namespace shell {

void Lire_reglages_machine(ui::Application& app, Etat& etat) {
  etat.reglages = reglages::lire_reglages_machine(etat.Fichier_machine);
  // The [transmission] values the section's reader refuses are mistakes of the file too.
  transmission::fenetre::reglages_de(etat.reglages, &etat.reglages.messages);
  std::stable_sort(etat.reglages.messages.begin(), etat.reglages.messages.end(),
                   [](const reglages::Message& a, const reglages::Message& b) { return a.ligne < b.ligne; });
  if (reglages::boite_a_montrer(etat.reglages, etat.reglages_montres))
    app.ecran.message(reglages::titre_boite(), reglages::texte_boite(etat.reglages), ui::Boutons::ok);
}

}  // namespace shell
