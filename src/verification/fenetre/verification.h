#pragma once
#include <memory>

#include "ui/application.h"

namespace verification {

// Makes the window Verif1 with its controls and events; loading it looks up the rule file.
std::unique_ptr<ui::Fenetre> creer_Verif1(ui::Application& app);

// Makes Verif1 and shows it modally.
void Montrer_Verif1(ui::Application& app);

}  // namespace verification
