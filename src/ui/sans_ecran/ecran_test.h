#pragma once
// The headless twin: the same forms, nothing drawn. Every box or window that a procedure
// shows modally is answered by the script the test gave beforehand, and recorded.
// A box or window the script did not expect throws Inattendu, naming what was shown.
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/ecran.h"
#include "ui/sans_ecran/gestes.h"

namespace ui::sans_ecran {

struct Inattendu : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A long operation run, as recorded.
struct Travail_vu {
  std::string libelle;
  bool arrete = false;   // stopped as the script said
  double atteint = 0;    // the furthest its progress went, 0 to 1
  // The words it gave (Avancement::detail), each once in a row, the first 1000.
  std::vector<std::string> details;
};

// One box or window shown, as recorded.
struct Boite_vue {
  enum class Genre { message, saisie, fenetre } genre;
  std::string titre;      // message and input box title, or the window's name
  std::string texte;      // message text or input prompt; the window's caption
  Boutons boutons = Boutons::ok;
  std::string reponse;    // "OK", "Oui", "Non", "Echap", the typed text, or "" for a window
};

class Ecran_test : public Ecran {
 public:
  // Script. An empty title accepts any title.
  // The next message box: OK answers an OK box, Oui, Non or abandon (Escape) a Yes/No box.
  // Escape on an OK box is OK (abandon on an ok_echap box); OK scripted for a Yes/No box is a
  // mistake of the script.
  Ecran_test& repondre(std::string titre, Reponse r);
  Ecran_test& saisir(std::string titre, std::string reponse);    // the next input box ("" = Annuler)
  // The next window shown modally, named f.nom: the user's actions, run once it is loaded.
  // The window must then be unloaded (a window the script leaves open stays "shown" and
  // the call returns all the same, as if the user had left it there: see laissee_ouverte()).
  Ecran_test& fenetre(std::string nom, std::function<void(Fenetre&)> actions);
  // The next long operation (of that label; "" = any) is stopped, as Escape does, once its
  // progress reaches the fraction given (0 = at its first report). Long operations the
  // script does not name run to their end.
  Ecran_test& arreter_travail(std::string libelle, double fraction);
  const std::vector<Travail_vu>& travaux() const { return travaux_; }

  // What was shown, in order.
  const std::vector<Boite_vue>& vues() const { return vues_; }
  std::vector<Boite_vue> messages() const;   // message boxes only
  bool script_epuise() const { return script_.empty() && arrets_.empty(); }
  // A description of what remains of the script, for failure messages.
  std::string reste() const;
  const std::array<int, 18>& couleurs() const { return couleurs_; }
  // The screen's size that the windows shown from now on get, as a terminal would give it.
  Ecran_test& fixer_taille(int colonnes, int lignes);
  int sonneries() const { return sonneries_; }
  // The texts handed to the system's clipboard, in order.
  const std::vector<std::string>& presse_papiers_systeme() const { return systeme_; }
  // Windows run by modal() that were still loaded when their script ended.
  const std::vector<std::string>& laissees_ouvertes() const { return laissees_; }

  Reponse message(std::string_view titre, std::string_view texte, Boutons boutons) override;
  std::string saisie(std::string_view titre, std::string_view invite) override;
  void modal(Fenetre& f) override;
  void executer(Fenetre& f) override;
  void couleurs_interface(const std::array<int, 18>& valeurs) override;
  void sonnerie() override { ++sonneries_; }
  void presse_papiers_systeme(std::string_view texte) override { systeme_.emplace_back(texte); }

 protected:
  bool mener(std::string_view libelle, const std::function<void(commun::Avancement&)>& corps,
             const std::function<void(size_t)>& sur_etape) override;

 private:
  struct Pas {
    Boite_vue::Genre genre;
    std::string titre;
    Reponse reponse = Reponse::ok;
    std::string texte;
    std::function<void(Fenetre&)> actions;
  };
  Pas prendre(Boite_vue::Genre genre, std::string_view titre, std::string_view texte);

  std::deque<Pas> script_;
  std::vector<Boite_vue> vues_;
  std::vector<std::string> laissees_;
  std::deque<std::pair<std::string, double>> arrets_;
  std::vector<Travail_vu> travaux_;
  std::array<int, 18> couleurs_{};
  int sonneries_ = 0;
  int colonnes_ = COLONNES_MIN, lignes_ = LIGNES_MIN;
  std::vector<std::string> systeme_;
};

}  // namespace ui::sans_ecran
