// Where a machine's settings file is, reading it whole, and writing it back.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "commun/fichiers.h"
#include "commun/noms.h"
#include "reglages/messages.h"
#include "reglages/reglages.h"

namespace reglages {

namespace {

// A settings file is a few lines; anything much larger is not one.
constexpr size_t TAILLE_MAX = size_t{1} << 20;

// The box lists this many messages at most, then says how many more there are.
constexpr size_t MESSAGES_MONTRES = 15;

// Where a machine file's settings may be: the user's copy first, then beside the file.
struct Lieux {
  std::string utilisateur;  // the user's directory, "" when there is none
  std::string trouve_utilisateur;  // full name of the copy there, ""
  std::string a_cote;       // full name of the file beside, found or to be made
  bool a_cote_existe = false;
  std::string nom;          // its name alone
};

Lieux lieux(const std::string& fichier_machine) {
  Lieux l;
  std::string repertoire, base;
  commun::separer_chemin(fichier_machine, repertoire, base);
  size_t point = base.rfind('.');
  std::string voulu = (point == std::string::npos || point == 0 ? base : base.substr(0, point)) + ".CFG";
  l.utilisateur = repertoire_utilisateur();
  if (!l.utilisateur.empty()) {
    std::string f = commun::trouver_sans_casse(l.utilisateur, voulu);
    if (!f.empty()) l.trouve_utilisateur = commun::nom_complet(l.utilisateur, f);
  }
  std::string f = commun::trouver_sans_casse(repertoire, voulu);
  l.a_cote_existe = !f.empty();
  l.nom = l.a_cote_existe ? f : voulu;
  // The machine file's own spelling of its directory, a bare name staying bare.
  l.a_cote = fichier_machine.substr(0, fichier_machine.size() - base.size()) + l.nom;
  return l;
}

std::string base_de(const std::string& chemin) {
  std::string repertoire, base;
  commun::separer_chemin(chemin, repertoire, base);
  return base;
}

// The directory and the ones above it, as mkdir -p does.
commun::Echec creer_repertoires(const std::string& repertoire) {
  std::string disque;
  if (!commun::nom_sur_disque(repertoire, disque)) return {EILSEQ};
  for (size_t i = 1; i <= disque.size(); ++i) {
    if (i < disque.size() && disque[i] != '/') continue;
    std::string partie = disque.substr(0, i);
    if (::mkdir(partie.c_str(), 0700) != 0 && errno != EEXIST) return {errno};
  }
  return {};
}

bool interdit(const commun::Echec& e) {
  return e.code == EACCES || e.code == EPERM || e.code == EROFS || e.protege();
}

}  // namespace

std::string repertoire_utilisateur() {
  const std::string d = commun::repertoire_quelmar(commun::Repertoire_xdg::configuration);
  return d.empty() ? "" : commun::nom_complet(d, "machines");
}

std::string chemin_reglages(const std::string& fichier_machine) {
  if (fichier_machine.empty()) return "";
  Lieux l = lieux(fichier_machine);
  if (!l.trouve_utilisateur.empty()) return l.trouve_utilisateur;
  return l.a_cote_existe ? l.a_cote : "";
}

Signature signature_fichier(const std::string& chemin) {
  Signature s;
  s.chemin = chemin;
  std::string disque;
  struct stat st;
  if (!commun::nom_sur_disque(chemin, disque) || ::stat(disque.c_str(), &st) != 0) return s;
  s.taille = static_cast<long long>(st.st_size);
  s.modification_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  s.inode = static_cast<unsigned long long>(st.st_ino);
  return s;
}

Reglages lire_reglages_machine(const std::string& fichier_machine) {
  std::string chemin = chemin_reglages(fichier_machine);
  if (chemin.empty()) return {};
  // Looked at before the read: a change made while it reads gives another signature.
  Signature signature = signature_fichier(chemin);
  std::string contenu;
  commun::Echec e = commun::lire_fichier(chemin, contenu, TAILLE_MAX);
  Reglages r;
  if (e.ok()) {
    r = lire_reglages(contenu, base_de(chemin));
  } else if (e.code == ENOENT) {
    return {};  // gone since it was found
  } else {
    r.messages.push_back({0, Genre_message::lecture, commun::message_lecture(chemin, e)});
  }
  r.chemin = chemin;
  r.signature = signature;
  return r;
}

bool boite_a_montrer(const Reglages& r, Signature& deja_montree) {
  if (r.messages.empty() || r.chemin.empty() || r.signature == deja_montree) return false;
  deja_montree = r.signature;
  return true;
}

std::string titre_boite() { return textes::titre_boite(); }

std::string texte_boite(const Reglages& r) {
  std::string t = textes::entete_boite(r.chemin) + "\r\n";
  size_t n = 0;
  for (const Message& m : r.messages) {
    if (n == MESSAGES_MONTRES) {
      t += "\r\n" + textes::autres_messages(r.messages.size() - n);
      break;
    }
    t += "\r\n" + m.texte;
    ++n;
  }
  return t;
}

Ecriture enregistrer_cles(const std::string& fichier_machine, const std::vector<Cle_a_ecrire>& cles) {
  Lieux l = lieux(fichier_machine);
  // The file read is the one changed; the copy beside when there is none in the user's directory.
  std::string source = !l.trouve_utilisateur.empty() ? l.trouve_utilisateur : (l.a_cote_existe ? l.a_cote : "");
  std::string contenu;
  if (!source.empty()) {
    commun::Echec e = commun::lire_fichier(source, contenu, TAILLE_MAX);
    if (!e.ok() && e.code != ENOENT) return {source, e, commun::message_lecture(source, e)};
  }
  for (const Cle_a_ecrire& c : cles) contenu = ecrire_cle(contenu, c.section, c.cle, c.valeur);

  std::string cible = !l.trouve_utilisateur.empty() ? l.trouve_utilisateur : l.a_cote;
  commun::Echec e = commun::ecrire_fichier(cible, contenu);
  if (!e.ok() && l.trouve_utilisateur.empty() && interdit(e) && !l.utilisateur.empty()) {
    // The machine's directory is closed to the user: a copy of their own, read first from now on.
    cible = commun::nom_complet(l.utilisateur, l.nom);
    e = creer_repertoires(l.utilisateur);
    if (e.ok()) e = commun::ecrire_fichier(cible, contenu);
  }
  return {cible, e, e.ok() ? "" : commun::message_ecriture(cible, e)};
}

Ecriture enregistrer_cle(const std::string& fichier_machine, std::string_view section, std::string_view cle,
                         std::string_view valeur) {
  return enregistrer_cles(fichier_machine, {{std::string(section), std::string(cle), std::string(valeur)}});
}

}  // namespace reglages
