#pragma once
// The list box, drawn here so that its colours are the control's: the arrows move the
// highlight, which is the model's selected index; Enter or a click chooses (the Click), a
// double click is the Double click. With no entry selected, the first one is lit, since
// Enter chooses it.
#include <final/final.h>

#include "ui/terminal/vue_controle.h"

namespace ui::terminal {

class Liste_vue : public finalcut::FWidget, public Vue_controle {
 public:
  Liste_vue(Controle& c, Fenetre_hote& f);
  ~Liste_vue() override;
  finalcut::FWidget& widget() override { return *this; }
  void synchroniser() override;
  void show() override;
  void setGeometry(const finalcut::FPoint& p, const finalcut::FSize& s, bool ajuster = true) override;
  void onKeyPress(finalcut::FKeyEvent* ev) override;
  void onKeyUp(finalcut::FKeyEvent* ev) override;
  void onMouseDown(finalcut::FMouseEvent* ev) override;
  void onMouseUp(finalcut::FMouseEvent* ev) override;
  void onMouseMove(finalcut::FMouseEvent* ev) override;
  void onMouseDoubleClick(finalcut::FMouseEvent* ev) override;
  void onWheel(finalcut::FWheelEvent* ev) override;
  void onFocusIn(finalcut::FFocusEvent* ev) override;
  void onFocusOut(finalcut::FFocusEvent* ev) override;

 protected:
  void draw() override;
  bool focusNextChild() override;
  bool focusPrevChild() override;

 private:
  bool bordure() const { return getHeight() >= 3 && getWidth() >= 3; }
  size_t rangees() const;
  size_t largeur_interieure() const;
  int entree_sous(const finalcut::FPoint& p) const;  // -1 outside the entries
  // The lit entry: the one Enter chooses, the first when none is selected (-1: no entry).
  int eclairee() const;
  void surligner(int i);     // moves the highlight (the model's index), no event
  void choisir(bool double_clic);
  void disposer();
  void cb_barre(const finalcut::FWidget*);

  finalcut::FScrollbarPtr vbar_;
  size_t yoffset_ = 0;
  int appui_ = -1;           // entry under the mouse press
  bool apres_double_ = false;
};

}  // namespace ui::terminal
