#pragma once
// The Fichier menu: New, Open, Save, Save as, Print, Quit.
#include <string>

#include "ui/application.h"

namespace shell {

void Nouveau_Click(ui::Application& app);
void Ouvrir_Click(ui::Application& app);
// Open once the file is chosen: reads the file of that full name into the program, with
// Open's checks and messages; false (after its message) when it could not be read.
bool Ouvrir_fichier(ui::Application& app, const std::string& nom);
void Sauvegarder_Click(ui::Application& app);
// Save as, also run as a procedure by New, Open and Save; true when the file was written.
bool Sauvegarder_sous(ui::Application& app);
// Sets app.imprimer to the print operation, for the windows that print.
void Installer_impression(ui::Application& app);
// Imprimer of the main window: the program, headed by the current file name.
void Imprimer_Click(ui::Application& app);
void Quitter_Click(ui::Application& app);
// The toolkit's close of the main window (close box, Ctrl+F4): with unsaved work, the
// save-first question first; the program ends only once the work is saved or let go.
void Fermer_Quelmarf(ui::Application& app);

}  // namespace shell
