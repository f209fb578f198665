#pragma once
// The Edition menu: undo and redo, cut, copy, paste on the program's own clipboard, find,
// find again and replace.
#include <cstddef>
#include <string>
#include <string_view>

#include "shell/etat.h"
#include "ui/application.h"

namespace shell {

void Annuler_Click(ui::Application& app);
void Retablir_Click(ui::Application& app);
void Couper_Click(ui::Application& app);
void Copier_Click(ui::Application& app);
void Coller_Click(ui::Application& app);
// The largest text that Copy and Cut hand to the system's clipboard too: tmux drops a
// sequence of about a megabyte without a word.
inline constexpr size_t TAILLE_MAX_PRESSE_PAPIERS_SYSTEME = 100 * 1000;
// After Copy or Cut: the clipboard handed to the system's too, unless the user's settings
// say no; a text past the limit stays inside, which the row under the program says.
void Envoyer_presse_papiers(ui::Application& app, const Etat& etat);
void chercher_Click(ui::Application& app, Etat& etat);
void Chercher_suite_Click(ui::Application& app, Etat& etat);
void Remplacer_Click(ui::Application& app, Etat& etat);

// First occurrence of motif in texte at or after depuis; npos when none. Without casse,
// letters match their other case (the code page 850 table); with mot_entier, the occurrence
// has no letter, digit, "_" or "." right before or after it.
size_t Trouver(std::string_view texte, std::string_view motif, size_t depuis, bool casse, bool mot_entier);
// The same in a text box's text, window after window; a stop answers npos.
size_t Trouver_texte(const texte::Texte& texte, std::string_view motif, size_t depuis, bool casse, bool mot_entier,
                     commun::Avancement& avancement);

// Where the caret is, and how full the program is: "L 12 C 5   3 456 / 67 108 864".
std::string Position_curseur(const ui::Controle& c);

}  // namespace shell
