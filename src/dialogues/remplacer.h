#pragma once
// The Remplacer dialog: the text to find, the new text, the case and whole-word choices,
// and the buttons that replace this occurrence, skip it or replace them all.
#include <functional>

#include "ui/application.h"

namespace dialogues {

inline constexpr const char* FENETRE_REMPLACER = "frmRemplacer";

enum class Action_remplacer { remplacer, ignorer, tout };

// Shows the dialog modally, its fields and choices as app.remplacer holds them. Each button
// first writes the fields and choices back to app.remplacer, then calls agir; the dialog
// stays open until Fermer or the toolkit's close.
void Remplacer(ui::Application& app, const std::function<void(Action_remplacer)>& agir);

}  // namespace dialogues
