#pragma once
// The window Apercu1, "Aperçu du parcours": the toolpath of a program drawn, its zoom,
// place and view under the keys, and a summary of the path below it.
#include <memory>
#include <string>
#include <string_view>

#include "apercu/parcours.h"
#include "ui/application.h"

namespace apercu::fenetre {

// The window for a program text; the moves of the block holding the caret are accented.
std::unique_ptr<ui::Fenetre> creer_Apercu1(ui::Application& app, std::string_view programme,
                                           size_t curseur);
// The same for a path already read, the moves of line ligne (from 1) accented.
std::unique_ptr<ui::Fenetre> creer_Apercu1(ui::Application& app, Parcours parcours, int ligne);

// Makes Apercu1 for the text and caret of a text box, and shows it modally.
void Montrer_Apercu1(ui::Application& app, const ui::Controle& source);

}  // namespace apercu::fenetre
