/*
 * Turns the model's colour numbers and the interface settings into the toolkit's colours.
 * appliquer_couleurs fills the shared theme; apparence_inactive reads it back, with the terminal's
 * abilities, to choose how a disabled item looks, and marquer_inactif applies the same choice to
 * cells already drawn.
 */
#include "ui/terminal/couleurs.h"

#include <algorithm>

#include "commun/cp850.h"

namespace ui::terminal {

// A number out of range takes the nearest end: -1 gives 0, 20 gives 15.
FColor couleur(int n) { return static_cast<FColor>(std::clamp(n, 0, 15)); }

namespace {
// The terminal's colours, and whether it takes dim with colours (no_color_video's bit 16).
bool seize_couleurs() { return finalcut::FVTerm::getFOutput()->getMaxColor() >= 16; }
bool pale_avec_couleurs() { return (finalcut::FTermcap::attr_without_color & 16) == 0; }
}  // namespace

Apparence_inactive apparence_inactive(FColor encre, FColor fond) {
  Apparence_inactive a;
  a.encre = FColor::DarkGray;
  // The first ink differing from both the background and the normal ink wins: with a dark grey
  // theme ink on a dark grey background, black text gives light grey.
  for (FColor e : {finalcut::FWidget::getColorTheme()->button_inactive_fg, FColor::DarkGray, FColor::LightGray})
    if (e != fond && e != encre) {
      a.encre = e;
      break;
    }
  // Just one of the two attributes is set here; with 16 colours or more both stay false, the ink
  // being enough.
  if (!seize_couleurs()) {
    a.pale = pale_avec_couleurs();
    a.gras = !a.pale;
  }
  return a;
}

void marquer_inactif(finalcut::FChar& cellule) {
  if (seize_couleurs()) return;
  if (pale_avec_couleurs()) cellule.attr.bit.dim = true;
  else cellule.attr.bit.bold = true;
}

void appliquer_couleurs(const std::array<int, 18>& v) {
  auto& th = finalcut::FWidget::getColorTheme();
  th->menu_hotkey_fg = th->button_hotkey_fg = th->label_hotkey_fg = th->statusbar_hotkey_fg =
      couleur(v[0]);
  th->titlebar_active_bg = couleur(v[1]);
  th->titlebar_active_fg = couleur(v[2]);
  th->titlebar_button_bg = couleur(v[1]);
  th->titlebar_button_fg = couleur(v[2]);
  th->shadow_bg = th->shadow_fg = couleur(v[4]);
  th->term_bg = couleur(v[5]);
  th->term_fg = couleur(v[6]);
  th->dialog_fg = couleur(v[8]);
  th->dialog_bg = couleur(v[9]);
  th->menu_inactive_fg = th->button_inactive_fg = th->label_inactive_fg = couleur(v[13]);
  th->menu_active_bg = th->menu_inactive_bg = th->menu_hotkey_bg = couleur(v[9]);
  th->menu_active_fg = couleur(v[10]);
  th->menu_active_focus_bg = couleur(v[11]);
  th->menu_active_focus_fg = couleur(v[12]);
  th->scrollbar_bg = th->scrollbar_button_bg = th->scrollbar_button_inactive_bg = couleur(v[13]);
  th->scrollbar_fg = th->scrollbar_button_fg = couleur(v[14]);
  th->titlebar_inactive_bg = couleur(v[16]);
  th->titlebar_inactive_fg = couleur(v[17]);
}

wchar_t motif_bureau(int reglage) {
  unsigned char motif = static_cast<unsigned char>(std::clamp(reglage, 0, 255));
  char32_t u = motif == 0 ? U' ' : commun::unicode_de(motif);
  // Control codes would not fill a cell, so they become blanks, as 0 does.
  return u < 0x20 ? L' ' : static_cast<wchar_t>(u);
}

}  // namespace ui::terminal
