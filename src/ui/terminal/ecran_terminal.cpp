#include "ui/terminal/ecran_terminal.h"

#include <langinfo.h>
#include <locale.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <csignal>
#include <exception>
#include <mutex>
#include <thread>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <optional>

#include "ui/terminal/boites.h"
#include "ui/terminal/boucle.h"
#include "ui/terminal/bureau.h"
#include "ui/terminal/couleurs.h"
#include "ui/terminal/dessin_vue.h"
#include "ui/terminal/fenetre_vue.h"
#include "ui/terminal/progression.h"
#include "ui/terminal/textes_touches.h"

namespace ui::terminal {

using terminal::Contexte;

namespace {

// ---- the terminal's modes, kept to be applied again (SIGCONT) or undone (a signal's end)

termios termios_avant{};  // as the program found the terminal
bool termios_lu = false;
termios termios_brut{};   // as the toolkit set it
std::string modes_pris, modes_rendus;  // the toolkit's screen modes, on and off

volatile std::sig_atomic_t reprise = 0;
extern "C" void noter_reprise(int) { reprise = 1; }

void ecrire_tout(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t n = ::write(fd, s.data(), s.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    s.remove_prefix(static_cast<size_t>(n));
  }
}

std::string capacite(const char* nom) {
  const char* s = finalcut::FTermcap::getString(nom);
  return s ? s : "";
}

// The screen modes the toolkit took, read from the terminal's description once it has, for
// the ways out that cannot ask it: the alternate screen, the keypad, the cursor hidden, and
// the xterm mouse (harmless to a terminal without it).
void noter_modes() {
  if (termios_lu) tcgetattr(STDIN_FILENO, &termios_brut);
  const std::string souris = "\033[?1000;1002;1015;1006";
  modes_pris = capacite("ti") + capacite("ks") + capacite("vi") + souris + "h";
  modes_rendus = souris + "l\033[0m" + capacite("me") + capacite("ke") + capacite("ve") + capacite("te");
}

// ---- what the toolkit writes, through the locale's codeset

const Jeu_terminal* jeu_sortie = nullptr;
std::string reste_sortie;

ssize_t ecrire_par_jeu(void*, const char* octets, size_t n) {
  ecrire_tout(STDOUT_FILENO, jeu_sortie->convertir(std::string_view(octets, n), reste_sortie));
  return static_cast<ssize_t>(n);
}

// The whole screen written anew from a blank terminal: the toolkit alone writes only what it
// believes changed, in the colours and cursor state it believes the terminal has, and another
// program may have written over the screen meanwhile.
void repeindre(terminal::Bureau& bureau) {
  auto sortie = finalcut::FVTerm::getFOutput();
  finalcut::FVTerm::setNormal();  // the toolkit clears only in the default colours
  sortie->clearTerm();
  sortie->hideCursor(false);      // hidden for sure, then shown if the focus takes typing
  sortie->hideCursor(true);
  if (auto* racine = bureau.getRootWidget()) racine->redraw();
  bureau.redraw();
  bureau.updateTerminal();
  finalcut::FWidget* f = finalcut::FWidget::getFocusWidget();
  if (f && f->hasVisibleCursor() && !finalcut::FWidget::getOpenMenu()) sortie->showCursor();
  sortie->flush();
}

bool locale_existe(const char* nom) {
  locale_t l = newlocale(LC_CTYPE_MASK, nom, static_cast<locale_t>(0));
  if (l == static_cast<locale_t>(0)) return false;
  freelocale(l);
  return true;
}

}  // namespace

Ecran_terminal::Ecran_terminal() : ctx_(std::make_unique<Contexte>()) { ctx_->ecran = this; }

Ecran_terminal::~Ecran_terminal() {
  if (ctx_->app) {
    ctx_->actions.clear();
    ctx_->app.reset();
  }
  if (stdout_avant_) {
    std::fflush(stdout);
    std::FILE* converti = stdout;
    stdout = stdout_avant_;
    std::fclose(converti);
    jeu_sortie = nullptr;
    terminal::lire_clavier_par(nullptr);
  }
  dire_avertissement();
}

void Ecran_terminal::dire_avertissement() const {
  if (jeu_.avertissement.empty()) return;
  std::string reste, ligne = jeu_.avertissement + "\n";
  if (jeu_.mode == Jeu_terminal::Mode::conversion) ligne = jeu_.convertir(ligne, reste);
  std::fflush(stderr);
  ecrire_tout(STDERR_FILENO, ligne);
}

bool Ecran_terminal::ouvrir() {
  if (ctx_->app) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("Quelmar doit être lancé dans un terminal (l'entrée et la sortie standard "
               "ne sont pas un terminal).\n",
               stderr);
    return false;
  }
  // The toolkit draws and reads UTF-8 only, and takes the locale from the environment as the
  // terminal starts: under any other codeset it is started under C.UTF-8, whose character
  // type it keeps while it runs. The locale's own codeset is jeu_.nom.
  std::setlocale(LC_ALL, "");
  jeu_ = choisir_jeu_terminal(nl_langinfo(CODESET), locale_existe("C.UTF-8"), MB_CUR_MAX == 1);
  dire_avertissement();
  bool sous_c_utf8 = jeu_.mode == Jeu_terminal::Mode::c_utf8 || jeu_.mode == Jeu_terminal::Mode::conversion;
  std::optional<std::string> lc_all;
  if (sous_c_utf8) {
    if (const char* v = std::getenv("LC_ALL")) lc_all = v;
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
  }
  termios_lu = tcgetattr(STDIN_FILENO, &termios_avant) == 0;

