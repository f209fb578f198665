#pragma once
// A main window for the tests, fuzz targets and benchmarks that do without the shell.
#include <memory>

#include "ui/application.h"

namespace soutien {

// app reaches the controls of f as the rooms reach the main window's. Those f lacks are
// added first, empty, under the main window's names.
inline void brancher_principale(ui::Application& app, ui::Fenetre& f) {
  auto controle = [&f](const char* nom, ui::Genre genre) -> ui::Controle& {
    if (ui::Controle* c = f.chercher(nom)) return *c;
    return f.ajouter(genre, nom, 0, 0, 1, 42, 7, 0);
  };
  ui::Controle& prgm = controle("Prgm_Iso", ui::Genre::zone_texte);
  ui::Controle& titre1 = controle("Titre_1", ui::Genre::ligne_texte);
  ui::Controle& titre2 = controle("Titre_2", ui::Genre::etiquette);
  ui::Controle& titre3 = controle("Titre_3", ui::Genre::etiquette);
  ui::Controle& titre_liste = controle("Titre_Liste", ui::Genre::etiquette);
  ui::Controle& liste1 = controle("Liste_Fct1", ui::Genre::liste);
  ui::Controle& liste2 = controle("Liste_Fct2", ui::Genre::liste);
  ui::Controle& liste3 = controle("Liste_Fct3", ui::Genre::liste);
  ui::Controle& liste4 = controle("Liste_Fct4", ui::Genre::liste);
  ui::Controle& annule = controle("Annule", ui::Genre::bouton);
  ui::Controle& position = controle("Position", ui::Genre::etiquette);
  app.principale = std::make_unique<ui::Quelmarf_controles>(ui::Quelmarf_controles{
      f, prgm, titre1, titre2, titre3, titre_liste, liste1, liste2, liste3, liste4, annule, position});
}

}  // namespace soutien
