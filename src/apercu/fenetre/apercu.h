#pragma once
// The window Apercu1, "Aperçu du parcours": the toolpath of a program drawn, its zoom,
// place and view under the keys, a summary of the path below it, and a way from a move of
// the drawing to its block in the text.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "apercu/parcours.h"
#include "reglages/reglages.h"
#include "ui/application.h"

namespace apercu::fenetre {

// The text of a line of the program (from 1), as shown under the drawing.
using Texte_ligne = std::function<std::string(int ligne)>;
// What Enter does: the program box put on that line (from 1).
using Aller_a = std::function<void(int ligne)>;

// The window for a program text, read with the machine's settings; the moves of the block
// holding the caret are accented.
std::unique_ptr<ui::Fenetre> creer_Apercu1(ui::Application& app, std::string_view programme, size_t curseur,
                                           const reglages::Machine& reglages = {}, Aller_a aller = {});
// The same for a path already read, the moves of line ligne (from 1) accented.
std::unique_ptr<ui::Fenetre> creer_Apercu1(ui::Application& app, Parcours parcours, int ligne,
                                           Texte_ligne texte_ligne = {}, Aller_a aller = {});

// Makes Apercu1 for the text and caret of a text box, and shows it modally. Closed by Enter,
// the box's caret goes to the start of the block accented then.
void Montrer_Apercu1(ui::Application& app, ui::Controle& source, const reglages::Machine& reglages = {});

}  // namespace apercu::fenetre
