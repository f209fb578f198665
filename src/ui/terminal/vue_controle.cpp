/*
 * Brings a control's widget in line with its model's place, size, state and visibility, moves the
 * focus off it before it is disabled or hidden, and redraws the dialog once if geometry or
 * visibility changed.
 */
#include "ui/terminal/vue_controle.h"

#include <algorithm>

#include "ui/terminal/focus.h"

namespace ui::terminal {

using finalcut::FPoint;
using finalcut::FSize;

void Vue_controle::synchroniser_commun() {
  finalcut::FWidget& w = widget();
  finalcut::FDialog& d = fen_.dialogue();
  // The toolkit would move a control that passes the window's edge: it is cut instead.
  int cw = static_cast<int>(d.getClientWidth()), ch = static_cast<int>(d.getClientHeight());
  int x = std::max(0, c_.gauche), y = std::max(0, c_.haut);
  // In a client area 40 wide, a control at 35 asking for 10 gets 5; at 40 nothing is left, and it
  // is hidden.
  int l = std::min(std::max(1, c_.largeur), cw - x), h = std::min(std::max(1, c_.hauteur), ch - y);
  bool dehors = l < 1 || h < 1;
  FPoint p{x + 1, y + 1};
  FSize s{static_cast<size_t>(std::max(1, l)), static_cast<size_t>(std::max(1, h))};
  bool change = false;
  if (!dehors && (w.getPos() != p || w.getSize() != s)) {
    w.setGeometry(p, s);
    change = true;
  }
  // When tabuler finds no other tab stop, the dialog itself takes the focus.
  if (!c_.actif && focalisable().hasFocus() && !fen_.tabuler(&c_, 1)) focaliser(&d);
  if (w.isEnabled() != c_.actif) w.setEnable(c_.actif);
  if (c_.genre != Genre::etiquette && &focalisable() == &w) w.setFocusable(c_.actif);
  bool visible = c_.visible && !dehors;
  bool montre = !w.isHidden();
  if (visible && !montre) {
    w.setVisible(true);
    // Until the dialog is shown, only the hidden flag is cleared.
    if (d.isShown()) w.show();
    else w.setFlags().hidden = false;
    change = true;
  } else if (!visible && montre) {
    if (focalisable().hasFocus() && !fen_.tabuler(&c_, 1)) focaliser(&d);
    w.hide();
    change = true;
  }
  if (change && d.isShown()) d.redraw();
}

void Vue_controle::focus_recu() { fen_.focus_recu(c_); }

void Vue_controle::prendre_focus() {
  finalcut::FWidget& w = focalisable();
  // A repeated click must not report the focus again.
  if (w.hasFocus()) return;
  focaliser(&w);
  focus_recu();
}

}  // namespace ui::terminal
