#pragma once
// What a script makes the user do in a window of the headless twin: a click, a choice, a
// menu opened, a key typed. The events run as the terminal view runs them.
#include <string>
#include <string_view>
#include <vector>

#include "ui/modele.h"

namespace ui::sans_ecran {

void cliquer(Fenetre& f, std::string_view nom);
void choisir(Fenetre& f, std::string_view nom, int index);          // selects, then the Click
void double_cliquer(Fenetre& f, std::string_view nom, int index);
void choisir_menu(Fenetre& f, std::string_view element);            // opens its menu, then chooses
void ouvrir_menu(Fenetre& f, std::string_view menu);
// A key typed in a control (a drawing).
void taper(Fenetre& f, std::string_view nom, Frappe k);
// A drawing's cells as plain characters, one string per row.
std::vector<std::string> lignes_dessin(const Controle& dessin);

}  // namespace ui::sans_ecran

// The scripts name them as the form model's own words.
namespace ui {
using sans_ecran::choisir;
using sans_ecran::choisir_menu;
using sans_ecran::cliquer;
using sans_ecran::double_cliquer;
using sans_ecran::lignes_dessin;
using sans_ecran::ouvrir_menu;
using sans_ecran::taper;
}  // namespace ui
