#pragma once
// Two programs compared as a machinist reads them: their lines aligned, what changed between
// them found line by line and word by word, and said in lines a user reads.
// The texts are code page 850 bytes, whole programs, with CR LF, LF or CR line ends.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commun/avancement.h"

namespace comparaison {

inline constexpr std::size_t AUCUNE = static_cast<std::size_t>(-1);

// What makes two lines equal.
// - texte: the same bytes, line ends and blanks at line ends aside;
// - mots: the same words, the block's own number, blanks, comments and case aside, numbers
//   by value, references by the block they name;
// - tolerance: as mots, and a number of an address that has a tolerance matches one that
//   differs from it by no more than that tolerance.
// A comparison of toolpaths builds its own keys from the moves of each line and goes
// through aligner below.
enum class Mode { texte, mots, tolerance };

// How a number written without a point reads in a dimension word (X3): in units (3), or in
// thousandths of a unit, as a control set for increments reads it (0.003).
enum class Sans_point { unites, microns };

// A tolerance: unites x 10^-decimales.
struct Tolerance {
  bool donnee = false;
  std::int64_t unites = 0;
  int decimales = 0;
};
// One per address letter, A to Z.
struct Tolerances {
  std::array<Tolerance, 26> adresses{};
  const Tolerance& de(char lettre) const { return adresses[static_cast<std::size_t>(lettre - 'A')]; }
  Tolerance& de(char lettre) { return adresses[static_cast<std::size_t>(lettre - 'A')]; }
};
// X, Y and Z 0.001, F 1.
Tolerances tolerances_par_defaut();
// "X=0.001,Y=0.001,F=1": items apart by commas, one or more letters before "=" ("XYZ=0.001",
// "X Y Z = 0.001"), blanks around anything, a number of at most 18 digits that is not negative. The items
// given are all the tolerances (an empty text gives none). On a bad item, false, sortie
// unchanged and erreur says which.
bool lire_tolerances(std::string_view texte, Tolerances& sortie, std::string& erreur);
// The same form, letters in order: "F=1,X=0.001,Y=0.001,Z=0.001".
std::string ecrire_tolerances(const Tolerances& tolerances);

struct Options {
  Mode mode = Mode::mots;
  Sans_point sans_point = Sans_point::unites;
  Tolerances tolerances = tolerances_par_defaut();  // the tolerance mode's
};

// "texte", "mots", "tolerance": the names of the command line and of what is remembered.
std::string_view nom_mode(Mode mode);
// Also "tolérance" (code page 850).
bool lire_mode(std::string_view nom, Mode& mode);

enum class Genre { egal, modifiee, ajoutee, retiree };

// Part of a line: from its character debut (from 0), longueur characters.
struct Portion {
  std::size_t debut = 0, longueur = 0;
};

// Words that differ in a modified line: these on the left stand where those on the right
// do. One side may be empty (words added or removed): its portion then has no length and
// stands where they would.
struct Ecart {
  Portion gauche, droite;
  // A reference alone on both sides: the line (from 0) each names; else AUCUNE.
  std::size_t nommee_gauche = AUCUNE, nommee_droite = AUCUNE;
};

// One row of the two programs side by side. Lines from 0; AUCUNE on the side that has none.
// An equal row may have a line on one side only: in mots and tolerance, a line without
// words (empty, blanks, a comment) that the other program lacks changes nothing.
struct Rangee {
  std::size_t gauche = AUCUNE, droite = AUCUNE;
  Genre genre = Genre::egal;
  std::vector<Ecart> ecarts;  // modifiee only, in the order of the line
};

struct Resultat {
  std::vector<Rangee> rangees;  // in the order of both programs
  std::size_t modifiees = 0, ajoutees = 0, retirees = 0;
  std::size_t lignes_gauche = 0, lignes_droite = 0;
  bool arrete = false;  // stopped: nothing else holds
  std::size_t differences() const { return modifiees + ajoutees + retirees; }
};

// gauche against droite. Stopped when avancement says so (arrete set, no rows).
// Linear in the texts' length, plus the alignment's (D x the lines, D the lines changed).
Resultat comparer(std::string_view gauche, std::string_view droite, const Options& options,
                  commun::Avancement& avancement);
Resultat comparer(std::string_view gauche, std::string_view droite, const Options& options = {});

// "12 différences : 9 modifiées, 2 ajoutées, 1 retirée"; "Aucune différence" when equal.
std::string texte_totaux(const Resultat& resultat);

// One line a user reads per difference, in order, for the command line and printing:
//   ligne 12 / ligne 12 : X10. -> X10.5, + M08, - M09
//   après ligne 12 / ligne 13 : + G1 X5.       (a line only on the right)
//   ligne 14 / après ligne 13 : - G0 Z5.       (a line only on the left)
// "début" stands for "après ligne" before the first line. When what differs is only
// blanks, both lines are written whole ("G1  X10. -> G1 X10.").
// gauche and droite are the texts compared.
std::vector<std::string> liste_differences(const Resultat& resultat, std::string_view gauche,
                                           std::string_view droite);

// The row of the next difference after the row depuis (AUCUNE: from the start), or of the
// previous one before it with arriere (AUCUNE: from the end); AUCUNE when there is none.
std::size_t prochaine_difference(const Resultat& resultat, std::size_t depuis, bool arriere = false);

// ---- The alignment itself, for keys of any kind.
// A key per line of each side: lines of different keys never match; lines of the same key
// match, unless voisines is given and says they do not (a finer test: tolerances).
struct Cles_lignes {
  std::vector<std::uint32_t> gauche, droite;
  std::function<bool(std::size_t, std::size_t)> voisines;
};
struct Alignement {
  std::vector<std::pair<std::size_t, std::size_t>> paires;  // lines matched, in order on both sides
  bool arrete = false;
};
// The longest run of matching lines (Myers' O(ND) in linear space), with the usual cut-off
// when a stretch costs too much: then a close one. Progress in lines of both sides.
Alignement aligner(const Cles_lignes& cles, commun::Avancement& avancement);

}  // namespace comparaison
