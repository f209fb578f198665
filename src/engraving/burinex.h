#pragma once
// The engraving window Burinex1, built on the form model.
#include <string>

#include "ui/application.h"
#include "ui/modele.h"

namespace engraving {

// Fills f with the window as designed and its events (f is then shown by app.ecran.modal).
void Construire_Burinex1(ui::Application& app, ui::Fenetre& f);

// The caption of Liste_car: the first 59 characters, CR LF, then all the others.
std::string Liste_caracteres(const std::string& caracteres);

// Why a paste into the main program is refused.
std::string Message_collage_refuse(size_t longueur_principal, size_t longueur_programme);

}  // namespace engraving
