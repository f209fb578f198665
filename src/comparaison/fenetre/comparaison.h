#pragma once
// The window "Comparaison": the program box's text and another program side by side, lines
// aligned and the words that differ coloured, from one difference to the next; and the ways
// of comparing it offers, the toolpath's among them, remembered from one time to the next.
#include <memory>
#include <string>
#include <string_view>

#include "commun/avancement.h"
#include "comparaison/comparaison.h"
#include "ui/application.h"

namespace comparaison::fenetre {

// The engine's modes, and the toolpath's: both programs read by the preview's interpreter,
// a line equal when its moves have the same kinds and end (an arc: and its centre) within
// the X, Y and Z tolerances; the lines that move nothing change nothing.
enum class Maniere { texte, mots, tolerance, parcours };

// "texte", "mots", "tolerance", "parcours"; lire_maniere also takes "tolérance" (CP850).
std::string_view nom_maniere(Maniere m);
bool lire_maniere(std::string_view nom, Maniere& m);
// What the window's button and the printing say: "texte", "mots", "tolérance", "parcours".
std::string libelle_maniere(Maniere m);

// gauche against droite in that manner (the options' mode aside). Stopped: arrete set.
Resultat comparer_selon(std::string_view gauche, std::string_view droite, Maniere maniere, const Options& options,
                        commun::Avancement& avancement);
Resultat comparer_parcours(std::string_view gauche, std::string_view droite, const Tolerances& tolerances,
                           commun::Avancement& avancement);

// What the window remembers: the manner and the tolerances.
struct Memoire {
  Maniere maniere = Maniere::mots;
  Tolerances tolerances = tolerances_par_defaut();
  bool operator==(const Memoire& o) const;
};
// $XDG_STATE_HOME/quelmar/comparaison.conf (~/.local/state/quelmar/comparaison.conf), ""
// when neither XDG_STATE_HOME (absolute) nor HOME gives it.
std::string chemin_memoire();
// The file read; what is missing or cannot be read (a line that is none of its two)
// gives the defaults, whole.
Memoire lire_memoire(const std::string& chemin);
// "mode = mots" and "tolerances = F=1,X=0.001,...", written atomically, its directory made.
bool ecrire_memoire(const std::string& chemin, const Memoire& memoire);

// What the window compares. The program box (app.Prgm_Iso()) is the left side; the right
// side's text and name as the caller read them.
struct Demande {
  std::string nom_gauche;  // the program's file name, "" for a new program
  std::string nom_droite;
  std::string droite;
  Sans_point sans_point = Sans_point::unites;  // the machine's reading of X3
};

// Makes the window; its load compares (a long operation; stopped, it unloads itself),
// the manner and tolerances remembered. Enter closes it with the program box's caret on the
// line in sight. demande must outlive the window.
std::unique_ptr<ui::Fenetre> creer_Comparaison(ui::Application& app, const Demande& demande);
// Makes it and shows it modally.
void Montrer_Comparaison(ui::Application& app, const Demande& demande);

}  // namespace comparaison::fenetre
