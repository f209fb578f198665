#include "ui/terminal/modes_terminal.h"

#include <final/final.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "commun/signaux.h"

namespace ui::terminal {

namespace {

termios termios_avant{};  // as the program found the terminal
bool termios_lu = false;
termios termios_brut{};   // as the toolkit set it
std::string modes_pris, modes_rendus;  // the toolkit's screen modes, on and off

// Raised by the handlers, taken between two events.
commun::Drapeau_signal reprise, redimensionnement;
std::atomic<int> reveil{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void reveiller() {
  if (const int fd = reveil.load(); fd >= 0) {
    const int e = errno;
    const char c = 0;
    [[maybe_unused]] ssize_t n = ::write(fd, &c, 1);
    errno = e;
  }
}

extern "C" void noter_reprise(int s) {
  reprise.lever(s);
  reveiller();
}

// In place of the toolkit's, which takes a lock that the loop may hold at that moment.
extern "C" void noter_redimensionnement(int s) {
  redimensionnement.lever(s);
  reveiller();
}

// The terminal's modes off, the process stopped, and the handler kept for the next stop; the
// continue's handler applies the modes again.
extern "C" void avant_arret(int) {
  const int e = errno;
  const std::string& rendus = modes_rendus;
  for (size_t fait = 0; fait < rendus.size();) {
    ssize_t n = ::write(STDOUT_FILENO, rendus.data() + fait, rendus.size() - fait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    fait += static_cast<size_t>(n);
  }
  if (termios_lu) tcsetattr(STDIN_FILENO, TCSANOW, &termios_avant);
  struct sigaction defaut{}, avant{};
  defaut.sa_handler = SIG_DFL;
  sigemptyset(&defaut.sa_mask);
  sigaction(SIGTSTP, &defaut, &avant);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // stops here until continued
  sigaction(SIGTSTP, &avant, nullptr);
  errno = e;
}

std::string capacite(const char* nom) {
  const char* s = finalcut::FTermcap::getString(nom);
  return s ? s : "";
}

}  // namespace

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

void reveil_par(int descripteur) { reveil = descripteur; }

void lire_modes_initiaux() { termios_lu = tcgetattr(STDIN_FILENO, &termios_avant) == 0; }

// The screen modes the toolkit took, read from the terminal's description once it has: the
// alternate screen, the keypad, the cursor hidden, and the xterm mouse (harmless to a
// terminal without it).
void retenir_modes_pris() {
  if (termios_lu) tcgetattr(STDIN_FILENO, &termios_brut);
  // The focus reports too (ESC [I, ESC [O): a file changed elsewhere is looked at on return;
  // and pastes framed by their marks (ESC [200~, ESC [201~), read as one edit.
  const std::string souris = "\033[?1000;1002;1015;1006;1004;2004";
  modes_pris = capacite("ti") + capacite("ks") + capacite("vi") + souris + "h";
  modes_rendus = souris + "l\033[0m" + capacite("me") + capacite("ke") + capacite("ve") + capacite("te");
  // A shell's job control (stop, continue) resets the terminal's modes.
  struct sigaction sa{};
  sa.sa_handler = noter_reprise;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &sa, nullptr);
  sa.sa_handler = noter_redimensionnement;
  sigaction(SIGWINCH, &sa, nullptr);
  std::fflush(stdout);
  ecrire_tout(STDOUT_FILENO, "\033[?1004;2004h");
  // A stop asked from the keyboard or by another program: the terminal given back first.
  sa.sa_handler = avant_arret;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &sa, nullptr);
}

void laisser_focus() {
  std::fflush(stdout);
  ecrire_tout(STDOUT_FILENO, "\033[?1004;2004l");
}

bool redimensionnement_recu() { return redimensionnement.prendre() != 0; }

bool reprendre_apres_arret() {
  if (reprise.prendre() == 0) return false;
  if (termios_lu) tcsetattr(STDIN_FILENO, TCSANOW, &termios_brut);
  std::fflush(stdout);
  ecrire_tout(STDOUT_FILENO, modes_pris);
  return true;
}

void rendre_terminal() {
  std::fflush(stdout);
  ecrire_tout(STDOUT_FILENO, modes_rendus);
  if (termios_lu) tcsetattr(STDIN_FILENO, TCSANOW, &termios_avant);
}

}  // namespace ui::terminal
