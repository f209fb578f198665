#pragma once
// The machine's rule file: its name, its loader with the syntax check, its lists.
#include <string>
#include <string_view>
#include <vector>

#include "commun/fichiers.h"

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
  // "CHERCHER AVANT OU DANS LE BLOC": a required function in the trigger's own block counts
  // wherever it stands in it (M6 T2).
  bool Dans_le_bloc = false;
};

// The rule file of a machine file: its name less the last three characters + "VER",
// as found in the directory ("" = the current one) ignoring case; "" when there is none.
// A machine file named with a directory (from the command line) has its rules looked for
// in that directory, and the name returned keeps it.
std::string Nom_fichier_regles(const std::string& Fichier_machine, const std::string& repertoire = "");

// Items of a comma-separated list: a list without "," is one item, an empty list one
// empty item, a final "," adds none. Items are not trimmed.
std::vector<std::string_view> Decouper_liste(std::string_view liste);

// What the engine has to tell when it cannot go on: the title and the text of a message
// box, which the window shows.
struct Message {
  std::string titre;
  std::string texte;
  bool operator==(const Message&) const = default;
};

// The rule file could not be read: "Accès disque impossible!" when no file channel is
// free, else the message that names the file and the reason (title "Erreur sur Verif").
Message Lecture_regles_impossible(const std::string& fichier, const commun::Echec& e);

// The syntax message for rule n.
Message Erreur_syntaxe(const std::string& fichier, std::string_view detail, int n);

// What reading a rule file found.
struct Regles_lues {
  std::vector<Regle> table;       // empty unless the whole file is right
  int nombre = -1;                // the rules counted by the first pass; -1 when it could not read
  bool syntaxe_lue = false;       // count and last line right: the second pass read the blocks
  bool erreur_syntaxe = false;    // a block was wrong
  std::vector<Message> messages;  // in the order they are shown; none when all went well
  bool ok() const { return messages.empty(); }
};

// Reads the rule file twice: the count and the last line, then the blocks. The first
// failure ends the reading, but one rule may give several syntax messages.
Regles_lues Lire_regles(const std::string& fichier);

}  // namespace verification
