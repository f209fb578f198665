#pragma once
// The program-wide state that the windows share: the screen, the main window's controls,
// the clipboard and the dialogs' directory. One instance, made by the start-up (or by a
// test), handed to every room's procedures.
#include <memory>
#include <stdexcept>
#include <string>

#include "ui/ecran.h"
#include "ui/modele.h"

namespace ui {

// The main window's controls, reached through these references rather than by their names.
// Made once, when the window holds them all; they never move (the window keeps a deque).
struct Quelmarf_controles {
  Fenetre& fenetre;
  Controle& Prgm_Iso;
  Controle& Titre_1;
  Controle& Titre_2;
  Controle& Titre_3;
  Controle& Titre_Liste;
  Controle& Liste_Fct1;
  Controle& Liste_Fct2;
  Controle& Liste_Fct3;
  Controle& Liste_Fct4;
  Controle& Annule;
  Controle& Position;

  // The catalogue's list of level niveau, 1 to 4.
  Controle& Liste_Fct(int niveau) const {
    switch (niveau) {
      case 1: return Liste_Fct1;
      case 2: return Liste_Fct2;
      case 3: return Liste_Fct3;
      case 4: return Liste_Fct4;
    }
    throw std::out_of_range("pas de liste de niveau " + std::to_string(niveau));
  }
};

struct Application {
  // Made on the forms' thread, which it records.
  explicit Application(Ecran& e) : ecran(e) {
    retenir_fil_des_formes();
    ecran.presse_papiers = &presse_papiers;
  }
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application() {
    if (ecran.presse_papiers == &presse_papiers) ecran.presse_papiers = nullptr;
  }

  Ecran& ecran;
  // The main window's controls, once the window is made.
  std::unique_ptr<Quelmarf_controles> principale;
  // The program's own clipboard.
  std::string presse_papiers;
  // Directory the file dialogs showed last ("" = the current directory).
  std::string repertoire_dialogues;

  Controle& Prgm_Iso() { return principale->Prgm_Iso; }
};

}  // namespace ui
