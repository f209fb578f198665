#pragma once
// The program-wide state that the windows share. One instance, made by the start-up
// (or by a test), handed to every room's procedures.
#include <functional>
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
  explicit Application(Ecran& e) : ecran(e) { ecran.presse_papiers = &presse_papiers; }
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application() {
    if (ecran.presse_papiers == &presse_papiers) ecran.presse_papiers = nullptr;
  }

  Ecran& ecran;
  // The main window's controls, once the window is made.
  std::unique_ptr<Quelmarf_controles> principale;
  // Bare name of the current machine file (QUEL_01.DAT); written by LesMachines, or at
  // start by a machine given on the command line, which may carry its directory.
  std::string Fichier_machine;
  // 1 = program unchanged since start, last open or last save; 0 = changed.
  short Prgm_Sauve = 1;
  // The program's own clipboard.
  std::string presse_papiers;
  // Directory the file dialogs showed last ("" = the current directory).
  std::string repertoire_dialogues;
  // Whether Annule was shown when the editor mode hid it, to show it again at its end.
  bool Annule_avant_editeur = false;
  // The last text searched by F3 or Remplacer, which Chercher la suite looks for again.
  struct Recherche {
    std::string texte;
    bool casse = true, mot_entier = false;
  } derniere_recherche;
  // What the fields and choices of Remplacer held when it last closed.
  struct Champs_remplacer {
    std::string cherche, remplace;
    bool casse = false, mot_entier = false;
  } remplacer;
  // The print operation of the main window: heading (may be empty), body, confirmation.
  std::function<void(const std::string&, const std::string&, const std::string&)> imprimer;

  Controle& Prgm_Iso() { return principale->Prgm_Iso; }
};

}  // namespace ui
