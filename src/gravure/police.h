#pragma once
// Stroke fonts (*.GRV): three header items (width, height, interval of a letter in font
// units), then one line per character: the character, a blank, its strokes.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commun/fichiers.h"

namespace gravure {

// One slot per character code, the whole line as read; slot 256 is never used.
using Table_police = std::array<std::string, 257>;

// What reading a font file found.
enum class Etat_police {
  correcte,
  entete_incomplete,   // the file ends before its three header items
  sans_caractere,      // no character line after the header
};

struct Police_affichage {
  commun::Echec echec;              // the file could not be read
  Etat_police etat = Etat_police::correcte;
  std::array<std::string, 3> entete;   // width, height, interval, as texts
  std::string caracteres;           // first character of each line, in file order
};

// Reading for display: the header items and the list of the characters defined.
Police_affichage Lire_police_affichage(const std::string& nom);
Police_affichage Lire_police_affichage_texte(std::string_view contenu);

struct Police_generation {
  commun::Echec echec;
  Etat_police etat = Etat_police::correcte;
  Table_police table;
};

// Reading for generation: the header skipped, every line stored under its first character
// (a later line replaces an earlier one).
Police_generation Lire_police_generation(const std::string& nom);
void Remplir_table(std::string_view contenu, Police_generation& police);

// True when each of the three header items reads in full as a decimal number (blanks
// around it allowed): a file whose header is not is plainly not a font.
bool Entete_numerique(const std::array<std::string, 3>& entete);
// The one warning for such a file, naming it.
std::string Message_entete_non_numerique(const std::string& nom);

// The message of a font whose file is faulty (entete_incomplete, sans_caractere), naming it.
std::string Message_police(Etat_police etat, const std::string& nom);

// What the scanner hands to the generator, in scan order. Number texts are passed as written.
struct Rappels_scanner {
  std::function<void()> Caractere_blanc;
  std::function<void(std::string_view x, std::string_view y)> Deplacement_droit;
  std::function<void(std::string_view x, std::string_view y, std::string_view r, char sens)>
      Deplacement_arc;
  // The character that ended the element (its separator for a complete element).
  std::function<void(char separateur)> Fin_element;
};

// Checks and scans the line L of the character ch. Errors are appended to Erreurs_police,
// one message per error, each line ended by CR LF. True when an error was raised.
bool Scanner_caractere(char ch, std::string_view L, const Rappels_scanner& rappels,
                       std::string& Erreurs_police);

// The text of the error report box: the messages, then the faulty line under its ruler.
std::string Rapport_erreurs(std::string_view Erreurs_police, std::string_view L);

}  // namespace gravure
