/*
 * Turns a small state into text of one "key=value" entry a line under a fixed heading, and back.
 * Reading goes from lire_memoire to analyser, which takes the text whole or not at all; writing
 * goes from ecrire_memoire through texte_memoire. The writer leaves out paths the reader would
 * refuse, since one bad entry would cost the whole memory at the next read. In between,
 * retenir_programme keeps the list of programs ordered, short and without duplicates.
 */
#include "memoire/memoire.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "commun/chemins.h"
#include "commun/cp850.h"
#include "commun/noms.h"

namespace memoire {

namespace {

// Compared byte for byte by analyser: change it and the files already written are refused.
const std::string ENTETE = "# Quelmar : état retenu d'une session à l'autre";

// A path kept on disk as its real bytes; "" when it cannot be.
std::string sur_disque(const std::string& chemin) {
  std::string d;
  // A line feed in a name would split its entry in two, and the second half could make analyser
  // refuse everything.
  if (!commun::nom_sur_disque(chemin, d) || d.find_first_of("\r\n") != std::string::npos) return "";
  return d;
}

bool lire_oui_non(std::string_view v, std::optional<bool>& b) {
  if (v == "1") b = true;
  else if (v == "0") b = false;
  else return false;
  return true;
}

// "12 /chemin/PIECE.CN": the line, one blank, the full name.
bool lire_programme(std::string_view v, Programme_recent& p) {
  size_t blanc = v.find(' ');
  // Only the first blank separates, so the name may hold others. With "12 /a/P.CN" blanc is 2 and
  // the number must end exactly there: "12x /a/P.CN" is refused, and so is a name that is not
  // absolute.
  if (blanc == std::string_view::npos || blanc == 0 || blanc + 1 >= v.size() || v[blanc + 1] != '/') return false;
  long long n = 0;
  auto [fin, ec] = std::from_chars(v.data(), v.data() + blanc, n);
  if (ec != std::errc() || fin != v.data() + blanc || n < 1) return false;
  p.ligne = n;
  p.chemin = commun::nom_affiche(v.substr(blanc + 1));
  return true;
}

// The directory and the ones above it, as mkdir -p does.
commun::Echec creer_repertoires(const std::string& repertoire) {
  std::string disque;
  if (!commun::nom_sur_disque(repertoire, disque)) return {EILSEQ};
  // For "/a/b" this makes "/a" at i = 2, then "/a/b" at i = 4. Starting at 1 avoids an empty name
  // for the root, and EEXIST is the usual answer for the upper directories.
  for (size_t i = 1; i <= disque.size(); ++i) {
    if (i < disque.size() && disque[i] != '/') continue;
    if (::mkdir(disque.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST) return {errno};
  }
  return {};
}

}  // namespace

std::string repertoire_etat() { return commun::repertoire_quelmar(commun::Repertoire_xdg::etat); }

std::string fichier_memoire(const std::string& repertoire) {
  return repertoire.empty() ? "" : commun::nom_complet(repertoire, "etat");
}

std::string texte_memoire(const Memoire& m) {
  std::string t = ENTETE + "\n";
  if (std::string d = sur_disque(m.machine); !d.empty()) t += "machine=" + d + "\n";
  if (m.couleurs) t += std::string("couleurs=") + (*m.couleurs ? "1" : "0") + "\n";
  if (m.editeur) t += std::string("editeur=") + (*m.editeur ? "1" : "0") + "\n";
  size_t n = 0;
  for (const Programme_recent& p : m.recents) {
    std::string d = sur_disque(p.chemin);
    // n counts the entries written, so a skipped path does not take the place of a good one.
    if (d.empty() || d.front() != '/' || n == NOMBRE_RECENTS) continue;
    t += "programme=" + std::to_string(p.ligne < 1 ? 1 : p.ligne) + " " + d + "\n";
    ++n;
  }
  return t;
}

bool analyser(std::string_view texte, Memoire& m) {
  m = {};
  // Filled apart and moved into m only at the end: an error on the last line still leaves m empty,
  // not half filled.
  Memoire lu;
  size_t debut = 0;
  bool premiere = true;
  while (debut < texte.size()) {
    size_t fin = texte.find('\n', debut);
    if (fin == std::string_view::npos) fin = texte.size();
    std::string_view ligne = texte.substr(debut, fin - debut);
    debut = fin + 1;
    if (premiere) {
      premiere = false;
      // The match is exact, so a CR before the line feed is enough to refuse the text.
      if (ligne != ENTETE) return false;
      continue;
    }
    if (ligne.empty()) continue;
    size_t egal = ligne.find('=');
    if (egal == std::string_view::npos) return false;
    std::string_view cle = ligne.substr(0, egal), valeur = ligne.substr(egal + 1);
    if (cle == "machine") {
      // A second machine line is refused, not taken in place of the first; the two yes/no keys
      // follow the same rule.
      if (valeur.empty() || !lu.machine.empty()) return false;
      lu.machine = commun::nom_affiche(valeur);
    } else if (cle == "couleurs") {
      if (lu.couleurs || !lire_oui_non(valeur, lu.couleurs)) return false;
    } else if (cle == "editeur") {
      if (lu.editeur || !lire_oui_non(valeur, lu.editeur)) return false;
    } else if (cle == "programme") {
      Programme_recent p;
      if (lu.recents.size() == NOMBRE_RECENTS || !lire_programme(valeur, p)) return false;
      lu.recents.push_back(std::move(p));
    } else {
      return false;
    }
  }
  // An empty text has no heading, so an empty file is reported, unlike a missing one.
  if (premiere) return false;
  m = std::move(lu);
  return true;
}

Lecture lire_memoire(const std::string& fichier) {
  Lecture l;
  if (fichier.empty()) return l;
  std::string contenu;
  commun::Echec e = commun::lire_fichier(fichier, contenu, TAILLE_MAX);
  // No file yet is the normal first start: no message.
  if (e.code == ENOENT) return l;
  const std::string nom = commun::utf8(fichier);
  if (!e.ok()) {
    l.erreur = "Quelmar : l'état retenu " + nom + " est ignoré : " + commun::utf8(commun::raison(e.code)) + ".";
  } else if (!analyser(contenu, l.memoire)) {
    l.erreur = "Quelmar : l'état retenu " + nom + " n'est pas lisible ; il est ignoré et sera réécrit.";
  }
  return l;
}

commun::Echec ecrire_memoire(const std::string& fichier, const Memoire& m) {
  if (fichier.empty()) return {ENOENT};
  std::string repertoire, nom;
  commun::separer_chemin(fichier, repertoire, nom);
  if (commun::Echec e = creer_repertoires(repertoire); !e.ok()) return e;
  return commun::ecrire_fichier(fichier, texte_memoire(m));
}

void retenir_programme(Memoire& m, const std::string& chemin, long long ligne) {
  if (chemin.empty()) return;
  // Removed before it is inserted, so a program opened again moves to the front with its new line.
  // The path passed in must not be a reference into m.recents, whose elements move here.
  std::erase_if(m.recents, [&](const Programme_recent& p) { return p.chemin == chemin; });
  m.recents.insert(m.recents.begin(), {chemin, ligne < 1 ? 1 : ligne});
  if (m.recents.size() > NOMBRE_RECENTS) m.recents.resize(NOMBRE_RECENTS);
}

long long ligne_retenue(const Memoire& m, const std::string& chemin) {
  for (const Programme_recent& p : m.recents)
    if (p.chemin == chemin) return p.ligne;
  // Cannot be taken for a real line, as retenir_programme and lire_programme keep none below 1.
  return 0;
}

}  // namespace memoire
