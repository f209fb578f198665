#include "ui/terminal/couleurs.h"

#include <algorithm>

#include "commun/cp850.h"

namespace ui::terminal {

FColor couleur(int n) { return static_cast<FColor>(std::clamp(n, 0, 15)); }

FColor encre_inactive(FColor encre, FColor fond) {
  FColor e = finalcut::FWidget::getColorTheme()->button_inactive_fg;
  return e == fond || e == encre ? FColor::DarkGray : e;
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
  th->menu_inactive_fg = th->button_inactive_fg = th->label_inactive_fg = couleur(v[8]);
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
  return u < 0x20 ? L' ' : static_cast<wchar_t>(u);
}

}  // namespace ui::terminal
