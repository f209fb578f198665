#pragma once
// Texts and keys between the model and the toolkit: the model speaks code page 850 and its
// own key names, the toolkit Unicode and FKey.
#include <final/final.h>

#include <string>
#include <string_view>

#include "ui/terminal/jeu_terminal.h"
#include "ui/modele.h"

namespace ui::terminal {

using finalcut::FKey;
using finalcut::FString;

std::wstring en_unicode(std::string_view cp850);
inline FString en_fstring(std::string_view cp850) { return FString(en_unicode(cp850)); }
// A caption's line breaks (CR LF, lone CR, lone LF) as LF.
std::string lignes_lf(std::string_view s);
// A typed printable character as a CP850 byte: -1 when the key is not one (or CP850 lacks it:
// then manque is set).
int octet_tape(FKey k, bool& manque);
// Under a single-byte locale the keyboard sends the codeset's bytes, read one per key: j says
// which character each one is (nullptr: the keys are characters already).
void lire_clavier_par(const Jeu_terminal* j);
// Home and End also as VT220 keypads send them (ESC [1~ and ESC [4~: PuTTY, tmux, the
// Linux console) and as rxvt does (ESC [7~ and ESC [8~), where the terminal's description
// names other sequences. Once the toolkit has read the description.
// Also the terminal's report of its focus, got back (ESC [I) or lost (ESC [O), as the keys
// below, which no keyboard sends.
void completer_touches();
inline constexpr FKey FOCUS_REVENU = FKey::Resume;
inline constexpr FKey FOCUS_PARTI = FKey::Suspend;
// A shortcut of the model's from the toolkit's key (Touche::aucune when it is none), and back.
Touche touche_de(FKey k);
FKey fkey_de(Touche t);
// The title-bar menu of a window, in French.
void franciser_menu_fenetre(finalcut::FDialog& d);

}  // namespace ui::terminal
