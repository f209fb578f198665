#pragma once
// Colours: the model's 16 colour numbers, and the 18 interface settings mapped onto the
// toolkit's colour theme.
#include <final/final.h>

#include <array>

namespace ui::terminal {

using finalcut::FColor;

FColor couleur(int n);
// The ink of a disabled button: the theme's, unless it would not show on the button's own
// colours.
FColor encre_inactive(FColor encre, FColor fond);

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
//  8 disabled items                            -> inactive foregrounds
//  9, 10 menu back / fore                      -> menu_active (and inactive) bg / fg
// 11, 12 selected menu item back / fore        -> menu_active_focus bg / fg
// 13, 14 scroll bar back / fore                -> scrollbar and its buttons
// 15 3-D on/off                                -> buttons with a shadow or flat
// 16, 17 title bar of inactive windows back / fore -> titlebar_inactive bg / fg
// The colours go into the toolkit's theme; the shadows (3, 15) are read by the windows and
// boxes as they are made.
void appliquer_couleurs(const std::array<int, 18>& reglages);
// The desktop's fill character for setting 7.
wchar_t motif_bureau(int reglage);

}  // namespace ui::terminal
