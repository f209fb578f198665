#pragma once
// The machine's rule file: its name, its loader with the syntax check, its lists.
#include <string>
#include <string_view>
#include <vector>

#include "commun/fichiers.h"
#include "ui/ecran.h"
#include "ui/modele.h"

namespace verification {

// One rule block of the file. Codes and lists stay exactly as written.
struct Regle {
  std::string Fonction_si;     // trigger function code
  std::string Texte_si;        // text after the trigger, its leading blank included
  std::string Sens_recherche;  // "AV" or "AP"
  std::string Liste_trouver;   // required functions; an item ending with "#" is a prefix
  std::string Texte_trouver;   // text after the required list, its leading blank included
  std::string Sens_limite;     // "AV", "AP" or empty
  std::string Liste_limite;    // limit functions; empty when Sens_limite is
};

// The rule file of a machine file: its name less the last three characters + "VER",
// as found in the directory ("" = the current one) ignoring case; "" when there is none.
// A machine file named with a directory (from the command line) has its rules looked for
// in that directory, and the name returned keeps it.
std::string Nom_fichier_regles(const std::string& Fichier_machine, const std::string& repertoire = "");

// Items of a comma-separated list: a list without "," is one item, an empty list one
// empty item, a final "," adds none. Items are not trimmed.
std::vector<std::string_view> Decouper_liste(std::string_view liste);

// The rule file could not be read: "Accès disque impossible!" when no file channel is
// free, else the message that names the file and the reason (title "Erreur sur Verif").
void Lecture_regles_impossible(ui::Ecran& ecran, const std::string& fichier, const commun::Echec& e);

// The syntax message for rule n.
void Erreur_syntaxe(ui::Ecran& ecran, const std::string& fichier, std::string_view detail, int n);

// Reads the rule file twice: count and last line, then the blocks. Progress texts go to
// Action, the count to Nombre_regles. On failure the message box has been shown and
// the table is left empty.
bool Charger_regles(ui::Ecran& ecran, const std::string& fichier, ui::Controle& Action,
                    ui::Controle& Nombre_regles, std::vector<Regle>& table);

}  // namespace verification
