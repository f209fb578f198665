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
// Not an errno: the name is a device, a pipe or a socket, not a regular file.
inline constexpr int PAS_ORDINAIRE = -2;

struct Echec {
  int code = 0;          // errno, or ECRITURE_INTERDITE; 0 = success
  bool ok() const { return code == 0; }
  bool plus_de_canal() const;   // EMFILE or ENFILE: no free file channel
  bool protege() const { return code == ECRITURE_INTERDITE; }
};

// What a file was when it was read or last written, to tell later whether another program
// changed it or the name now leads elsewhere.
struct Identite_fichier {
  bool connue = false;
  unsigned long long appareil = 0, inoeud = 0;
  long long taille = 0, secondes = 0, nanosecondes = 0;  // size, modification time
  bool par_lien = false;
  std::string lien;  // what the name's link says (readlink), when the name is a link
};
// The file the name leads to now (links followed), and the link the name is; connue false
// when nothing is there.
Identite_fichier identite_fichier(const std::string& nom);
enum class Changement {
  aucun,
  modifie,        // the same name, another content (written over, or replaced by a rename)
  autre_fichier,  // the name is now another link, or a link where there was none, or none
  disparu,        // nothing there any more
};
Changement comparer(const Identite_fichier& avant, const Identite_fichier& maintenant);

// Reads a whole file. With limite > 0, a longer file fails with EFBIG and nothing read.
// Only a regular file is read: anything else fails with PAS_ORDINAIRE, and a pipe or a
// device is never waited for.
Echec lire_fichier(const std::string& nom, std::string& contenu, size_t limite = 0);
// The same, its bytes handed over piece by piece as they are read (a megabyte at a time),
// its progress told; stopped, it fails with ECANCELED. identite, when given, gets what the
// file read was.
Echec lire_fichier(const std::string& nom, size_t limite, const std::function<void(std::string_view)>& morceau,
                   Avancement& avancement, Identite_fichier* identite = nullptr);
// The first line of a file, without its line end (CR LF, LF or CR), and nothing after it
// is read. A line longer than limite is cut there.
Echec lire_premiere_ligne(const std::string& nom, std::string& ligne, size_t limite = 4096);
// Writes a whole file atomically: a temporary file in the same directory, flushed,
// then renamed over the target. On failure the old file is whole and no temporary stays.
// A file whose permission bits give no write right (root included) is refused
// (ECRITURE_INTERDITE) before anything is written; so is, for root, a directory without any.
// A name that is not a regular file (nor a link to one) is never replaced (PAS_ORDINAIRE).
// A link is followed by the system's own rules, and its target replaced.
Echec ecrire_fichier(const std::string& nom, const std::string& contenu);
// The same for a content of taille bytes in pieces: morceaux(0), morceaux(1)... up to the
// first empty one. Stopped, up to the moment of the rename, it fails with ECANCELED and the
// old file is whole; past it the file is written. identite, when given, gets what was written.
Echec ecrire_fichier(const std::string& nom, size_t taille, const std::function<std::string_view(size_t)>& morceaux,
                     Avancement& avancement, Identite_fichier* identite = nullptr);
// Creates a new file, never over an existing name nor through a link (EEXIST), with the
// permissions droits, and writes it whole; on failure nothing of it stays.
Echec creer_fichier_nouveau(const std::string& nom, const std::string& contenu, unsigned droits);
// The same, whole or not at all even when the program is killed meanwhile: the pieces
// morceaux(0), morceaux(1)... (up to the first empty one) go to a temporary file of the same
// directory, flushed, then linked to the first free name of nom, nom + "1", nom + "2"...
// (up to nom + "999"); pris gets it. Nothing is allocated for the content.
Echec creer_fichier_nouveau(const std::string& nom, const std::function<std::string_view(size_t)>& morceaux,
                            unsigned droits, std::string& pris);
// The temporary file (".NAME.XXXXXX" beside it) that an interrupted write of the file left,
// when it is newer than the file: its full name, or "". taille, when given, gets its size.
std::string temporaire_recent(const std::string& nom, long long* taille = nullptr);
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
