#include "ui/terminal/etiquette_vue.h"

#include <algorithm>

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
  lignes_.clear();
  std::wstring w = en_unicode(lignes_lf(c_.legende));
  // Shortened from the left, as drawn only: the caption keeps the whole name.
  auto largeur = static_cast<size_t>(std::max(c_.largeur, 4));
  if (c_.raccourcir_a_gauche && w.find(L'\n') == std::wstring::npos && w.size() > largeur)
    w = L"..." + w.substr(w.size() - (largeur - 3));
  size_t s = 0;
  while (true) {
    size_t e = w.find(L'\n', s);
    lignes_.push_back(w.substr(s, e == std::wstring::npos ? std::wstring::npos : e - s));
    if (e == std::wstring::npos) break;
    s = e + 1;
  }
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
    l.resize(getWidth(), L' ');
    print() << FPoint{1, static_cast<int>(y) + 1} << l;
  }
  setDim(false);
  setBold(false);
}

}  // namespace ui::terminal
