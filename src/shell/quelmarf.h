#pragma once
// The main window Quelmarf and the start-up.
#include <memory>

#include "shell/etat.h"
#include "shell/ligne_commande.h"
#include "ui/application.h"

namespace shell {

inline constexpr const char* NOM_PRODUIT = "Quelmar V1.08F";

// Makes the main window with its controls and menus, its events wired; app reaches its
// controls from then on. Its commands keep their state in etat.
std::unique_ptr<ui::Fenetre> creer_Quelmarf(ui::Application& app, Etat& etat);

// Start-up order: dialogs, colour settings, About with its picture, main window, events.
// The options may name the machine (no machine window then) and a program opened once the
// main window is loaded. Returns the exit status: 0 after Quit or the window's close,
// 1 after a failed start.
// prelecture: what was read ahead of the files the options name, or nullptr.
int Demarrer(ui::Application& app, Etat& etat, const Options_demarrage& options = {},
             Prelecture* prelecture = nullptr);

}  // namespace shell
