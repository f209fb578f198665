#pragma once
// The colours of the words of an ISO program, one row at a time: only the rows drawn are
// coloured, and the text itself is never touched.
#include <cstddef>
#include <string_view>
#include <vector>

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

// The colour (0-15) of a class on the program box's blue; encre for plain text.
int couleur_iso(Classe_iso c, int encre);

}  // namespace ui::terminal
