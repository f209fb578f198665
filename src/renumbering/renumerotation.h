#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "ui/application.h"

namespace renumbering {

// Click of RenumLignes: confirmation, then the whole text renumbered by 10.
void RenumLignes_Click(ui::Application& app);

// Renumbers the blocks (lines that start with "N" or "n" once their leading blanks are
// gone) by steps of pas, and rewrites every reference "N<digits>" after a line's first
// character with the new number of the first line whose old number it names. Every line
// loses its leading blanks. non_trouvee is called once per reference that names no old
// number; that reference stays as written. Returns 0.
// Lines end at CR LF only. Old numbers are compared as digit strings (N010 is 10), so no
// old number is too big; new numbers are pas x k in 64 bits. Linear in the text's length.
int Renumeroter(std::string& texte, int pas, const std::function<void()>& non_trouvee = {});

// Number of lines: 0 for an empty text, else 1 + the number of CR LF.
std::size_t Compter_lignes(std::string_view texte);

// First and last character positions (from 1) of line i. An empty line has
// dernier = premier - 1. No line i (i = 0 or i > Compter_lignes): both 0.
struct Bornes {
  std::size_t premier = 0;
  std::size_t dernier = 0;
};
Bornes Bornes_ligne(std::string_view texte, std::size_t i);

// Text of line i, without its CR LF; "" when there is no line i.
std::string Lire_ligne(std::string_view texte, std::size_t i);

}  // namespace renumbering
