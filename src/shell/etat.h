#pragma once
// What the shell keeps beside the windows from one command to the next. One instance, made
// by the start-up (or by a test), handed to the shell's procedures.
#include <chrono>
#include <string>
#include <vector>

#include "commun/fichiers.h"
#include "commun/verrou.h"
#include "catalogue/fenetre/catalogue.h"
#include "dialogues/remplacer.h"
#include "memoire/memoire.h"
#include "reglages/reglages.h"
#include "verification/fenetre/verification.h"

namespace shell {

struct Etat {
  // The current machine file: a bare name in the current directory (QUEL_01.DAT), else its
  // path; written by LesMachines, or at start by a machine given on the command line.
  std::string Fichier_machine;
  // Where LesMachines looks (the current directory alone unless the start-up says more),
  // and the machine it shows chosen first.
  catalogue::fenetre::Choix_machines machines;
  // What is remembered from one run to the next, and its file ("" = nothing is written).
  memoire::Memoire memoire;
  std::string fichier_memoire;
  // Copy and Cut also hand the text to the terminal (the system's clipboard).
  bool presse_papiers_terminal = true;
  // Lines for the error output once the screen is given back (UTF-8).
  std::vector<std::string> avis;
  // Its settings (QUEL_xx.CFG), read when it is chosen, and the file whose mistakes were
  // last shown.
  reglages::Reglages reglages;
  reglages::Signature reglages_montres;
  // 1 = program unchanged since start, last open or last save; 0 = changed.
  short Prgm_Sauve = 1;
  // Whether Annule was shown when the editor mode hid it, to show it again at its end.
  bool Annule_avant_editeur = false;
  // The program box comes back from the editor mode 40 columns wide, not the 37 it starts at.
  bool Prgm_Iso_elargi = false;
  // What the indicator row says in place of the caret's place (a save's message) until
  // Fin_message; empty = the caret's place.
  std::string Message_indicateur;
  std::chrono::steady_clock::time_point Fin_message{};
  // The last text searched by F3 or Remplacer, which Chercher la suite looks for again.
  struct Recherche {
    std::string texte;
    bool casse = true, mot_entier = false;
  } derniere_recherche;
  // The last verification's report, kept for F6, F8 and Shift+F8 until another verification
  // runs, the program is replaced or the machine changes.
  verification::fenetre::Rapport_garde rapport_verification;
  // What the fields and choices of Remplacer held when it last closed.
  dialogues::Champs_remplacer remplacer;
  // The program's file as it was read or last written; the change of it already told, so
  // that it is told once.
  commun::Identite_fichier identite, identite_signalee;
  // The lock beside the program's file, while it is open.
  commun::Verrou verrou;
};

}  // namespace shell
