#pragma once
#include "ui/application.h"

namespace verification {

// Makes Verif1 and shows it modally.
void Montrer_Verif1(ui::Application& app);

}  // namespace verification
