#include "impression/impression.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <string_view>
#include <vector>

#include "commun/cp850.h"
#include "commun/noms.h"

extern char** environ;

namespace impression {

using commun::cp850;
using ui::Boutons;

namespace {

constexpr const char* TITRE = "Quelmar Imprimer";

// Printer error codes, as the messages know them.
constexpr int DEFAILLANCE = 25, PAS_DE_PAPIER = 27, ERREUR_E_S = 57, NON_DISPONIBLE = 68;
constexpr int AUTRE_ERREUR = 0;

// The message of a printer error; what lp said, when it said anything, on a line of its own.
void message_imprimante(ui::Ecran& ecran, int code, const std::string& dit_par_lp) {
  const char* texte;
  switch (code) {
    case DEFAILLANCE: texte = "Défaillance du périhérique d'impression !"; break;
    case PAS_DE_PAPIER: texte = "Il n'y a pas de papier !"; break;
    case ERREUR_E_S: texte = "Erreur d'E/S du périphérique d'impression !"; break;
    case NON_DISPONIBLE: texte = "Périphérique d'impression non disponible !"; break;
    default:
      texte = "Une erreur s'est produite avec l'imprimante ! Vérifier les connexions, assurez vous que "
              "l'imprimante est sous tension et qu'il y a du papier.";
  }
  std::string message = cp850(texte);
  if (!dit_par_lp.empty()) message += "\r\n\r\n" + dit_par_lp;
  ecran.message(cp850("Problème avec l'imprimante"), message, Boutons::ok);
}

// The spooler, fed on its standard input: "lp" found on PATH, no shell in between. The
// whole exchange, from its start to lp's end, is bounded by Delai_impression: a spooler
// that stops reading or never ends is stopped, and the editor goes on.
struct Spouleur {
  pid_t pid = -1;    // also its process group: lp and whatever it starts
  int entree = -1;   // write end of its standard input, non-blocking; -1 once closed
  int erreurs = -1;  // read end of its standard error, non-blocking; -1 once closed
  std::string dit;   // the start of what lp wrote on its standard error
  std::chrono::steady_clock::time_point limite;
  bool hors_delai = false;  // stopped at the time-out
  // The user's stop, heard while waiting for lp (a tenth of a second at most).
  commun::Avancement* avancement = nullptr;
  size_t envoye = 0, total = 0;
  bool arrete = false;
  bool continuer() {
    if (!arrete && avancement && !avancement->continuer(envoye, total)) arrete = true;
    return !arrete;
  }
};

constexpr size_t DIT_MAX = 4096;  // the rest of its standard error is read and dropped

void fermer(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Milliseconds left before the time-out, at most plafond; 0 once it has passed.
int reste_ms(const Spouleur& s, int plafond) {
  auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(s.limite - std::chrono::steady_clock::now());
  if (reste.count() <= 0) return 0;
  return static_cast<int>(std::min<long long>(reste.count() + 1, plafond));
}

// What lp has written on its standard error so far, without waiting.
void lire_erreurs(Spouleur& s) {
  char tampon[1024];
  while (s.erreurs >= 0) {
    ssize_t n = ::read(s.erreurs, tampon, sizeof tampon);
    if (n > 0) {
      s.dit.append(tampon, std::min(static_cast<size_t>(n), DIT_MAX - std::min(DIT_MAX, s.dit.size())));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      fermer(s.erreurs);
    } else if (errno == EAGAIN) {
      return;
    }
  }
}

// Waits until lp's input can take more (true), reading its standard error meanwhile;
// false at the time-out.
bool attendre_entree(Spouleur& s) {
  for (;;) {
    int ms = reste_ms(s, 100);
    if (ms == 0 || !s.continuer()) return false;
    pollfd fds[2] = {{s.entree, POLLOUT, 0}, {s.erreurs, POLLIN, 0}};
    int n = ::poll(fds, s.erreurs >= 0 ? 2 : 1, ms);
    if (n < 0 && errno != EINTR) return false;
    if (n <= 0) continue;
    if (fds[1].revents) lire_erreurs(s);
    // A reader gone shows as an error: the next write then says EPIPE.
    if (fds[0].revents) return true;
  }
}

Spouleur lancer_lp() {
  Spouleur s;
  s.limite = std::chrono::steady_clock::now() + Delai_impression;
  int tube[2], tube_erreurs[2];
  if (::pipe2(tube, O_CLOEXEC) != 0) return s;
  if (::pipe2(tube_erreurs, O_CLOEXEC) != 0) {
    ::close(tube[0]);
    ::close(tube[1]);
    return s;
  }
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributs;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributs);
  posix_spawn_file_actions_adddup2(&actions, tube[0], 0);
  // Its "request id" line must not land on the screen; its complaints come back to us.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, tube_erreurs[1], 2);
  sigset_t defaut;
  sigemptyset(&defaut);
  sigaddset(&defaut, SIGPIPE);
  sigaddset(&defaut, SIGTERM);
  posix_spawnattr_setsigdefault(&attributs, &defaut);
  // Started from a long operation's thread, which blocks the signals from outside: lp gets
  // none of them blocked.
  sigset_t aucun;
  sigemptyset(&aucun);
  posix_spawnattr_setsigmask(&attributs, &aucun);
  // A group of its own, so that a stop reaches what it started too.
  posix_spawnattr_setpgroup(&attributs, 0);
  posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  char nom[] = "lp";
  char* arguments[] = {nom, nullptr};
  pid_t pid;
  int r = posix_spawnp(&pid, "lp", &actions, &attributs, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributs);
  ::close(tube[0]);
  ::close(tube_erreurs[1]);
  if (r != 0) {
    ::close(tube[1]);
    ::close(tube_erreurs[0]);
    return s;
  }
  s.pid = pid;
  s.entree = tube[1];
  s.erreurs = tube_erreurs[0];
  ::fcntl(s.entree, F_SETFL, ::fcntl(s.entree, F_GETFL) | O_NONBLOCK);
  ::fcntl(s.erreurs, F_SETFL, ::fcntl(s.erreurs, F_GETFL) | O_NONBLOCK);
  return s;
}

// One output step (already in UTF-8): -1 when it went through, else its printer error
// code. At the time-out, hors_delai is set and nothing more is sent.
int envoyer(Spouleur& s, std::string_view octets) {
  if (s.pid < 0) return NON_DISPONIBLE;
  if (s.hors_delai || s.entree < 0) return AUTRE_ERREUR;
  size_t ecrit = 0;
  while (ecrit < octets.size()) {
    ssize_t n = ::write(s.entree, octets.data() + ecrit, octets.size() - ecrit);
    if (n >= 0) {
      ecrit += static_cast<size_t>(n);
      s.envoye += static_cast<size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN) {
      if (attendre_entree(s)) continue;
      if (!s.arrete) s.hors_delai = true;
      return AUTRE_ERREUR;
    }
    return errno == EPIPE || errno == EIO ? ERREUR_E_S : AUTRE_ERREUR;
  }
  lire_erreurs(s);
  return -1;
}

// Whether lp has ended, waiting at most ms and reading its standard error meanwhile. It
// is left unreaped (a zombie keeps its number, and so its group, ours to signal).
bool fini(Spouleur& s, int ms) {
  auto jusqua = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(s.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == s.pid)
      return true;
    auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(jusqua - std::chrono::steady_clock::now());
    if (reste.count() <= 0 || !s.continuer()) return false;
    // lp's end is seen by polling: its standard error may stay open in what it started.
    pollfd fd = {s.erreurs, POLLIN, 0};
    int n = ::poll(&fd, s.erreurs >= 0 ? 1 : 0, static_cast<int>(std::min<long long>(reste.count(), 10)));
    if (n > 0) lire_erreurs(s);
  }
}

// Closes the job; true when lp took it. At the time-out lp and its group are stopped:
// TERM, then KILL half a second later for what is still there.
bool terminer(Spouleur& s) {
  if (s.pid < 0) return false;
  fermer(s.entree);
  if (!s.hors_delai && !s.arrete && !fini(s, reste_ms(s, std::numeric_limits<int>::max())) && !s.arrete)
    s.hors_delai = true;
  if (s.hors_delai || s.arrete) {
    ::kill(-s.pid, SIGTERM);
    fini(s, 500);
    ::kill(-s.pid, SIGKILL);
  }
  lire_erreurs(s);
  fermer(s.erreurs);
  int etat = 0;
  while (::waitpid(s.pid, &etat, 0) < 0)
    if (errno != EINTR) return false;
  s.pid = -1;
  return !s.hors_delai && WIFEXITED(etat) && WEXITSTATUS(etat) == 0;
}

// The first line of what lp said that is not blank, in code page 850: control
// characters dropped, what code page 850 lacks as "?", at most 160 characters.
std::string premiere_ligne(std::string_view dit) {
  std::string ligne;
  size_t i = 0;
  while (i < dit.size()) {
    size_t fin = dit.find('\n', i);
    if (fin == std::string_view::npos) fin = dit.size();
    std::string_view l = dit.substr(i, fin - i);
    i = fin + 1;
    ligne.clear();
    for (size_t k = 0; k < l.size() && ligne.size() < 160;) {
      // One UTF-8 character; a byte that starts none is one "?".
      char32_t point;
      if (!commun::lire_point(l, k, point)) {
        ++k;
        ligne += '?';
        continue;
      }
      if (point == '\t') point = ' ';
      if (point < 0x20 || point == 0x7f || (point >= 0x80 && point < 0xa0)) continue;
      int octet = commun::cp850_de(point);
      ligne += octet >= 0 ? static_cast<char>(octet) : '?';
    }
    if (ligne.find_first_not_of(' ') != std::string::npos) return ligne;
  }
  return "";
}

}  // namespace

