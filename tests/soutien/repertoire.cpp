/*
 * Creates a uniquely named directory under the system's temporary one and works inside it until
 * destruction, which goes back to the former directory before deleting the tree. Files are written
 * and read in binary, so CR LF is kept.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commun/cp850.h"
#include "soutien/soutien.h"

namespace soutien {

Repertoire_temporaire::Repertoire_temporaire() {
  std::string modele = (std::filesystem::temp_directory_path() / "quelmar-XXXXXX").string();
  // mkdtemp replaces the X's in place, so modele then holds the real name.
  if (!mkdtemp(modele.data())) throw std::runtime_error("mkdtemp");
  repertoire = modele;
  ancien = std::filesystem::current_path().string();
  std::filesystem::current_path(repertoire);
}

Repertoire_temporaire::~Repertoire_temporaire() {
  std::error_code e;
  std::filesystem::current_path(ancien, e);
  // Without the owner's rights, remove_all could not list or empty the directory.
  std::filesystem::permissions(repertoire, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, e);
  std::filesystem::remove_all(repertoire, e);
}

std::string Repertoire_temporaire::chemin(const std::string& nom) const {
  return repertoire + "/" + nom;
}

std::string Repertoire_temporaire::ecrire(const std::string& nom, const std::string& contenu) const {
  std::ofstream f(chemin(nom), std::ios::binary);
  f << contenu;
  return chemin(nom);
}

std::string Repertoire_temporaire::lire(const std::string& nom) const {
  std::ifstream f(chemin(nom), std::ios::binary);
  std::ostringstream s;
  // A missing or empty file gives an empty string.
  s << f.rdbuf();
  return s.str();
}

std::string c8(const char* utf8) { return commun::cp850(utf8); }

}  // namespace soutien
