#pragma once
// The locale the toolkit runs under, and what it writes turned into the locale's codeset.
// The toolkit draws and reads UTF-8 only, and takes the locale from the environment as the
// terminal starts: under any other codeset it is started under C.UTF-8, whose character type
// it keeps while it runs (jeu_terminal.h).
#include <cstdio>
#include <optional>
#include <string>

#include "ui/terminal/jeu_terminal.h"

namespace ui::terminal {

// The environment's locale taken, and the terminal's codeset chosen from it.
Jeu_terminal prendre_locale();

// The environment as it was before C.UTF-8 stood in for its locale.
struct Locale_avant {
  bool sous_c_utf8 = false;
  std::optional<std::string> lc_all;
};
// C.UTF-8 for the toolkit's start, when the codeset jeu needs it.
Locale_avant passer_sous_c_utf8(const Jeu_terminal& jeu);
// Once the terminal is started: the environment is the user's again for the programs started
// (the spooler), and so are the categories other than the character type, which the toolkit
// reads as it draws.
void rendre_locale(const Locale_avant& avant);

// From now on what is written on the standard output goes through the codeset jeu (which
// must outlive it). The standard output of before, nullptr when it could not be done.
std::FILE* sortir_par_jeu(const Jeu_terminal& jeu);
// The standard output of before again, what was written through the codeset flushed.
void sortir_sans_jeu(std::FILE* avant);

}  // namespace ui::terminal
