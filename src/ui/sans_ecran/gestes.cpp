/*
 * Acts on a window as a user would: each gesture finds its control, menu or item by name and runs
 * the matching event if one is set. A mark or selection is changed before the event, so the
 * handler reads the new state.
 */
#include "ui/sans_ecran/gestes.h"

#include <algorithm>
#include <stdexcept>

namespace ui::sans_ecran {

void cliquer(Fenetre& f, std::string_view n) {
  Controle& c = f[n];
  if (c.genre == Genre::case_a_cocher) c.cocher(!c.coche);
  if (c.sur_clic) c.sur_clic();
}

void choisir(Fenetre& f, std::string_view n, int index) {
  Controle& c = f[n];
  c.selectionner(index);
  if (c.sur_clic) c.sur_clic();
}

void double_cliquer(Fenetre& f, std::string_view n, int index) {
  Controle& c = f[n];
  c.selectionner(index);
  if (c.sur_double_clic) c.sur_double_clic();
}

void ouvrir_menu(Fenetre& f, std::string_view n) {
  Menu& m = f.menu(n);
  if (m.sur_ouverture) m.sur_ouverture();
}
void taper(Fenetre& f, std::string_view n, Frappe k) {
  Controle& c = f[n];
  if (c.sur_touche) c.sur_touche(k);
}

std::vector<std::string> lignes_dessin(const Controle& d) {
  std::vector<std::string> r;
  const size_t l = static_cast<size_t>(std::max(0, d.largeur));
  for (size_t y = 0; y < static_cast<size_t>(std::max(0, d.hauteur)); ++y) {
    std::string ligne(l, ' ');
    // Cell x of row y is at y * l + x: with a width of 4, row 1 starts at index 4.
    for (size_t x = 0; x < l && y * l + x < d.cellules.size(); ++x)
      ligne[x] = caractere_simple(d.cellules[y * l + x]);
    r.push_back(std::move(ligne));
  }
  return r;
}

void choisir_menu(Fenetre& f, std::string_view n) {
  for (auto& m : f.menus)
    for (auto& e : m.elements)
      if (e.nom == n) {
        // Run before actif is read, since the opening event may enable or disable the item.
        if (m.sur_ouverture) m.sur_ouverture();
        if (e.actif && e.sur_choix) e.sur_choix();
        return;
      }
  throw std::out_of_range("élément de menu inconnu : " + std::string(n));
}


}  // namespace ui::sans_ecran
