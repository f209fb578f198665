// The catalogue lists of the main window, filled from the current machine file.
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/fenetre/catalogue.h"
#include "commun/lignes.h"

namespace catalogue::fenetre {

bool Ouvrir_fichier_machine(ui::Application& app, std::string& Fichier_machine, std::string& contenu) {
  contenu.clear();
  // Only this local copy loses its blanks; the caller's Fichier_machine keeps them.
  std::string nom(commun::sans_blancs(Fichier_machine));
  if (nom.empty()) {
    Montrer_LesMachines(app, Fichier_machine);
    // The window writes the choice through the reference, so the name has to be taken again once
    // the window has closed.
    nom = std::string(commun::sans_blancs(Fichier_machine));
  }
  return Lire_fichier_machine(nom, contenu);
}

int Charger_fonctions(ui::Application& app, std::string& Fichier_machine) {
  std::string contenu;
  if (!Ouvrir_fichier_machine(app, Fichier_machine, contenu)) return -1;
  ui::Controle& liste = app.principale->Liste_Fct1;
  const std::vector<std::string> titres = Titres_fonctions(contenu);
  // The list is not emptied first, unlike in Charger_sous_fonctions: a second call would show each
  // title twice.
  for (const std::string& titre : titres) liste.ajouter(titre);
  return static_cast<int>(titres.size());
}

int Charger_sous_fonctions(ui::Application& app, std::string& Fichier_machine, int niveau, const std::string& titre) {
  std::string contenu;
  if (!Ouvrir_fichier_machine(app, Fichier_machine, contenu)) return -1;
  ui::Controle& liste = app.principale->Liste_Fct(niveau);
  // Emptied only once the file has been read, so a failed read leaves the entries as they were,
  // while a title not found leaves the list empty.
  Vider_liste(liste);
  std::vector<std::string> titres;
  // -1 and 0 are not the same to Choisir_entree: 0 means a function without sub-entries, whose
  // code is inserted at once, while -1 opens the next level empty.
  if (!Titres_sous_fonctions(contenu, niveau, titre, titres)) return -1;
  for (const std::string& t : titres) liste.ajouter(t);
  return static_cast<int>(titres.size());
}

std::string Lire_code_fonction(ui::Application& app, std::string& Fichier_machine, const std::string& titre) {
  std::string contenu;
  if (!Ouvrir_fichier_machine(app, Fichier_machine, contenu)) return "";
  return Code_fonction(contenu, titre);
}

}  // namespace catalogue::fenetre
