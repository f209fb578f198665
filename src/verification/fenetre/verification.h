#pragma once
#include <memory>
#include <string>
#include <vector>

#include "texte/texte.h"
#include "ui/application.h"
#include "verification/regles.h"

namespace verification::fenetre {

// Makes the window Verif1 with its controls and events; loading it looks up the rule file
// of the machine file Fichier_machine, and Lancer verifies programme as it then stands.
// Both must outlive the window.
std::unique_ptr<ui::Fenetre> creer_Verif1(ui::Application& app, const std::string& Fichier_machine,
                                          const texte::Texte& programme);

// Makes Verif1 and shows it modally.
void Montrer_Verif1(ui::Application& app, const std::string& Fichier_machine, const texte::Texte& programme);

// An engine's message, in a box with OK.
void Montrer_message(ui::Ecran& ecran, const Message& message);

// Reads the rule file twice: count and last line, then the blocks. Progress texts go to
// Action, the count to Nombre_regles. On failure the message box has been shown and
// the table is left empty.
bool Charger_regles(ui::Ecran& ecran, const std::string& fichier, ui::Controle& Action,
                    ui::Controle& Nombre_regles, std::vector<Regle>& table);

// The whole verification, as a long operation the user can stop: the report goes to
// Texte_erreur, progress and status to Action. An unclosed comment, or a stop, leaves
// both as they were.
void Verifier_programme(ui::Ecran& ecran, const std::vector<Regle>& table, const texte::Texte& programme,
                        ui::Controle& Texte_erreur, ui::Controle& Action);

}  // namespace verification::fenetre
