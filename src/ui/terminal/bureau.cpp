/*
 * Provides the menu bar, the desktop and the screen that covers them in a terminal below 80 by 25.
 * A resize reaches the desktop, which refits itself and calls verifier_taille; that has Trop_petit
 * show or hide itself. While shown, Trop_petit holds the focus and the active window, having noted
 * the earlier ones to give them back. The bar passes its keys through the shared Contexte before
 * handling them, so that they keep their place among waiting actions.
 */
#include "ui/terminal/bureau.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "ui/terminal/boucle.h"
#include "ui/terminal/couleurs.h"
#include "ui/terminal/focus.h"

namespace ui::terminal {

using finalcut::FPoint;
using finalcut::FSize;
using finalcut::FWidget;

// ---- menu bar: its keys, like every view's, keep their order

Barre_vue::Barre_vue(FWidget* parent, Contexte& ctx) : FMenuBar(parent), ctx_(ctx) {
  // The toolkit draws the bar, so the mark for disabled items is added to the finished cells by
  // this handler before they go to the screen.
  addPreprocessingHandler(F_PREPROC_HANDLER(this, &Barre_vue::marquer_inactifs));
}

// The handler is bound to this object and must not outlive it.
Barre_vue::~Barre_vue() { delPreprocessingHandler(this); }

void Barre_vue::marquer_inactifs() {
  auto* zone = getVWin();
  const auto& elements = getItemList();
  // The first item stands for the whole bar: if it is enabled, nothing is marked.
  if (!zone || !zone->data || elements.empty() || elements.front()->isEnabled()) return;
  for (int x = 0; x < zone->width; ++x) marquer_inactif(zone->data[x]);
}

void Barre_vue::onKeyUp(finalcut::FKeyEvent* ev) { ctx_.touche_relachee(ev); }

void Barre_vue::onKeyPress(finalcut::FKeyEvent* ev) {
  if (ctx_.touche_en_ordre(ev)) return;
  // The bar lit by F10: a letter opens the menu whose access key it is, as Alt+letter does.
  const auto v = static_cast<uint32_t>(ev->key());
  // Blank, control codes and values from 0x10000 up are no letters here and go on to the base
  // class.
  if (hasSelectedItem() && v > 0x20 && v < 0x10000) {
    const auto lettre = std::towlower(static_cast<wint_t>(v));
    for (finalcut::FMenuItem* it : getItemList()) {
      // Both sides are lowered, so 'f' and 'F' find the same menu. A disabled item is passed over,
      // leaving the letter to a later one.
      if (!it->isEnabled() || !it->hasHotkey() ||
          std::towlower(static_cast<wint_t>(it->getHotkey())) != lettre)
        continue;
      ev->accept();
      finalcut::FAccelEvent a(finalcut::Event::Accelerator, getFocusWidget());
      finalcut::FApplication::sendEvent(it, &a);
      return;
    }
  }
  FMenuBar::onKeyPress(ev);
}

// ---- desktop

Bureau::Bureau(FWidget* parent) : FWidget(parent) {}

void Bureau::verifier_taille() {
  if (!trop_petit) return;
  // One short side is enough: 100 x 24 shows the screen, 80 x 25 does not.
  trop_petit->montrer_si(getDesktopWidth() < 80 || getDesktopHeight() < 25);
}

void Bureau::draw() {
  const auto& th = getColorTheme();
  setColor(th->term_fg, th->term_bg);
  std::wstring ligne(getWidth(), motif);
  for (int y = 1; y <= static_cast<int>(getHeight()); ++y) {
    print() << FPoint{1, y} << ligne;
  }
}

void Bureau::onResize(finalcut::FResizeEvent* ev) {
  FWidget::onResize(ev);
  // One row is kept back for the menu bar. The minimum of 2 stops the unsigned subtraction from
  // giving zero rows or wrapping: 25 gives 24, 0 gives 1.
  setGeometry(FPoint{1, 1}, FSize{getDesktopWidth(), std::max<size_t>(getDesktopHeight(), 2) - 1});
  verifier_taille();
}

FPoint au_milieu(const FSize& bureau, const FSize& fenetre) {
  size_t tw = bureau.getWidth(), th = bureau.getHeight(), w = fenetre.getWidth(), h = fenetre.getHeight();
  // For 80 x 25 and a window of 40 x 10, x = 1 + 40 / 2 = 21 and y = 1 + 14 / 2 = 8. Sizes are
  // compared before they are subtracted, being unsigned; a window too large starts at 1.
  return {1 + static_cast<int>((tw > w ? tw - w : 0) / 2), 1 + static_cast<int>((th - 1 > h ? th - 1 - h : 0) / 2)};
}

// ---- terminal too small

Trop_petit::Trop_petit(FWidget* parent) : FWindow(parent) {
  setAlwaysOnTop();
  setVisible(false);
}

void Trop_petit::montrer_si(bool trop_petit) {
  if (trop_petit) {
    // Refitted at each call, as the terminal may change size while still too small; showing and
    // raising happen once.
    setGeometry(FPoint{1, 1}, FSize{getDesktopWidth(), getDesktopHeight()}, false);
    if (!isShown() || !isVisible()) {
      setVisible(true);
      show();
      raiseWindow();
    }
    // A window opened meanwhile (a box at start-up) is the one to give the keys back to.
    if (getFocusWidget() != this) focus_avant_ = getFocusWidget();
    // Its own pointer is never noted: at a second resize it is already active, and the window to
    // return to would be lost.
    if (getActiveWindow() != this) fenetre_avant_ = getActiveWindow();
    setFocusWidget(this);
    FWidget::setActiveWindow(this);
    redraw();
  } else if (isVisible()) {
    hide();
    setVisible(false);
    // Back to the window that had the input, unless it went away meanwhile.
    auto* dialogues = getDialogList();
    if (fenetre_avant_ && dialogues && finalcut::isInFWidgetList(dialogues, fenetre_avant_)) {
      FWidget::setActiveWindow(fenetre_avant_);
      if (focus_avant_ && finalcut::FWindow::getWindowWidget(focus_avant_) == fenetre_avant_)
        focaliser(focus_avant_);
      else
        focaliser(fenetre_avant_);
      fenetre_avant_->redraw();
    }
    // Cleared so that the next showing notes its own pair.
    focus_avant_ = fenetre_avant_ = nullptr;
    if (getRootWidget()) getRootWidget()->redraw();
  }
}

void Trop_petit::draw() {
  const auto& th = getColorTheme();
  setColor(th->term_fg, th->term_bg);
  size_t l = getWidth(), h = getHeight();
  std::wstring vide(l, L' ');
  for (int y = 1; y <= static_cast<int>(h); ++y) print() << FPoint{1, y} << vide;
  // No-break spaces keep each size on one row.
  std::wstring texte = L"Quelmar a besoin d'un terminal d'au moins 80\u00a0x\u00a025 caractères (il a " +
                       std::to_wstring(l) + L"\u00a0x\u00a0" + std::to_wstring(h) +
                       L"). Agrandissez la fenêtre du terminal.";
  // Cut at blanks to the width.
  std::vector<std::wstring> lignes;
  size_t s = 0;
  while (s < texte.size()) {
    size_t e = std::min(texte.size(), s + l);
    if (e < texte.size()) {
      // The search includes position e, so a word ending just at the width stays whole. With 5
      // columns "un terminal" gives "un", then "termi" and "nal", as a word with no blank to cut
      // at is split.
      size_t b = texte.rfind(L' ', e);
      if (b != std::wstring::npos && b > s) e = b;
    }
    lignes.push_back(texte.substr(s, e - s));
    s = e;
    while (s < texte.size() && texte[s] == L' ') ++s;
  }
  // Two lines on 24 rows start at 12 - 1 = 11. Lines that would pass the last row are not printed.
  int y0 = std::max(1, static_cast<int>(h) / 2 - static_cast<int>(lignes.size()) / 2);
  for (size_t i = 0; i < lignes.size() && y0 + static_cast<int>(i) <= static_cast<int>(h); ++i) {
    int x = 1 + static_cast<int>((l - std::min(l, lignes[i].size())) / 2);
    print() << FPoint{x, y0 + static_cast<int>(i)} << lignes[i];
  }
}

// Accepting each key keeps it from going up to the parents or to the accelerators while the screen
// is covered.
void Trop_petit::onKeyPress(finalcut::FKeyEvent* ev) { ev->accept(); }

}  // namespace ui::terminal
