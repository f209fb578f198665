#pragma once
// The machine chosen: its settings read beside it, and their mistakes shown once.
#include "shell/etat.h"
#include "ui/application.h"

namespace shell {

// Reads the settings of etat.Fichier_machine into etat.reglages. A file with mistakes gets
// one box naming them, not again until the file changes.
void Lire_reglages_machine(ui::Application& app, Etat& etat);

}  // namespace shell
