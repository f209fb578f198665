#pragma once
// The settings of the About box.
namespace dialogs {

inline constexpr const char* DROITS = "Copyright (c) 1999-2026 les auteurs de Quelmar. Tous droits réservés.";
inline constexpr const char* AUTEURS = "Auteurs : l'équipe Quelmar";
inline constexpr const char* ADRESSE_MISES_A_JOUR = "http://www.quelmar.fr/mises-a-jour";

}  // namespace dialogs
