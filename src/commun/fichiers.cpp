#include "commun/fichiers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "commun/cp850.h"

namespace commun {

bool Echec::plus_de_canal() const { return code == EMFILE || code == ENFILE; }

std::string raison(int code) {
  const char* r = nullptr;
  switch (code) {
    case ENOENT: r = "fichier ou répertoire introuvable"; break;
    case EACCES:
    case EPERM: r = "permission refusée"; break;
    case EROFS: r = "le disque est protégé en écriture"; break;
    case ENOSPC: r = "le disque est plein"; break;
#ifdef EDQUOT
    case EDQUOT: r = "le quota du disque est dépassé"; break;
#endif
    case EISDIR: r = "c'est un répertoire"; break;
    case ENOTDIR: r = "un élément du chemin n'est pas un répertoire"; break;
    case EMFILE:
    case ENFILE: r = "plus de canal de fichier libre"; break;
    case EFBIG: r = "le fichier est trop grand"; break;
    case EIO: r = "erreur d'entrée/sortie du disque"; break;
    case ENAMETOOLONG: r = "le nom est trop long"; break;
    case EBUSY: r = "le fichier est occupé"; break;
    default: return cp850("erreur système ") + std::to_string(code);
  }
  return cp850(r);
}

std::string message_lecture(const std::string& nom, const Echec& e) {
  return cp850("Le fichier ") + nom + cp850(" n'a pas pu être lu : ") + raison(e.code) + ".";
}

std::string message_ecriture(const std::string& nom, const Echec& e) {
  return cp850("Le fichier ") + nom + cp850(" n'a pas pu être écrit : ") + raison(e.code) + ".";
}

namespace {

struct Descripteur {
  int fd = -1;
  ~Descripteur() {
    if (fd >= 0) ::close(fd);
  }
};

int erreur() { return errno != 0 ? errno : EIO; }

}  // namespace

Echec lire_fichier(const std::string& nom, std::string& contenu, size_t limite) {
  Descripteur d;
  d.fd = ::open(nom.c_str(), O_RDONLY | O_CLOEXEC);
  if (d.fd < 0) return {erreur()};
  struct stat st;
  if (::fstat(d.fd, &st) != 0) return {erreur()};
  if (S_ISDIR(st.st_mode)) return {EISDIR};
  if (limite > 0 && st.st_size > static_cast<off_t>(limite)) return {EFBIG};
  std::string lu;
  char tampon[65536];
  for (;;) {
    ssize_t n = ::read(d.fd, tampon, sizeof tampon);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {erreur()};
    }
    if (n == 0) break;
    lu.append(tampon, static_cast<size_t>(n));
    if (limite > 0 && lu.size() > limite) return {EFBIG};
  }
  contenu = std::move(lu);
  return {};
}

