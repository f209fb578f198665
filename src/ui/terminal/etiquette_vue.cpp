#include "ui/terminal/etiquette_vue.h"

#include <algorithm>

#include "ui/rangees_etiquette.h"
#include "ui/terminal/boucle.h"
#include "ui/terminal/couleurs.h"
#include "ui/terminal/textes_touches.h"

namespace ui::terminal {

using finalcut::FPoint;

Etiquette_vue::Etiquette_vue(Controle& c, Fenetre_hote& f)
    : FWidget(&f.dialogue()), Vue_controle(c, f) {
  setFocusable(false);
  synchroniser();
}

void Etiquette_vue::synchroniser() {
  // The caption wrapped within the label's width; draw() shows the rows its height holds.
  lignes_.clear();
  // A full name shortened from the left, as drawn only: the caption keeps it whole.
  std::string legende = c_.legende;
  auto largeur = static_cast<size_t>(std::max(c_.largeur, 4));
  if (c_.raccourcir_a_gauche && legende.find_first_of("\r\n") == std::string::npos && legende.size() > largeur)
    legende = "..." + legende.substr(legende.size() - (largeur - 3));
  // A label of one row shows its first line cut at its width: wrapped at a blank, it would
  // show less of it.
  const size_t retour = c_.hauteur > 1 ? static_cast<size_t>(std::max(c_.largeur, 0)) : 0;
  for (std::string_view rangee : Rangees_etiquette(legende, retour))
    lignes_.push_back(en_unicode(rangee));
  synchroniser_commun();
  redraw();
  fen_.redessiner_dessus(c_);
}

void Etiquette_vue::draw() {
  Apparence_inactive inactif = apparence_inactive(couleur(c_.encre), couleur(c_.fond));
  setColor(c_.actif ? couleur(c_.encre) : inactif.encre, couleur(c_.fond));
  setDim(!c_.actif && inactif.pale);
  setBold(!c_.actif && inactif.gras);
  for (size_t y = 0; y < getHeight(); ++y) {
    std::wstring l = y < lignes_.size() ? lignes_[y] : L"";
    if (c_.a_droite && l.size() < getWidth()) l.insert(0, getWidth() - l.size(), L' ');
    l.resize(getWidth(), L' ');
    print() << FPoint{1, static_cast<int>(y) + 1} << l;
  }
  setDim(false);
  setBold(false);
}

}  // namespace ui::terminal
