#pragma once
// Every French text of the settings files, in one place (CP850).
#include <span>
#include <string>
#include <string_view>

namespace reglages::textes {

// "Fichier QUEL_02.CFG, ligne 7 : " and what follows.
std::string section_inconnue(std::string_view fichier, int ligne, std::string_view section);
std::string cle_inconnue(std::string_view fichier, int ligne, std::string_view cle, std::string_view section);
std::string cle_hors_section(std::string_view fichier, int ligne, std::string_view cle);
// attendu: what the key takes, as valeurs_possibles or one of the texts below give it.
std::string valeur_incorrecte(std::string_view fichier, int ligne, std::string_view valeur, std::string_view cle,
                              std::string_view attendu);
std::string cle_en_double(std::string_view fichier, int ligne, std::string_view cle, int premiere);
std::string ligne_incorrecte(std::string_view fichier, int ligne, std::string_view texte);

// "valeurs possibles : fraiseuse, tour"
std::string valeurs_possibles(std::span<const std::string_view> mots);
std::string attendu_rapide();
std::string attendu_changement_outil();
std::string attendu_course(std::string_view cle);

std::string titre_boite();
std::string entete_boite(std::string_view chemin);
std::string autres_messages(size_t nombre);

}  // namespace reglages::textes
