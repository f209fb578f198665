#pragma once
// Path names as the program holds them (code page 850): joined, split, simplified.
#include <string>

namespace commun {

// Full name: directory + "/" + name; no second "/" when the directory ends with one.
std::string nom_complet(const std::string& repertoire, const std::string& nom);
// A full name split into its directory ("." when it has none, "/" for the root) and its
// last part.
void separer_chemin(const std::string& chemin, std::string& repertoire, std::string& nom);
// The current directory, as shown (noms.h); "." when it cannot be read.
std::string repertoire_courant();
// "/a/b/.." -> "/a"; "/a/./b" -> "/a/b". A relative path stays relative.
std::string simplifier_chemin(const std::string& chemin);

enum class Repertoire_xdg { configuration, etat };
// Quelmar's own directory of that kind, as shown: $XDG_CONFIG_HOME/quelmar or
// $XDG_STATE_HOME/quelmar (a relative one is ignored), else ~/.config/quelmar or
// ~/.local/state/quelmar; "" without an absolute home.
std::string repertoire_quelmar(Repertoire_xdg genre);

}  // namespace commun
