#pragma once
// The window of a form: its controls' views, their focus and tab order, its keys, and for
// the main window the menus of the menu bar.
#include <final/final.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/modele.h"
#include "ui/terminal/vue_controle.h"

namespace ui::terminal {

struct Contexte;

// The window's first base is the one its controls hold: it outlives the dialog's deletion
// of its controls.
class Fenetre_vue : public Fenetre_hote, public finalcut::FDialog {
 public:
  Fenetre_vue(finalcut::FWidget* parent, Contexte& ctx, Fenetre& f, bool principale);
  ~Fenetre_vue() override;

  void montrer();
  void reprendre();
  void detacher();
  void synchroniser();
  Fenetre& fenetre() { return f_; }
  void ouverture_menu(size_t m);
  // With menu m open, key k opens the next menu of the bar that has the same access key
  // (Fichier and Fonctions share F), as desktop menu bars do. True when it did.
  bool menu_suivant(size_t m, finalcut::FKey k);
  void show() override;  // no loop of its own: the loops are Contexte::boucle
  void hide() override;
  void adjustSize() override;

  finalcut::FDialog& dialogue() override { return *this; }
  Contexte& contexte() override { return ctx_; }
  bool tabuler(const Controle* c, int sens) override;
  void focus_recu(Controle& c) override { f_.focus = c.nom; }
  void agir(std::function<void()> a) override;
  void redessiner_dessus(const Controle& etiquette) override;
  bool a_raccourci(Touche t) override { return f_.element_raccourci(t) != nullptr; }

 protected:
  void onKeyPress(finalcut::FKeyEvent* ev) override;
  void onKeyUp(finalcut::FKeyEvent* ev) override;
  void onClose(finalcut::FCloseEvent* ev) override;
  void resetColors() override;

 private:
  void creer_controles();
  void creer_menus();
  void construire_menu(size_t i);
  void synchroniser_menus();
  void placer();
  void donner_focus();
  Vue_controle* vue_de(std::string_view nom);

  Contexte& ctx_;
  Fenetre& f_;
  bool principale_;
  bool masquee_ = false;
  bool detachee_ = false;
  std::shared_ptr<int> vivante_ = std::make_shared<int>(0);
  std::vector<Vue_controle*> vues_;  // widgets owned by the dialog
  std::vector<finalcut::FMenu*> menus_;  // owned by the menu bar until this view goes
  std::vector<std::vector<finalcut::FMenuItem*>> elements_;
  std::vector<std::vector<bool>> cochables_;
  std::vector<std::vector<std::string>> legendes_;  // as each menu was last built
};

// The view of control c in window f (its dialog owns it), hooked to the control: the
// control's changes reach it.
Vue_controle* creer_vue(Controle& c, Fenetre_hote& f);

// After a modal box or window: the window below takes the input again, its focus as the
// model names it.
void reprendre_fenetre(Contexte& ctx);

}  // namespace ui::terminal
