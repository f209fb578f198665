#pragma once
// What every control's view shares, and what it knows of the window it sits in.
#include <final/final.h>

#include <functional>

#include "ui/modele.h"

namespace ui::terminal {

struct Contexte;

// The window as its controls see it.
class Fenetre_hote {
 public:
  virtual finalcut::FDialog& dialogue() = 0;
  virtual Contexte& contexte() = 0;
  // Tab and Shift+Tab from control c: the next visible, enabled tab stop in tab order.
  virtual bool tabuler(const Controle* c, int sens) = 0;
  virtual void focus_recu(Controle& c) = 0;
  // A user's action on this window, run between two events while the window is loaded.
  virtual void agir(std::function<void()> a) = 0;
  // A label was drawn: the controls over it are drawn again.
  virtual void redessiner_dessus(const Controle& etiquette) = 0;
  // Whether one of the window's menu items has t as its shortcut: the key is then the
  // window's, not the focused control's.
  virtual bool a_raccourci(Touche t) = 0;

 protected:
  ~Fenetre_hote() = default;
};

// What every control view answers to.
class Vue_controle {
 public:
  Vue_controle(Controle& c, Fenetre_hote& f) : c_(c), fen_(f) {}
  virtual ~Vue_controle() = default;
  virtual finalcut::FWidget& widget() = 0;
  virtual finalcut::FWidget& focalisable() { return widget(); }
  virtual void synchroniser() = 0;  // the control's properties changed
  virtual void texte_modifie(size_t, size_t, size_t) { synchroniser(); }
  Controle& controle() { return c_; }
  // Place, size (kept inside the window: what passes its edge is cut), state, visibility.
  void synchroniser_commun();

 protected:
  void focus_recu();
  // The focus to this control, from a click or its access key, unless it has it already.
  void prendre_focus();
  Controle& c_;
  Fenetre_hote& fen_;
};

}  // namespace ui::terminal
