#include "ui/terminal/ecran_terminal.h"

#include <final/final.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "ui/terminal/boites.h"
#include "ui/terminal/boucle.h"
#include "ui/terminal/bureau.h"
#include "ui/terminal/couleurs.h"
#include "ui/terminal/dessin_vue.h"
#include "ui/terminal/fenetre_vue.h"
#include "ui/terminal/locale_terminal.h"
#include "ui/terminal/modes_terminal.h"
#include "ui/terminal/presse_papiers.h"
#include "ui/terminal/textes_touches.h"

namespace ui::terminal {

using terminal::Contexte;

namespace {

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

}  // namespace

Ecran_terminal::Ecran_terminal() : ctx_(std::make_unique<Contexte>()) { ctx_->ecran = this; }

Ecran_terminal::~Ecran_terminal() {
  if (ctx_->app) {
    terminal::laisser_focus();
    ctx_->actions.clear();
    ctx_->app.reset();
  }
  if (stdout_avant_) {
    sortir_sans_jeu(stdout_avant_);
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
  // The locale's own codeset is jeu_.nom; the toolkit may start under another (locale_terminal.h).
  jeu_ = prendre_locale();
  dire_avertissement();
  const Locale_avant locale_avant = passer_sous_c_utf8(jeu_);
  lire_modes_initiaux();

  auto& options = finalcut::FStartOptions::getInstance();
  // Not enough to skip the answerback wait: FINAL CUT 0.8.0's detection sets the flag back
  // (about 150 ms at start-up under tmux and xterm).
  options.terminal_detection = false;
  options.terminal_data_request = false;  // no colour and title queries
  options.color_change = false;           // the terminal's own palette stays

  // The program has no command line: the toolkit sees none.
  static int argc = 1;
  static char nom[] = "quelmar";
  static char* argv[] = {nom, nullptr};
  ctx_->app = std::make_unique<terminal::Application_terminal>(argc, argv);
  // After the application, which sets its own: Escape alone is read after 25 ms, not 100.
  finalcut::FKeyboard::setKeypressTimeout(25000);
  // The toolkit's read of the terminal only looks: the loop sleeps in its own poll(), which a
  // key ends (Application_terminal::attendre).
  finalcut::FKeyboard::setNonBlockingInputSupport(false);
  finalcut::FKeyboard::setReadBlockingTime(0);
  descripteur_reveil = ctx_->app->descripteur_reveil();
  reveil_par(descripteur_reveil);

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

  rendre_locale(locale_avant);
  if (jeu_.mode == Jeu_terminal::Mode::conversion) {
    // From now on what the toolkit writes goes through the codeset, and each byte typed is a key.
    stdout_avant_ = sortir_par_jeu(jeu_);
    finalcut::FKeyboard::getInstance().disableUTF8();
    terminal::lire_clavier_par(&jeu_);
  }
  // After a stop and a continue, the terminal's modes applied again and the screen repainted.
  retenir_modes_pris();
  ctx_->app->entre_evenements = [ctx, bureau] {
    // A resize heard by the handler goes to the toolkit here, which handles it in its next body.
    if (redimensionnement_recu()) finalcut::FTermData::getInstance().setTermResized(true);
    if (reprendre_apres_arret()) ctx->a_repeindre = true;
    bureau->verifier_taille();
    ctx->entre_evenements();
    if (ctx->a_repeindre) {
      ctx->a_repeindre = false;
      repeindre(*bureau);
    }
  };
  ctx_->app->occupe = [ctx] { return std::exchange(ctx->agi, false) || !ctx->actions.empty(); };
  // A long operation's percentage is drawn ten times a second; its end wakes the loop.
  ctx_->app->attente_max_ms = [ctx] { return ctx->pendant_travail ? 100 : 1000; };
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
  if (boutons == Boutons::ok_echap) return r == 0 ? Reponse::ok : Reponse::abandon;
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

void Ecran_terminal::presse_papiers_systeme(std::string_view texte) {
  if (!ctx_->app || !terminal_prend_presse_papiers(std::getenv("TERM"))) return;
  // After what the toolkit holds back, so that the sequence does not fall inside a drawing.
  finalcut::FVTerm::getFOutput()->flush();
  ecrire_tout(STDOUT_FILENO, sequence_presse_papiers(texte));
}

void Ecran_terminal::arreter(int statut, const std::string& ligne) {
  // The terminal first goes back to its normal state and screen, then the line can be read.
  if (ctx_->app) rendre_terminal();
  std::string texte = ligne.empty() ? "" : ligne + "\n";
  std::string reste;
  if (jeu_.mode == Jeu_terminal::Mode::conversion) texte = jeu_.convertir(texte, reste);
  ecrire_tout(STDERR_FILENO, texte);
  dire_avertissement();
  std::_Exit(statut);
}

}  // namespace ui::terminal
