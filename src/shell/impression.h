#pragma once
// The print operation, on the system spooler (lp).
#include <string>

#include "ui/application.h"

namespace shell {

// Heading (may be empty), body, confirmation text.
void Imprimer_document(ui::Application& app, const std::string& entete, const std::string& corps,
                       const std::string& confirmation);
// Sets app.imprimer to the print operation, for the windows that print.
void Installer_impression(ui::Application& app);
// Imprimer of the main window: the program, headed by the current file name.
void Imprimer_Click(ui::Application& app);

}  // namespace shell
