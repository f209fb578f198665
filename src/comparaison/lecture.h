#pragma once
// How a comparison reads a program: its lines, its blocks and programs, and the words of a
// line with the references among them resolved to the line they name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "comparaison/comparaison.h"

namespace comparaison::lecture {

inline constexpr std::uint32_t AUCUNE_LIGNE = UINT32_MAX;

// A number as written: [-] entiers [. decimales], times 10^decalage (a dimension written
// without a point, read in thousandths).
struct Nombre {
  bool negatif = false;
  bool point = false;
  std::string_view entiers, decimales;
  int decalage = 0;
};

// Its compared form, appended, exact: its significant digits and the power of ten of the
// last one ("-31e-1" for -3.100, "3e1" for 030), "0" for zero whatever its sign.
void ecrire_valeur(std::string& sortie, const Nombre& n);

// A number small enough for arithmetic: mantisse x 10^exposant; most also in billionths,
// for a quick test.
struct Valeur {
  char lettre = 0;  // the address it belongs to
  std::int64_t mantisse = 0;
  int exposant = 0;
  bool avec_fixe = false;
  std::int64_t fixe = 0;
};
// False when it has more than 18 significant digits.
bool valeur_de(const Nombre& n, Valeur& v);
// |a - b| <= t, computed exactly.
bool dans_tolerance(const Valeur& a, const Valeur& b, const Tolerance& t);

enum class Genre_mot : std::uint8_t {
  adresse,      // a letter, with or without its number (X10., X alone before #1)
  mot_cle,      // letters together (GOTO, IF, EQ), maybe with the number of a GOTO
  nombre,       // a number on its own (in an expression)
  signe,        // any other character
  blancs,       // texte: a run of blanks
  commentaire,  // texte: ( ... )
};

// A word of a line as compared.
struct Mot {
  std::uint32_t debut = 0, fin = 0;  // where it stands in the line
  Genre_mot genre = Genre_mot::signe;
  char lettre = 0;                   // adresse: the letter, upper case
  bool avec_nombre = false;
  Nombre nombre;
  // A reference: what it names ('N', 'G' for GOTO, 'P', 'Q', 'O' for a program called),
  // and the line of that block or program, or AUCUNE_LIGNE when the text has none.
  char reference = 0;
  std::uint32_t cible = AUCUNE_LIGNE;
  // How the word is written, for telling references: digits only (no sign, no point),
  // right after the letter, followed by "=", a letter X, Y or Z before a value.
  bool entier = false, colle = false, suivi_egal = false, axe = false;
  bool resolue() const { return reference != 0 && cible != AUCUNE_LIGNE; }
};

// A program read: its lines, its blocks by number, its programs by number.
struct Programme {
  struct Bloc {
    std::string_view cle;  // the digits less the leading zeros, "0" for none
    std::uint32_t ligne = 0, programme = 0;
    bool zero = false;  // the first line that is no block, which N0 names when no block 0 does
  };
  std::vector<std::string_view> lignes;
  std::vector<std::uint32_t> programme_de;  // per line: how many programs have started by it
  bool plusieurs = false;                   // the text holds two programs or more
  std::vector<Bloc> blocs;                  // sorted by key, then line
  std::vector<Bloc> programmes;             // program starts (O, :) by their number
};
Programme lire_programme(std::string_view texte);

// The words of line i. In texte, runs of the line's bytes (blanks at its end aside),
// nothing resolved; else the words compared, references resolved.
void lire_mots(const Programme& p, std::size_t i, Mode mode, Sans_point sans_point, std::vector<Mot>& mots);

// A word's compared form, appended, with a separator after it. With squelette, a number
// that has a tolerance is left out (the value is then compared apart). A resolved
// reference is written as its kind alone: what it names is compared through the alignment.
void ecrire_forme(std::string& sortie, std::string_view ligne, const Mot& mot, Mode mode,
                  const Tolerances* squelette);
// The word's number goes apart in the tolerance mode: its address has a tolerance, it
// is no resolved reference and it is small enough.
bool tolere(const Mot& mot, const Tolerances& tolerances, Valeur& v);

}  // namespace comparaison::lecture
