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
  // Keys already read in the same batch go to the new focus too (the toolkit picks the
  // receiver once per batch).
  finalcut::FApplication::setKeyboardWidget(w);
}

Encre_fond couleurs_bouton_focalise() {
  const auto& th = FWidget::getColorTheme();
  return {th->button_active_focus_fg, th->button_active_focus_bg};
}

Encre_fond couleurs_rangee_choisie(bool focus, FColor encre, FColor fond) {
  // The toolkit's highlight, unless it is the list's own colours (white on blue): then the
  // list's colours reversed, as without the focus.
  const auto& th = FWidget::getColorTheme();
  if (focus && th->current_element_focus_bg != fond)
    return {th->current_element_focus_fg, th->current_element_focus_bg};
  return {fond, encre};
}

}  // namespace ui::terminal
