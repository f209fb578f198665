#pragma once
// The catalogue lists of the main window, value entry and block insertion, and the machine
// selection window.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "ui/application.h"

namespace catalogue::fenetre {

// ---- the lists, filled from the current machine file
// No file stays open: each reader takes the whole file afresh at each call.
// Fichier_machine is the current machine file's name, which LesMachines writes.
// The text of the current machine file (Fichier_machine less its blanks, opened by its bare
// name in the current directory). With no machine chosen yet, LesMachines is shown first.
// False when there is still no name, or the file cannot be read.
bool Ouvrir_fichier_machine(ui::Application& app, std::string& Fichier_machine, std::string& contenu);
// The level-1 titles appended to Liste_Fct1; -1 when the file cannot be opened.
int Charger_fonctions(ui::Application& app, std::string& Fichier_machine);
// The sub-entries of titre appended to the list of level niveau (2, 3, 4); -1 on failure.
int Charger_sous_fonctions(ui::Application& app, std::string& Fichier_machine, int niveau, const std::string& titre);
// The code template of a function; "" when the file cannot be opened.
std::string Lire_code_fonction(ui::Application& app, std::string& Fichier_machine, const std::string& titre);

// ---- navigation
// Sets the click events of Liste_Fct1 to Liste_Fct4 and Annule of the main window; they
// read the machine file Fichier_machine names when they are clicked.
void Brancher_catalogue(ui::Application& app, std::string& Fichier_machine);
// Level 1 shown: Liste_Fct1 alone at its full height, the list title, Annule hidden.
// Etat_niveau1 is the same without moving the focus (the main window's load).
void Etat_niveau1(ui::Application& app);
void Retour_niveau1(ui::Application& app);
void Vider_liste(ui::Controle& liste);
// The click of the list of level niveau (1 to 4) on its current entry.
void Choisir_entree(ui::Application& app, std::string& Fichier_machine, int niveau);

// ---- value entry and insertion
std::string Remplacer_champ(ui::Application& app, const std::string& a);
std::string Saisir_valeur(ui::Application& app, const std::string& corps);
// Every field of the template replaced, left to right. A "#" that opens no field ends
// the expansion: the text is taken as it stands.
std::string Developper_modele(ui::Application& app, std::string texte);
void Inserer_blocs(ui::Application& app, std::string p);
// The chosen function: its template read, expanded and appended to the program.
void Inserer_fonction(ui::Application& app, std::string& Fichier_machine, const std::string& titre);

// ---- machine selection
// Where LesMachines looks, and the machine it shows chosen first.
struct Choix_machines {
  // In order; the current directory alone unless the start-up gives more.
  std::vector<Lieu_machines> lieux = {{"", Lieu_courant()}};
  // A full name: the entry of that file is the one selected at load (else the first).
  std::string derniere;
  static std::string Lieu_courant();  // "répertoire courant"
};
// The window LesMachines, its events wired (loaded by the modal run); the choice is written
// to Fichier_machine.
std::unique_ptr<ui::Fenetre> creer_LesMachines(ui::Application& app, std::string& Fichier_machine,
                                               const Choix_machines& choix = {});
// Makes LesMachines and shows it modally.
void Montrer_LesMachines(ui::Application& app, std::string& Fichier_machine, const Choix_machines& choix = {});
// A machine file's name made full from the current directory ("" stays "").
std::string Nom_complet_machine(const std::string& fichier);

}  // namespace catalogue::fenetre
