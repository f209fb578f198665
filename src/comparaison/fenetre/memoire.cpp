// The manner and tolerances the window remembers, in the user's state directory.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "commun/fichiers.h"
#include "commun/lignes.h"
#include "commun/noms.h"
#include "comparaison/fenetre/comparaison.h"

namespace comparaison::fenetre {

// An address without a tolerance equals another without one, whatever numbers they hold. Given
// ones are compared as stored, not by value: 10 with 1 decimal differs from 1 with 0.
bool Memoire::operator==(const Memoire& o) const {
  if (maniere != o.maniere) return false;
  for (std::size_t k = 0; k < tolerances.adresses.size(); ++k) {
    const Tolerance &a = tolerances.adresses[k], &b = o.tolerances.adresses[k];
    if (a.donnee != b.donnee || (a.donnee && (a.unites != b.unites || a.decimales != b.decimales))) return false;
  }
  return true;
}

std::string chemin_memoire() {
  const std::string d = commun::repertoire_quelmar(commun::Repertoire_xdg::etat);
  return d.empty() ? "" : commun::nom_complet(d, "comparaison.conf");
}

Memoire lire_memoire(const std::string& chemin) {
  Memoire m;
  std::string contenu;
  if (chemin.empty() || !commun::lire_fichier(chemin, contenu, 4096).ok()) return m;
  // Filled apart from m, which keeps the defaults: a bad line returns m, so nothing read before it
  // is kept. A key that is absent leaves its default in lue.
  Memoire lue;
  commun::Lecteur_lignes lecteur(contenu);
  while (!lecteur.fin()) {
    const std::string_view l = commun::sans_blancs(lecteur.ligne());
    if (l.empty()) continue;
    // The first "=" only, as the tolerances contain others: "tolerances = F=1,X=0.001" gives the
    // value "F=1,X=0.001".
    const std::size_t egal = l.find('=');
    if (egal == std::string_view::npos) return m;
    const std::string_view cle = commun::sans_blancs(l.substr(0, egal)), valeur = commun::sans_blancs(l.substr(egal + 1));
    std::string erreur;
    if (cle == "mode") {
      if (!lire_maniere(valeur, lue.maniere)) return m;
    } else if (cle == "tolerances") {
      if (!lire_tolerances(valeur, lue.tolerances, erreur)) return m;
    } else {
      return m;
    }
  }
  return lue;
}

bool ecrire_memoire(const std::string& chemin, const Memoire& memoire) {
  if (chemin.empty()) return false;
  std::string dir, nom;
  commun::separer_chemin(chemin, dir, nom);
  std::string disque;
  if (!commun::nom_sur_disque(dir, disque)) return false;
  // Makes each directory of the path in turn, parents first: "/a/b" gives "/a", then "/a/b".
  // Starting at 1 skips the leading slash, and one that exists already is no failure.
  for (std::size_t i = 1; i <= disque.size(); ++i) {
    if (i < disque.size() && disque[i] != '/') continue;
    if (::mkdir(disque.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // The keys must stay those lire_memoire knows: any other makes it return the defaults.
  const std::string texte = "mode = " + std::string(nom_maniere(memoire.maniere)) + "\n" +
                            "tolerances = " + ecrire_tolerances(memoire.tolerances) + "\n";
  return commun::ecrire_fichier(chemin, texte).ok();
}

}  // namespace comparaison::fenetre
