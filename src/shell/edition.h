#pragma once
// The Edition menu: cut, copy, paste on the program's own clipboard, and find.
#include "ui/application.h"

namespace shell {

void Couper_Click(ui::Application& app);
void Copier_Click(ui::Application& app);
void Coller_Click(ui::Application& app);
void chercher_Click(ui::Application& app);

}  // namespace shell
