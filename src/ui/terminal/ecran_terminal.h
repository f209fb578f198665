#pragma once
// The terminal view of the forms, on FINAL CUT. The toolkit stays behind this header:
// main() sees only the modal services.
#include <memory>
#include <string>

#include "ui/ecran.h"

namespace ui {

namespace terminal {
struct Contexte;
}

class Ecran_terminal : public Ecran {
 public:
  Ecran_terminal();
  ~Ecran_terminal() override;
  Ecran_terminal(const Ecran_terminal&) = delete;
  Ecran_terminal& operator=(const Ecran_terminal&) = delete;

  // Takes the terminal. False, with a message on the error output, when standard input
  // or output is not a terminal.
  bool ouvrir();

  Reponse message(std::string_view titre, std::string_view texte, Boutons boutons) override;
  std::string saisie(std::string_view titre, std::string_view invite) override;
  void modal(Fenetre& f) override;
  void executer(Fenetre& f) override;
  void couleurs_interface(const std::array<int, 18>& valeurs) override;
  void sonnerie() override;
  // Gives the terminal back before the line is written and the process ends.
  void arreter(int statut, const std::string& ligne) override;

  // What the view shares, for a window shown outside these calls (the benchmarks').
  terminal::Contexte& contexte() { return *ctx_; }

 private:
  std::unique_ptr<terminal::Contexte> ctx_;
};

}  // namespace ui
