#pragma once
// One line of a settings file as the reader and the writer both see it: they must agree on
// which line is a section, a key or a comment, so that a key written is the key read.
#include <cstddef>
#include <string_view>

namespace reglages::analyse {

enum class Genre_ligne { vide, commentaire, section, cle, incorrecte };

struct Ligne {
  Genre_ligne genre = Genre_ligne::vide;
  std::string_view nom;     // the section's (without its brackets) or the key's, blanks removed
  std::string_view valeur;  // blanks around it removed
  size_t egal = 0;          // position of "=" in the line
  size_t debut_valeur = 0;  // where the value starts and ends in the line (both at the
  size_t fin_valeur = 0;    // line's end when it is empty)
};

bool blanc(char c);
std::string_view sans_blancs(std::string_view s);
// Names of sections and keys, and the words of values, match ignoring the case of a-z.
bool meme_nom(std::string_view a, std::string_view b);

// The line without its line end.
Ligne analyser(std::string_view ligne);

// Walks a text line by line, keeping where each line and its line end stand.
struct Parcours {
  std::string_view texte;
  size_t position = 0;
  int numero = 0;
  // The line found by suivante: [debut, fin) then its line end [fin, apres).
  size_t debut = 0;
  size_t fin = 0;
  size_t apres = 0;

  explicit Parcours(std::string_view t) : texte(t) {}
  bool suivante();
  std::string_view ligne() const { return texte.substr(debut, fin - debut); }
  std::string_view fin_de_ligne() const { return texte.substr(fin, apres - fin); }
};

}  // namespace reglages::analyse
