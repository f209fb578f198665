#pragma once
#include <memory>
#include <string>
#include <vector>

#include "reglages/reglages.h"
#include "texte/texte.h"
#include "ui/application.h"
#include "verification/moteur.h"
#include "verification/regles.h"

namespace verification::fenetre {

// The report of the last verification, kept once its window is closed: F6 shows it again
// and F8 and Shift+F8 go from entry to entry. Dropped when another verification runs, the
// program is replaced or the machine changes.
struct Rapport_garde {
  static constexpr size_t aucune = static_cast<size_t>(-1);
  bool present = false;
  std::string machine;                 // the machine file it was made for
  reglages::Machine reglages;          // and its settings then
  std::string rapport, action, nombre_regles;
  std::vector<Entree> entrees;
  size_t courante = aucune;            // the entry gone to last
};

void Oublier_rapport(Rapport_garde& garde);

// Makes the window Verif1 with its controls and events; loading it looks up the rule file
// of the machine file Fichier_machine, and shows the kept report when there is one made for
// that machine and its settings; Lancer verifies programme as it then stands, by the rules
// and by the travel the settings give (the travel alone when the machine has no rule
// file). All but the settings must outlive the window.
std::unique_ptr<ui::Fenetre> creer_Verif1(ui::Application& app, const std::string& Fichier_machine,
                                          const reglages::Machine& machine, const texte::Texte& programme,
                                          Rapport_garde& garde);

// Makes Verif1 and shows it modally.
void Montrer_Verif1(ui::Application& app, const std::string& Fichier_machine, const reglages::Machine& machine,
                    const texte::Texte& programme, Rapport_garde& garde);

// The next (sens 1) or previous (sens -1) entry of the kept report, in the program box of
// the main window: its line, its trigger selected. Nothing without a report.
void Aller_entree(ui::Application& app, const std::string& Fichier_machine, Rapport_garde& garde, int sens);

// An engine's message, in a box with OK.
void Montrer_message(ui::Ecran& ecran, const Message& message);

// Reads the rule file twice: count and last line, then the blocks. Progress texts go to
// Action, the count to Nombre_regles. On failure the message box has been shown and
// the table is left empty.
bool Charger_regles(ui::Ecran& ecran, const std::string& fichier, ui::Controle& Action,
                    ui::Controle& Nombre_regles, std::vector<Regle>& table);

// The whole verification, as a long operation the user can stop: the report goes to
// Texte_erreur, progress and status to Action, and its entries to entrees when asked for.
// An unclosed comment, or a stop, leaves them as they were (false).
bool Verifier_programme(ui::Ecran& ecran, const std::vector<Regle>& table, const texte::Texte& programme,
                        ui::Controle& Texte_erreur, ui::Controle& Action, std::vector<Entree>* entrees = nullptr);
// The same with the machine's travel, checked when its settings give one; table null when
// the machine has no rule file.
bool Verifier_programme(ui::Ecran& ecran, const std::vector<Regle>* table, const reglages::Machine& machine,
                        const texte::Texte& programme, ui::Controle& Texte_erreur, ui::Controle& Action,
                        std::vector<Entree>* entrees = nullptr);

}  // namespace verification::fenetre
