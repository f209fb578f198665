#pragma once
// What the shell keeps beside the windows from one command to the next. One instance, made
// by the start-up (or by a test), handed to the shell's procedures.
#include <string>

#include "commun/fichiers.h"
#include "commun/verrou.h"
#include "dialogues/remplacer.h"

namespace shell {

struct Etat {
  // Bare name of the current machine file (QUEL_01.DAT); written by LesMachines, or at
  // start by a machine given on the command line, which may carry its directory.
  std::string Fichier_machine;
  // 1 = program unchanged since start, last open or last save; 0 = changed.
  short Prgm_Sauve = 1;
  // Whether Annule was shown when the editor mode hid it, to show it again at its end.
  bool Annule_avant_editeur = false;
  // The last text searched by F3 or Remplacer, which Chercher la suite looks for again.
  struct Recherche {
    std::string texte;
    bool casse = true, mot_entier = false;
  } derniere_recherche;
  // What the fields and choices of Remplacer held when it last closed.
  dialogues::Champs_remplacer remplacer;
  // The program's file as it was read or last written; the change of it already told, so
  // that it is told once.
  commun::Identite_fichier identite, identite_signalee;
  // The lock beside the program's file, while it is open.
  commun::Verrou verrou;
};

}  // namespace shell
