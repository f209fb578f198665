#pragma once
#include <functional>
#include <string>

#include "ui/application.h"

namespace renumbering {

// Click of RenumLignes: confirmation, then the whole text renumbered by 10.
void RenumLignes_Click(ui::Application& app);

}  // namespace renumbering