Echec ecrire_fichier(const std::string& nom_donne, const std::string& contenu) {
  // A symbolic link is written through: the link stays and its target gets the new text.
  std::string nom = nom_donne;
  struct stat lien;
  if (::lstat(nom.c_str(), &lien) == 0 && S_ISLNK(lien.st_mode)) {
    char reel[PATH_MAX];
    if (::realpath(nom.c_str(), reel)) nom = reel;
  }
  size_t barre = nom.rfind('/');
  std::string repertoire = barre == std::string::npos ? "." : (barre == 0 ? "/" : nom.substr(0, barre));
  std::string base = barre == std::string::npos ? nom : nom.substr(barre + 1);
  // ".NAME.XXXXXX" must stay a valid name when NAME is already near the longest one.
  const size_t longueur_max = NAME_MAX - 8;
  if (base.size() > longueur_max) base.resize(longueur_max);
  std::string temporaire = (barre == std::string::npos ? std::string() : nom.substr(0, barre + 1)) +
                           "." + base + ".XXXXXX";
  struct stat st;
  bool ancien = ::stat(nom.c_str(), &st) == 0;
  if (ancien && S_ISDIR(st.st_mode)) return {EISDIR};
  Descripteur d;
  d.fd = ::mkostemp(temporaire.data(), O_CLOEXEC);
  if (d.fd < 0) return {erreur()};
  auto echouer = [&](int code) {
    if (d.fd >= 0) ::close(d.fd);
    d.fd = -1;
    ::unlink(temporaire.c_str());
    return Echec{code};
  };
  // The new file keeps the permissions (and, when allowed, the owner) of the old one,
  // or gets the usual ones. Best effort: a file system without permissions (a FAT key)
  // refuses chmod, and that must not stop the save.
  mode_t mode;
  if (ancien) {
    mode = st.st_mode & 07777;
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
      if (::fchown(d.fd, st.st_uid, st.st_gid) != 0) mode &= ~static_cast<mode_t>(06000);
  } else {
    mode_t masque = ::umask(0);
    ::umask(masque);
    mode = 0666 & ~masque;
  }
  (void)::fchmod(d.fd, mode);
  size_t ecrit = 0;
  while (ecrit < contenu.size()) {
    ssize_t n = ::write(d.fd, contenu.data() + ecrit, contenu.size() - ecrit);
    if (n < 0) {
      if (errno == EINTR) continue;
      return echouer(erreur());
    }
    ecrit += static_cast<size_t>(n);
  }
  if (::fsync(d.fd) != 0) return echouer(erreur());
  int fd = d.fd;
  d.fd = -1;
  if (::close(fd) != 0) return echouer(erreur());
  if (::rename(temporaire.c_str(), nom.c_str()) != 0) return echouer(erreur());
  // The rename itself reaches the disk with the directory. The new text is in place
  // by now, so a directory that cannot be flushed does not turn the save into a failure.
  Descripteur r;
  r.fd = ::open(repertoire.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (r.fd >= 0) (void)::fsync(r.fd);
  return {};
}

bool existe(const std::string& nom) {
  struct stat st;
  return ::stat(nom.c_str(), &st) == 0;
}

bool est_repertoire(const std::string& nom) {
  struct stat st;
  return ::stat(nom.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

bool correspond(std::string_view nom, std::string_view motif) {
  // DOS pattern, case ignored; "*" any run, "?" one character.
  size_t n = 0, m = 0, etoile = std::string_view::npos, reprise = 0;
  auto egal = [](char a, char b) {
    return majuscule(static_cast<unsigned char>(a)) == majuscule(static_cast<unsigned char>(b));
  };
  while (n < nom.size()) {
    if (m < motif.size() && (motif[m] == '?' || egal(motif[m], nom[n]))) {
      ++n;
      ++m;
    } else if (m < motif.size() && motif[m] == '*') {
      etoile = m++;
      reprise = n;
    } else if (etoile != std::string_view::npos) {
      m = etoile + 1;
      n = ++reprise;
    } else {
      return false;
    }
  }
  while (m < motif.size() && motif[m] == '*') ++m;
  return m == motif.size();
}

template <class Garder>
std::vector<std::string> lister(const std::string& repertoire, Garder garder) {
  std::vector<std::string> r;
  std::string dir = repertoire.empty() ? "." : repertoire;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return r;
  while (dirent* e = ::readdir(d)) {
    std::string nom = e->d_name;
    if (nom == "." || nom == "..") continue;
    if (garder(nom_complet(dir, nom), nom)) r.push_back(nom);
  }
  ::closedir(d);
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace

std::vector<std::string> chercher_fichiers(const std::string& repertoire, const std::string& motif) {
  return lister(repertoire, [&](const std::string& complet, const std::string& nom) {
    struct stat st;
    return ::stat(complet.c_str(), &st) == 0 && S_ISREG(st.st_mode) && correspond(nom, motif);
  });
}

std::vector<std::string> sous_repertoires(const std::string& repertoire) {
  std::vector<std::string> r = lister(repertoire, [](const std::string& complet, const std::string&) {
    return est_repertoire(complet);
  });
  char reel[4096];
  std::string dir = repertoire.empty() ? "." : repertoire;
  if (::realpath(dir.c_str(), reel) && std::string(reel) != "/") r.insert(r.begin(), "..");
  return r;
}

std::string trouver_sans_casse(const std::string& repertoire, const std::string& nom) {
  std::string dir = repertoire.empty() ? "." : repertoire;
  struct stat st;
  if (::stat(nom_complet(dir, nom).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return nom;
  std::string cle = majuscules(nom);
  for (const std::string& f : chercher_fichiers(repertoire, "*"))
    if (majuscules(f) == cle) return f;
  return "";
}

std::string nom_complet(const std::string& repertoire, const std::string& nom) {
  if (repertoire.empty()) return nom;
  if (repertoire.back() == '/') return repertoire + nom;
  return repertoire + "/" + nom;
}

std::string repertoire_courant() {
  char tampon[4096];
  if (::getcwd(tampon, sizeof tampon)) return tampon;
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

std::string chemin_absolu(const std::string& chemin) {
  if (!chemin.empty() && chemin.front() == '/') return simplifier_chemin(chemin);
  return simplifier_chemin(nom_complet(repertoire_courant(), chemin));
}

}  // namespace commun