void Imprimer_document(ui::Ecran& ecran, const std::string& entete, const std::string& corps,
                       const std::string& confirmation) {
  if (Imprimer_a_la_place) {
    Imprimer_a_la_place(entete, corps, confirmation);
    return;
  }
  if (corps.empty()) {
    ecran.message(TITRE, cp850("Il n'y a rien à imprimer !"), Boutons::ok);
    return;
  }
  if (ecran.message(TITRE, confirmation, Boutons::oui_non) != ui::Reponse::oui) return;

  // The job goes to the spooler in UTF-8; the heading is a file name, printed as the
  // disk has it, even when code page 850 could not show it.
  std::vector<std::string> etapes;
  if (!entete.empty()) {
    etapes.push_back("   " + commun::nom_en_utf8(entete) + "\r\n");
    etapes.push_back("\r\n");
  }
  etapes.push_back(commun::utf8(corps + "\f\r\n"));

  // A spooler that stops reading must not kill the program: the write then fails with EPIPE.
  struct sigaction ignorer {}, avant {};
  ignorer.sa_handler = SIG_IGN;
  sigemptyset(&ignorer.sa_mask);
  ::sigaction(SIGPIPE, &ignorer, &avant);
  // A long operation: the progress box, and Escape, which stops lp and the job; meanwhile
  // the interface thread hears the program's signals as it always does.
  struct Envoi {
    Spouleur lp;
    std::vector<int> erreurs;
    bool accepte = false;
  };
  auto fin = ecran.travail_long(
      cp850("Impression"),
      [](commun::Avancement& a, const std::vector<std::string>& morceaux) {
        Envoi v;
        Spouleur& lp = v.lp;
        lp = lancer_lp();
        lp.avancement = &a;
        for (const std::string& e : morceaux) lp.total += e.size();
        for (const std::string& e : morceaux) {
          if (lp.hors_delai || !lp.continuer()) break;
          int code = envoyer(lp, e);
          if (code >= 0 && !lp.arrete) v.erreurs.push_back(code);
        }
        v.accepte = terminer(lp);
        lp.avancement = nullptr;
        return v;
      },
      etapes);
  ::sigaction(SIGPIPE, &avant, nullptr);
  if (!fin || fin->lp.arrete) return;
  const Spouleur& lp = fin->lp;
  const std::vector<int>& erreurs = fin->erreurs;
  const bool accepte = fin->accepte;

  // Each failed step has its message, shown once the job is closed so that lp is never
  // left waiting behind a message box. A spooler stopped at the time-out ends the job
  // with one message.
  const std::string dit = premiere_ligne(lp.dit);
  if (lp.hors_delai) {
    message_imprimante(ecran, AUTRE_ERREUR, dit);
    return;
  }
  for (int code : erreurs) message_imprimante(ecran, code, dit);
  if (erreurs.empty() && !accepte) message_imprimante(ecran, AUTRE_ERREUR, dit);
}

}  // namespace impression
