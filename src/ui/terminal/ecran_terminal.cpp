#include "ui/terminal/ecran_terminal.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "ui/terminal/boites.h"
#include "ui/terminal/boucle.h"
#include "ui/terminal/bureau.h"
#include "ui/terminal/couleurs.h"
#include "ui/terminal/dessin_vue.h"
#include "ui/terminal/fenetre_vue.h"

namespace ui {

using terminal::Contexte;

Ecran_terminal::Ecran_terminal() : ctx_(std::make_unique<Contexte>()) { ctx_->ecran = this; }

Ecran_terminal::~Ecran_terminal() {
  if (ctx_->app) {
    ctx_->actions.clear();
    ctx_->app.reset();
  }
}

bool Ecran_terminal::ouvrir() {
  if (ctx_->app) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("Quelmar doit être lancé dans un terminal (l'entrée et la sortie standard "
               "ne sont pas un terminal).\n",
               stderr);
    return false;
  }
  // The toolkit draws and reads UTF-8 only.
  std::setlocale(LC_ALL, "");
  const bool locale_utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!locale_utf8) std::setlocale(LC_ALL, "C.UTF-8");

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
  // Between two events, the terminal's size first, then the loop's own work.
  Contexte* ctx = ctx_.get();
  ctx_->app->entre_evenements = [ctx, bureau] {
    bureau->verifier_taille();
    ctx->entre_evenements();
  };
  couleurs_interface(ctx_->couleurs);
  bureau->show();
  // The toolkit knows the terminal's encoding once the desktop is shown.
  ctx_->braille = terminal::braille_possible(locale_utf8, std::getenv("TERM"));
  bureau->verifier_taille();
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

void Ecran_terminal::arreter(int statut, const std::string& ligne) {
  // The terminal first goes back to its normal state, then the line can be read.
  if (ctx_->app) finalcut::FVTerm::getFOutput()->finishTerminal();
  if (!ligne.empty()) std::fprintf(stderr, "%s\n", ligne.c_str());
  std::fflush(stderr);
  std::fflush(stdout);
  std::_Exit(statut);
}

}  // namespace ui
