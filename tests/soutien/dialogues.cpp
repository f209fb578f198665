/*
 * Each function returns a closure that plays the user on the window it is later given: it fills a
 * field where one is needed, then clicks a button.
 */
#include "commun/fichiers.h"
#include "soutien/soutien.h"

namespace soutien {

std::function<void(ui::Fenetre&)> choisir_fichier(std::string repertoire, std::string nom) {
  // Captured by copy, as the closure outlives these parameters.
  return [repertoire, nom](ui::Fenetre& f) {
    f["Nom"].fixer_texte(commun::nom_complet(repertoire, nom));
    ui::cliquer(f, "OK");
  };
}

std::function<void(ui::Fenetre&)> annuler() {
  return [](ui::Fenetre& f) { ui::cliquer(f, "Annuler"); };
}

std::function<void(ui::Fenetre&)> chercher(std::string texte) {
  return [texte](ui::Fenetre& f) {
    f["Texte"].fixer_texte(texte);
    ui::cliquer(f, "Suivant");
  };
}

std::function<void(ui::Fenetre&)> fermer_a_propos() {
  return [](ui::Fenetre& f) { ui::cliquer(f, "OK"); };
}

}  // namespace soutien
