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
// And the two marks a terminal puts around a paste once asked (ESC [200~, ESC [201~).
inline constexpr FKey COLLAGE_DEBUT = FKey::Shift_message;
inline constexpr FKey COLLAGE_FIN = FKey::Shift_options;
inline constexpr std::string_view SUITE_FIN_COLLAGE = "\033[201~";
// A key read inside a paste as the character it was typed as (Enter a CR, Ctrl+J an LF):
// false for a key that is no character.
bool point_de_touche(FKey k, char32_t& point);
// Bytes of a paste read from the terminal as characters: UTF-8, or the codeset's bytes under
// a single-byte locale. A malformed sequence is U+FFFD, which code page 850 lacks.
void points_du_clavier(std::string_view octets, std::u32string& sortie);
// A shortcut of the model's from the toolkit's key (Touche::aucune when it is none), and back.
Touche touche_de(FKey k);
FKey fkey_de(Touche t);
// The title-bar menu of a window, in French.
void franciser_menu_fenetre(finalcut::FDialog& d);

}  // namespace ui::terminal
