#pragma once
// The Fichier menu: New, Open, Save, Save as, Print, Quit.
#include <string>

#include "shell/etat.h"
#include "ui/application.h"

namespace shell {

void Nouveau_Click(ui::Application& app, Etat& etat);
void Ouvrir_Click(ui::Application& app, Etat& etat);
// Open of a program of the Fichier menu's last ones: the save-first question, then the file.
void Ouvrir_recent_Click(ui::Application& app, Etat& etat, const std::string& nom);
// Open once the file is chosen: reads the file of that full name into the program, with
// Open's checks and messages; false (after its message) when it could not be read.
bool Ouvrir_fichier(ui::Application& app, Etat& etat, const std::string& nom);
// Open of a file chosen elsewhere (a program received): the save-first question when it is
// due, then Ouvrir_fichier; false when the program was not opened.
bool Ouvrir_apres_question(ui::Application& app, Etat& etat, const std::string& nom);
// The same with the file's text already read (at start-up, meanwhile).
bool Ouvrir_fichier(ui::Application& app, Etat& etat, const std::string& nom, texte::Texte* lu);
// When the main window is in front again (a dialog closed, the terminal's focus back): a
// file changed on disk since it was read or written is told once, and offered for reloading
// when nothing is unsaved.
void Verifier_fichier_sur_disque(ui::Application& app, Etat& etat);
void Sauvegarder_Click(ui::Application& app, Etat& etat);
// Save as, also run as a procedure by New, Open and Save; true when the file was written.
bool Sauvegarder_sous(ui::Application& app, Etat& etat);
// Imprimer of the main window: the program, headed by the current file name.
void Imprimer_Click(ui::Application& app);
void Quitter_Click(ui::Application& app, Etat& etat);
// The toolkit's close of the main window (close box, Ctrl+F4): with unsaved work, the
// save-first question first; the program ends only once the work is saved or let go.
void Fermer_Quelmarf(ui::Application& app, Etat& etat);

}  // namespace shell
