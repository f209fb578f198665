#pragma once
// The settings of a machine: QUEL_xx.CFG beside QUEL_xx.DAT says what the catalogue does not
// (what the machine is, its travel, its serial link). Lines "clé = valeur" in sections
// [machine] and [transmission], code page 850, ";" or "#" comment lines. A key that is not
// given keeps the program's usual behaviour; a line the reader cannot take gets a message
// naming the file and the line, and the rest of the file still counts.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commun/fichiers.h"

namespace reglages {

enum class Type_machine { fraiseuse, tour };
// iso: the codes as a mill (and LinuxCNC) reads them. tour_a: the Fanuc lathe convention
// (G98/G99 per minute/per revolution, G50 coordinates, G90/G92/G94 cycles).
enum class Codes_g { iso, tour_a };
enum class Mode_x { rayon, diametre };
enum class Mode_avance { minute, tour };
enum class Unites { mm, pouce };
// What X10 means: 10 units, or 10 µm (10 tenths of a thou in inches) on older controls.
enum class Nombres_sans_point { unites, microns };

// The range the program's coordinates may take on the machine, from its usual work zero.
struct Course {
  double min = 0;
  double max = 0;
  bool operator==(const Course&) const = default;
};

// [machine] as the file gives it: std::nullopt where the key is not given (or its value was
// refused). en_vigueur gives the values with their defaults.
struct Machine {
  std::optional<Type_machine> type;
  std::optional<Codes_g> codes_g;
  std::optional<Mode_x> x;
  std::optional<Mode_avance> avance;
  std::optional<Unites> unites;
  std::optional<Nombres_sans_point> nombres_sans_point;
  std::optional<double> rapide;            // mm/min, > 0
  std::optional<double> changement_outil;  // s per tool change, >= 0
  std::optional<Course> course_x;
  std::optional<Course> course_y;
  std::optional<Course> course_z;
  bool operator==(const Machine&) const = default;
};

// The values in force.
struct Machine_en_vigueur {
  Type_machine type;
  Codes_g codes_g;
  Mode_x x;
  Mode_avance avance;
  Unites unites;
  Nombres_sans_point nombres_sans_point;
};
// type: the file's, else sans_type (what the caller made of the program). Defaults: codes_g
// tour_a on a lathe, iso on a mill; avance tour on a lathe, minute on a mill; x rayon;
// unites mm; nombres_sans_point unites.
Machine_en_vigueur en_vigueur(const Machine& machine, Type_machine sans_type = Type_machine::fraiseuse);

// A [transmission] key as written, its value still text.
struct Valeur_texte {
  std::string cle;     // lower case, one of CLES_TRANSMISSION
  std::string valeur;  // blanks around it removed
  int ligne = 0;
};

enum class Genre_message {
  lecture,            // the file exists but could not be read (ligne 0)
  section_inconnue,
  cle_inconnue,
  cle_hors_section,   // a key before any section
  valeur_incorrecte,
  cle_en_double,      // the first one counts
  ligne_incorrecte,   // neither "clé = valeur", nor [section], nor a comment
};

struct Message {
  int ligne = 0;  // from 1; 0 for the file as a whole
  Genre_message genre = Genre_message::ligne_incorrecte;
  std::string texte;  // CP850, naming the file and the line
};

// What tells that a file changed: a box shown for one version is not shown again for it.
struct Signature {
  std::string chemin;
  long long taille = -1;
  long long modification_ns = -1;
  unsigned long long inode = 0;
  bool operator==(const Signature&) const = default;
};

struct Reglages {
  Machine machine;
  std::vector<Valeur_texte> transmission;  // in the file's order, the first of each key
  std::vector<Message> messages;
  std::string chemin;   // the file read, "" when the machine has none
  Signature signature;  // of that file, when it was read
};

inline constexpr std::string_view SECTION_MACHINE = "machine";
inline constexpr std::string_view SECTION_TRANSMISSION = "transmission";
inline constexpr std::array<std::string_view, 11> CLES_MACHINE = {
    "type",   "codes_g", "x",        "avance",   "unites",  "nombres_sans_point",
    "rapide", "changement_outil",    "course_x", "course_y", "course_z"};
inline constexpr std::array<std::string_view, 17> CLES_TRANSMISSION = {
    "port",          "vitesse",      "bits",         "parite",        "arret",
    "controle",      "fin_de_bloc",  "debut",        "fin",           "delai_debut",
    "delai_ligne",   "attendre_xon", "attente_xon",  "reception_fin", "reception_silence",
    "reception_dossier", "reception_nettoyer"};

// The word the file uses for a value (what a settings dialog writes back).
std::string_view mot(Type_machine v);
std::string_view mot(Codes_g v);
std::string_view mot(Mode_x v);
std::string_view mot(Mode_avance v);
std::string_view mot(Unites v);
std::string_view mot(Nombres_sans_point v);

// ---- reading

// Reads the text of a settings file. nom_fichier is how the messages name it.
Reglages lire_reglages(std::string_view contenu, std::string_view nom_fichier);
// A [transmission] value, or nullptr when the key is not given.
const std::string* valeur_transmission(const Reglages& r, std::string_view cle);

// $XDG_CONFIG_HOME/quelmar/machines (~/.config/quelmar/machines), "" when neither
// XDG_CONFIG_HOME nor HOME gives it.
std::string repertoire_utilisateur();
// The settings file of a machine file: QUEL_xx.CFG, same stem, found ignoring case in the
// user's directory first, else beside the machine file. "" when there is none.
std::string chemin_reglages(const std::string& fichier_machine);
// The settings of a machine file: the file found read, with its name and signature;
// the defaults, and no message, when there is none.
Reglages lire_reglages_machine(const std::string& fichier_machine);
// The signature of a file as it is now (taille -1 when it cannot be looked at).
Signature signature_fichier(const std::string& chemin);

// ---- the box of messages, shown once per version of the file

// True when the settings hold messages not shown yet for this version of their file; then
// deja_montree becomes its signature, so that the next call says false until the file changes.
bool boite_a_montrer(const Reglages& r, Signature& deja_montree);
std::string titre_boite();
// The file's full name, then its messages, one a line (CR LF); a long list is cut.
std::string texte_boite(const Reglages& r);

// ---- writing

// contenu with one key set: its value replaced in place where the section has the key
// (the first time, the one that counts), else the key added after the section's last line,
// the section added at the end when it is missing. Comments, blanks, order, line ends and
// other keys stay as they were. Line ends inside valeur become blanks, and the blanks
// around it go.
std::string ecrire_cle(std::string_view contenu, std::string_view section, std::string_view cle,
                       std::string_view valeur);

struct Cle_a_ecrire {
  std::string section;
  std::string cle;
  std::string valeur;
};

struct Ecriture {
  std::string chemin;   // the file written (or that could not be)
  commun::Echec echec;
  std::string message;  // CP850 failure message naming the file, "" on success
};

// Writes keys into a machine's settings file, atomically: into the copy in the user's
// directory when there is one (it is what is read), else beside the machine file; where
// that cannot be written, a copy of it under the user's directory (created), which is then
// read first.
Ecriture enregistrer_cles(const std::string& fichier_machine, const std::vector<Cle_a_ecrire>& cles);
Ecriture enregistrer_cle(const std::string& fichier_machine, std::string_view section, std::string_view cle,
                         std::string_view valeur);

}  // namespace reglages
