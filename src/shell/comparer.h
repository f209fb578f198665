#pragma once
// Comparing the program with another file: the Fichier menu's two commands, and the command
// line's --comparer, which needs no terminal.
#include <string>

#include "shell/etat.h"
#include "shell/ligne_commande.h"
#include "ui/application.h"

namespace shell {

// Fichier > Comparer avec...: a file chosen in the Open dialog, then the window.
void Comparer_avec_Click(ui::Application& app, Etat& etat);
// Fichier > Comparer avec le fichier sur le disque: the program's own file (Titre_3).
void Comparer_disque_Click(ui::Application& app, Etat& etat);

// What is wrong with the mode or tolerances asked (UTF-8), "" when nothing.
std::string Verifier_comparaison(const Comparaison_demandee& demande);
// The differences of the two programs, one line each, in the locale's codeset, into sortie;
// a trouble into erreurs (a line "quelmar : ..."). The machine file, when given, says how
// its numbers without a point read. 0 when equal in that mode, 1 when they differ, 2 on
// trouble (a file that cannot be read).
int Comparer_en_ligne(const Comparaison_demandee& demande, const std::string& machine, std::string& sortie,
                      std::string& erreurs);
// A CP850 text in the codeset of the locale's names (commun/noms.h); what that codeset lacks
// is written "?".
std::string Vers_locale(std::string_view cp850);

}  // namespace shell
