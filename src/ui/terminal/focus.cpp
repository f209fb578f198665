#include "ui/terminal/focus.h"

#include "ui/terminal/boucle.h"

namespace ui::terminal {

using finalcut::FWidget;

// The toolkit's focus on w, even when w still believes it has it.
void focaliser(FWidget* w) {
  if (FWidget::getFocusWidget() == w && w->hasFocus()) return;
  // A window under the modal one in front keeps its focus for later: taking it now would
  // bring that window over the modal one.
  auto* fenetre = finalcut::FWindow::getWindowWidget(w);
  if (Application_terminal::compte_modal() > 0 && fenetre && !fenetre->getFlags().modal &&
      !fenetre->isAlwaysOnTop())
    return;
  if (w->hasFocus()) w->setFlags().focus = false;
  finalcut::setWidgetFocus(w);
  // The window keeps the cursor of the control that had the focus, unless the new one says.
  if (w->isWindowWidget() || !w->hasVisibleCursor()) cacher_curseur(*w);
  // Keys already read in the same batch go to the new focus too (the toolkit picks the
  // receiver once per batch).
  finalcut::FApplication::setKeyboardWidget(w);
}

void cacher_curseur(FWidget& w) {
  w.setVisibleCursor(false);
  if (!w.hasFocus()) return;
  if (!w.isWindowWidget()) {
    w.setCursorPos(finalcut::FPoint{1, 1});  // the window's cursor, with w's visibility
  } else if (auto* zone = w.getVWin()) {
    zone->input_cursor_visible = false;  // a window that has the keys itself
  }
}

Encre_fond couleurs_bouton_focalise(FColor encre, FColor fond) { return {fond, encre}; }

Encre_fond couleurs_rangee_choisie(bool focus, FColor encre, FColor fond) {
  // The toolkit's highlight, unless it is the list's own colours (white on blue): then the
  // list's colours reversed, as without the focus.
  const auto& th = FWidget::getColorTheme();
  if (focus && th->current_element_focus_bg != fond)
    return {th->current_element_focus_fg, th->current_element_focus_bg};
  return {fond, encre};
}

}  // namespace ui::terminal
