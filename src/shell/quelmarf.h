#pragma once
// The main window Quelmarf and the start-up.
#include <memory>

#include "shell/ligne_commande.h"
#include "ui/application.h"

namespace shell {

inline constexpr const char* NOM_PRODUIT = "Quelmar V1.08F";

// Makes the main window with its controls and menus, its events wired.
std::unique_ptr<ui::Fenetre> creer_Quelmarf(ui::Application& app);

// Start-up order: dialogs, colour settings, About with its picture, main window, events.
// The options may name the machine (no machine window then) and a program opened once the
// main window is loaded. Returns the exit status: 0 after Quit or the window's close,
// 1 after a failed start.
int Demarrer(ui::Application& app, const Options_demarrage& options = {});

}  // namespace shell