  auto& options = finalcut::FStartOptions::getInstance();
  options.terminal_detection = false;     // no answerback wait
  options.terminal_data_request = false;  // no colour and title queries
  options.color_change = false;           // the terminal's own palette stays

  // The program has no command line: the toolkit sees none.
  static int argc = 1;
  static char nom[] = "quelmar";
  static char* argv[] = {nom, nullptr};
  ctx_->app = std::make_unique<terminal::Application_terminal>(argc, argv);
  // After the application, which sets its own: Escape alone is read after 25 ms, not 100.
  finalcut::FKeyboard::setKeypressTimeout(25000);
  finalcut::FKeyboard::setReadBlockingTime(10000);

  auto* bureau = new terminal::Bureau(ctx_->app.get());
  bureau->setGeometry(finalcut::FPoint{1, 1},
                      finalcut::FSize{bureau->getDesktopWidth(),
                                      std::max<size_t>(bureau->getDesktopHeight(), 2) - 1});
  finalcut::FWidget::setMainWidget(bureau);
  ctx_->bureau = bureau;
  ctx_->barre = new terminal::Barre_vue(bureau, *ctx_);
  bureau->trop_petit = new terminal::Trop_petit(bureau);
  // Between two events, the terminal's size first, then the loop's own work (set below).
  Contexte* ctx = ctx_.get();
  couleurs_interface(ctx_->couleurs);
  bureau->show();  // the terminal starts here
  terminal::completer_touches();
  // The toolkit knows the terminal's encoding once the desktop is shown; the codeset's own
  // tables have no Braille.
  bool terminal_utf8 = jeu_.mode == Jeu_terminal::Mode::utf8 || jeu_.mode == Jeu_terminal::Mode::c_utf8;
  ctx_->braille = terminal::braille_possible(terminal_utf8, std::getenv("TERM"));
  bureau->verifier_taille();

  if (sous_c_utf8) {
    // The environment is the user's again for the programs started (the spooler), and so are
    // the categories other than the character type, which the toolkit reads as it draws.
    if (lc_all) setenv("LC_ALL", lc_all->c_str(), 1);
    else unsetenv("LC_ALL");
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  if (jeu_.mode == Jeu_terminal::Mode::conversion) {
    // From now on what the toolkit writes goes through the codeset, and each byte typed is a key.
    std::fflush(stdout);
    cookie_io_functions_t fonctions{nullptr, ecrire_par_jeu, nullptr, nullptr};
    if (std::FILE* converti = fopencookie(nullptr, "w", fonctions)) {
      std::setvbuf(converti, nullptr, _IOFBF, 1 << 16);
      jeu_sortie = &jeu_;
      stdout_avant_ = stdout;
      stdout = converti;
    }
    finalcut::FKeyboard::getInstance().disableUTF8();
    terminal::lire_clavier_par(&jeu_);
  }
  noter_modes();
  // After the toolkit's own handlers: a shell's job control (stop, continue) resets the
  // terminal's modes, which the program then applies again, and the screen is repainted.
  struct sigaction sa{};
  sa.sa_handler = noter_reprise;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &sa, nullptr);
  ctx_->app->entre_evenements = [ctx, bureau] {
    if (reprise) {
      reprise = 0;
      if (termios_lu) tcsetattr(STDIN_FILENO, TCSANOW, &termios_brut);
      std::fflush(stdout);
      ecrire_tout(STDOUT_FILENO, modes_pris);
      ctx->a_repeindre = true;
    }
    bureau->verifier_taille();
    ctx->entre_evenements();
    if (ctx->a_repeindre) {
      ctx->a_repeindre = false;
      repeindre(*bureau);
    }
  };
  return true;
}

Reponse Ecran_terminal::message(std::string_view titre, std::string_view texte, Boutons boutons) {
  if (!ctx_->app) return boutons == Boutons::ok ? Reponse::ok : Reponse::abandon;
  int r;
  {
    terminal::Boite b(ctx_->bureau, *ctx_, titre, texte, false, boutons);
    r = b.executer();
  }
  // Once the box is gone: its end leaves no window active.
  terminal::reprendre_fenetre(*ctx_);
  if (boutons == Boutons::ok) return Reponse::ok;
  // Escape, Ctrl+F4 or the close box answer neither Oui nor Non.
  return r == 0 ? Reponse::oui : r == 1 ? Reponse::non : Reponse::abandon;
}

