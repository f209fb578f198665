#pragma once
// The command line, read before the terminal is taken, and what the start-up does with it.
#include <string>
#include <vector>

#include "shell/etat.h"
#include "catalogue/catalogue.h"
#include "ui/application.h"

namespace shell {

class Prelecture;

// What a start-up does beyond the usual one: with both empty, nothing changes. Both are
// paths as the command line gives them, names on disk.
struct Options_demarrage {
  std::string machine;    // the machine file, taken without the machine window
  std::string programme;  // the program opened once the machine is chosen
  // Where the caret goes in it, from 1 (+LINE, +LINE,COLUMN, FILE:LINE); 0 = the start.
  size_t ligne = 0, colonne = 0;
};

// --comparer A B: the two programs (names on disk), and --mode and --tolerance as given.
struct Comparaison_demandee {
  std::string gauche, droite;
  std::string mode = "mots";
  std::string tolerances;
  bool tolerances_donnees = false;
};

// What the command line asks: the program sent or previewed, or the folder received into
// ("" = the setting's, else the current directory).
struct Transmission_demandee {
  enum class Sens { envoyer, recevoir, apercu } sens = Sens::envoyer;
  std::string cible;
  double attente = 0;  // --attente: the longest wait for the first byte received, 0 = none
};

struct Ligne_commande {
  enum class Action { demarrer, aide, version, erreur, comparer, transmettre };
  Action action = Action::demarrer;
  Options_demarrage options;
  Comparaison_demandee comparaison;  // Action::comparer (the machine in options)
  Transmission_demandee transmission;  // Action::transmettre (the machine in options)
  std::string erreur;  // what is wrong with the line, UTF-8, for the error output
};

// The arguments after the program's name. PROGRAM:LINE is read as a line of PROGRAM only
// when PROGRAM exists and PROGRAM:LINE does not (names on disk, from the current directory).
Ligne_commande Lire_ligne_commande(const std::vector<std::string>& arguments);

// UTF-8 texts. The usage (synopsis and options) also goes to the error output after a
// wrong line; the help adds the rest and names the examples directory when there is one.
std::string Texte_usage();
std::string Texte_aide(const std::string& repertoire_exemples);
std::string Texte_version();

// The installed examples (a path on disk), found from the executable's own path (PREFIX/bin/quelmar gives
// PREFIX/share/quelmar), else at the configured place; "" when neither exists.
std::string Repertoire_exemples(const std::string& executable);
// The running program's own path ("" when the system does not say).
std::string Chemin_executable();

// The machine given on the command line: a bare name is looked for along the machine
// window's places, a path ignoring case in its directory, as the machine window finds it,
// then taken as the window's choice takes it (Fichier_machine and the main caption). False
// when the file cannot be read or is no machine file (empty, or its first line empty): the
// start-up then fails. What was read ahead at start-up is taken when the file has not
// changed since.
bool Prendre_machine_donnee(ui::Application& app, Etat& etat, const std::string& chemin,
                            Prelecture* prelecture = nullptr);

// The program given on the command line, opened as Open opens a file (the same checks
// and messages), found ignoring case in its directory. A name that does not exist starts
// an empty program under that full name, so that Save creates the file.
void Ouvrir_programme_donne(ui::Application& app, Etat& etat, const std::string& chemin,
                            Prelecture* prelecture = nullptr);
// The files these two take for what the command line gives, found as they find them (a bare
// machine name along the machine window's places).
std::string Fichier_machine_donne(const std::vector<catalogue::Lieu_machines>& lieux, const std::string& chemin);
std::string Programme_donne(const std::string& chemin);

}  // namespace shell
