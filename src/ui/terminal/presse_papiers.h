#pragma once
// The system's clipboard through the terminal: the OSC 52 sequence, which terminals (and
// tmux with set-clipboard on) take to set their selection. Toolkit-free.
#include <string>
#include <string_view>

namespace ui::terminal {

// ESC ] 52 ; c ; base64 of the text in UTF-8 ; BEL. The text is code page 850.
std::string sequence_presse_papiers(std::string_view texte);
// Whether a terminal of that TERM is sent the sequence: never the Linux console, which
// would draw it as text; nor an unnamed or dumb terminal.
bool terminal_prend_presse_papiers(const char* term);
std::string base64(std::string_view octets);

}  // namespace ui::terminal
