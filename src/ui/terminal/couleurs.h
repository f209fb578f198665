#pragma once
// Colours: the model's 16 colour numbers, and the 18 interface settings mapped onto the
// toolkit's colour theme.
#include <final/final.h>

#include <array>

namespace ui::terminal {

using finalcut::FColor;

FColor couleur(int n);

// How a disabled item is drawn: in the settings' ink for disabled items (dark grey), unless
// it would not show on the item's own colours. A terminal of fewer than 16 colours shows dark
// grey as black, so the dim attribute marks the item there, or bold where the terminal takes
// no dim with colours (the Linux console shows bold black as dark grey).
struct Apparence_inactive {
  FColor encre;
  bool pale = false, gras = false;
};
Apparence_inactive apparence_inactive(FColor encre, FColor fond);
// The same attribute put on the cells of a row already drawn (the toolkit's menus).
void marquer_inactif(finalcut::FChar& cellule);

// The settings as the program starts, until the configuration gives its own.
inline constexpr std::array<int, 18> couleurs_par_defaut{15, 7, 0, 1, 0, 0, 15, 0, 0,
                                                         7,  1, 0, 7, 8, 0, 1, 4, 15};

// The 18 settings, read as the DOS toolkit's control panel, in this order:
//  0 access key letters (menus, buttons)     -> hotkey foregrounds
//  1, 2 active title bar back / fore          -> titlebar_active_bg / fg
//  3 window shadow on/off                      -> shadows of windows and boxes
//  4 shadow colour                             -> shadow_bg / fg
//  5, 6 desktop back / fore                    -> term_bg / fg
//  7 desktop pattern, a code page 850 character (0 = blank) -> the desktop's fill
//  8 text of the message and input boxes       -> dialog_fg
//  9, 10 menu back / fore; 9 is also the back of the message and input boxes
//                                              -> menu_active (and inactive) bg / fg, dialog_bg
// 11, 12 selected menu item back / fore        -> menu_active_focus bg / fg
// 13 dimmed parts: scroll bar back, and the ink of disabled items (menus, buttons, labels)
//                                              -> scrollbar bg, inactive foregrounds
// 14 scroll bar fore                           -> scrollbar and its buttons' fg
// 15 3-D on/off                                -> buttons with a shadow or flat
// 16, 17 title bar of inactive windows back / fore -> titlebar_inactive bg / fg
// The colours go into the toolkit's theme; the shadows (3, 15) are read by the windows and
// boxes as they are made.
void appliquer_couleurs(const std::array<int, 18>& reglages);
// The desktop's fill character for setting 7.
wchar_t motif_bureau(int reglage);

}  // namespace ui::terminal
