#pragma once
// The verification engine: applies a rule table to a program text and writes the report.
// Positions count characters from 1; 0 = not found.
//
// A function is a whole word of the program: the character before it is not a letter, and
// the character after it is not a digit when it ends with a digit, not a letter when it
// ends with a letter (F counts in F200 and F#1, not in IF[; M6 not in M60). A code that
// ends with "#" is a prefix: T# stands for T1, T0101, T#5, not for THEN; G8# for G80 to G89.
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

// Cuts every comment: "(" through the first ")" after it, and ";" up to the line end (the
// line end stays). A "(" comment that is not closed gives its message, the text then
// unchanged.
std::optional<Message> Retirer_commentaires(std::string& texte);

// Nearest occurrence of the pattern from debut (included), backwards for "AV",
// forwards otherwise.
Position Chercher_motif(Position debut, std::string_view sens, std::string_view texte,
                        std::string_view motif);
// The same for a whole function (M3 is found in M3 S500, not in M30 nor in XM3).
Position Chercher_fonction(Position debut, std::string_view sens, std::string_view texte,
                           std::string_view motif);
// Whether the found position f satisfies the rule at trigger position p.
bool Position_conforme(Position f, std::string_view sens, Position p, std::string_view sens_limite,
                       Position lim);
// The block number of the line holding p, or of the nearest line above it that has one:
// an N and its digits at the start of the line, after blanks and a block delete "/". A
// line that starts a program ("%", O, ":") ends the search: "" then.
std::string Etiquette_bloc(std::string_view texte, Position p);
// The same for line ligne (from 1) of a text, comments left as they are.
std::string Etiquette_ligne(const texte::Texte& texte, size_t ligne);
// Appends the entry for one violation to the report: in the block labelled etiquette
// (none when empty), on line ligne of the program. fonction is what the trigger found
// (the trigger itself unless it is a prefix).
void Ecrire_erreur(std::string& rapport, std::string_view etiquette, size_t ligne, const Regle& regle,
                   std::string_view fonction = {});

// The unclosed-comment message.
Message Commentaire_non_ferme();

// One entry of a report, and the place of its trigger in the program verified.
struct Entree {
  size_t debut = 0;               // where the entry starts in the report
  size_t ligne = 1;               // its line, from 1, as the program box counts them
  size_t position = 0, longueur = 0;  // the trigger, in characters of the program from 0
  bool operator==(const Entree&) const = default;
};

// What a verification found, without a window: the report, its entries and their count.
struct Verification {
  std::string rapport;
  std::vector<Entree> entrees;
  int erreurs = 0;
  bool commentaire_non_ferme = false;  // nothing was checked
  bool arrete = false;                 // stopped: nothing to show
};
// The comments cut as the text is read, then every rule in order; each rule is a step of
// the progress.
Verification Verifier(const texte::Texte& programme, const std::vector<Regle>& table, commun::Avancement& avancement);

}  // namespace verification
