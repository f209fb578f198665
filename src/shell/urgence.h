#pragma once
// Nothing lost when the terminal dies: on SIGHUP, SIGTERM, SIGINT or SIGQUIT the unsaved
// program is written to an emergency file beside its own, then the program ends.
#include <string>

#include "ui/application.h"

namespace shell {

// The signal handlers only set a flag; app.ecran.veille acts on it from the event loop.
void Installer_urgence(ui::Application& app);

// Writes the program when it has unsaved changes: beside the current file (its name +
// ".SAV"), or QUELMAR.SAV in the current directory when there is none. The original is
// never touched. Returns the name written, or "" when there was nothing to save.
// On a failed write, erreur holds the reason.
std::string Sauvegarde_urgence(ui::Application& app, std::string& erreur);

// The signal received since Installer_urgence, 0 for none.
int Signal_recu();

}  // namespace shell
