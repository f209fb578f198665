#include "ui/ecran.h"

#include <cstdio>
#include <cstdlib>

namespace ui {

void Ecran::arreter(int statut, const std::string& ligne) {
  if (!ligne.empty()) std::fprintf(stderr, "%s\n", ligne.c_str());
  std::fflush(stderr);
  std::exit(statut);
}

bool Ecran::travail_long(std::string_view, const std::function<void(commun::Avancement&)>& travail) {
  travail(commun::sans_avancement());
  return true;
}

bool charger(Fenetre& f) {
  if (!f.chargee) {
    f.chargee = true;
    if (f.sur_chargement) f.sur_chargement();
  }
  return !f.dechargee;
}

}  // namespace ui
