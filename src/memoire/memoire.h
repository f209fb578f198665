#pragma once
// What Quelmar remembers from one run to the next: the machine chosen last, the colouring
// and the editor mode, the programs opened last with the line the caret stood on. Nothing
// here is required: a missing file is an empty memory, a wrong one is ignored and named.
// Paths are held as the program holds them (code page 850); the file keeps them on disk.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commun/fichiers.h"

namespace memoire {

// The programs remembered: at most this many, the last one opened first.
inline constexpr size_t NOMBRE_RECENTS = 9;
// A file bigger than this is no memory of ours.
inline constexpr size_t TAILLE_MAX = 64 * 1024;

struct Programme_recent {
  std::string chemin;  // full name
  long long ligne = 1;  // the caret's line, from 1
  bool operator==(const Programme_recent&) const = default;
};

struct Memoire {
  std::string machine;  // the machine file's full name, "" = none yet
  std::optional<bool> couleurs, editeur;
  std::vector<Programme_recent> recents;
  bool operator==(const Memoire&) const = default;
};

// $XDG_STATE_HOME/quelmar (~/.local/state/quelmar): "" when neither an absolute
// XDG_STATE_HOME nor HOME gives it.
std::string repertoire_etat();
// The memory's file in a directory: "" when the directory is "".
std::string fichier_memoire(const std::string& repertoire);

// The file's text, and back. analyser is false on a text that is no memory of ours (unknown
// line, bad number, too many programs...); memoire is then left empty.
std::string texte_memoire(const Memoire& m);
bool analyser(std::string_view texte, Memoire& m);

struct Lecture {
  Memoire memoire;
  // Why the file was not taken, UTF-8, for the error output; "" when it was, or is missing.
  std::string erreur;
};
Lecture lire_memoire(const std::string& fichier);
// Written whole, atomically, its directory made first (mode 0700).
commun::Echec ecrire_memoire(const std::string& fichier, const Memoire& m);

// The program opened or left: first of the list, with its line; the oldest beyond
// NOMBRE_RECENTS go.
void retenir_programme(Memoire& m, const std::string& chemin, long long ligne);
// The line remembered for a program; 0 when it is not remembered.
long long ligne_retenue(const Memoire& m, const std::string& chemin);

}  // namespace memoire
