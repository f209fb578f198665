#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commun/avancement.h"
#include "texte/texte.h"

// Block renumbering: the engine and the line helpers it reads the text with.
namespace renumerotation {

// A reference that names no block: its line (from 1) and the reference as written
// ("N99", "GOTO 5", "P100").
struct Reference_perdue {
  std::size_t ligne = 0;
  std::string ecrite;
};

// What a renumbering does.
struct Options {
  long long premier = 10;                      // number of the first block renumbered
  long long pas = 10;
  int largeur = 0;                             // digits written, leading zeros added; 0 = as needed
  std::size_t premiere_ligne = 1;              // the lines renumbered, from 1, both included
  std::size_t derniere_ligne = static_cast<std::size_t>(-1);
  bool sans_numero = false;                    // also number the lines that have none
  // The F4 command: every line loses its leading blanks, and a reference to a line that is
  // not a block (N0) is written 0.
  bool comme_F4 = false;
  // How many of the references naming no block are listed; the others are only counted.
  std::size_t perdues_max = static_cast<std::size_t>(-1);
};

struct Resultat {
  enum class Refus { aucun, largeur, doublon };
  Refus refus = Refus::aucun;
  long long numero = 0;               // largeur, doublon: the new number refused
  std::size_t ligne = 0;              // doublon: the line that would get it
  std::size_t ligne_existante = 0;    // doublon: the line outside the range that has it
  texte::Texte texte;                    // the text renumbered (empty when refused or stopped)
  std::vector<Reference_perdue> perdues;   // in order, at most Options::perdues_max
  std::size_t nombre_perdues = 0;          // all of them
  bool arrete = false;                     // stopped by the user: nothing to write
  long long dernier = -1;                  // the last new number written; -1 for none
  // Where the lines renumbered start and end in the new text (0-based, the end before
  // the last one's line end).
  std::size_t debut_plage = 0, fin_plage = 0;
};

// Renumbers the blocks of the lines in the range and rewrites the references that name
// them, anywhere in the text:
// - A block is a line that starts, once its leading blanks and tabs are gone, with N or n,
//   maybe after a block-delete "/" or "/digit". Its old number is the run of digits after
//   the N, blanks between them included. N directly followed by a letter (a sequence name)
//   or N, digits and "=" (an assignment) is no block.
// - References: an upper-case N directly followed by digits, anywhere after the block's
//   own number (comments included), unless "=" follows; outside comments, GOTO n, the P of
//   M97 and of M99, and the P and Q of a G70 to G73 lathe cycle (a block with both and no
//   X, Y or Z word). Each goes to the first line whose old number it names; GOTO, M97 P and
//   the lathe cycle's P and Q first to a block of their own program when the text holds
//   several (lines starting with O or ":").
// - Every line end stays as it was: CR LF, LF or CR.
// Refused, with nothing written, when a new number needs more digits than largeur, or
// when a number given in a range already belongs to a block outside it.
// Two passes over the lines, the new text built as it goes; the correspondence holds one
// entry per block, sorted by old number. Stopped when avancement says so.
Resultat Renumeroter(const texte::Texte& texte, const Options& options, commun::Avancement& avancement);

// The F4 renumbering: blocks by steps of pas from pas, every line less its leading blanks.
// non_trouvee is called once per reference that names no old number; that reference stays
// as written. Returns 0. Old numbers are compared as digit strings (N010 is 10), so no old
// number is too big; new numbers are pas x k in 64 bits. Linear in the text's length.
int Renumeroter(std::string& texte, int pas,
                const std::function<void(const Reference_perdue&)>& non_trouvee = {});

// Whether a line of the text is a block, as Renumeroter reads them (a number after its N or not).
bool Contient_un_bloc(const texte::Texte& texte);

// The number of digits the program's block numbers are written on: that of its first
// numbered block when written with leading zeros (N0010: 4), else 0.
int Largeur_numeros(const texte::Texte& texte);

// Lines end at CR LF, LF or CR.
// Number of lines: 0 for an empty text, else 1 + the number of line ends.
std::size_t Compter_lignes(std::string_view texte);

// First and last character positions (from 1) of line i. An empty line has
// dernier = premier - 1. No line i (i = 0 or i > Compter_lignes): both 0.
struct Bornes {
  std::size_t premier = 0;
  std::size_t dernier = 0;
};
Bornes Bornes_ligne(std::string_view texte, std::size_t i);

// Text of line i, without its line end; "" when there is no line i.
std::string Lire_ligne(std::string_view texte, std::size_t i);

// The line (from 1) that holds the character at 0-based position p (the last line for
// p at the end of the text).
std::size_t Ligne_de_position(const texte::Texte& texte, std::size_t p);

// The last number a renumbering with these options would write (-1 for none), in one pass;
// arrete when the user stopped it.
long long Dernier_numero(const texte::Texte& texte, const Options& options, commun::Avancement& avancement,
                         bool& arrete);

// n in decimal, with leading zeros up to largeur digits, appended to sortie.
void Ecrire_nombre(std::string& sortie, long long n, int largeur);

}  // namespace renumerotation
