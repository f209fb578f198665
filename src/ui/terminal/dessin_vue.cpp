/*
 * Draws a control's grid of dot cells and turns key presses and wheel turns into strokes for the
 * control's own handler. No picture is kept between draws: synchroniser only asks for a redraw,
 * and draw reads the model's cells again each time. Input takes the other way, through frapper,
 * which hands the stroke to the window's agir instead of calling the handler inside the toolkit's
 * event.
 */
#include "ui/terminal/dessin_vue.h"

#include <cstring>

#include "ui/terminal/boucle.h"
#include "ui/terminal/couleurs.h"
#include "ui/terminal/textes_touches.h"

namespace ui::terminal {

using finalcut::FPoint;

namespace {

// The ink of each kind of line on the drawing's own background; its own ink for the
// solid lines.
FColor encre_de(Trait t, int encre) {
  switch (t) {
    case Trait::vide:
    case Trait::plein: return couleur(encre);
    case Trait::leger: return FColor::LightCyan;
    case Trait::accent: return FColor::Yellow;
    case Trait::debut: return FColor::LightGreen;
    case Trait::fin: return FColor::LightRed;
  }
  return couleur(encre);
}

Touche touche_mouvement(FKey k) {
  switch (k) {
    case FKey::Up: return Touche::haut;
    case FKey::Down: return Touche::bas;
    case FKey::Left: return Touche::gauche;
    case FKey::Right: return Touche::droite;
    case FKey::Home: return Touche::debut;
    case FKey::End: return Touche::fin;
    case FKey::Page_up: return Touche::page_haut;
    case FKey::Page_down: return Touche::page_bas;
    case FKey::Tab: return Touche::tab;
    case FKey::Back_tab: return Touche::maj_tab;
    default: return Touche::aucune;
  }
}

}  // namespace

bool braille_possible(bool locale_utf8, const char* term) {
  if (!locale_utf8) return false;
  // Only the first five characters count, so a longer name such as "linux-16color" is refused too;
  // a null term passes on to the next test.
  if (term && std::strncmp(term, "linux", 5) == 0) return false;
  return finalcut::FVTerm::getFOutput()->getEncoding() == finalcut::Encoding::UTF8;
}

Dessin_vue::Dessin_vue(Controle& c, Fenetre_hote& f) : FWidget(&f.dialogue()), Vue_controle(c, f) {
  setFocusable(true);
  synchroniser();
}

void Dessin_vue::synchroniser() {
  synchroniser_commun();
  redraw();
}

void Dessin_vue::draw() {
  const bool braille = fen_.contexte().braille;
  // A negative width would turn into a huge size_t, hence the floor at 0.
  const size_t l = static_cast<size_t>(std::max(0, c_.largeur));
  const FColor fond = couleur(c_.fond);
  for (size_t y = 0; y < getHeight(); ++y) {
    print() << FPoint{1, static_cast<int>(y) + 1};
    // One print for each run of cells of the same ink.
    size_t x = 0;
    while (x < getWidth()) {
      auto cellule = [&](size_t i) {
        size_t n = y * l + i;
        // Without i < l, a view wider than the model would show the next row's start: with l = 40,
        // column 40 of row 0 is index 40, the first cell of row 1.
        return i < l && n < c_.cellules.size() ? c_.cellules[n] : Cellule{};
      };
      const Trait t = cellule(x).trait;
      rangee_.clear();
      // The cell that gave t always matches it, so x moves by at least one and the outer loop
      // ends.
      for (; x < getWidth() && cellule(x).trait == t; ++x) {
        Cellule c = cellule(x);
        if (c.points == 0 || c.trait == Trait::vide) rangee_.push_back(L' ');
        else if (braille) rangee_.push_back(static_cast<wchar_t>(0x2800 + c.points));
        else rangee_.push_back(static_cast<wchar_t>(caractere_simple(c)));
      }
      setColor(encre_de(t, c_.encre), fond);
      print(rangee_);
    }
  }
}

void Dessin_vue::frapper(const Frappe& k) {
  // Tested again inside the action, as the handler may have been removed before its turn comes.
  if (!c_.sur_touche) return;
  Controle* c = &c_;
  fen_.agir([c, k] {
    if (c->sur_touche) c->sur_touche(k);
  });
}

void Dessin_vue::onKeyPress(finalcut::FKeyEvent* ev) {
  if (fen_.contexte().touche_en_ordre(ev)) return;
  // With no handler the event stays unaccepted, so even Tab and the arrows go on to the window.
  if (!c_.sur_touche) return;
  const FKey k = ev->key();
  Frappe f{touche_mouvement(k), 0};
  if (k == FKey::Return || k == FKey::Enter) f.caractere = '\r';  // Enter: the drawing's choice
  else if (f.touche == Touche::aucune) {
    bool manque = false;
    int o = octet_tape(k, manque);
    if (o < 0) return;  // Escape, the function keys, Ctrl and Alt: the window's
    f.caractere = static_cast<char>(o);
  }
  // Tab and Shift+Tab are accepted here as strokes too, so the window does not move the focus on
  // them.
  ev->accept();
  frapper(f);
}

// The wheel zooms, as in drawing programs: up to come closer.
void Dessin_vue::onWheel(finalcut::FWheelEvent* ev) {
  if (ev->getWheel() == finalcut::MouseWheel::Up) frapper({Touche::aucune, '+'});
  else if (ev->getWheel() == finalcut::MouseWheel::Down) frapper({Touche::aucune, '-'});
}

void Dessin_vue::onMouseDown(finalcut::FMouseEvent*) {
  prendre_focus();
}

void Dessin_vue::onFocusIn(finalcut::FFocusEvent* ev) {
  focus_recu();
  FWidget::onFocusIn(ev);
}

bool Dessin_vue::focusNextChild() { return fen_.tabuler(&c_, 1); }
bool Dessin_vue::focusPrevChild() { return fen_.tabuler(&c_, -1); }

}  // namespace ui::terminal
