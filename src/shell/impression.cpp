#include "shell/impression.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "commun/cp850.h"
#include "commun/noms.h"

extern char** environ;

namespace shell {

using commun::cp850;
using ui::Boutons;

namespace {

constexpr const char* TITRE = "Quelmar Imprimer";

// Printer error codes, as the messages know them.
constexpr int DEFAILLANCE = 25, PAS_DE_PAPIER = 27, ERREUR_E_S = 57, NON_DISPONIBLE = 68;
constexpr int AUTRE_ERREUR = 0;

void message_imprimante(ui::Application& app, int code) {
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
  app.ecran.message(cp850("Problème avec l'imprimante"), cp850(texte), Boutons::ok);
}

// The spooler, fed on its standard input: "lp" found on PATH, no shell in between.
struct Spouleur {
  pid_t pid = -1;
  int entree = -1;  // write end of the pipe; -1 when lp could not be started
};

Spouleur lancer_lp() {
  Spouleur s;
  int tube[2];
  if (::pipe2(tube, O_CLOEXEC) != 0) return s;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributs;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributs);
  posix_spawn_file_actions_adddup2(&actions, tube[0], 0);
  // Its "request id" line and its complaints must not land on the screen.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  sigset_t defaut;
  sigemptyset(&defaut);
  sigaddset(&defaut, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributs, &defaut);
  posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSIGDEF);
  char nom[] = "lp";
  char* arguments[] = {nom, nullptr};
  pid_t pid;
  int r = posix_spawnp(&pid, "lp", &actions, &attributs, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributs);
  ::close(tube[0]);
  if (r != 0) {
    ::close(tube[1]);
    return s;
  }
  s.pid = pid;
  s.entree = tube[1];
  return s;
}

// One output step (already in UTF-8), in one write: 0 when it went through, else its
// printer error code.
int envoyer(const Spouleur& s, std::string_view octets) {
  if (s.entree < 0) return NON_DISPONIBLE;
  size_t ecrit = 0;
  while (ecrit < octets.size()) {
    ssize_t n = ::write(s.entree, octets.data() + ecrit, octets.size() - ecrit);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EPIPE || errno == EIO ? ERREUR_E_S : AUTRE_ERREUR;
    }
    ecrit += static_cast<size_t>(n);
  }
  return -1;
}

// Closes the job; true when lp took it.
bool terminer(Spouleur& s) {
  if (s.pid < 0) return false;
  if (s.entree >= 0) ::close(s.entree);
  s.entree = -1;
  int etat = 0;
  while (::waitpid(s.pid, &etat, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(etat) && WEXITSTATUS(etat) == 0;
}

}  // namespace

void Imprimer_document(ui::Application& app, const std::string& entete, const std::string& corps,
                       const std::string& confirmation) {
  if (corps.empty()) {
    app.ecran.message(TITRE, cp850("Il n'y a rien à imprimer !"), Boutons::ok);
    return;
  }
  if (app.ecran.message(TITRE, confirmation, Boutons::oui_non) != ui::Reponse::oui) return;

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
  Spouleur lp = lancer_lp();
  std::vector<int> erreurs;
  for (const std::string& e : etapes) {
    int code = envoyer(lp, e);
    if (code >= 0) erreurs.push_back(code);
  }
  bool accepte = terminer(lp);
  ::sigaction(SIGPIPE, &avant, nullptr);

  // Each failed step has its message, shown once the job is closed so that lp is never
  // left waiting behind a message box.
  for (int code : erreurs) message_imprimante(app, code);
  if (erreurs.empty() && !accepte) message_imprimante(app, AUTRE_ERREUR);
}

void Installer_impression(ui::Application& app) {
  app.imprimer = [&app](const std::string& entete, const std::string& corps, const std::string& confirmation) {
    Imprimer_document(app, entete, corps, confirmation);
  };
}

void Imprimer_Click(ui::Application& app) {
  Imprimer_document(app, (*app.quelmarf)["Titre_3"].legende, app.Prgm_Iso().texte,
                    "Imprimer ce programme ?");
}

}  // namespace shell
