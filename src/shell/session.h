#pragma once
// What the shell keeps from one run to the next and where it looks for its files: the places
// of the machine files, the memory of the last session, the user's quelmar.conf.
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "shell/etat.h"
#include "ui/application.h"

namespace shell {

// The places of the machine files, in order: the current directory, the user's own
// ($XDG_CONFIG_HOME/quelmar/machines), the installed ones (installees; "" = none).
std::vector<catalogue::Lieu_machines> Lieux_machines(const std::string& installees);
// A full name with the home directory written "~" (what a label shows).
std::string Nom_court(const std::string& chemin);

// Before the screen is taken: the places, the memory read from $XDG_STATE_HOME/quelmar and
// the user's quelmar.conf. What cannot be taken is said in etat.avis.
void Preparer_session(Etat& etat, const std::string& installees);
// $XDG_CONFIG_HOME/quelmar/quelmar.conf; "" when there is no place for it.
std::string Fichier_configuration();
// Its lines "cle = valeur" ("#" starts a comment): presse_papiers_terminal = oui | non.
void Lire_configuration(Etat& etat, const std::string& contenu, const std::string& nom);

// The one box of a start where no machine file is found anywhere (cp850).
std::string Titre_sans_machine();
std::string Texte_sans_machine(const std::vector<catalogue::Lieu_machines>& lieux);

// The memory written whole, when it has a place; a failed write is said once.
void Ecrire_memoire(Etat& etat);
// The machine just chosen, remembered by its full name.
void Machine_choisie(Etat& etat);
// The program that the box holds (its file, Titre_3) remembered with its caret's line, as it
// is left, and as it is just opened: then the caret goes back to the line remembered.
void Programme_quitte(ui::Application& app, Etat& etat);
void Programme_ouvert(ui::Application& app, Etat& etat);
// The last programs at the end of Fichier: "&1" to "&9", each opening its file. Made anew
// when the menu opens, never while one of its items runs.
void Menu_recents(ui::Application& app, Etat& etat);
// The colouring and the editor mode: set from the memory at load, remembered when toggled.
void Remettre_interrupteurs(ui::Application& app, Etat& etat);
void Retenir_interrupteurs(ui::Application& app, Etat& etat);

}  // namespace shell
