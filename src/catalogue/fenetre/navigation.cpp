// The catalogue column of the main window: one list shown at a time, level 1 to 4.
// The open level is nothing but which list is visible.
#include "catalogue/fenetre/catalogue.h"
#include "commun/cp850.h"

namespace catalogue::fenetre {

namespace {

// The list of a lower level, shown alone in the place of Liste_Fct1, with Annule under it.
void Montrer_niveau(ui::Application& app, int niveau, const std::string& titre) {
  ui::Quelmarf_controles& q = *app.principale;
  for (int n = 1; n <= 4; ++n)
    if (n != niveau) q.Liste_Fct(n).montrer(false);
  ui::Controle& liste = q.Liste_Fct(niveau);
  liste.placer(5, 0, 14, 42);
  liste.montrer(true);
  q.Titre_Liste.fixer_legende(titre);
  q.Annule.montrer(true);
  // A keyboard user goes on choosing in the list just opened.
  q.fenetre.donner_focus(liste.nom);
}

}  // namespace

void Vider_liste(ui::Controle& liste) {
  while (liste.nombre() > 0) liste.retirer(liste.nombre() - 1);
}

void Etat_niveau1(ui::Application& app) {
  ui::Quelmarf_controles& q = *app.principale;
  q.Liste_Fct1.montrer(true);
  for (int n = 2; n <= 4; ++n) q.Liste_Fct(n).montrer(false);
  q.Liste_Fct1.placer(5, 0, 15, 42);
  q.Titre_Liste.fixer_legende(commun::cp850("Choix d'une fonction"));
  q.Annule.montrer(false);
}

void Retour_niveau1(ui::Application& app) {
  Etat_niveau1(app);
  app.principale->fenetre.donner_focus(app.principale->Liste_Fct1.nom);
}

void Inserer_fonction(ui::Application& app, std::string& Fichier_machine, const std::string& titre) {
  std::string texte = Developper_modele(app, Lire_code_fonction(app, Fichier_machine, titre));
  Inserer_blocs(app, std::move(texte));
}

void Choisir_entree(ui::Application& app, std::string& Fichier_machine, int niveau) {
  ui::Quelmarf_controles& q = *app.principale;
  std::string t = q.Liste_Fct(niveau).texte_courant();
  if (t.empty()) return;
  if (niveau < 4) {
    Vider_liste(q.Liste_Fct(niveau + 1));
    // -1 (file or title missing) opens the next level all the same, empty.
    if (Charger_sous_fonctions(app, Fichier_machine, niveau + 1, t) != 0) {
      Montrer_niveau(app, niveau + 1, t);
      return;
    }
  }
  Inserer_fonction(app, Fichier_machine, t);
  if (niveau > 1) Retour_niveau1(app);
}

void Brancher_catalogue(ui::Application& app, std::string& Fichier_machine) {
  ui::Quelmarf_controles& q = *app.principale;
  for (int n = 1; n <= 4; ++n)
    q.Liste_Fct(n).sur_clic = [&app, &Fichier_machine, n] { Choisir_entree(app, Fichier_machine, n); };
  q.Annule.sur_clic = [&app] { Retour_niveau1(app); };
  // Escape in a lower list is Annule, as the keyboard user expects of a list opened from another.
  for (int n = 2; n <= 4; ++n) q.Liste_Fct(n).sur_echap = [&app] { Retour_niveau1(app); };
}

}  // namespace catalogue::fenetre
