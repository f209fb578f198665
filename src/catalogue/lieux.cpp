// The machine files of several places: the current directory, the user's own, the installed.
#include <set>

#include "catalogue/catalogue.h"
#include "commun/fichiers.h"
#include "commun/cp850.h"

namespace catalogue {

namespace {

std::string dans(const Lieu_machines& l, const std::string& nom) {
  return l.repertoire.empty() ? nom : commun::nom_complet(l.repertoire, nom);
}

}  // namespace

std::vector<Machine_trouvee> Chercher_machines(const std::vector<Lieu_machines>& lieux) {
  std::vector<Machine_trouvee> trouvees;
  std::set<std::string> vus;
  for (size_t i = 0; i < lieux.size(); ++i) {
    // A place listed twice (the current directory is the user's) is read once.
    bool deja = false;
    for (size_t j = 0; j < i; ++j) deja = deja || lieux[j].repertoire == lieux[i].repertoire;
    if (deja || (!lieux[i].repertoire.empty() && !commun::est_repertoire(lieux[i].repertoire))) continue;
    // Only the first line of each file is read, whatever its size. Two names of one place
    // that differ by their case are two files, both listed.
    std::set<std::string> ici;
    for (const std::string& nom : commun::chercher_fichiers(lieux[i].repertoire, "quel_??.dat")) {
      Machine_trouvee m;
      m.fichier = dans(lieux[i], nom);
      m.lieu = i;
      if (vus.count(commun::majuscules(nom)) || !Lire_nom_machine(m.fichier, m.nom)) continue;
      ici.insert(commun::majuscules(nom));
      trouvees.push_back(std::move(m));
    }
    vus.insert(ici.begin(), ici.end());
  }
  return trouvees;
}

std::string Trouver_machine(const std::vector<Lieu_machines>& lieux, const std::string& nom) {
  if (nom.empty() || nom.find('/') != std::string::npos) return "";
  for (const Lieu_machines& l : lieux) {
    if (!l.repertoire.empty() && !commun::est_repertoire(l.repertoire)) continue;
    std::string trouve = commun::trouver_sans_casse(l.repertoire, nom);
    if (!trouve.empty()) return dans(l, trouve);
  }
  return "";
}

}  // namespace catalogue
