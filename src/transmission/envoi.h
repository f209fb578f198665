#pragma once
// Sending a program: the bytes that go out, their preview, and the loop that lets them out
// at the control's pace.
#include <string>
#include <string_view>
#include <vector>

#include "commun/avancement.h"
#include "transmission/port.h"
#include "transmission/reglages.h"

namespace transmission {

// The bytes of a program as they go out.
struct Envoi {
  std::string octets;                 // leader, the lines each ended by fin_de_bloc, trailer
  size_t debut_programme = 0;         // where the first line starts (the leader's length)
  std::vector<size_t> fins_de_ligne;  // where each line's fin_de_bloc ends, in order
  // With 7 bits: the first line (from 1) holding a byte above 127, which would go out
  // changed; 0 when there is none.
  size_t ligne_hors_7_bits = 0;
};

// Every line end of the program (CR LF, LF, CR, mixed) becomes fin_de_bloc; a last line
// without one gets one too. The leader and trailer are those set, else a "%" line each
// when no line of the program starts with "%".
Envoi preparer_envoi(std::string_view programme, const Reglages_transmission& r);

// Seconds the bytes take on the line at the set speed, the delays included.
double duree_envoi(const Envoi& e, const Reglages_transmission& r);
// "12 s", "3 min 05 s", "1 h 02 min".
std::string texte_duree(double secondes);

// A piece of the preview: text shown as it is, or control bytes written as <CR>, <LF>,
// <NUL>, ^S... to be shown in the disabled colour.
struct Morceau_apercu {
  std::string texte;
  bool controle = false;
};
using Ligne_apercu = std::vector<Morceau_apercu>;

struct Apercu_envoi {
  std::vector<Ligne_apercu> lignes;  // a line ends after each fin_de_bloc, and after a LF
  size_t octets = 0;
  double duree = 0;    // s
  std::string resume;  // "1 234 octets, 12 s à 9600 bauds" (CP850)
};

// The exact bytes that would go out, without opening the port.
Apercu_envoi apercu_envoi(std::string_view programme, const Reglages_transmission& r);
// How one byte shows in the preview: <NUL>, <CR>, <LF>, <TAB>, <ESC>, <DEL>, ^A.. ^_; the
// character itself for the others.
std::string octet_visible(unsigned char octet);

// Where a send is, for its progress box; written before each call of continuer.
struct Etat_envoi {
  size_t octets = 0, total = 0;  // bytes gone out
  size_t blocs = 0, blocs_total = 0;
  size_t ligne = 0;                  // the line going out (from 1); 0 in the leader
  bool attente_xoff = false;         // stopped by the control's XOFF
  bool attente_xon_initial = false;  // waiting for the first XON (attendre_xon)
  double reste = 0;                  // s left at the set speed
};
// "1 234 / 5 678 octets, 12 / 100 blocs, ligne 13, reste 42 s", or with "en attente (XOFF)".
std::string texte_etat_envoi(const Etat_envoi& e);

struct Resultat_envoi {
  bool reussi = false;
  bool arrete = false;  // stopped by the user
  size_t octets = 0;    // bytes written
  std::string message;  // CP850
};

// Sends the bytes: at most 16 at a time, each piece let out before the next (by the port
// where it can tell, and always by the clock at the set speed), delai_debut before the
// first and delai_ligne after each line end. With xon_xoff it reads XON and XOFF itself and
// writes nothing between an XOFF and the next XON, for at most attente_xon seconds; with
// attendre_xon the first byte waits for an XON. avancement is asked at least every tenth
// of a second (bytes done out of the total); when it says stop nothing more is written.
Resultat_envoi envoyer(const Port& port, const Envoi& envoi, const Reglages_transmission& r,
                       commun::Avancement& avancement, Etat_envoi* etat = nullptr);

}  // namespace transmission
