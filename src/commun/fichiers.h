#pragma once
// File access: whole files, byte for byte, with the reason of a failure.
#include <string>
#include <vector>

namespace commun {

struct Echec {
  int code = 0;          // errno; 0 = success
  bool ok() const { return code == 0; }
  bool plus_de_canal() const;   // EMFILE or ENFILE: no free file channel
};

// The French reason of an errno ("Permission refusée", "Disque plein", ...), CP850.
std::string raison(int code);
// "Le fichier NOM n'a pas pu être lu : RAISON." style message, CP850.
std::string message_lecture(const std::string& nom, const Echec& e);
std::string message_ecriture(const std::string& nom, const Echec& e);

// Reads a whole file. With limite > 0, a longer file fails with EFBIG and nothing read.
Echec lire_fichier(const std::string& nom, std::string& contenu, size_t limite = 0);
// Writes a whole file atomically: a temporary file in the same directory, flushed,
// then renamed over the target. On failure the old file is whole and no temporary stays.
Echec ecrire_fichier(const std::string& nom, const std::string& contenu);
bool existe(const std::string& nom);
bool est_repertoire(const std::string& nom);
// Files of a directory whose names match a DOS pattern (* and ?), ignoring case, sorted by name.
std::vector<std::string> chercher_fichiers(const std::string& repertoire, const std::string& motif);
// Sub-directories of a directory, sorted, ".." first when there is a parent.
std::vector<std::string> sous_repertoires(const std::string& repertoire);
// A file of the directory whose name equals nom ignoring case (exact name first); "" if none.
std::string trouver_sans_casse(const std::string& repertoire, const std::string& nom);
// Full name: directory + "/" + name; no second "/" when the directory ends with one.
std::string nom_complet(const std::string& repertoire, const std::string& nom);
std::string repertoire_courant();
// "/a/b/.." -> "/a"; "/a/./b" -> "/a/b". A relative path stays relative.
std::string simplifier_chemin(const std::string& chemin);
// A path taken from the current directory, simplified: "PIECE.CN" -> "/dir/PIECE.CN".
std::string chemin_absolu(const std::string& chemin);

}  // namespace commun
