#pragma once
// The colours of the words of an ISO program, one row at a time: only the rows drawn are
// coloured, and the text itself is never touched.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "texte/texte.h"

namespace ui::terminal {

enum class Classe_iso : unsigned char {
  texte,        // anything else: drawn in the box's own ink
  numero,       // the block number, N and its digits
  fonction,     // G and M words
  axe,          // axis and parameter words: X Y Z I J K R... followed by a value
  technologie,  // F, S and T words
  commentaire,  // "(" to ")" or to the row's end, ";" to the row's end
  programme,    // a "%" line, an O-number line
};

struct Segment_iso {
  size_t debut = 0, fin = 0;  // [debut, fin) of the row
  Classe_iso classe = Classe_iso::texte;
};

// The row cut into segments, left to right, that cover it from its first character to its
// last; two neighbours never have the same class. A word is a letter that no letter comes
// right before, followed by a value (a sign, digits, a point); lower case counts as upper.
void colorer_rangee(std::string_view rangee, std::vector<Segment_iso>& segments);

// Where a row stands at one of its bytes: outside a comment, in a "(" one, or in a ";" one.
enum class Mode_iso : unsigned char { mots, parenthese, point_virgule };
// The mode once the bytes are passed, from m.
Mode_iso mode_apres(std::string_view octets, Mode_iso m);
// Whether a row is a heading ("%" or an O-number first), from its start.
bool rangee_entete(std::string_view debut);
// Whether a byte may be part of a word (its letter or its value).
bool octet_de_mot(char c);
// The segments of a piece of a row, as colorer_rangee gives them for the whole row: the
// piece starts in mode m on a row that is a heading or not, and where no word goes on from
// the byte before it (after a byte that is no octet_de_mot, or in a comment).
void colorer_morceau(std::string_view morceau, bool entete, Mode_iso m, std::vector<Segment_iso>& segments);

// A byte of a long row whose mode is known, as Repere (mise_en_page.h) for its column.
struct Repere_iso {
  size_t debut = SIZE_MAX, position = 0;
  uint64_t version = 0;
  Mode_iso mode = Mode_iso::mots;
  void modifie(const texte::Texte& t, size_t p) {
    if (p < position) debut = SIZE_MAX;
    else version = t.version();
  }
};
// The mode at byte p of the row starting at debut: the bytes before it read where they stand
// and nothing kept of them, from r when it stands on that row before p; r is left at p.
Mode_iso mode_en(const texte::Texte& t, size_t debut, size_t p, Repere_iso* r = nullptr);

// The colour (0-15) of a class on the program box's blue; encre for plain text.
int couleur_iso(Classe_iso c, int encre);

}  // namespace ui::terminal
