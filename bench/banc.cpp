/*
 * Drives a real terminal view without a visible terminal. The first call to ouvrir makes a
 * pseudo-terminal, puts its slave end on standard input and output while the toolkit starts, then
 * gives the process its own descriptors back. After that, output is measured between commencer and
 * terminer, which swap standard output alone; keys never pass through the terminal but go straight
 * to the focused widget. A thread empties the master end all the while.
 */
#include "banc.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "shell/edition.h"
#include "ui/terminal/boucle.h"
#include "ui/terminal/bureau.h"
#include "ui/terminal/ecran_terminal.h"
#include "ui/terminal/fenetre_vue.h"
#include "ui/terminal/textes_touches.h"

namespace ui::terminal {

void remplir_fenetre_principale(Fenetre& f, std::string texte) {
  f.nom = "Quelmarf";
  f.maximisee = true;
  Controle& c = f.ajouter(Genre::zone_texte, "Prgm_Iso", 0, 42, 22, 37, 1, 15);
  c.barre_horizontale = c.barre_verticale = true;
  c.longueur_max = LONGUEUR_MAX_TEXTE;
  c.texte = std::move(texte);
  c.ancre = c.curseur = c.texte.size() / 2;
  c.historique.actif = true;
  c.colorer = true;
  Controle& position = f.ajouter(Genre::etiquette, "Position", 22, 42, 1, 37, 7, 0);
  // Both controls are captured by reference, so the callback is good only as long as f keeps them.
  // The comparison spares a redraw of the label when the caret's place reads the same.
  c.sur_selection = [&position, &c] {
    std::string s = shell::Position_curseur(c);
    if (s != position.legende) position.fixer_legende(s);
  };
  f.focus = "Prgm_Iso";
}

struct Banc_zone_texte::Etat {
  int maitre = -1, esclave = -1, entree = -1, sortie = -1;
  std::atomic<bool> fin{false};
  std::thread vidange;  // reads what the toolkit writes, so that it never blocks
  std::unique_ptr<Ecran_terminal> ecran;
  std::unique_ptr<Fenetre_vue> vue;
  Fenetre* fenetre = nullptr;

  void montrer(Fenetre& f) {
    // The old view goes before the new one is made, so the window shown before must outlive this
    // call.
    if (vue) {
      vue->detacher();
      vue->hide();
      vue.reset();
    }
    fenetre = &f;
    Contexte& ctx = ecran->contexte();
    vue = std::make_unique<Fenetre_vue>(ctx.bureau, ctx, f, false);
    vue->montrer();
    mettre_a_jour();
  }
  // As the loop does after each event: the windows composed and written to the terminal.
  void mettre_a_jour() { ecran->contexte().app->dessiner_maintenant(); }
  // With no focused widget the key is dropped and nothing is drawn.
  void envoyer(finalcut::FKey k) {
    finalcut::FWidget* w = finalcut::FWidget::getFocusWidget();
    if (!w) return;
    finalcut::FKeyEvent ev(finalcut::Event::KeyPress, k);
    finalcut::FApplication::sendEvent(w, &ev);
    ecran->contexte().entre_evenements();  // what the key posted, as the loop runs it
    mettre_a_jour();
  }
};

Banc_zone_texte::Banc_zone_texte(std::unique_ptr<Etat> e) : e_(std::move(e)) {}

Banc_zone_texte* Banc_zone_texte::ouvrir(Fenetre& f) {
  static Banc_zone_texte* banc = nullptr;
  static bool essaye = false;
  if (essaye) {
    if (banc && banc->e_->fenetre != &f) {
      banc->commencer();
      banc->montrer(f);
      banc->terminer();
    }
    return banc;
  }
  // Set before the first step that can fail: a failed attempt is not retried, and later calls
  // return nullptr.
  essaye = true;
  auto e = std::make_unique<Etat>();
  e->maitre = posix_openpt(O_RDWR | O_NOCTTY);
  if (e->maitre < 0 || grantpt(e->maitre) != 0 || unlockpt(e->maitre) != 0) return nullptr;
  const char* nom = ptsname(e->maitre);
  if (!nom) return nullptr;
  e->esclave = open(nom, O_RDWR | O_NOCTTY);
  if (e->esclave < 0) return nullptr;
  winsize taille{};
  taille.ws_row = 25;
  taille.ws_col = 80;
  ioctl(e->esclave, TIOCSWINSZ, &taille);
  // The thread holds the plain pointer because e is moved into the bench below; the Etat itself
  // stays at the same address.
  Etat* etat = e.get();
  e->vidange = std::thread([etat] {
    char tampon[65536];
    while (!etat->fin) {
      // The 20 ms timeout lets the loop see fin even when nothing is written.
      pollfd p{etat->maitre, POLLIN, 0};
      if (poll(&p, 1, 20) > 0 && read(etat->maitre, tampon, sizeof tampon) <= 0) break;
    }
  });
  // Text still buffered must reach the real output before descriptor 1 changes target.
  std::fflush(stdout);
  e->entree = dup(STDIN_FILENO);
  e->sortie = dup(STDOUT_FILENO);
  setenv("TERM", "xterm-256color", 1);
  dup2(e->esclave, STDIN_FILENO);
  dup2(e->esclave, STDOUT_FILENO);
  e->ecran = std::make_unique<Ecran_terminal>();
  bool ouvert = e->ecran->ouvrir();
  if (ouvert) e->montrer(f);
  std::fflush(stdout);
  dup2(e->entree, STDIN_FILENO);
  dup2(e->sortie, STDOUT_FILENO);
  // Wrapped even when opening failed, so that the destructor joins the thread; destroying a
  // joinable std::thread would end the process.
  std::unique_ptr<Banc_zone_texte> b(new Banc_zone_texte(std::move(e)));
  if (!ouvert) return nullptr;
  banc = b.release();  // kept to the end of the process, as the toolkit is
  return banc;
}

Banc_zone_texte::~Banc_zone_texte() {
  // The toolkit is left as it is (it is made once per process): only the model is let go.
  if (e_->vue) e_->vue->detacher();
  e_->vue.release();
  e_->ecran.release();
  // The thread is stopped and joined before the descriptors close, since it polls and reads
  // maitre.
  e_->fin = true;
  if (e_->vidange.joinable()) e_->vidange.join();
  for (int fd : {e_->maitre, e_->esclave, e_->entree, e_->sortie})
    if (fd >= 0) close(fd);
}

void Banc_zone_texte::montrer(Fenetre& f) { e_->montrer(f); }

void Banc_zone_texte::commencer() {
  std::fflush(stdout);
  dup2(e_->esclave, STDOUT_FILENO);
}

void Banc_zone_texte::terminer() {
  // Both flushes come before the swap, or the last cells would land on the real output.
  if (e_->vue) e_->vue->flush();
  std::fflush(stdout);
  dup2(e_->sortie, STDOUT_FILENO);
}

void Banc_zone_texte::taper(char32_t caractere) { e_->envoyer(static_cast<finalcut::FKey>(caractere)); }

void Banc_zone_texte::effacer_avant() { e_->envoyer(finalcut::FKey::Backspace); }

void Banc_zone_texte::presser(Touche t) { e_->envoyer(fkey_de(t)); }

void Banc_zone_texte::sauter(Saut s) {
  switch (s) {
    case Saut::debut_du_texte: e_->envoyer(finalcut::FKey::Ctrl_home); break;
    case Saut::fin_du_texte: e_->envoyer(finalcut::FKey::Ctrl_end); break;
    case Saut::page_suivante: e_->envoyer(finalcut::FKey::Page_down); break;
  }
}

}  // namespace ui::terminal