std::string Ecran_terminal::saisie(std::string_view titre, std::string_view invite) {
  if (!ctx_->app) return "";
  std::string texte;
  {
    terminal::Boite b(ctx_->bureau, *ctx_, titre, invite, true, Boutons::ok);
    if (b.executer() == 0) texte = b.texte_saisi();
  }
  terminal::reprendre_fenetre(*ctx_);
  return texte;
}

void Ecran_terminal::modal(Fenetre& f) {
  if (!charger(f)) return;
  if (!ctx_->app) return;
  auto vue = std::make_unique<terminal::Fenetre_vue>(ctx_->bureau, *ctx_, f, false);
  ctx_->entrer_modal(vue.get());
  vue->montrer();
  if (f.sur_affichage) f.sur_affichage();
  ctx_->boucle([&f] { return f.dechargee; });
  vue->detacher();
  vue->hide();
  ctx_->sortir_modal(vue.get());
  vue.reset();
  terminal::reprendre_fenetre(*ctx_);
}

void Ecran_terminal::executer(Fenetre& f) {
  if (!charger(f)) return;
  if (!ctx_->app) return;
  auto vue = std::make_unique<terminal::Fenetre_vue>(ctx_->bureau, *ctx_, f, true);
  vue->montrer();
  if (f.sur_affichage) f.sur_affichage();
  ctx_->boucle([&f] { return f.dechargee; });
  vue->detacher();
  vue->hide();
  vue.reset();
}

void Ecran_terminal::couleurs_interface(const std::array<int, 18>& v) {
  ctx_->couleurs = v;
  if (!ctx_->app) return;
  terminal::appliquer_couleurs(v);
  ctx_->bureau->motif = terminal::motif_bureau(v[7]);
  if (ctx_->barre) {
    ctx_->barre->resetColors();
    ctx_->barre->redraw();
  }
  ctx_->bureau->redraw();
}

void Ecran_terminal::sonnerie() { ctx_->sonner(); }

bool Ecran_terminal::travail_long(std::string_view libelle,
                                  const std::function<void(commun::Avancement&)>& travail,
                                  const std::function<void(size_t)>& sur_etape) {
  if (!ctx_->app) return Ecran::travail_long(libelle, travail, sur_etape);
  // What the work and the loop share: its progress, and the user's stop.
  struct Partage : commun::Avancement {
    std::atomic<size_t> fait{0}, total{0};
    std::atomic<bool> arret{false};
    std::atomic<size_t> etape_{0};
    bool continuer(size_t f, size_t t) override {
      fait.store(f, std::memory_order_relaxed);
      total.store(t, std::memory_order_relaxed);
      return !arret.load(std::memory_order_relaxed);
    }
    void etape(size_t n) override { etape_.store(n, std::memory_order_relaxed); }
  } partage;
  // The last step told to the forms' side.
  size_t etape_vue = 0;
  auto suivre_etape = [&] {
    size_t n = partage.etape_.load(std::memory_order_relaxed);
    if (n != etape_vue && sur_etape) sur_etape(n);
    etape_vue = n;
  };
  std::mutex m;
  std::condition_variable fin;
  std::atomic<bool> fini{false};
  std::exception_ptr erreur;
  std::thread fil([&] {
    try {
      travail(partage);
    } catch (...) {
      erreur = std::current_exception();
    }
    std::lock_guard<std::mutex> verrou(m);
    fini = true;
    fin.notify_all();
  });
  {
    std::unique_lock<std::mutex> verrou(m);
    fin.wait_for(verrou, std::chrono::milliseconds(200), [&] { return fini.load(); });
  }
  if (!fini) {
    {
      terminal::Boite_progression b(ctx_->bureau, *ctx_, libelle);
      b.executer([&] { return fini.load(); },
                 [&] {
                   suivre_etape();
                   size_t t = partage.total.load(std::memory_order_relaxed);
                   size_t f = partage.fait.load(std::memory_order_relaxed);
                   return t == 0 ? 0 : static_cast<int>(std::min<size_t>(99, f * 100 / t));
                 },
                 [&] { partage.arret = true; });
    }
    terminal::reprendre_fenetre(*ctx_);
  }
  fil.join();
  if (erreur) std::rethrow_exception(erreur);
  suivre_etape();
  return !partage.arret;
}

void Ecran_terminal::arreter(int statut, const std::string& ligne) {
  // The terminal first goes back to its normal state and screen, then the line can be read.
  if (ctx_->app) {
    std::fflush(stdout);
    ecrire_tout(STDOUT_FILENO, modes_rendus);
    if (termios_lu) tcsetattr(STDIN_FILENO, TCSANOW, &termios_avant);
  }
  std::string texte = ligne.empty() ? "" : ligne + "\n";
  std::string reste;
  if (jeu_.mode == Jeu_terminal::Mode::conversion) texte = jeu_.convertir(texte, reste);
  ecrire_tout(STDERR_FILENO, texte);
  dire_avertissement();
  std::_Exit(statut);
}

}  // namespace ui::terminal
