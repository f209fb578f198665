#pragma once
// The application and its event loops: the nested loops of the modal windows and boxes, the
// user's actions run between two events, and the keys kept in their order among them.
#include <final/final.h>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/ecran.h"
#include "ui/terminal/couleurs.h"

namespace ui::terminal {

// The toolkit's loop turns without end and reads the terminal only every 5 ms; between two
// turns the program sleeps here, in poll(), on the terminal and on its own wake-up
// descriptor, until a key, a signal, the end of a long operation or a time-out is due.
class Application_terminal : public finalcut::FApplication {
 public:
  Application_terminal(int& argc, char* argv[]);
  ~Application_terminal() override;
  std::function<void()> entre_evenements;  // run by the loop between two events
  // True when the loop has work of its own waiting and must not sleep.
  std::function<bool()> occupe;
  // The longest sleep: a long operation's progress is drawn meanwhile.
  std::function<int()> attente_max_ms;
  static uInt& compte_modal() { return setModalDialogCounter(); }  // windows modal for the toolkit
  // The write end of the wake-up descriptor: one byte written there, from any thread or a
  // signal handler, ends the sleep.
  int descripteur_reveil() const { return reveil_[1]; }
  // The windows composed into the terminal and written out now, past the toolkit's flush
  // gate (an adaptive wait of 16 to 200 ms since its last write).
  void dessiner_maintenant() const { forceTerminalUpdate(); }

 protected:
  void processExternalUserEvent() override;

 private:
  struct Horloge;
  void attendre();
  int reveil_[2] = {-1, -1};
  std::unique_ptr<Horloge> horloge_;
  bool terminal_perdu_ = false;
};

// Wakes the loop from any thread or signal handler (async-signal-safe).
void reveiller_boucle(int descripteur);

class Bureau;
class Fenetre_vue;

// What the view shares: the application, the desktop, the loops and the actions waiting.
struct Contexte {
  std::unique_ptr<Application_terminal> app;
  Bureau* bureau = nullptr;           // owned by app
  finalcut::FMenuBar* barre = nullptr;  // owned by the desktop
  std::array<int, 18> couleurs = couleurs_par_defaut;
  bool braille = true;  // the terminal shows braille patterns (drawings)
  std::vector<std::function<bool()>> boucles;  // end conditions of the running loops
  std::vector<Fenetre_vue*> fenetres;          // the windows shown, the active one last
  // The user's actions (clicks, choices, closes) run between two events, never inside the
  // toolkit's own handling of a key or a click: they may open modal windows.
  std::deque<std::function<void()>> actions;

  std::function<void()> modaux_change;  // the main window greys its menus meanwhile
  Ecran* ecran = nullptr;               // for its watch (veille), run between two events
  std::function<void()> pendant_travail;  // a long operation's progress box, between two events
  bool livraison = false;  // a held key is being delivered
  size_t postes_en_livraison = 0;

  // While a long operation runs, what is posted (the keys typed meanwhile, a paste) waits
  // here, to run in order once it has ended.
  std::deque<std::function<void()>>* retenues = nullptr;
  // What a held key's delivery posts runs before the keys held behind it.
  void poster(std::function<void()> a) {
    if (retenues)
      retenues->push_back(std::move(a));
    else if (livraison)
      actions.insert(actions.begin() + static_cast<std::ptrdiff_t>(postes_en_livraison++),
                     std::move(a));
    else
      actions.push_back(std::move(a));
  }
  // Keeps a key in its order among the clicks and choices of the same read of the terminal:
  // the toolkit hands over all the keys of a read before its clicks, and choices run only
  // after the read. Called first by every view's key handler; true when it took the key,
  // to be delivered where the focus is once they have run.
  bool touche_en_ordre(finalcut::FKeyEvent* ev);
  // k delivered where the focus is once what was posted before it has run.
  void retenir_touche(finalcut::FKey k);
  // A paste the terminal framed: its characters gathered from the keys the toolkit read with
  // its start mark, then straight from the terminal up to its end mark (the toolkit hands
  // over 32 keys a turn), and put in the focused text box as one edit, between two events.
  bool collage_en_cours = false;
  std::u32string colle;
  void recevoir_collage(finalcut::FKey k);
  // A modal window or box opened, or closed. Only the innermost stays modal for the toolkit,
  // which would otherwise let a click raise one below it over the box that waits.
  void entrer_modal(finalcut::FDialog* d);
  void sortir_modal(finalcut::FDialog* d);
  std::vector<finalcut::FDialog*> modales;  // the modal windows and boxes up, innermost last
  bool modal_ouvert() const { return !modales.empty(); }
  // Whether a modal window or box stands over d (the main window: any).
  bool modal_au_dessus(const finalcut::FDialog* d) const { return !modales.empty() && modales.back() != d; }
  void entre_evenements();
  bool agi = false;  // an action ran or a loop was told to end: no sleep before the next turn
  // Runs the events until fini() holds.
  void boucle(const std::function<bool()>& fini);
  // Ctrl+L, which the toolkit keeps for its own redraw: the views hear only its release, and
  // the whole screen is repainted once the event is over (a_repeindre, ecran_terminal.cpp).
  void touche_relachee(finalcut::FKeyEvent* ev);
  bool a_repeindre = false;
  // A loop may be over: the innermost returns to check, between two events.
  void reveiller();
  bool reveil = false;
  // The main window is to look again at its file (ecran->premier_plan) once it is in front:
  // a modal window or box closed, or the terminal's focus came back.
  bool au_premier_plan = false;
  bool boucle_finie() const { return !boucles.empty() && boucles.back()(); }
  void sonner() const;
};

}  // namespace ui::terminal
