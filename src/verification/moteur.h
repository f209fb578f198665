#pragma once
// The verification engine: applies a rule table to a program text and writes the report.
// Positions count characters from 1; 0 = not found.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ecran.h"
#include "ui/modele.h"
#include "verification/regles.h"

namespace verification {

using Position = std::int32_t;

// Cuts every comment, "(" through the first ")" after it. False after the
// unclosed-comment message; the text is then unchanged.
bool Retirer_commentaires(ui::Ecran& ecran, std::string& texte);

// Nearest occurrence of the pattern from debut (included), backwards for "AV",
// forwards otherwise.
Position Chercher_motif(Position debut, std::string_view sens, std::string_view texte,
                        std::string_view motif);
// The same, skipping matches followed by a digit (M3 is not found in M30).
Position Chercher_fonction(Position debut, std::string_view sens, std::string_view texte,
                           std::string_view motif);
// Whether the found position f satisfies the rule at trigger position p.
bool Position_conforme(Position f, std::string_view sens, Position p, std::string_view sens_limite,
                       Position lim);
// Label of the block holding position p: from the nearest "N" before it up to a blank.
std::string Etiquette_bloc(std::string_view texte, Position p);
// Appends the entry for one violation to the report.
void Ecrire_erreur(std::string& rapport, std::string_view etiquette, const Regle& regle);

// The unclosed-comment message.
void message_commentaire_non_ferme(ui::Ecran& ecran);

// What a verification found, without a window: the report and its count of entries.
struct Verification {
  std::string rapport;
  int erreurs = 0;
  bool commentaire_non_ferme = false;  // nothing was checked
  bool arrete = false;                 // stopped: nothing to show
};
// The comments cut as the text is read, then every rule in order; each rule is a step of
// the progress.
Verification Verifier(const texte::Texte& programme, const std::vector<Regle>& table, commun::Avancement& avancement);

// The whole verification, as a long operation the user can stop: the report goes to
// Texte_erreur, progress and status to Action. An unclosed comment, or a stop, leaves
// both as they were.
void Verifier_programme(ui::Ecran& ecran, const std::vector<Regle>& table, const texte::Texte& programme,
                        ui::Controle& Texte_erreur, ui::Controle& Action);

}  // namespace verification
