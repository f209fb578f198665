#pragma once
// The modal services, and the back end that shows the windows.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "commun/avancement.h"
#include "ui/modele.h"

namespace ui {

// ok_echap: an OK box whose Escape answers abandon, where OK goes on to something more.
enum class Boutons { ok, oui_non, ok_echap };
// abandon: Escape in a Yes/No box, which answers neither; the command that asked stops and
// leaves everything as it was.
enum class Reponse { ok, oui, non, abandon };

class Ecran {
 public:
  virtual ~Ecran() = default;
  // Message box: OK, or "&Oui" and "&Non" (or abandon). Line breaks as CR LF or CR.
  virtual Reponse message(std::string_view titre, std::string_view texte, Boutons boutons) = 0;
  // Input box: the prompt, one empty field, OK and Annuler. Cancel answers "".
  virtual std::string saisie(std::string_view titre, std::string_view invite) = 0;
  // Loads the window (its load event) unless it is loaded, shows it modally, and returns
  // when it is unloaded.
  virtual void modal(Fenetre& f) = 0;
  // Loads and shows the main window, then runs the events until it is unloaded.
  virtual void executer(Fenetre& f) = 0;
  // The toolkit's 18 interface colour settings.
  virtual void couleurs_interface(const std::array<int, 18>& valeurs) = 0;
  virtual void sonnerie() = 0;
  // The text copied or cut handed to the system's clipboard too, where the screen can (the
  // terminal's OSC 52). Here: nothing.
  virtual void presse_papiers_systeme(std::string_view texte) { (void)texte; }
  // A long operation (open, save, renumbering, verification, preview, a search to the end):
  // travail runs and reports through its Avancement. After about 0.2 s a progress line shows
  // libelle and a percentage, and Escape stops the work. False when it was stopped: the
  // caller then changes nothing. travail may run on a thread of its own, the forms held
  // still meanwhile: it reads what it was given and touches no control. sur_etape, on the
  // forms' side, hears the steps the work begins (perhaps not every one of a fast run).
  // Here: run to its end, nothing shown, every step heard.
  virtual bool travail_long(std::string_view libelle, const std::function<void(commun::Avancement&)>& travail,
                            const std::function<void(size_t)>& sur_etape = {});
  // Out of memory, a long operation changes nothing and says so: "Mémoire insuffisante pour
  // « libelle » : rien n'a été changé." Every back end's travail_long shows it and answers false.
  static std::string Message_memoire(std::string_view libelle);
  // Ends the program at once, from any event loop: the view gives the terminal back,
  // the line (when not empty) goes to standard error, and the process exits.
  virtual void arreter(int statut, const std::string& ligne);

  // Run by the view's event loops between two events (never by the headless twin).
  std::function<void()> veille;
  // A byte written there by a signal handler wakes the view's loop, which then runs veille
  // at once; -1 where there is no loop to wake.
  int descripteur_reveil = -1;
  // Run by the view when the main window is in front again, between two events: its last
  // modal window or box closed, or the terminal got the focus back (never by the twin).
  std::function<void()> premier_plan;
  // The program's clipboard, for the Ctrl+C, Ctrl+X and Ctrl+V of the text boxes that no
  // menu shortcut takes (the dialogs' fields): set by the Application.
  std::string* presse_papiers = nullptr;
};

// Runs the load event of a window once; false when it unloaded itself.
bool charger(Fenetre& f);

}  // namespace ui
