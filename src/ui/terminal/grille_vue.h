#pragma once
// The grid: rows of characters, each in its own colours, as its window fills them. It hears
// the keys that move, Enter and the printable characters; the others go on to its window.
#include <final/final.h>

#include <string>

#include "ui/terminal/vue_controle.h"

namespace ui::terminal {

class Grille_vue : public finalcut::FWidget, public Vue_controle {
 public:
  Grille_vue(Controle& c, Fenetre_hote& f);
  finalcut::FWidget& widget() override { return *this; }
  void synchroniser() override;
  void onKeyPress(finalcut::FKeyEvent* ev) override;
  void onWheel(finalcut::FWheelEvent* ev) override;
  void onMouseDown(finalcut::FMouseEvent* ev) override;
  void onFocusIn(finalcut::FFocusEvent* ev) override;

 protected:
  void draw() override;
  bool focusNextChild() override;
  bool focusPrevChild() override;

 private:
  void frapper(const Frappe& k);
  std::wstring rangee_;
};

}  // namespace ui::terminal
