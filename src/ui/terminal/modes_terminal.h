#pragma once
// The terminal's modes kept apart from the toolkit, for the ways back that cannot ask it:
// after a stop and a continue (SIGCONT) the toolkit's modes are applied again, and at the
// program's end the terminal is given back as it was found. Plain writes only: a signal may
// have caught the toolkit's state halfway.
#include <string_view>

namespace ui::terminal {

// Writes all of s on fd, again after an interruption; a failed write drops the rest.
void ecrire_tout(int fd, std::string_view s);
// Where the continue signal's handler writes a byte, to wake the event loop.
void reveil_par(int descripteur);
// The terminal's modes as the program finds them, before the toolkit takes it.
void lire_modes_initiaux();
// Once the toolkit has taken the terminal: its modes and screen modes, read back to be
// applied again, and the continue and resize signals heard, in place of the toolkit's own
// handlers (its resize handler takes a lock). The terminal's focus reports are asked for
// from then on.
void retenir_modes_pris();
// Between two events: whether the terminal was resized since the last call; the toolkit is
// then told, from the loop.
bool redimensionnement_recu();
// No more focus reports: at the program's end, before the toolkit gives the terminal back.
void laisser_focus();
// Between two events: after a continue, the toolkit's modes applied again. True when it
// did, and the screen is then to be painted anew.
bool reprendre_apres_arret();
// The terminal as the program found it: its modes and the normal screen.
void rendre_terminal();

}  // namespace ui::terminal
