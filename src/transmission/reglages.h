#pragma once
// The [transmission] section of a machine's settings: how the line to the control is set
// and how programs go out and come back. Texts are code page 850.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace transmission {

enum class Parite { aucune, paire, impaire };
enum class Controle { aucun, xon_xoff, rts_cts };
enum class Fin_reception { pourcent, silence };

// What a received text loses before it is split into programs.
struct Nettoyage {
  bool controle = true;      // control characters other than CR and LF
  bool blancs = true;        // blanks and tabs at line ends
  bool lignes_vides = true;  // the empty lines of doubled line ends, and runs of empty lines
};

struct Reglages_transmission {
  std::string port = "/dev/ttyS0";  // a device, or tcp:HOST:PORT
  int vitesse = 9600;
  int bits = 8;
  Parite parite = Parite::aucune;
  int arret = 2;
  Controle controle = Controle::xon_xoff;
  std::string fin_de_bloc = "\r\n";  // the bytes sent for each line end
  // Leader and trailer, as bytes. None set: a "%" line each when the program has no line
  // starting with "%", else nothing.
  std::optional<std::string> debut;
  std::optional<std::string> fin;
  double delai_debut = 0;     // s, before the first byte
  int delai_ligne = 0;        // ms, after each line end
  bool attendre_xon = false;  // wait for XON before the first byte
  double attente_xon = 60;    // s, the longest wait after an XOFF
  Fin_reception reception_fin = Fin_reception::pourcent;
  double reception_silence = 5;   // s
  std::string reception_dossier;  // "" = the program's directory
  Nettoyage reception_nettoyer;
};

using Textes_reglages = std::vector<std::pair<std::string, std::string>>;

struct Erreur_reglage {
  size_t indice = 0;  // the entry of the texts given
  std::string cle;
  std::string message;  // CP850, names the key and the values allowed
};

struct Lecture_reglages {
  Reglages_transmission reglages;  // the defaults where a key is missing or wrong
  std::vector<Erreur_reglage> erreurs;
};

// Reads the key/value texts of the section (keys ignoring case, blanks around both
// ignored). An unknown key or a bad value is an error and leaves the default.
Lecture_reglages lire_reglages_transmission(const Textes_reglages& textes);

// The texts that give back these settings through lire_reglages_transmission, one per
// key, in the order of the keys (debut and fin only when set).
Textes_reglages textes_reglages(const Reglages_transmission& r);

// Leader and trailer syntax: plain characters, \NUL \DC2 \DC4 \CR \LF \xHH \\, and *N after
// one of them to repeat it N times (\NUL*50). False with a message on a bad text.
bool lire_octets(std::string_view texte, std::string& octets, std::string& message);
// The bytes written back in that syntax.
std::string texte_octets(std::string_view octets);

// The names of fin_de_bloc (CRLF, LF, CR, LFCRCR, CRCRLF) and their bytes.
bool lire_fin_de_bloc(std::string_view nom, std::string& octets);
std::string nom_fin_de_bloc(std::string_view octets);

// The rates termios knows, in increasing order.
const std::vector<int>& vitesses_possibles();
// Bits on the line for one character: start, data, parity, stop.
int bits_par_caractere(const Reglages_transmission& r);
// "9600 bauds 8N2 XON/XOFF" style, the link shown in one line.
std::string resume_liaison(const Reglages_transmission& r);

}  // namespace transmission
