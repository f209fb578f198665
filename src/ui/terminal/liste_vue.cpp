/*
 * Shows a control's entries as rows of a scrolling window and turns keys, clicks and the wheel
 * into changes of the model's index. The entries and the index live in c_; the view adds yoffset_,
 * the first entry shown, and the state of the mouse press. Keys and presses pass through
 * surligner, which stores the index and lets disposer scroll to it; choisir then hands the
 * control's callbacks to the window's agir. The wheel and the bar move yoffset_ alone, so the lit
 * entry may leave the view until disposer next runs.
 */
#include "ui/terminal/liste_vue.h"

#include <algorithm>

#include "commun/cp850.h"
#include "ui/terminal/boucle.h"
#include "ui/terminal/couleurs.h"
#include "ui/terminal/defilement.h"
#include "ui/terminal/focus.h"
#include "ui/terminal/textes_touches.h"

namespace ui::terminal {

using finalcut::FPoint;
using finalcut::FSize;
using finalcut::FWidget;

Liste_vue::Liste_vue(Controle& c, Fenetre_hote& f) : FWidget(&f.dialogue()), Vue_controle(c, f) {
  setFocusable(true);
  setVisibleCursor(false);
  // The bar must exist before synchroniser, since disposer reads vbar_.
  finalcut::initScrollbar(vbar_, finalcut::Orientation::Vertical, this, &Liste_vue::cb_barre);
  synchroniser();
}

Liste_vue::~Liste_vue() { vbar_.reset(); }

// A border needs at least three rows and columns, so h - 2 cannot wrap below 1: height 10 gives 8
// rows, height 2 gives 2 rows without a border. A height of 0 still counts as one row.
size_t Liste_vue::rangees() const {
  size_t h = getHeight();
  return bordure() ? h - 2 : std::max<size_t>(h, 1);
}

size_t Liste_vue::largeur_interieure() const {
  size_t w = getWidth();
  return bordure() ? w - 2 : std::max<size_t>(w, 1);
}

void Liste_vue::show() {
  FWidget::show();
  disposer();
}

// A new height changes the number of rows, so the offset and the bar are worked out again.
void Liste_vue::setGeometry(const FPoint& p, const FSize& s, bool ajuster) {
  FWidget::setGeometry(p, s, ajuster);
  disposer();
}

int Liste_vue::eclairee() const {
  if (c_.index >= 0 && c_.index < static_cast<int>(c_.entrees.size())) return c_.index;
  return c_.entrees.empty() ? -1 : 0;
}

void Liste_vue::disposer() {
  size_t n = c_.entrees.size(), h = rangees();
  if (eclairee() >= 0) {
    // Scrolls just enough to bring the lit entry into view: with 8 rows and offset 0, entry 10
    // gives offset 3 and lands on the last row.
    size_t i = static_cast<size_t>(eclairee());
    if (i < yoffset_) yoffset_ = i;
    if (i >= yoffset_ + h) yoffset_ = i - h + 1;
  }
  // No blank rows at the bottom while entries are hidden above: 12 entries in 8 rows bring offset
  // 6 back to 4.
  if (yoffset_ + h > n) yoffset_ = n > h ? n - h : 0;
  // The bar stands on the border's right column, between the corners, so a list without a border
  // has none.
  bool barre = n > h && bordure();
  if (barre) {
    vbar_->setGeometry(FPoint{static_cast<int>(getWidth()), 2}, FSize{1, h});
    vbar_->setMinimum(0);
    // The maximum is the largest offset, which lets the bar's value be yoffset_ itself.
    vbar_->setMaximum(static_cast<int>(n - h));
    vbar_->setPageSize(static_cast<int>(n), static_cast<int>(h));
    vbar_->setValue(static_cast<int>(yoffset_));
    vbar_->calculateSliderValues();
    if (isShown() && !vbar_->isShown()) {
      vbar_->setVisible(true);
      vbar_->show();
    }
  } else if (vbar_->isShown()) {
    vbar_->hide();
  }
}

void Liste_vue::synchroniser() {
  // Entries may have been removed since the last call: an index past the end becomes no selection.
  if (c_.index >= static_cast<int>(c_.entrees.size())) c_.index = -1;
  synchroniser_commun();
  disposer();
  redraw();
}

void Liste_vue::surligner(int i) {
  int n = static_cast<int>(c_.entrees.size());
  if (n == 0) return;
  // Moves past either end stop there, so callers may pass i - 1 or i + 1 unchecked. Up on entry 0,
  // already selected, changes nothing and calls no callback.
  i = std::clamp(i, 0, n - 1);
  bool change = i != c_.index;
  c_.index = i;
  disposer();
  redraw();
  // The action captures the control, not this, so it does not depend on the view when it runs.
  Controle* c = &c_;
  if (change && c_.sur_selection) fen_.agir([c] { c->sur_selection(); });
}

void Liste_vue::choisir(bool double_clic) {
  // An empty list has nothing to choose.
  if (!c_.visible || !c_.actif || c_.entrees.empty()) return;
  if (c_.index < 0 && !c_.entrees.empty()) c_.index = 0;
  int i = c_.index;
  redraw();
  Controle* c = &c_;
  fen_.agir([c, i, double_clic] {
    // i is the entry as it was chosen: if the index differs by the time the action runs, that
    // entry is selected again before its callback.
    if (i != c->index) c->selectionner(i);
    if (double_clic) {
      if (c->sur_double_clic) c->sur_double_clic();
    } else if (c->sur_clic) {
      c->sur_clic();
    }
  });
}

void Liste_vue::onKeyUp(finalcut::FKeyEvent* ev) { fen_.contexte().touche_relachee(ev); }

void Liste_vue::onKeyPress(finalcut::FKeyEvent* ev) {
  if (fen_.contexte().touche_en_ordre(ev)) return;
  FKey k = ev->key();
  int i = eclairee(), h = static_cast<int>(rangees());
  int n = static_cast<int>(c_.entrees.size());
  switch (k) {
    case FKey::Up: surligner(i - 1); break;
    case FKey::Down: surligner(i + 1); break;
    // A page keeps one row in common with the last one: 8 rows move by 7. A single row still moves
    // by 1.
    case FKey::Page_up: surligner(i - std::max(1, h - 1)); break;
    case FKey::Page_down: surligner(i + std::max(1, h - 1)); break;
    case FKey::Home: surligner(0); break;
    case FKey::End: surligner(n - 1); break;
    case FKey::Return:
    case FKey::Enter:
      // Enter is the keyboard's choice: the double click where the list has one.
      choisir(static_cast<bool>(c_.sur_double_clic));
      break;
    default: {
      // A letter goes to the next entry that starts with it (blanks before it skipped).
      bool manque = false;
      // A key without a CP850 character gives -1, so the next test turns it away together with the
      // space.
      int o = octet_tape(k, manque);
      if (o <= ' ') return;  // not accepted: the window's
      // A letter is the list's even when no entry starts with it, or there is none: it
      // must not press the button that has it as access key.
      unsigned char lettre = commun::majuscule(static_cast<unsigned char>(o));
      // The search starts after the lit entry and ends on it: with 5 entries and index 3 it tries
      // 4, 0, 1, 2, 3. An empty list never reaches the modulo by n.
      for (int d = 1; d <= n; ++d) {
        int j = ((c_.index < 0 ? -1 : i) + d + n) % n;  // the first entry too, when none is chosen yet
        std::string_view e = c_.entrees[static_cast<size_t>(j)];
        size_t p = e.find_first_not_of(' ');
        if (p != std::string_view::npos &&
            commun::majuscule(static_cast<unsigned char>(e[p])) == lettre) {
          surligner(j);
          break;
        }
      }
    }
  }
  ev->accept();
}

// Positions count from 1: inside a border, y = 2 is the first row, and with yoffset_ at 3 it gives
// entry 3. Blank rows below the last entry give -1.
int Liste_vue::entree_sous(const FPoint& p) const {
  int b = bordure() ? 1 : 0;
  int y = p.getY() - 1 - b, x = p.getX() - 1 - b;
  if (y < 0 || y >= static_cast<int>(rangees()) || x < 0 || x >= static_cast<int>(largeur_interieure()))
    return -1;
  size_t e = yoffset_ + static_cast<size_t>(y);
  return e < c_.entrees.size() ? static_cast<int>(e) : -1;
}

void Liste_vue::onMouseDown(finalcut::FMouseEvent* ev) {
  if (ev->getButton() != finalcut::MouseButton::Left) return;
  prendre_focus();
  appui_ = entree_sous(ev->getPos());
  if (appui_ >= 0) surligner(appui_);
}

void Liste_vue::onMouseMove(finalcut::FMouseEvent* ev) {
  if (ev->getButton() != finalcut::MouseButton::Left || appui_ < 0) return;
  int e = entree_sous(ev->getPos());
  if (e >= 0) {
    // The press follows the drag, so a release on the last entry crossed is a click there; a
    // release outside chooses nothing.
    appui_ = e;
    surligner(e);
  }
}

void Liste_vue::onMouseUp(finalcut::FMouseEvent* ev) {
  if (ev->getButton() != finalcut::MouseButton::Left) return;
  int e = entree_sous(ev->getPos());
  bool clic = appui_ >= 0 && e == appui_;
  appui_ = -1;
  if (apres_double_) {  // the release that ends a double click
    apres_double_ = false;
    return;
  }
  if (clic) choisir(false);
}

void Liste_vue::onMouseDoubleClick(finalcut::FMouseEvent* ev) {
  if (ev->getButton() != finalcut::MouseButton::Left) return;
  int e = entree_sous(ev->getPos());
  // Set even outside the entries, because a release follows there too and must not count as a
  // click.
  apres_double_ = true;
  appui_ = -1;
  if (e < 0) return;
  surligner(e);
  if (c_.sur_double_clic) choisir(true);
}

void Liste_vue::onWheel(finalcut::FWheelEvent* ev) {
  size_t n = c_.entrees.size(), h = rangees();
  // Signed, so that scrolling up from offset 1 gives -2 and is clamped to 0 instead of wrapping.
  long y = static_cast<long>(yoffset_) + (ev->getWheel() == finalcut::MouseWheel::Up ? -3 : 3);
  yoffset_ = static_cast<size_t>(std::clamp(y, 0L, static_cast<long>(n > h ? n - h : 0)));
  if (vbar_->isShown()) vbar_->setValue(static_cast<int>(yoffset_));
  redraw();
}

void Liste_vue::cb_barre(const FWidget*) {
  yoffset_ = defiler(*vbar_, yoffset_, rangees(), c_.entrees.size());
  vbar_->setValue(static_cast<int>(yoffset_));
  vbar_->redraw();
  redraw();
}

void Liste_vue::onFocusIn(finalcut::FFocusEvent* ev) {
  focus_recu();
  FWidget::onFocusIn(ev);
  cacher_curseur(*this);
  redraw();
}

void Liste_vue::onFocusOut(finalcut::FFocusEvent* ev) {
  FWidget::onFocusOut(ev);
  redraw();
}

bool Liste_vue::focusNextChild() { return fen_.tabuler(&c_, 1); }
bool Liste_vue::focusPrevChild() { return fen_.tabuler(&c_, -1); }

void Liste_vue::draw() {
  FColor encre = couleur(c_.encre), fond = couleur(c_.fond);
  size_t w = largeur_interieure(), h = rangees();
  int b = bordure() ? 1 : 0;
  setColor(encre, fond);
  if (b) finalcut::drawListBorder(this, finalcut::FRect(FPoint{1, 1}, getSize()));
  std::wstring l;
  for (size_t y = 0; y < h; ++y) {
    size_t e = yoffset_ + y;
    // Each row is padded to the full width, which wipes longer text drawn there before and carries
    // the lit colours across; text beyond w is cut.
    l.assign(w, L' ');
    if (e < c_.entrees.size()) {
      std::wstring t = en_unicode(c_.entrees[e]);
      for (size_t k = 0; k < t.size() && k < w; ++k) l[k] = t[k];
    }
    if (static_cast<int>(e) == eclairee()) {
      Encre_fond lit = couleurs_rangee_choisie(hasFocus(), encre, fond);
      setColor(lit.encre, lit.fond);
    } else {
      setColor(encre, fond);
    }
    print() << FPoint{1 + b, 1 + b + static_cast<int>(y)} << l;
  }
  // The lit row shows where the keys act: no cursor, which would invite typing.
  cacher_curseur(*this);
  // Drawn last, since the border has just been painted over its column.
  if (vbar_->isShown()) vbar_->redraw();
}

}  // namespace ui::terminal
