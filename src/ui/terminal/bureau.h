#pragma once
// The desktop, the menu bar on it, and the screen shown over everything while the terminal
// is below 80 x 25.
#include <final/final.h>

namespace ui::terminal {

struct Contexte;
class Trop_petit;

class Barre_vue : public finalcut::FMenuBar {
 public:
  Barre_vue(finalcut::FWidget* parent, Contexte& ctx);
  ~Barre_vue() override;
  void onKeyPress(finalcut::FKeyEvent* ev) override;
  void onKeyUp(finalcut::FKeyEvent* ev) override;

 private:
  void marquer_inactifs();  // greyed under a modal window: see the menus' own
  Contexte& ctx_;
};

// The desktop: the toolkit's main widget, parent of every window and of the menu bar.
class Bureau : public finalcut::FWidget {
 public:
  explicit Bureau(finalcut::FWidget* parent);
  wchar_t motif = L' ';
  Trop_petit* trop_petit = nullptr;  // owned by the desktop
  // Shows or hides the too-small screen for the terminal's size.
  void verifier_taille();

 protected:
  void draw() override;
  void onResize(finalcut::FResizeEvent* ev) override;
};

// Where a window of the size given stands in the middle of the desktop, below the menu bar.
finalcut::FPoint au_milieu(const finalcut::FSize& bureau, const finalcut::FSize& fenetre);

class Trop_petit : public finalcut::FWindow {
 public:
  explicit Trop_petit(finalcut::FWidget* parent);
  void montrer_si(bool trop_petit);

 protected:
  void draw() override;
  void onKeyPress(finalcut::FKeyEvent* ev) override;

 private:
  finalcut::FWidget* focus_avant_ = nullptr;
  finalcut::FWidget* fenetre_avant_ = nullptr;
};

}  // namespace ui::terminal
