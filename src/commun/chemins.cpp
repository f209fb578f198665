/*
 * Joins, splits and simplifies path names as plain text cut at '/', and finds the current and
 * per-user directories. Only the last two ask the system, and they pass its answer through
 * nom_affiche before using it. Simplifying never looks at the disk, so symbolic links are not
 * resolved.
 */
#include "commun/chemins.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "commun/noms.h"

namespace commun {

std::string nom_complet(const std::string& repertoire, const std::string& nom) {
  if (repertoire.empty()) return nom;
  if (repertoire.back() == '/') return repertoire + nom;
  return repertoire + "/" + nom;
}

void separer_chemin(const std::string& chemin, std::string& repertoire, std::string& nom) {
  size_t barre = chemin.rfind('/');
  // chemin is read again on the next line, so repertoire must not be the same string. "/etc" gives
  // "/" and "etc"; "a/" gives "a" and an empty name.
  repertoire = barre == std::string::npos ? "." : (barre == 0 ? "/" : chemin.substr(0, barre));
  nom = barre == std::string::npos ? chemin : chemin.substr(barre + 1);
}

std::string repertoire_courant() {
  char tampon[PATH_MAX];
  if (::getcwd(tampon, sizeof tampon)) return nom_affiche(tampon);
  return ".";
}

std::string simplifier_chemin(const std::string& chemin) {
  bool absolu = !chemin.empty() && chemin.front() == '/';
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= chemin.size()) {
    size_t j = chemin.find('/', i);
    if (j == std::string::npos) j = chemin.size();
    std::string p = chemin.substr(i, j - i);
    if (p == "..") {
      // A ".." that nothing can absorb is kept in a relative path, dropped at the root:
      // "a/../../b" gives "../b", "/../b" gives "/b".
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (!absolu)
        parts.push_back(p);
    } else if (!p.empty() && p != ".") {
      parts.push_back(p);
    }
    i = j + 1;
  }
  std::string r;
  for (const auto& p : parts) r += (r.empty() && !absolu ? "" : "/") + p;
  if (r.empty()) return absolu ? "/" : ".";
  return r;
}

std::string repertoire_quelmar(Repertoire_xdg genre) {
  const bool conf = genre == Repertoire_xdg::configuration;
  const char* xdg = std::getenv(conf ? "XDG_CONFIG_HOME" : "XDG_STATE_HOME");
  std::string base;
  // Unset, empty and relative values all fall back to HOME.
  if (xdg && xdg[0] == '/') {
    base = nom_affiche(xdg);
  } else {
    const char* maison = std::getenv("HOME");
    if (!maison || maison[0] != '/') return "";
    base = nom_complet(nom_affiche(maison), conf ? ".config" : ".local/state");
  }
  return nom_complet(base, "quelmar");
}

}  // namespace commun
