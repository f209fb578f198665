// The machine file readers. The catalogue is never kept in memory: each reader reads the
// current machine file from its first line and lets it go before it returns.
#include <string_view>

#include "catalogue/catalogue.h"
#include "commun/fichiers.h"
#include "commun/lignes.h"

namespace catalogue {

namespace {

bool commence_par(std::string_view s, std::string_view debut) { return s.substr(0, debut.size()) == debut; }

// Text from the 1-based character n on ("" past the end).
std::string_view depuis(std::string_view s, size_t n) { return n - 1 < s.size() ? s.substr(n - 1) : std::string_view(); }

}  // namespace

bool Ouvrir_fichier_machine(ui::Application& app, std::string& Fichier_machine, std::string& contenu) {
  contenu.clear();
  std::string nom(commun::sans_blancs(Fichier_machine));
  if (nom.empty()) {
    Montrer_LesMachines(app, Fichier_machine);
    nom = std::string(commun::sans_blancs(Fichier_machine));
  }
  if (nom.empty() || !commun::existe(nom) || commun::est_repertoire(nom)) return false;
  // A file grown past any catalogue since it was chosen is not read.
  return commun::lire_fichier(nom, contenu, TAILLE_MAX_MACHINE).ok();
}

int Charger_fonctions(ui::Application& app, std::string& Fichier_machine) {
  std::string contenu;
  if (!Ouvrir_fichier_machine(app, Fichier_machine, contenu)) return -1;
  ui::Controle& liste = app.principale->Liste_Fct1;
  int n = 0;
  commun::Lecteur_lignes lecteur(contenu);
  while (!lecteur.fin()) {
    std::string_view ligne = commun::sans_blancs_fin(lecteur.ligne());
    // A blank line is a level-1 line too: it gives an empty entry.
    if (!ligne.empty() && (ligne[0] == '\'' || ligne[0] == '|')) continue;
    liste.ajouter(ligne);
    ++n;
  }
  return n;
}

int Charger_sous_fonctions(ui::Application& app, std::string& Fichier_machine, int niveau, const std::string& titre) {
  std::string contenu;
  if (!Ouvrir_fichier_machine(app, Fichier_machine, contenu)) return -1;
  ui::Controle& liste = app.principale->Liste_Fct(niveau);
  Vider_liste(liste);

  const size_t k = static_cast<size_t>(niveau - 1);
  const std::string marque(k, '|');
  // Liste_Fct2 and Liste_Fct3 keep the titles exactly as the file has them after the
  // marker; Liste_Fct1 holds them without trailing blanks.
  const std::string cle = std::string(k - 1, '|') + titre;

  commun::Lecteur_lignes lecteur(contenu);
  bool trouve = false;
  while (!lecteur.fin()) {
    std::string_view ligne = lecteur.ligne();
    if (niveau == 2) ligne = commun::sans_blancs_fin(ligne);
    if (ligne == cle) {
      trouve = true;
      break;
    }
  }
  // Not found, or found on the last line: nothing follows to read.
  if (!trouve || lecteur.fin()) return -1;

  int n = 0;
  std::string_view ligne;
  do {
    ligne = lecteur.ligne();
    if (commence_par(ligne, marque) && (ligne.size() == k || ligne[k] != '|')) {
      liste.ajouter(ligne.substr(k));
      ++n;
    }
  } while (!lecteur.fin() && commence_par(ligne, marque));
  return n;
}

std::string Lire_code_fonction(ui::Application& app, std::string& Fichier_machine, const std::string& titre) {
  std::string contenu;
  if (!Ouvrir_fichier_machine(app, Fichier_machine, contenu)) return "";
  commun::Lecteur_lignes lecteur(contenu);

  // The first line that holds the title anywhere wins, whatever its kind.
  std::string_view ligne;
  while (!lecteur.fin()) {
    ligne = lecteur.ligne();
    if (ligne.find(titre) != std::string_view::npos) break;
  }
  // Lines up to the first code line; those are taken without their blanks.
  while (!lecteur.fin() && !commence_par(ligne, "||||")) ligne = commun::sans_blancs(lecteur.ligne());

  std::string code(depuis(ligne, 5));
  while (!lecteur.fin() && commence_par(ligne, "||||")) {
    ligne = commun::sans_blancs(lecteur.ligne());
    if (commence_par(ligne, "||||")) {
      code += commun::FIN_LIGNE;
      code += ligne.substr(4);
    }
  }
  return code;
}

}  // namespace catalogue
