#pragma once
// The message and input boxes.
#include <final/final.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/ecran.h"

namespace ui::terminal {

struct Contexte;

class Boite : public finalcut::FDialog {
 public:
  Boite(finalcut::FWidget* parent, Contexte& ctx, std::string_view titre, std::string_view texte,
        bool saisie, Boutons boutons);
  ~Boite() override;
  // Runs modally; the answer: 0 first button, 1 second, -1 Escape or close.
  int executer();
  std::string texte_saisi() const;
  void show() override;
  void hide() override;

 protected:
  void onKeyPress(finalcut::FKeyEvent* ev) override;
  void onClose(finalcut::FCloseEvent* ev) override;

 private:
  void repondre(int r);
  Contexte& ctx_;
  std::vector<finalcut::FButton*> boutons_;
  finalcut::FLineEdit* champ_ = nullptr;
  int reponse_ = -2;
};

}  // namespace ui::terminal
