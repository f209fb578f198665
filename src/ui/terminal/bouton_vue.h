#pragma once
// The command button, and the check box drawn as a button with its mark ("[X] " or "[ ] ")
// before the caption. Three rows high or more, it is framed, so that it shows on a window of
// its own colour, its caption on the middle row. '&' marks the access key, which presses it
// from anywhere in its window (alone or with Alt).
#include <final/final.h>

#include <string>

#include "ui/terminal/vue_controle.h"

namespace ui::terminal {

class Bouton_vue : public finalcut::FWidget, public Vue_controle {
 public:
  Bouton_vue(Controle& c, Fenetre_hote& f);
  ~Bouton_vue() override;
  finalcut::FWidget& widget() override { return *this; }
  void synchroniser() override;
  void onKeyPress(finalcut::FKeyEvent* ev) override;
  void onKeyUp(finalcut::FKeyEvent* ev) override;
  void onAccel(finalcut::FAccelEvent* ev) override;
  void onMouseDown(finalcut::FMouseEvent* ev) override;
  void onMouseUp(finalcut::FMouseEvent* ev) override;
  void onFocusIn(finalcut::FFocusEvent* ev) override;
  void onFocusOut(finalcut::FFocusEvent* ev) override;

 protected:
  void draw() override;
  bool focusNextChild() override;
  bool focusPrevChild() override;

 private:
  void accelerateurs();
  void cliquer();

  std::string legende_ = "\x01";  // never a caption: the first synchronisation reads it
  std::wstring texte_;
  wchar_t lettre_ = 0;
  size_t position_lettre_ = std::wstring::npos;
  bool enfonce_ = false;
};

}  // namespace ui::terminal
