#pragma once
// Reading a line of a program as renumbering sees it: its block number, its jumps, its N
// references. Positions are within the line.
#include <cstddef>
#include <string_view>
#include <vector>

namespace renumerotation {

inline constexpr std::size_t AUCUNE = std::string_view::npos;

// The old number as a key: its digits less the leading zeros, "0" when nothing is left,
// so that N010 and N10 name the same block, and N, N0 and N00 name 0.
std::string_view cle(std::string_view chiffres);

// One line of the text as the passes see it: positions within the line.
struct Ligne {
  std::size_t fin = 0;     // its length, up to its line end
  std::size_t texte = 0;   // first character once the leading blanks and tabs are gone
  bool bloc = false;
  bool numerotable = false;   // no block, but a line that a number can be given to
  std::size_t prefixe = 0;    // end of the block-delete "/" or "/digit" (texte when none)
  std::size_t chiffres = 0, fin_chiffres = 0;  // a block: the digits of its old number
  std::size_t reste = 0;      // a block: what follows its number; else its first word
};

// A line read: its blanks passed over, its block number found.
Ligne analyser(std::string_view ligne);

// The line starts a program (O or ":").
bool debut_de_programme(std::string_view ligne, const Ligne& l);

// A jump found by reading the words of a block: GOTO n, or the P or Q of a block whose
// codes make it a block number.
struct Saut {
  std::size_t mot = 0;       // where the word starts (GOTO, P, Q)
  std::size_t chiffres = 0;  // its number
  std::size_t fin = 0;
  char genre = 0;            // 'G' for GOTO, 'P', 'Q'
  bool par_programme = false;
};

// The jumps of [h, fin), in order. Comments, "(" to ")" and ";" to the end, are skipped.
// A word's letter counts only when no letter stands right before it (EQ 1 holds no Q
// word), and blanks may stand between the letter and its number.
void lire_sauts(std::string_view t, std::size_t debut_ligne, std::size_t h, std::size_t fin,
                std::vector<Saut>& sauts);

// The next N reference at or after h: the N and the end of its digits, or AUCUNE.
struct Reference_N {
  std::size_t n = AUCUNE, fin = AUCUNE;
};
Reference_N prochaine_reference_N(std::string_view t, std::size_t h, std::size_t fin);

}  // namespace renumerotation
