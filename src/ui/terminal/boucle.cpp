#include "ui/terminal/boucle.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>

#include "commun/cp850.h"

#include "ui/terminal/textes_touches.h"
#include "ui/terminal/zone_texte_vue.h"

namespace ui::terminal {

using finalcut::FWidget;

namespace {

// The toolkit's own clock, which its timers and its keys are stamped by.
using horloge = std::chrono::system_clock;

// The toolkit runs the body of its loop (the terminal read, the timers, the drawing) once
// 5 ms have passed since the last one.
constexpr auto PAS_DU_CORPS = std::chrono::microseconds(5000);
// A resize signal that came just before the sleep is seen after this at the latest.
constexpr int ATTENTE_MAX_MS = 1000;

template <typename T>
horloge::time_point depuis_toolkit(const T& t) {
  return std::chrono::time_point_cast<horloge::duration>(t);
}

// Sleeps until the deadline or a byte on one of the descriptors; the revents are returned.
int dormir(pollfd* fds, nfds_t n, horloge::time_point jusqua) {
  auto reste = jusqua - horloge::now();
  if (reste < horloge::duration::zero()) reste = horloge::duration::zero();
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(reste).count();
  timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  return ::ppoll(fds, n, &ts, nullptr);
}

}  // namespace

// Told by a timer of no interval, which the toolkit runs at the end of every body: when the
// next body is due, and when its timers are.
struct Application_terminal::Horloge : finalcut::FObject {
  horloge::time_point dernier_corps{};
  int id = 0;
  Horloge() : finalcut::FObject(nullptr) { id = addTimer(0); }
  void onTimer(finalcut::FTimerEvent*) override { dernier_corps = horloge::now(); }
  // The earliest of the other timers, or max().
  horloge::time_point prochain_minuteur() const {
    horloge::time_point t = horloge::time_point::max();
    if (const auto* liste = getTimerList())
      for (const auto& m : *liste)
        if (m.id != 0 && m.object && m.object != this) t = std::min(t, depuis_toolkit(m.timeout));
    return t;
  }
};

void reveiller_boucle(int descripteur) {
  if (descripteur < 0) return;
  const int e = errno;
  const char c = 0;
  // A full pipe already wakes the loop.
  [[maybe_unused]] ssize_t n = ::write(descripteur, &c, 1);
  errno = e;
}

Application_terminal::Application_terminal(int& argc, char* argv[]) : finalcut::FApplication(argc, argv) {
  if (::pipe2(reveil_, O_CLOEXEC | O_NONBLOCK) != 0) reveil_[0] = reveil_[1] = -1;
  horloge_ = std::make_unique<Horloge>();
}

Application_terminal::~Application_terminal() {
  horloge_.reset();
  for (int fd : reveil_)
    if (fd >= 0) ::close(fd);
}

void Application_terminal::processExternalUserEvent() {
  if (entre_evenements) entre_evenements();
  if (!isQuit()) attendre();
}

void Application_terminal::attendre() {
  // What the key, the click or the action changed goes out now: a burst read at once still
  // makes one write.
  dessiner_maintenant();
  if (occupe && occupe()) return;
  auto& clavier = finalcut::FKeyboard::getInstance();
  auto& souris = finalcut::FMouseControl::getInstance();
  pollfd fds[2] = {{reveil_[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  auto vider_reveil = [&] {
    char tampon[64];
    while (::read(reveil_[0], tampon, sizeof tampon) > 0) {
    }
  };
  // Until the next body nothing that it reads can be handled: only a wake-up counts.
  const auto corps = horloge_->dernier_corps + PAS_DU_CORPS;
  auto attendre_corps = [&] {
    if (horloge::now() < corps && dormir(fds, 1, corps) > 0) vider_reveil();
  };
  // Keys or clicks already read, an event queued, a resize: the next body has them.
  if (clavier.hasDataInQueue() || clavier.hasUnprocessedInput() || souris.hasDataInQueue() || eventInQueue() ||
      finalcut::FTermData::getInstance().hasTermResized()) {
    attendre_corps();
    return;
  }
  auto jusqua = horloge::now() + std::chrono::milliseconds(attente_max_ms ? attente_max_ms() : ATTENTE_MAX_MS);
  // A lone Escape (or a key that begins a longer one) is told once the key time-out is over.
  if (clavier.getKeyBuffer()[0] != '\0')
    jusqua = std::min(jusqua, depuis_toolkit(clavier.getKeyPressedTime()) +
                                  std::chrono::microseconds(finalcut::FKeyboard::getKeypressTimeout() + 200));
  jusqua = std::min(jusqua, horloge_->prochain_minuteur());
  // A terminal that has gone (its window closed) is a hang-up, even when the signal went to
  // another process: without this the toolkit would read an endless end of file. Once it is
  // gone its descriptor stays readable: the signal's end is waited for.
  const nfds_t n = terminal_perdu_ ? 1 : 2;
  if (dormir(fds, n, jusqua) <= 0) return;
  if (fds[0].revents & POLLIN) {
    vider_reveil();
    return;
  }
  if (n == 2 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) {
    terminal_perdu_ = true;
    std::raise(SIGHUP);
    return;
  }
  // A key: read by the next body.
  if (n == 2 && (fds[1].revents & POLLIN)) attendre_corps();
}

void Contexte::entre_evenements() {
  if (ecran && ecran->veille) ecran->veille();
  if (pendant_travail) pendant_travail();
  // Once only the main window's loop runs and nothing waits: no command is halfway.
  if (au_premier_plan && boucles.size() == 1 && modales.empty() && actions.empty() && ecran &&
      ecran->premier_plan) {
    au_premier_plan = false;
    ecran->premier_plan();
  }
  // A loop that is over (its box answered, its window closed) leaves what is still waiting,
  // the keys typed after the answer among them, to the loop it returns to.
  while (!actions.empty() && !boucle_finie()) {
    std::function<void()> a = std::move(actions.front());
    actions.pop_front();
    a();
    agi = true;
  }
  // Only now, the keys of the read all handed over: the toolkit drops those left in a read
  // once its loop is told to end.
  if (reveil) {
    reveil = false;
    if (app && !boucles.empty()) app->exitLoop();
    agi = true;
  }
}

// Where the toolkit sends a key read now: the open menu, else the focus.
static FWidget* cible_des_touches() {
  FWidget* m = FWidget::getOpenMenu();
  return m ? m : FWidget::getFocusWidget();
}

// A key delivered as the toolkit delivers it: to its target and up its parents, then to the
// accelerators of the active window and of the desktop.
static void livrer_touche(finalcut::FKey k) {
  FWidget* f = cible_des_touches();
  if (!f) return;
  finalcut::FApplication::setKeyboardWidget(f);
  finalcut::FKeyEvent ev{finalcut::Event::KeyPress, k};
  finalcut::FApplication::sendEvent(f, &ev);
  if (ev.isAccepted() || FWidget::getOpenMenu()) return;
  for (FWidget* w : {static_cast<FWidget*>(FWidget::getActiveWindow()), f->getRootWidget()}) {
    if (!w) continue;
    for (const auto& a : w->getAcceleratorList()) {
      if (a.key != k) continue;
      finalcut::FAccelEvent ae{finalcut::Event::Accelerator, f};
      finalcut::FApplication::sendEvent(a.object, &ae);
      if (ae.isAccepted()) return;
      break;
    }
  }
}

namespace {

// A terminal that stops halfway through a paste: what came is pasted.
constexpr int ATTENTE_COLLAGE_MS = 1000;

// The rest of a paste, read from the terminal up to its end mark, which is left out. Never a
// byte past it: what is typed after the paste stays for the toolkit. Each read takes no more
// than could still be the mark, so that a paste costs a read per few bytes, not per byte.
void lire_fin_collage(std::string& octets) {
  const std::string_view fin = SUITE_FIN_COLLAGE;
  size_t deja = octets.size();
  int prets = 0;  // bytes waiting in the terminal, as last asked
  for (;;) {
    if (size_t p = octets.find(fin, deja > fin.size() ? deja - fin.size() : 0); p != std::string::npos) {
      octets.resize(p);
      return;
    }
    deja = octets.size();
    // The longest end of what was read that begins the mark.
    size_t entame = 0;
    for (size_t k = std::min(fin.size() - 1, octets.size()); k > 0; --k)
      if (std::string_view(octets).substr(octets.size() - k) == fin.substr(0, k)) {
        entame = k;
        break;
      }
    if (prets <= 0) {
      if (::ioctl(STDIN_FILENO, FIONREAD, &prets) != 0) prets = 0;
      if (prets <= 0) {
        pollfd f{STDIN_FILENO, POLLIN, 0};
        int r = ::poll(&f, 1, ATTENTE_COLLAGE_MS);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0 || !(f.revents & POLLIN)) return;
        prets = 1;
      }
    }
    char tampon[8];
    size_t voulu = std::min<size_t>(fin.size() - entame, static_cast<size_t>(prets));
    ssize_t n = ::read(STDIN_FILENO, tampon, voulu);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      prets = 0;
      continue;
    }
    if (n <= 0) return;
    prets -= static_cast<int>(n);
    octets.append(tampon, static_cast<size_t>(n));
  }
}

}  // namespace

void Contexte::recevoir_collage(finalcut::FKey k) {
  if (k == COLLAGE_DEBUT) {
    collage_en_cours = true;
    colle.clear();
  } else if (k != COLLAGE_FIN) {
    char32_t u;
    if (point_de_touche(k, u)) colle.push_back(u);
  }
  auto& clavier = finalcut::FKeyboard::getInstance();
  if (k != COLLAGE_FIN) {
    // The keys the toolkit read with the start come first; then what its buffer holds, then
    // the terminal.
    if (clavier.hasDataInQueue()) return;
    auto& tampon = clavier.getKeyBuffer();
    std::string octets(tampon, ::strnlen(tampon, sizeof tampon));
    clavier.clearKeyBuffer();
    lire_fin_collage(octets);
    points_du_clavier(octets, colle);
  }
  collage_en_cours = false;
  poster([this, c = std::move(colle)] {
    if (auto* z = dynamic_cast<Zone_texte_vue*>(FWidget::getFocusWidget())) z->coller(c);
    else sonner();  // nothing there takes a text
  });
  colle.clear();
}

void Contexte::retenir_touche(finalcut::FKey k) {
  poster([this, k] {
    livraison = true;
    postes_en_livraison = 0;
    livrer_touche(k);
    livraison = false;
  });
}

bool Contexte::touche_en_ordre(finalcut::FKeyEvent* ev) {
  // The toolkit picks the receiver once for all the keys of a read.
  FWidget* destinataire = finalcut::FApplication::getKeyboardWidget();
  auto& souris = finalcut::FMouseControl::getInstance();
  if (souris.hasDataInQueue()) souris.processQueuedInput();
  finalcut::FKey k = ev->key();
  if (k == COLLAGE_DEBUT || collage_en_cours) {
    ev->accept();
    recevoir_collage(k);
    return true;
  }
  // The terminal's focus is no key: its return has the main window look again at its file.
  if (k == FOCUS_REVENU || k == FOCUS_PARTI) {
    ev->accept();
    if (k == FOCUS_REVENU) au_premier_plan = true;
    return true;
  }
  if (!livraison && (!actions.empty() || boucle_finie())) {
    ev->accept();
    retenir_touche(k);
    return true;
  }
  // A click, a menu or the menu bar took the keys since the read began.
  if (FWidget* c = cible_des_touches(); c && c != destinataire) {
    ev->accept();
    livrer_touche(k);
    return true;
  }
  return false;
}

// The flag and the toolkit's count are set here, not by setModal, which empties the
// keyboard's buffer: an Escape typed ahead with the key that opens the window was lost. The
// one below loses its flag meanwhile but stays counted.
void Contexte::entrer_modal(finalcut::FDialog* d) {
  if (!modales.empty()) modales.back()->setFlags().modal = false;
  modales.push_back(d);
  d->setFlags().modal = true;
  ++Application_terminal::compte_modal();
  if (modales.size() == 1 && modaux_change) modaux_change();
}

void Contexte::sortir_modal(finalcut::FDialog* d) {
  d->setFlags().modal = false;
  --Application_terminal::compte_modal();
  modales.erase(std::remove(modales.begin(), modales.end(), d), modales.end());
  if (!modales.empty()) modales.back()->setFlags().modal = true;
  else if (modaux_change) modaux_change();
  if (modales.empty()) au_premier_plan = true;
}

void Contexte::boucle(const std::function<bool()>& fini) {
  boucles.push_back(fini);
  while (!fini() && !finalcut::FApplication::isQuit()) {
    // A command that finds no memory (a paste, an insertion, a key) stops there; the
    // program goes on with what it has.
    try {
      app->enterLoop();
    } catch (const std::bad_alloc&) {
      if (ecran)
        ecran->message("Quelmar", commun::cp850("Mémoire insuffisante pour cette commande : elle n'a pas été faite."),
                       Boutons::ok);
    }
  }
  boucles.pop_back();
  // An enclosing window may have been unloaded meanwhile: its loop ends once this returns.
  if (!boucles.empty() && boucles.back()()) {
    app->exitLoop();
    agi = true;
  }
}

void Contexte::touche_relachee(finalcut::FKeyEvent* ev) {
  if (ev->key() != finalcut::FKey::Ctrl_l) return;
  ev->accept();
  a_repeindre = true;
}

void Contexte::reveiller() { reveil = true; }

void Contexte::sonner() const {
  if (app) finalcut::FVTerm::getFOutput()->beep();
}

}  // namespace ui::terminal
