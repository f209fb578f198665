#pragma once
// The print operation, on the system spooler (lp).
#include <chrono>
#include <string>

#include "ui/application.h"

namespace shell {

// How long the whole exchange with lp may take, the writing of the job included, before
// lp is stopped and the job is given up.
inline std::chrono::milliseconds Delai_impression{15000};

// Heading (may be empty), body, confirmation text.
void Imprimer_document(ui::Application& app, const std::string& entete, const std::string& corps,
                       const std::string& confirmation);
// Sets app.imprimer to the print operation, for the windows that print.
void Installer_impression(ui::Application& app);
// Imprimer of the main window: the program, headed by the current file name.
void Imprimer_Click(ui::Application& app);

}  // namespace shell
