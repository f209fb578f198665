#pragma once
// The machine file readers, the catalogue lists, value entry and block insertion,
// and the machine selection window.
#include <string>

#include "ui/application.h"

namespace catalogue {

// ---- machine file readers
// The level-1 titles appended to Liste_Fct1; -1 when the file cannot be opened.
int Charger_fonctions(ui::Application& app);
// The sub-entries of titre appended to the list of level niveau (2, 3, 4); -1 on failure.
int Charger_sous_fonctions(ui::Application& app, int niveau, const std::string& titre);
// The code template of a function; "" when the file cannot be opened.
std::string Lire_code_fonction(ui::Application& app, const std::string& titre);

// ---- navigation
// Sets the click events of Liste_Fct1 to Liste_Fct4 and Annule on app.quelmarf.
void Brancher_catalogue(ui::Application& app);
void Retour_niveau1(ui::Application& app);
void Vider_liste(ui::Controle& liste);

// ---- value entry and insertion
std::string Remplacer_champ(ui::Application& app, const std::string& a);
std::string Saisir_valeur(ui::Application& app, const std::string& corps);
void Inserer_blocs(ui::Application& app, std::string p);

// ---- machine selection
// Makes LesMachines and shows it modally.
void Montrer_LesMachines(ui::Application& app);

}  // namespace catalogue
