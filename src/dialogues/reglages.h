#pragma once
// The settings of the About box: rights notice, authors, where the updates are.
namespace dialogues {

inline constexpr const char* DROITS = "Copyright (c) 1999. Tous droits réservés.";
inline constexpr const char* AUTEURS = "Auteurs : l'équipe Quelmar";
inline constexpr const char* ADRESSE_MISES_A_JOUR = "http://www.quelmar.fr/mises-a-jour";

}  // namespace dialogues
