#pragma once
// Going to a line of the program: Edition > Aller à la ligne (a line number, or N and a
// block number), and the line a command line names.
#include <cstddef>
#include <string>

#include "texte/texte.h"
#include "ui/application.h"

namespace shell {

// The caret at column colonne (from 1, no further than the line's end) of line ligne (from
// 1; past the last line, the last), nothing selected.
void Aller_a(ui::Controle& prgm, size_t ligne, size_t colonne = 1);
// The first line (from 1) that is the block numbered numero: its first character but
// blanks and tabs is N or n, followed by digits of that value (N010 is 10). 0 when none.
size_t Ligne_du_bloc(const texte::Texte& t, unsigned long long numero);
// Edition > Aller à la ligne: asks a line number or N123, with the number of lines in the
// prompt, and puts the caret there; a cancelled box changes nothing.
void Aller_ligne_Click(ui::Application& app);

}  // namespace shell
