#pragma once
// The renumbering commands of the main window and their messages.
#include <cstddef>
#include <string>
#include <vector>

#include "renumerotation/renumerotation.h"
#include "ui/application.h"

namespace renumerotation::fenetre {

// Click of RenumLignes: confirmation, then the whole text renumbered by 10.
void RenumLignes_Click(ui::Application& app);
// Click of RenumOptions: the options dialog, then the renumbering it asks for.
void RenumOptions_Click(ui::Application& app);

// Renumbers the program box's text with these options, as a long operation the user can
// stop: a refusal or a text too long for the box is said in a box and changes nothing;
// with a title, numbers past 99999 are asked for first in a box of that title; references
// naming no block are reported in one box, then the whole text is replaced.
// selection: the lines renumbered stay selected.
void Renumeroter_programme(ui::Application& app, const Options& options, bool selection,
                           const std::string& titre_avertissement);

// Many controls read at most five digits after N.
inline constexpr long long NUMERO_CINQ_CHIFFRES = 99999;
// The line a confirmation adds when the last number written passes 99999; "" otherwise.
std::string Avertissement_cinq_chiffres(long long dernier);

// The text of the box that reports references naming no block: the message above a list
// of them, each with its line (nombre of them in all).
std::string Texte_references_perdues(const std::vector<Reference_perdue>& perdues, std::size_t nombre);

}  // namespace renumerotation::fenetre
