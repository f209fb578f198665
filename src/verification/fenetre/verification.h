#pragma once
#include <memory>
#include <string>

#include "ui/application.h"

namespace verification {

// Makes the window Verif1 with its controls and events; loading it looks up the rule file
// of the machine file Fichier_machine, and Lancer verifies programme as it then stands.
// Both must outlive the window.
std::unique_ptr<ui::Fenetre> creer_Verif1(ui::Application& app, const std::string& Fichier_machine,
                                          const texte::Texte& programme);

// Makes Verif1 and shows it modally.
void Montrer_Verif1(ui::Application& app, const std::string& Fichier_machine, const texte::Texte& programme);

}  // namespace verification
