#pragma once
// The Remplacer dialog: the text to find, the new text, the case and whole-word choices,
// and the buttons that replace this occurrence, skip it or replace them all.
#include <functional>
#include <string>

#include "ui/application.h"

namespace dialogues {

inline constexpr const char* FENETRE_REMPLACER = "frmRemplacer";

enum class Action_remplacer { remplacer, ignorer, tout };

// What the fields and choices of the dialog held when it last closed.
struct Champs_remplacer {
  std::string cherche, remplace;
  bool casse = false, mot_entier = false;
};

// Shows the dialog modally, its fields and choices as champs holds them. Each button first
// writes the fields and choices back to champs, then calls agir; the dialog stays open until
// Fermer or the toolkit's close.
void Remplacer(ui::Application& app, Champs_remplacer& champs, const std::function<void(Action_remplacer)>& agir);

}  // namespace dialogues
