#include "ui/ecran.h"

namespace ui {

bool charger(Fenetre& f) {
  if (!f.chargee) {
    f.chargee = true;
    if (f.sur_chargement) f.sur_chargement();
  }
  return !f.dechargee;
}

}  // namespace ui
