#pragma once
// The label: its caption as it is ('&' included), each line wrapped within its width.
#include <final/final.h>

#include <string>
#include <vector>

#include "ui/terminal/vue_controle.h"

namespace ui::terminal {

class Etiquette_vue : public finalcut::FWidget, public Vue_controle {
 public:
  Etiquette_vue(Controle& c, Fenetre_hote& f);
  finalcut::FWidget& widget() override { return *this; }
  void synchroniser() override;

 protected:
  void draw() override;

 private:
  std::vector<std::wstring> lignes_;
};

}  // namespace ui::terminal
