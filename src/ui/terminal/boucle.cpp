#include "ui/terminal/boucle.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <new>

#include "commun/cp850.h"

#include "ui/terminal/textes_touches.h"

namespace ui::terminal {

using finalcut::FWidget;

void Application_terminal::processExternalUserEvent() {
  if (entre_evenements) entre_evenements();
}

// A terminal that has gone (its window closed) is a hang-up, even when the signal went to
// another process: without this the toolkit would read an endless end of file.
static void surveiller_terminal() {
  static bool signale = false;
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (!signale && ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
    signale = true;
    std::raise(SIGHUP);
  }
}

void Contexte::entre_evenements() {
  if (ecran && ecran->veille) {
    auto maintenant = std::chrono::steady_clock::now();
    if (maintenant - derniere_veille >= std::chrono::milliseconds(100)) {
      derniere_veille = maintenant;
      surveiller_terminal();
      ecran->veille();
    }
  }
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
  }
  // Only now, the keys of the read all handed over: the toolkit drops those left in a read
  // once its loop is told to end.
  if (reveil) {
    reveil = false;
    if (app && !boucles.empty()) app->exitLoop();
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

bool Contexte::touche_en_ordre(finalcut::FKeyEvent* ev) {
  // The toolkit picks the receiver once for all the keys of a read.
  FWidget* destinataire = finalcut::FApplication::getKeyboardWidget();
  auto& souris = finalcut::FMouseControl::getInstance();
  if (souris.hasDataInQueue()) souris.processQueuedInput();
  finalcut::FKey k = ev->key();
  // The terminal's focus is no key: its return has the main window look again at its file.
  if (k == FOCUS_REVENU || k == FOCUS_PARTI) {
    ev->accept();
    if (k == FOCUS_REVENU) au_premier_plan = true;
    return true;
  }
  if (!livraison && (!actions.empty() || boucle_finie())) {
    ev->accept();
    poster([this, k] {
      livraison = true;
      postes_en_livraison = 0;
      livrer_touche(k);
      livraison = false;
    });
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
  if (!boucles.empty() && boucles.back()()) app->exitLoop();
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
