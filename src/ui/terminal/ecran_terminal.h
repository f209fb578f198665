#pragma once
// The terminal view of the forms, on FINAL CUT. The toolkit stays behind this header:
// main() sees only the modal services.
#include <cstdio>
#include <memory>
#include <string>

#include "ui/ecran.h"
#include "ui/terminal/jeu_terminal.h"

namespace ui::terminal {

struct Contexte;

class Ecran_terminal : public Ecran {
 public:
  Ecran_terminal();
  ~Ecran_terminal() override;
  Ecran_terminal(const Ecran_terminal&) = delete;
  Ecran_terminal& operator=(const Ecran_terminal&) = delete;

  // Takes the terminal. False, with a message on the error output, when standard input
  // or output is not a terminal. A locale that is not UTF-8 is dealt with here (see
  // jeu_terminal.h); when the texts cannot all be shown, it says so on the error output, at
  // start and at exit.
  bool ouvrir();

  Reponse message(std::string_view titre, std::string_view texte, Boutons boutons) override;
  std::string saisie(std::string_view titre, std::string_view invite) override;
  void modal(Fenetre& f) override;
  void executer(Fenetre& f) override;
  void couleurs_interface(const std::array<int, 18>& valeurs) override;
  void sonnerie() override;
  // OSC 52 on the terminal, but never on the Linux console (TERM=linux).
  void presse_papiers_systeme(std::string_view texte) override;
  // Gives the terminal back before the line is written and the process ends: its modes as
  // the program found them and the normal screen, by plain writes and without the toolkit,
  // whose state a signal may have caught halfway.
  void arreter(int statut, const std::string& ligne) override;

  // The locale's character set as the terminal was opened (nl_langinfo reads C.UTF-8's after,
  // when it was not UTF-8).
  const Jeu_terminal& jeu() const { return jeu_; }
  // What the view shares, for a window shown outside these calls (the benchmarks').
  terminal::Contexte& contexte() { return *ctx_; }

 protected:
  // The work on a thread of its own; the progress box after 0.2 s.
  bool mener(std::string_view libelle, const std::function<void(commun::Avancement&)>& travail,
             const std::function<void(size_t)>& sur_etape) override;

 private:
  void dire_avertissement() const;

  std::unique_ptr<terminal::Contexte> ctx_;
  Jeu_terminal jeu_;
  std::FILE* stdout_avant_ = nullptr;  // while the toolkit writes through the codeset
};

}  // namespace ui::terminal
