#pragma once
// The message and input boxes. Their field and buttons are the program's own controls, so
// they edit, show the focus and are framed like every other; the box fits its text and title,
// up to the screen, and stays in the middle of the screen, after a resize too.
#include <final/final.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ecran.h"
#include "ui/terminal/vue_controle.h"

namespace ui::terminal {

struct Contexte;

// The controls of a box, made before the dialog and gone after it: the views the dialog
// deletes hold them.
struct Modele_boite {
  Fenetre modele;
};

class Boite : public Fenetre_hote, private Modele_boite, public finalcut::FDialog {
 public:
  Boite(finalcut::FWidget* parent, Contexte& ctx, std::string_view titre, std::string_view texte,
        bool saisie, Boutons boutons);
  ~Boite() override;
  // Runs modally; the answer: 0 first button, 1 second, -1 Escape or close.
  int executer();
  std::string texte_saisi() const;
  void show() override;
  void hide() override;
  void adjustSize() override;

  finalcut::FDialog& dialogue() override { return *this; }
  Contexte& contexte() override { return ctx_; }
  bool tabuler(const Controle* c, int sens) override;
  void focus_recu(Controle& c) override { modele.focus = c.nom; }
  void agir(std::function<void()> a) override;
  void redessiner_dessus(const Controle&) override {}
  bool a_raccourci(Touche) override { return false; }

 protected:
  void onKeyPress(finalcut::FKeyEvent* ev) override;
  void onKeyUp(finalcut::FKeyEvent* ev) override;
  void onClose(finalcut::FCloseEvent* ev) override;

 private:
  // The box fitted to its text and to the screen as it is now: its size, the text's rows,
  // the field and the buttons in their places, in the middle of the screen.
  void disposer();
  void centrer();
  bool focaliser_controle(const Controle* c);
  void repondre(int r);
  Contexte& ctx_;
  std::vector<Vue_controle*> vues_;  // owned by the dialog
  std::string texte_;
  size_t titre_taille_;
  finalcut::FWidget* texte_vue_ = nullptr;  // owned by the dialog
  finalcut::FSize bureau_;                   // the screen the box was fitted to
  Controle* champ_ = nullptr;
  std::vector<Controle*> boutons_;
  int reponse_ = -2;
  std::shared_ptr<int> vivante_ = std::make_shared<int>(0);
};

}  // namespace ui::terminal
