#pragma once
// Nothing lost when the terminal dies: on SIGHUP, SIGTERM, SIGINT or SIGQUIT the unsaved
// program is written to an emergency file beside its own, then the program ends. When it
// can be written nowhere, the program stays up on TERM, INT or QUIT and says so.
#include <string>

#include "shell/etat.h"
#include "ui/application.h"

namespace shell {

// The signal handlers only set a flag and wake the event loop, where app.ecran.veille acts on it.
void Installer_urgence(ui::Application& app, const Etat& etat);

// The newest rescue beside the program (NOM.SAV, NOM.SAV1...), when it is newer than the
// program: its full name, or "".
std::string Secours_recent(const std::string& nom);

// Writes the program when it has unsaved changes to a new file: beside the current file
// (its name + ".SAV", with the program's permissions), else QUELMAR.SAV in the current
// directory, the home directory, then the temporary one (0600), each directory once. A name
// taken gives the next one (.SAV1, .SAV2...); no existing file, link or original is ever
// written, and a rescue is whole or absent. Nothing of the text is copied.
// Returns the name written, or "" when there was nothing to save or nowhere to write it;
// then erreur holds the reasons.
std::string Sauvegarde_urgence(ui::Application& app, const Etat& etat, std::string& erreur);

}  // namespace shell
