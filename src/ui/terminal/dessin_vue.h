#pragma once
// The drawing: its cells as braille patterns (U+2800 + the dots), each in the colour of its
// kind of line, or as plain characters where the terminal shows no braille. It hears the
// keys that move and the printable characters; the others go on to its window.
#include <final/final.h>

#include <string>

#include "ui/terminal/vue_controle.h"

namespace ui::terminal {

class Dessin_vue : public finalcut::FWidget, public Vue_controle {
 public:
  Dessin_vue(Controle& c, Fenetre_hote& f);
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

// Whether the terminal shows braille: a UTF-8 locale and terminal, and not the Linux
// console, whose fonts lack it.
bool braille_possible(bool locale_utf8, const char* term);

}  // namespace ui::terminal
