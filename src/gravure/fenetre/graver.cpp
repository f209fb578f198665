// The click of Graver: the inputs read from the window, the program generated into it.
#include <string>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/nombres.h"
#include "gravure/fenetre/burinex.h"
#include "gravure/generation.h"
#include "gravure/police.h"
#include "ui/ecran.h"

namespace gravure::fenetre {

// The inputs are tested in the order font, scale, text, and the first one missing ends the click
// with its own message, so Programme keeps its former content. Lengths and scale are converted
// only once the font has been read.
void Graver_texte(ui::Application& app, ui::Fenetre& f) {
  static const std::string titre = "Erreur sur Burinex";
  auto erreur = [&](const std::string& texte) {
    app.ecran.message(titre, texte, ui::Boutons::ok);
  };
  const std::string nom = f["nom_police"].legende;
  if (nom.empty()) return erreur("Il faut choisir une police !");
  if (f["Echelle"].legende.empty()) return erreur(commun::cp850("Il faut saisir une échelle !"));
  const std::string texte = f["Texte_a_graver"].texte.chaine();
  if (texte.empty()) return erreur(commun::cp850("Il faut saisir un texte à graver !"));

  Police_generation police = Lire_police_generation(nom);
  if (!police.echec.ok()) {
    // A lack of channel does not return: police.etat still has its initial value, so the test
    // below is passed over and the generation runs on the empty table.
    if (!police.echec.plus_de_canal()) return erreur(commun::message_lecture(nom, police.echec));
    // No file channel: the table stays empty and the first character is reported unknown.
    erreur(commun::cp850("Accès disque impossible!"));
  } else if (police.etat != Etat_police::correcte) {
    return erreur(Message_police(police.etat, nom));
  }

  const float largeur = static_cast<float>(commun::valeur(f["Largeur_unit"].legende));
  const float intervalle = static_cast<float>(commun::valeur(f["Intervalle_unit"].legende));
  const float echelle = static_cast<float>(commun::valeur(f["Echelle"].legende));
  Resultat_gravure r = Generer_programme(police.table, largeur, intervalle, echelle, texte);
  // Stored before the report and even after an error, so the blocks written ahead of the faulty
  // character can be read in the window.
  f["Programme"].fixer_texte(r.programme);
  if (r.erreur) app.ecran.message("", Rapport_erreurs(r.Erreurs_police, r.ligne_fautive), ui::Boutons::ok);
}

}  // namespace gravure::fenetre
