#pragma once
// The modal services, and the back end that shows the windows.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "commun/avancement.h"
#include "ui/modele.h"

namespace ui {

// ok_echap: an OK box whose Escape answers abandon, where OK goes on to something more.
enum class Boutons { ok, oui_non, ok_echap };
// abandon: Escape in a Yes/No box, which answers neither; the command that asked stops and
// leaves everything as it was.
enum class Reponse { ok, oui, non, abandon };

class Ecran;
struct Application;
struct Quelmarf_controles;

// What a long operation's work may be given: what it reads, as const&. Never a control, a
// window, the application or the screen, nor anything through which one writes (a pointer
// or a handle to what is not const).
namespace travail_detail {
template <typename T>
inline constexpr bool est_forme = std::is_same_v<T, Controle> || std::is_same_v<T, Fenetre> ||
                                  std::is_same_v<T, Application> || std::is_same_v<T, Quelmarf_controles> ||
                                  std::is_same_v<T, Ecran>;
template <typename E>
constexpr bool ecrit_par() {
  if constexpr (requires(const E& e) { *e; }) {
    using Cible = std::remove_reference_t<decltype(*std::declval<const E&>())>;
    return !std::is_const_v<Cible> || est_forme<std::remove_cv_t<Cible>>;
  } else {
    return false;
  }
}
}  // namespace travail_detail

template <typename E>
concept Entree_de_travail = !travail_detail::est_forme<std::remove_cv_t<E>> && !travail_detail::ecrit_par<E>();

template <typename F, typename... Entrees>
using Resultat_travail = std::invoke_result_t<F&, commun::Avancement&, const Entrees&...>;

// A long operation's work: a function of its Avancement and of its inputs (each const&) that
// returns its result, and captures nothing: a lambda with a capture does not convert to the
// plain function it must be, so what it reads is always passed, and seen, at the call.
template <typename F, typename... Entrees>
concept Travail = (Entree_de_travail<Entrees> && ...) && std::is_invocable_v<F&, commun::Avancement&, const Entrees&...> &&
                  std::is_object_v<Resultat_travail<F, Entrees...>> &&
                  std::is_convertible_v<F, Resultat_travail<F, Entrees...> (*)(commun::Avancement&, const Entrees&...)>;

// How a long operation ended: its result, unless it ran out of memory (the message was
// shown), and whether the user asked it to stop (it may have ended all the same).
template <typename R>
struct Fin_travail {
  std::optional<R> resultat;
  bool arrete = false;
  // Run to its end, not stopped: the caller applies the result.
  explicit operator bool() const { return resultat.has_value() && !arrete; }
  R& operator*() { return *resultat; }
  R* operator->() { return &*resultat; }
};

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
  // travail(avancement, entrees...) runs on a thread of its own, the forms held still
  // meanwhile, and reports through its Avancement. After about 0.2 s a progress line shows
  // libelle and a percentage, and Escape stops the work. The caller applies the result
  // afterwards, on the forms' thread; stopped, it changes nothing. The work reads only its
  // inputs, which stay the caller's until the call returns.
  //   auto fin = ecran.travail_long(libelle, [](commun::Avancement& a, const texte::Texte& t) {
  //     return compter(t, a); }, prgm.texte);
  //   if (!fin) return;
  template <typename F, typename... Entrees>
    requires Travail<F, Entrees...>
  Fin_travail<Resultat_travail<F, Entrees...>> travail_long(std::string_view libelle, F travail,
                                                             const Entrees&... entrees) {
    return travail_long_par_etapes(libelle, {}, travail, entrees...);
  }
  // The same; sur_etape, on the forms' thread, hears the steps the work begins (perhaps not
  // every one of a fast run).
  template <typename F, typename... Entrees>
    requires Travail<F, Entrees...>
  Fin_travail<Resultat_travail<F, Entrees...>> travail_long_par_etapes(std::string_view libelle,
                                                                       const std::function<void(size_t)>& sur_etape,
                                                                       F travail, const Entrees&... entrees) {
    using R = Resultat_travail<F, Entrees...>;
    R (*fonction)(commun::Avancement&, const Entrees&...) = travail;
    Fin_travail<R> fin;
    fin.arrete = mener(
        libelle, [&fin, fonction, &entrees...](commun::Avancement& a) { fin.resultat.emplace(fonction(a, entrees...)); },
        sur_etape);
    return fin;
  }
  // Out of memory, a long operation changes nothing and says so: "Mémoire insuffisante pour
  // « libelle » : rien n'a été changé." Every back end shows it, and the work has no result.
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

 protected:
  // What each back end does with a long operation: corps runs to its end or its stop;
  // true when the user asked it to stop. Out of memory in corps: the message, and true.
  // Here: on the caller's thread, nothing shown, every step heard.
  virtual bool mener(std::string_view libelle, const std::function<void(commun::Avancement&)>& corps,
                     const std::function<void(size_t)>& sur_etape);
};

// Runs the load event of a window once; false when it unloaded itself.
bool charger(Fenetre& f);

}  // namespace ui
