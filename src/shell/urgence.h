#pragma once
// Nothing lost when the terminal dies: on SIGHUP, SIGTERM, SIGINT or SIGQUIT the unsaved
// program is written to an emergency file beside its own, then the program ends.
#include <string>

#include "shell/etat.h"
#include "ui/application.h"

namespace shell {

// The signal handlers only set a flag and wake the event loop, where app.ecran.veille acts on it.
void Installer_urgence(ui::Application& app, const Etat& etat);

// Writes the program when it has unsaved changes to a new file: beside the current file
// (its name + ".SAV", with the program's permissions), else QUELMAR.SAV in the current
// directory, the home directory, then the temporary one (0600). A name taken gives the
// next one (.SAV1, .SAV2...); no existing file, link or original is ever written.
// Returns the name written, or "" when there was nothing to save or nowhere to write it;
// then erreur holds the reasons.
std::string Sauvegarde_urgence(ui::Application& app, const Etat& etat, std::string& erreur);

}  // namespace shell
