#pragma once
// File access: whole files, byte for byte, with the reason of a failure.
// Every name given or returned here is a name as the program holds it (code page 850);
// it is turned into the name on disk here, and only here (commun/noms.h). The names
// themselves are handled in chemins.h, the messages of a failure in messages_fichiers.h.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commun/avancement.h"
#include "commun/chemins.h"
#include "commun/messages_fichiers.h"

namespace commun {

// Not an errno: the file's permission bits give no right to write it.
inline constexpr int ECRITURE_INTERDITE = -1;

struct Echec {
  int code = 0;          // errno, or ECRITURE_INTERDITE; 0 = success
  bool ok() const { return code == 0; }
  bool plus_de_canal() const;   // EMFILE or ENFILE: no free file channel
  bool protege() const { return code == ECRITURE_INTERDITE; }
};

// Reads a whole file. With limite > 0, a longer file fails with EFBIG and nothing read.
Echec lire_fichier(const std::string& nom, std::string& contenu, size_t limite = 0);
// The same, its bytes handed over piece by piece as they are read (a megabyte at a time),
// its progress told; stopped, it fails with ECANCELED.
Echec lire_fichier(const std::string& nom, size_t limite, const std::function<void(std::string_view)>& morceau,
                   Avancement& avancement);
// The first line of a file, without its line end (CR LF, LF or CR), and nothing after it
// is read. A line longer than limite is cut there.
Echec lire_premiere_ligne(const std::string& nom, std::string& ligne, size_t limite = 4096);
// Writes a whole file atomically: a temporary file in the same directory, flushed,
// then renamed over the target. On failure the old file is whole and no temporary stays.
// A file whose permission bits give no write right (root included) is refused
// (ECRITURE_INTERDITE) before anything is written; so is, for root, a directory without any.
Echec ecrire_fichier(const std::string& nom, const std::string& contenu);
// The same for a content of taille bytes in pieces: morceaux(0), morceaux(1)... up to the
// first empty one. Stopped, it fails with ECANCELED and the old file is whole.
Echec ecrire_fichier(const std::string& nom, size_t taille, const std::function<std::string_view(size_t)>& morceaux,
                     Avancement& avancement);
// Creates a new file, never over an existing name nor through a link (EEXIST), with the
// permissions droits, and writes it whole; on failure nothing of it stays.
Echec creer_fichier_nouveau(const std::string& nom, const std::string& contenu, unsigned droits);
// The temporary file (".NAME.XXXXXX" beside it) that an interrupted write of the file left,
// when it is newer than the file: its full name, or "".
std::string temporaire_recent(const std::string& nom);
bool existe(const std::string& nom);
bool est_repertoire(const std::string& nom);
// Size of a file and its permission bits; false when it cannot be looked at.
bool taille_fichier(const std::string& nom, long long& taille);
bool droits_fichier(const std::string& nom, unsigned& droits);
// Files of a directory whose names match a DOS pattern (* and ?), ignoring case, sorted by
// name ignoring case.
std::vector<std::string> chercher_fichiers(const std::string& repertoire, const std::string& motif);
// Sub-directories of a directory, sorted, ".." first when there is a parent.
std::vector<std::string> sous_repertoires(const std::string& repertoire);
// A file of the directory whose name equals nom ignoring case (exact name first); "" if none.
std::string trouver_sans_casse(const std::string& repertoire, const std::string& nom);
}  // namespace commun
