#pragma once
// The program-wide state that the windows share. One instance, made by the start-up
// (or by a test), handed to every room's procedures.
#include <functional>
#include <string>

#include "ui/ecran.h"
#include "ui/modele.h"

namespace ui {

struct Application {
  explicit Application(Ecran& e) : ecran(e) { ecran.presse_papiers = &presse_papiers; }
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application() {
    if (ecran.presse_papiers == &presse_papiers) ecran.presse_papiers = nullptr;
  }

  Ecran& ecran;
  Fenetre* quelmarf = nullptr;     // the main window, once made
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

  Controle& Prgm_Iso() { return (*quelmarf)["Prgm_Iso"]; }
};

}  // namespace ui
