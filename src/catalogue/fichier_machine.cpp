// The machine file readers. The catalogue is never kept in memory: each reader reads the
// text of the machine file from its first line and lets it go before it returns.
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

bool Lire_fichier_machine(const std::string& nom, std::string& contenu) {
  contenu.clear();
  if (nom.empty() || !commun::existe(nom) || commun::est_repertoire(nom)) return false;
  // A file grown past any catalogue since it was chosen is not read.
  return commun::lire_fichier(nom, contenu, TAILLE_MAX_MACHINE).ok();
}

std::vector<std::string> Titres_fonctions(std::string_view contenu) {
  std::vector<std::string> titres;
  commun::Lecteur_lignes lecteur(contenu);
  while (!lecteur.fin()) {
    std::string_view ligne = commun::sans_blancs_fin(lecteur.ligne());
    // A blank line is a level-1 line too: it gives an empty entry.
    if (!ligne.empty() && (ligne[0] == '\'' || ligne[0] == '|')) continue;
    titres.emplace_back(ligne);
  }
  return titres;
}

bool Titres_sous_fonctions(std::string_view contenu, int niveau, const std::string& titre,
                           std::vector<std::string>& titres) {
  titres.clear();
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
  if (!trouve || lecteur.fin()) return false;

  std::string_view ligne;
  do {
    ligne = lecteur.ligne();
    if (commence_par(ligne, marque) && (ligne.size() == k || ligne[k] != '|')) titres.emplace_back(ligne.substr(k));
  } while (!lecteur.fin() && commence_par(ligne, marque));
  return true;
}

std::string Code_fonction(std::string_view contenu, const std::string& titre) {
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

bool Lire_nom_machine(const std::string& fichier, std::string& nom) {
  nom.clear();
  std::string premiere;
  // A file that cannot be read is left out, like an empty one.
  if (!commun::lire_premiere_ligne(fichier, premiere).ok() || premiere.empty()) return false;
  nom = premiere.substr(1);
  return true;
}

std::string Legende_machine(const std::string& nom) {
  return "Quelmar  (" + (nom.empty() ? std::string() : nom.substr(1)) + ")";
}

}  // namespace catalogue
