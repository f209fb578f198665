/*
 * Holds what a screen does unless its back end overrides it, for ending the process and running
 * long operations, and the one-time loading of a window.
 */
#include "ui/ecran.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "commun/cp850.h"

namespace ui {

void Ecran::arreter(int statut, const std::string& ligne) {
  if (!ligne.empty()) std::fprintf(stderr, "%s\n", ligne.c_str());
  std::fflush(stderr);
  std::exit(statut);
}

bool Ecran::mener(std::string_view libelle, const std::function<void(commun::Avancement&)>& corps,
                  const std::function<void(size_t)>& sur_etape) {
  struct Etapes : commun::Avancement {
    const std::function<void(size_t)>& sur_etape;
    explicit Etapes(const std::function<void(size_t)>& s) : sur_etape(s) {}
    bool continuer(size_t, size_t) override { return true; }
    void etape(size_t n) override {
      if (sur_etape) sur_etape(n);
    }
  } a(sur_etape);
  try {
    corps(a);
  } catch (const std::bad_alloc&) {
    message("Quelmar", Message_memoire(libelle), Boutons::ok);
    // Answering true makes the caller's Fin_travail test false, so no result is applied.
    return true;
  }
  return false;
}

std::string Ecran::Message_memoire(std::string_view libelle) {
  return commun::cp850("Mémoire insuffisante pour « ") + std::string(libelle) +
         commun::cp850(" » : rien n'a été changé.");
}

bool charger(Fenetre& f) {
  if (!f.chargee) {
    // Set before the event runs, so a nested call to charger from the handler does not start it
    // again. The resize event follows only if the window did not unload itself.
    f.chargee = true;
    if (f.sur_chargement) f.sur_chargement();
    if (!f.dechargee && f.sur_redimensionnement) f.sur_redimensionnement();
  }
  return !f.dechargee;
}

}  // namespace ui
