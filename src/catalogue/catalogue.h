#pragma once
// The machine file readers: the catalogue of a machine read from the text of its file, the
// machine's name, and the number the next block inserted gets.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "texte/texte.h"

namespace catalogue {

// The largest machine file taken: a realistic catalogue is a few megabytes at most.
inline constexpr size_t TAILLE_MAX_MACHINE = 16 * 1024 * 1024;

// The text of the machine file nom, opened by its bare name in the current directory.
// False when there is no name, or the file cannot be read.
bool Lire_fichier_machine(const std::string& nom, std::string& contenu);
// The level-1 titles of a machine file's text, in order, without trailing blanks.
std::vector<std::string> Titres_fonctions(std::string_view contenu);
// The sub-entries of titre at level niveau (2, 3, 4), in order; false when the title is
// not found or nothing follows it.
bool Titres_sous_fonctions(std::string_view contenu, int niveau, const std::string& titre,
                           std::vector<std::string>& titres);
// The code template of a function.
std::string Code_fonction(std::string_view contenu, const std::string& titre);

// The machine's name as the list shows it: the file's first line from its second character.
// False when the file cannot be read, is empty or has an empty first line (left out of the list).
bool Lire_nom_machine(const std::string& fichier, std::string& nom);
// A place where machine files are looked for: its directory ("" = the current one) and the
// words that name it under the machine list.
struct Lieu_machines {
  std::string repertoire;
  std::string libelle;
};
struct Machine_trouvee {
  std::string fichier;  // bare name in the current directory, else directory + name
  std::string nom;      // as Lire_nom_machine gives it
  size_t lieu = 0;      // index in the places
};
// The machine files (quel_??.dat, case ignored) of each place in turn, each place's sorted by
// name; a name met in an earlier place hides the same name (case ignored) further on.
// Two names of one place that differ by their case are both listed.
std::vector<Machine_trouvee> Chercher_machines(const std::vector<Lieu_machines>& lieux);
// A bare name looked for along the places: the first file of that name (case ignored), as
// Chercher_machines names it; "" when none holds it.
std::string Trouver_machine(const std::vector<Lieu_machines>& lieux, const std::string& nom);

// The main caption a choice gives: "Quelmar  (" + the listed name from its second character + ")".
std::string Legende_machine(const std::string& nom);

// The number the next block gets: 10 after the last numbered line that has a line end.
// Read from the program's end, as far back as that line.
long long Prochain_numero(const texte::Texte& programme);

}  // namespace catalogue
