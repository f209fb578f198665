#pragma once
#include "ui/application.h"

namespace gravure::fenetre {

// Makes Burinex1 and shows it modally.
void Montrer_Burinex1(ui::Application& app);

}  // namespace gravure::fenetre
