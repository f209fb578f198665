#pragma once
// The engraving window Burinex1, built on the form model.
#include <string>
#include <string_view>

#include "ui/application.h"
#include "ui/modele.h"

namespace gravure::fenetre {

// Fills f with the window as designed and its events (f is then shown by app.ecran.modal).
// repertoire_machine: where the font dialog may open (Montrer_Burinex1).
void Construire_Burinex1(ui::Application& app, ui::Fenetre& f, const std::string& repertoire_machine = "");

// The click of Graver: reads the inputs from the window (nom_police, Largeur_unit,
// Intervalle_unit, Echelle, Texte_a_graver), fills Programme, shows the messages.
void Graver_texte(ui::Application& app, ui::Fenetre& burinex);

// The scale typed in the size box: its value, a comma read as the decimal point. False
// when it is not a number above 0 (the scale then stays as it was).
bool Lire_taille(std::string_view reponse, float& echelle);
// Why a size was refused, naming the answer.
std::string Message_taille_refusee(std::string_view reponse);

// Why a paste into the main program is refused.
std::string Message_collage_refuse(size_t longueur_principal, size_t longueur_programme);

}  // namespace gravure::fenetre
