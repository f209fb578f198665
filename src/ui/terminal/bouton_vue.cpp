/*
 * Runs a push button, or a check box drawn as one, for a Controle of the model. synchroniser turns
 * the caption into the text shown, an access letter and its accelerators, and draw works from that
 * text and from the model's state. Enter, Space, an accelerator or a left click released on the
 * widget lead to cliquer, which passes the change to the host window's agir instead of making it
 * inside the toolkit's handler. A key press is first offered to the context's touche_en_ordre,
 * which may keep it for later.
 */
#include "ui/terminal/bouton_vue.h"

#include "commun/cp850.h"
#include "ui/terminal/boucle.h"
#include "ui/terminal/couleurs.h"
#include "ui/terminal/focus.h"
#include "ui/terminal/textes_touches.h"

namespace ui::terminal {

using finalcut::FPoint;

Bouton_vue::Bouton_vue(Controle& c, Fenetre_hote& f) : FWidget(&f.dialogue()), Vue_controle(c, f) {
  setFocusable(true);
  setVisibleCursor(false);
  synchroniser();
}

// Accelerator lists outside the widget point to it (a.object in livrer_touche), so its entries
// must go before it does.
Bouton_vue::~Bouton_vue() { delAccelerator(this); }

void Bouton_vue::synchroniser() {
  std::string legende = c_.legende;
  if (c_.genre == Genre::case_a_cocher) legende = (c_.coche ? "[X] " : "[ ] ") + legende;
  // The mark is part of the comparison, so a box just ticked is parsed again; an unchanged caption
  // keeps its accelerators.
  if (legende != legende_) {
    legende_ = legende;
    std::wstring w = en_unicode(lignes_lf(legende));
    texte_.clear();
    lettre_ = 0;
    position_lettre_ = std::wstring::npos;
    // "&Ok" gives "Ok" with letter O at 0; "[ ] &Gras" gives position 4. "&&" gives one plain '&',
    // a '&' ending the caption stays as it is, and only the first marked letter counts.
    for (size_t i = 0; i < w.size(); ++i) {
      if (w[i] == L'&' && i + 1 < w.size()) {
        ++i;
        if (w[i] != L'&' && position_lettre_ == std::wstring::npos) {
          position_lettre_ = texte_.size();
          lettre_ = w[i];
        }
      }
      texte_.push_back(w[i] == L'\n' ? L' ' : w[i]);
    }
    accelerateurs();
  }
  synchroniser_commun();
  // Done even for the same caption, since draw also reads the colours and the enabled state from
  // the model.
  redraw();
}

void Bouton_vue::onKeyUp(finalcut::FKeyEvent* ev) { fen_.contexte().touche_relachee(ev); }

void Bouton_vue::onKeyPress(finalcut::FKeyEvent* ev) {
  if (fen_.contexte().touche_en_ordre(ev)) return;
  FKey k = ev->key();
  if (finalcut::isEnterKey(k) || k == FKey::Space) {
    ev->accept();
    cliquer();
  }
}

void Bouton_vue::onAccel(finalcut::FAccelEvent* ev) {
  // Left unaccepted, the event lets livrer_touche try the next accelerator list.
  if (!c_.visible || !c_.actif || !isShown()) return;
  ev->accept();
  prendre_focus();
  cliquer();
}

void Bouton_vue::onMouseDown(finalcut::FMouseEvent* ev) {
  if (ev->getButton() != finalcut::MouseButton::Left) return;
  prendre_focus();
  enfonce_ = true;
  redraw();
}

void Bouton_vue::onMouseUp(finalcut::FMouseEvent* ev) {
  if (ev->getButton() != finalcut::MouseButton::Left || !enfonce_) return;
  enfonce_ = false;
  redraw();
  int x = ev->getX(), y = ev->getY();
  // Coordinates count from 1 within the widget. A release outside it cancels the press: on a width
  // of 10, x = 11 does nothing.
  if (x >= 1 && y >= 1 && x <= static_cast<int>(getWidth()) && y <= static_cast<int>(getHeight()))
    cliquer();
}

void Bouton_vue::onFocusIn(finalcut::FFocusEvent* ev) {
  focus_recu();
  FWidget::onFocusIn(ev);
  cacher_curseur(*this);
  redraw();
}

void Bouton_vue::onFocusOut(finalcut::FFocusEvent* ev) {
  FWidget::onFocusOut(ev);
  redraw();
}

void Bouton_vue::draw() {
  size_t w = getWidth(), h = getHeight();
  const auto& th = getColorTheme();
  FColor encre = couleur(c_.encre), fond = couleur(c_.fond);
  // The frame takes two rows and two columns, so these minimums leave at least one row and two
  // columns inside.
  bool cadre = h >= 3 && w >= 4;
  setColor(encre, fond);
  std::wstring ligne(w, L' ');
  if (cadre) {
    ligne.assign(w, L'─');
    ligne.front() = L'┌';
    ligne.back() = L'┐';
    print() << FPoint{1, 1} << ligne;
    ligne.front() = L'└';
    ligne.back() = L'┘';
    print() << FPoint{1, static_cast<int>(h)} << ligne;
  }
  size_t x0 = cadre ? 1 : 0, large = cadre ? w - 2 : w;
  // The middle row, the upper of the two when the height is even: 2 for a height of 3 or 4, 1 for
  // a height of 1.
  int y_texte = static_cast<int>((h + 1) / 2);
  Apparence_inactive inactif = apparence_inactive(encre, fond);
  for (int y = cadre ? 2 : 1; y <= static_cast<int>(cadre ? h - 1 : h); ++y) {
    FColor e = encre, f = fond;
    if (hasFocus() || enfonce_) {
      Encre_fond lit = couleurs_bouton_focalise(encre, fond);
      e = lit.encre;
      f = lit.fond;
    } else if (!c_.actif) {
      e = inactif.encre;
    }
    if (cadre) {
      // The sides keep the control's own colours; focus changes only the inside.
      setColor(encre, fond);
      print() << FPoint{1, y} << L'│';
      print() << FPoint{static_cast<int>(w), y} << L'│';
    }
    std::wstring interieur(large, L' ');
    size_t debut = 0;
    if (y == y_texte) {
      std::wstring t = texte_.substr(0, large);
      // The text was cut to the inside width, so this cannot wrap below zero: "Ok" in 8 columns
      // starts at 3.
      debut = (large - t.size()) / 2;
      interieur.replace(debut, t.size(), t);
    }
    setColor(e, f);
    if (!c_.actif) {
      setDim(inactif.pale);
      setBold(inactif.gras);
    }
    print() << FPoint{static_cast<int>(x0) + 1, y};
    // npos, for no letter, fails this test as does a letter cut off with the text, and the row is
    // then printed whole.
    if (y == y_texte && position_lettre_ < large - debut && c_.actif) {
      size_t p = debut + position_lettre_;
      print(interieur.substr(0, p));
      // A letter colour equal to the background would hide the letter, so the text's ink takes
      // over and the underline marks it.
      setColor(th->button_hotkey_fg == f ? e : th->button_hotkey_fg, f);
      setUnderline(true);
      print(interieur.substr(p, 1));
      setUnderline(false);
      setColor(e, f);
      print(interieur.substr(p + 1));
    } else {
      print(interieur);
    }
    // Attributes persist in the print state and would otherwise mark the sides of the next row.
    setDim(false);
    setBold(false);
  }
}

bool Bouton_vue::focusNextChild() { return fen_.tabuler(&c_, 1); }
bool Bouton_vue::focusPrevChild() { return fen_.tabuler(&c_, -1); }

void Bouton_vue::accelerateurs() {
  // The letter of the former caption must stop answering, even when the new one has none.
  delAccelerator(this);
  if (!lettre_) return;
  bool manque = false;
  int o = octet_tape(static_cast<FKey>(lettre_), manque);
  if (o < 0) return;
  unsigned char minuscule = static_cast<unsigned char>(o), majuscule = commun::majuscule(minuscule);
  // Looks for a byte whose capital is this one: from 'O' it finds 'o', and both are registered,
  // with Alt+o. A digit has no pair and is registered once alone and once with Alt.
  for (int i = 0; i < 256; ++i)  // the small letter of a capital
    if (commun::majuscule(static_cast<unsigned char>(i)) == majuscule && i != majuscule)
      minuscule = static_cast<unsigned char>(i);
  auto touche = [](unsigned char b) { return static_cast<FKey>(commun::unicode_de(b)); };
  addAccelerator(touche(minuscule));
  if (majuscule != minuscule) addAccelerator(touche(majuscule));
  if (minuscule < 0x80)
    addAccelerator(static_cast<FKey>(static_cast<uint32_t>(FKey::Meta_offset) + minuscule));
}

// A check box turns its mark, then runs its Click, as the model's cliquer() does.
void Bouton_vue::cliquer() {
  if (!c_.visible || !c_.actif) return;
  // The action holds the model's control, not this widget, and tests its state again because that
  // may change before it runs.
  Controle* c = &c_;
  fen_.agir([c] {
    if (!c->visible || !c->actif) return;
    if (c->genre == Genre::case_a_cocher) c->cocher(!c->coche);
    if (c->sur_clic) c->sur_clic();
  });
}

}  // namespace ui::terminal
