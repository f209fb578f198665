#pragma once
// The log of transfers: one line each, appended, the oldest half dropped past a size.
#include <cstddef>
#include <ctime>
#include <string>

namespace transmission {

struct Ligne_journal {
  std::time_t quand = 0;
  std::string machine;  // the machine file's name
  std::string sens;     // "envoi", "réception" (CP850)
  std::string fichier;  // the program sent, or the files received
  size_t octets = 0;
  std::string resultat;  // the message of the transfer (CP850)
};

inline constexpr size_t JOURNAL_MAX = 1u << 20;

// $XDG_STATE_HOME/quelmar/transmission.log, $HOME/.local/state/quelmar/... without it;
// "" when neither is set.
std::string fichier_journal();
// The line as written: "2024-05-01 14:03:22<TAB>machine<TAB>sens<TAB>fichier<TAB>octets<TAB>résultat",
// tabs and line ends of the texts made blanks, in UTF-8 so that any terminal reads it.
std::string texte_ligne_journal(const Ligne_journal& l);
// Appends the line to the log (its directory made when missing); past limite bytes the
// older half of the lines is dropped first. False when the log cannot be written.
bool journaliser(const std::string& fichier, const Ligne_journal& l, size_t limite = JOURNAL_MAX);

}  // namespace transmission
