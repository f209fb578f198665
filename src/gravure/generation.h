#pragma once
// Engraving program generation: a text, a stroke font and a scale make an ISO program,
// one G59 origin per letter, then the letter's moves relative to it.
#include <string>
#include <string_view>

#include "gravure/police.h"

namespace gravure {

struct Resultat_gravure {
  std::string programme;       // the blocks, every line ended by CR LF
  bool erreur = false;         // the generation stopped on a faulty character
  std::string Erreurs_police;  // the messages for that character
  std::string ligne_fautive;   // its slot in the font table (empty for an unknown character)
};

// The text as the program's comments write it: "(" and ")" become "[" and "]", so that the
// text cannot end its comment early nor open another one; the strokes stay those typed.
std::string Texte_de_commentaire(std::string_view texte);

// Pas_lettre: (width + interval) * scale, in single precision.
float Pas_lettre(float largeur, float intervalle, float echelle);

// Writes the program of texte with a font already read. Stops after the first character
// whose line fails, keeping the blocks written so far.
Resultat_gravure Generer_programme(const Table_police& table, float largeur, float intervalle,
                                   float echelle, std::string_view texte);

}  // namespace gravure
