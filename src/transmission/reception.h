#pragma once
// Receiving what the control punches: the loop and its end rules, the cleaning, the split
// into programs and their files; and the check of a program sent and punched back.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "commun/avancement.h"
#include "transmission/port.h"
#include "transmission/reglages.h"

namespace transmission {

// Where a receive is, for its progress box; written before each call of continuer.
struct Etat_reception {
  size_t octets = 0;
  size_t lignes = 0;      // line ends received
  bool commence = false;  // the first byte has come
  double silence = 0;     // s since the last byte
};
// "1 234 octets, 56 lignes" or "en attente de la commande".
std::string texte_etat_reception(const Etat_reception& e);

struct Resultat_reception {
  bool reussi = false;  // the end rule was met
  bool arrete = false;  // stopped by the user
  std::string texte;    // every byte received but XON and XOFF, whatever the end
  std::string message;  // CP850: why it failed
};

// The longest text a receive keeps; past it the receive fails (what came is kept).
inline constexpr size_t RECEPTION_MAX = 64u << 20;

// Receives until the end rule: with "%" the second % ends it, and reception_silence
// seconds without a byte after the first one end it as a failure; with "silence" that
// silence ends it. Before the first byte it waits as long as avancement goes on, or
// attente_premier_octet seconds when that is above 0. avancement is asked at least every
// tenth of a second (bytes received, total 0).
Resultat_reception recevoir(const Port& port, const Reglages_transmission& r, commun::Avancement& avancement,
                            Etat_reception* etat = nullptr, double attente_premier_octet = 0);

// The text cleaned as set; its line ends are then CR LF, and its last line has one.
std::string nettoyer(std::string_view texte, const Nettoyage& n);

struct Programme_recu {
  std::string nom;    // [A-Z0-9_-], from the program's header, else RECU_AAAAMMJJ_HHMMSS
  std::string texte;  // its lines ended by CR LF, without the tape's "%" lines
};

// Splits a received text into programs at each header: O1234 and :1234 (named O1234),
// %_N_NAME_MPF (NAME_MPF), %PM (PM and what follows it), BEGIN PGM name (its name, after
// the block number that may come first). What comes before the first header belongs to the
// first program; a text without header is one program. Two of the same name in one text
// are told apart by _2, _3...; those without a name are named after quand.
std::vector<Programme_recu> decouper_programmes(std::string_view texte, std::time_t quand);

// A name made safe for a file: upper case, any character outside [A-Z0-9_-] made "_", at
// most 64; "" when nothing is left.
std::string nom_sur(std::string_view nom);
// "RECU_20240501_140322" (local time).
std::string nom_date(std::time_t quand);

// The folder received programs go to: reception_dossier, else the program's directory.
std::string dossier_reception(const Reglages_transmission& r, const std::string& repertoire_du_programme);
// The file a received program goes to: NAME.CN in the folder, or the file already there
// whose name is that ignoring case.
std::string fichier_du_programme(const std::string& dossier, const std::string& nom);

struct Enregistrement {
  bool reussi = false;
  std::vector<std::string> fichiers;     // full names written
  std::vector<std::string> sauvegardes;  // the .BAK left
  std::string message;                   // CP850
};

// Saves the programs in the folder; a file already there is first renamed NAME.CN.BAK
// (an older .BAK replaced). Stops at the first failure, saying which file.
Enregistrement enregistrer_programmes(const std::vector<Programme_recu>& programmes, const std::string& dossier);
// A receive that failed, whole and uncleaned, as RECU_echec_AAAAMMJJ_HHMMSS.CN (never over
// another file: _2, _3... when that name is taken).
Enregistrement enregistrer_echec(std::string_view texte, const std::string& dossier, std::time_t quand);
// What follows a receive: cleaned, split and saved when it met its end rule; else kept as
// RECU_echec_... (nothing written when nothing came).
Enregistrement enregistrer_reception(const Resultat_reception& recu, const Reglages_transmission& r,
                                     const std::string& dossier, std::time_t quand);

// A program sent and what came back, compared ignoring what controls change: line ends,
// blanks at line ends, empty lines, the leader and trailer (control characters and the "%"
// lines).
struct Aller_retour {
  bool identiques = false;
  size_t octets_envoyes = 0, octets_recus = 0;  // of the lines compared
  size_t ligne = 0;                             // the first line that differs, in the text sent (from 1)
  std::string envoyee, recue;                   // that line on each side ("" when missing)
  std::string message;                          // CP850
};
Aller_retour comparer_aller_retour(std::string_view envoye, std::string_view recu);

}  // namespace transmission
