/*
 * Turns a font text into a character table and then into an engraving program, so that a test
 * needs one call; a font that does not read correctly fails that test.
 */
#pragma once
// A small stroke font and the generation of a text with it.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "gravure/generation.h"
#include "gravure/police.h"

namespace exemple {

inline const char* POLICE_EXEMPLE =
    "5\r\n7\r\n2\r\n"
    "I X2Y0-X2Y7#\r\n"
    "L X0Y7-X0Y0-X4Y0#\r\n"
    "T X0Y7-X4Y7 X2Y7-X2Y0#\r\n"
    "D X0Y0-X0Y7-X2Y7-X4Y5R2H-X4Y2-X2Y0R2H-X0Y0#\r\n"
    " \r\n";

inline gravure::Table_police table(const std::string& police) {
  gravure::Police_generation g;
  gravure::Remplir_table(police, g);
  // EXPECT records the failure but still returns the table, so generation goes on.
  EXPECT_EQ(g.etat, gravure::Etat_police::correcte);
  return g.table;
}

inline gravure::Resultat_gravure generer(const std::string& police, float echelle, std::string_view texte,
                                         float largeur = 5, float intervalle = 2) {
  return gravure::Generer_programme(table(police), largeur, intervalle, echelle, texte);
}

}  // namespace exemple
