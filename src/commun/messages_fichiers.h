#pragma once
// What a failed file access says to the user, in French (code page 850).
#include <string>

namespace commun {

struct Echec;  // commun/fichiers.h

// The French reason of a failure ("permission refusée", "le disque est plein", ...), CP850.
std::string raison(int code);
// "Le fichier NOM n'a pas pu être lu : RAISON." style message, CP850.
std::string message_lecture(const std::string& nom, const Echec& e);
std::string message_ecriture(const std::string& nom, const Echec& e);
// "Le fichier NOM n'est pas un fichier ordinaire." (a device, a pipe, a socket).
std::string pas_ordinaire(const std::string& nom);
// Why a save failed: "Sauvegarde Impossible!" when no file channel is free, followed by the
// reason naming the file for a protected one; else message_ecriture.
std::string message_sauvegarde(const std::string& nom, const Echec& e);

}  // namespace commun
