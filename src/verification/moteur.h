#pragma once
// The verification engine: applies a rule table to a program text and writes the report.
// Positions count characters from 1; 0 = not found.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <optional>

#include "commun/avancement.h"
#include "texte/texte.h"
#include "verification/regles.h"

namespace verification {

using Position = std::int32_t;

// Cuts every comment, "(" through the first ")" after it. A comment that is not closed
// gives its message, the text then unchanged.
std::optional<Message> Retirer_commentaires(std::string& texte);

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
Message Commentaire_non_ferme();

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

}  // namespace verification
