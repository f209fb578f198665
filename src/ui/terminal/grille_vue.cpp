/*
 * Shows a control's array of coloured cells as rows of text and passes input back to that control.
 * Drawing reads the cells straight from the control each time, so synchroniser only has to ask for
 * a redraw. Keys and wheel steps become a Frappe, which frapper hands to the window's agir; the
 * control's callback is called from that action.
 */
#include "ui/terminal/grille_vue.h"

#include "commun/cp850.h"
#include "ui/terminal/boucle.h"
#include "ui/terminal/couleurs.h"
#include "ui/terminal/textes_touches.h"

namespace ui::terminal {

using finalcut::FPoint;

namespace {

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
    default: return Touche::aucune;
  }
}

// Control codes and DEL become a space, so each cell still prints exactly one character.
wchar_t affiche(char o) {
  const char32_t u = commun::unicode_de(static_cast<unsigned char>(o));
  return u < 0x20 || u == 0x7f ? L' ' : static_cast<wchar_t>(u);
}

}  // namespace

Grille_vue::Grille_vue(Controle& c, Fenetre_hote& f) : FWidget(&f.dialogue()), Vue_controle(c, f) {
  setFocusable(true);
  synchroniser();
}

void Grille_vue::synchroniser() {
  synchroniser_commun();
  redraw();
}

void Grille_vue::draw() {
  const size_t l = static_cast<size_t>(std::max(0, c_.largeur));
  for (size_t y = 0; y < getHeight(); ++y) {
    print() << FPoint{1, static_cast<int>(y) + 1};
    // Rows lie largeur cells apart in cases: with a largeur of 40, cell 3 of row 2 is cases[83].
    // Without the test on i, a widget wider than the grid would show the start of the next row at
    // the end of this one.
    auto case_ = [&](size_t i) {
      const size_t n = y * l + i;
      return i < l && n < c_.cases.size() ? c_.cases[n] : Case{' ', static_cast<unsigned char>(c_.fond),
                                                                 static_cast<unsigned char>(c_.encre)};
    };
    // One print for each run of characters of the same colours.
    size_t x = 0;
    while (x < getWidth()) {
      const Case premiere = case_(x);
      rangee_.clear();
      // The first pass compares the cell with itself, so each run takes at least one cell and the
      // outer loop ends.
      for (; x < getWidth(); ++x) {
        const Case c = case_(x);
        if (c.fond != premiere.fond || c.encre != premiere.encre) break;
        rangee_.push_back(affiche(c.caractere));
      }
      setColor(couleur(premiere.encre), couleur(premiere.fond));
      print(rangee_);
    }
  }
}

void Grille_vue::frapper(const Frappe& k) {
  Controle* c = &c_;
  // The action holds the control and a copy of the key, nothing of this widget.
  fen_.agir([c, k] {
    if (c->sur_touche) c->sur_touche(k);
  });
}

void Grille_vue::onKeyPress(finalcut::FKeyEvent* ev) {
  if (fen_.contexte().touche_en_ordre(ev)) return;
  const FKey k = ev->key();
  if (k == FKey::Enter || k == FKey::Return) {
    if (!c_.sur_entree) return;
    ev->accept();
    Controle* c = &c_;
    fen_.agir([c] {
      if (c->sur_entree) c->sur_entree();
    });
    return;
  }
  if (!c_.sur_touche) return;
  Frappe f{touche_mouvement(k), 0};
  // A movement key travels with character 0, a printable one with Touche::aucune and its byte.
  if (f.touche == Touche::aucune) {
    bool manque = false;
    int o = octet_tape(k, manque);
    if (o < 0) return;  // Escape, Tab, the function keys, Ctrl and Alt: the window's
    f.caractere = static_cast<char>(o);
  }
  ev->accept();
  frapper(f);
}

// The wheel scrolls three rows at a time, as text boxes do.
void Grille_vue::onWheel(finalcut::FWheelEvent* ev) {
  const Touche t = ev->getWheel() == finalcut::MouseWheel::Up     ? Touche::haut
                   : ev->getWheel() == finalcut::MouseWheel::Down ? Touche::bas
                                                                  : Touche::aucune;
  if (t == Touche::aucune || !c_.sur_touche) return;
  // The handler gets three separate arrow presses.
  for (int i = 0; i < 3; ++i) frapper({t, 0});
}

void Grille_vue::onMouseDown(finalcut::FMouseEvent*) { prendre_focus(); }

void Grille_vue::onFocusIn(finalcut::FFocusEvent* ev) {
  focus_recu();
  FWidget::onFocusIn(ev);
}

bool Grille_vue::focusNextChild() { return fen_.tabuler(&c_, 1); }
bool Grille_vue::focusPrevChild() { return fen_.tabuler(&c_, -1); }

}  // namespace ui::terminal
