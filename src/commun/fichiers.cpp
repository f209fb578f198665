#include "commun/fichiers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <cstdio>
#include <string_view>
#include <vector>

#include "commun/cp850.h"
#include "commun/noms.h"

namespace commun {

bool Echec::plus_de_canal() const { return code == EMFILE || code == ENFILE; }

namespace {

// Owns one open descriptor, -1 meaning none, and closes it on every return path. Code that closes
// fd itself must set it back to -1, or the destructor would close that number again, perhaps after
// it has been given to another file.
struct Descripteur {
  int fd = -1;
  ~Descripteur() {
    if (fd >= 0) ::close(fd);
  }
};

// An Echec with code 0 means success, so a failure that left errno at 0 is given as EIO.
int erreur() { return errno != 0 ? errno : EIO; }

// Writes all of m; 0, or the errno of the write that failed.
int ecrire_tout(int fd, std::string_view m) {
  // write may take fewer bytes than asked: if 4096 of 10000 go out, the view shrinks to the
  // remaining 5904 and the loop goes on. A call interrupted by a signal before writing anything is
  // simply repeated.
  while (!m.empty()) {
    ssize_t n = ::write(fd, m.data(), m.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return erreur();
    }
    m.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// A write an interrupted save leaves behind: ".NAME.XXXXXX" beside the file. ".NAME.XXXXXX"
// must stay a valid name when NAME is already near the longest one.
std::string prefixe_temporaire(std::string base) {
  // The 8 are the two dots and the six characters mkostemp fills in. With a NAME_MAX of 255 the
  // base is cut to 247 bytes, and 247 + 8 is just 255. ecrire_fichier and temporaire_recent both
  // build the prefix here, so the search finds what a save created.
  const size_t longueur_max = NAME_MAX - 8;
  if (base.size() > longueur_max) base.resize(longueur_max);
  return "." + base + ".";
}

// What the name is as a link (nom on disk): the link's own text, when it is one.
void lire_lien(const std::string& nom, Identite_fichier& id) {
  struct stat l;
  id.par_lien = ::lstat(nom.c_str(), &l) == 0 && S_ISLNK(l.st_mode);
  id.lien.clear();
  if (!id.par_lien) return;
  char cible[PATH_MAX];
  ssize_t n = ::readlink(nom.c_str(), cible, sizeof cible);
  if (n > 0) id.lien.assign(cible, static_cast<size_t>(n));
}

void retenir(const struct stat& st, Identite_fichier& id) {
  id.connue = true;
  id.appareil = static_cast<unsigned long long>(st.st_dev);
  id.inoeud = static_cast<unsigned long long>(st.st_ino);
  id.taille = static_cast<long long>(st.st_size);
  id.secondes = static_cast<long long>(st.st_mtim.tv_sec);
  id.nanosecondes = static_cast<long long>(st.st_mtim.tv_nsec);
}

// A name that is no regular file: a directory, or a device, a pipe, a socket.
int pas_un_fichier(const struct stat& st) { return S_ISDIR(st.st_mode) ? EISDIR : PAS_ORDINAIRE; }

// Opens a file to read it, and says what it is (st). Only a regular file is read: the open
// does not wait for a pipe's writer nor take a terminal, and the rest is refused.
Echec ouvrir_pour_lire(const std::string& nom_montre, Descripteur& d, struct stat& st, std::string* disque = nullptr) {
  std::string nom;
  if (!nom_sur_disque(nom_montre, nom)) return {EILSEQ};
  d.fd = ::open(nom.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (d.fd < 0) {
    // A socket, or a device without its driver, cannot even be opened: it is still not a file.
    int code = erreur();
    if (code != EMFILE && code != ENFILE && ::stat(nom.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      return {pas_un_fichier(st)};
    return {code};
  }
  if (::fstat(d.fd, &st) != 0) return {erreur()};
  if (!S_ISREG(st.st_mode)) return {pas_un_fichier(st)};
  int drapeaux = ::fcntl(d.fd, F_GETFL);
  if (drapeaux >= 0) (void)::fcntl(d.fd, F_SETFL, drapeaux & ~O_NONBLOCK);
  if (disque) *disque = std::move(nom);
  return {};
}

// Whether the user may write an existing file, judged from its permission bits: a file
// without any write bit is refused to root too.
Echec droit_d_ecrire(const std::string& nom, const struct stat& st) {
  // A rename needs rights on the directory only, so without this check a save would quietly
  // replace a read-only file. Mode 0444 has no bit in common with 0222 and is refused before the
  // root test, because root passes the access checks whatever the bits are.
  if ((st.st_mode & 0222) == 0) return {ECRITURE_INTERDITE};
  if (::geteuid() == 0) return {};
  // AT_EACCESS judges by the effective user, the one that open and rename use, rather than the
  // real one.
  if (::faccessat(AT_FDCWD, nom.c_str(), W_OK, AT_EACCESS) == 0) return {};
  if (errno == EACCES || errno == EPERM) return {ECRITURE_INTERDITE};
  if (errno == EROFS) return {EROFS};
  // Another error does not prove the file protected; the save goes on and its own calls report
  // what is wrong.
  return {};
}

}  // namespace

Echec lire_fichier(const std::string& nom_montre, std::string& contenu, size_t limite) {
  std::string lu;
  // The pieces gather in a local string, so contenu keeps its old value when the reading fails
  // halfway.
  Echec e = lire_fichier(nom_montre, limite, [&lu](std::string_view m) { lu.append(m); }, sans_avancement());
  if (e.ok()) contenu = std::move(lu);
  return e;
}

Echec lire_fichier(const std::string& nom_montre, size_t limite, const std::function<void(std::string_view)>& morceau,
                   Avancement& avancement, Identite_fichier* identite) {
  Descripteur d;
  struct stat st;
  std::string disque;
  if (Echec e = ouvrir_pour_lire(nom_montre, d, st, &disque); !e.ok()) return e;
  if (identite) {
    *identite = {};
    retenir(st, *identite);
    lire_lien(disque, *identite);
  }
  if (limite > 0 && st.st_size > static_cast<off_t>(limite)) return {EFBIG};
  const size_t attendu = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  // Sized for the file (one byte more sees its end in the same read), at most 1 MiB, and
  // left uninitialised: a small file costs a small read.
  const size_t taille = std::clamp<size_t>(attendu + 1, 4096, size_t{1} << 20);
  std::unique_ptr<char[]> tampon = std::make_unique_for_overwrite<char[]>(taille);
  size_t lu = 0;
  for (;;) {
    if (!avancement.continuer(lu, std::max(attendu, lu))) return {ECANCELED};
    ssize_t n = ::read(d.fd, tampon.get(), taille);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {erreur()};
    }
    if (n == 0) break;
    lu += static_cast<size_t>(n);
    if (limite > 0 && lu > limite) return {EFBIG};
    morceau(std::string_view(tampon.get(), static_cast<size_t>(n)));
  }
  return {};
}

Echec lire_premiere_ligne(const std::string& nom_montre, std::string& ligne, size_t limite) {
  Descripteur d;
  struct stat st;
  if (Echec e = ouvrir_pour_lire(nom_montre, d, st); !e.ok()) return e;
  std::string lu;
  char tampon[512];
  while (lu.size() < limite) {
    // Asking for no more than the room left keeps the line within limite: with a limite of 600, a
    // first full read of 512 is followed by a request for 88.
    ssize_t n = ::read(d.fd, tampon, std::min(sizeof tampon, limite - lu.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      return {erreur()};
    }
    if (n == 0) break;
    std::string_view morceau(tampon, static_cast<size_t>(n));
    size_t fin = morceau.find_first_of("\r\n");
    // Without a line end in this piece, fin is npos and substr takes all of it. An end of file
    // before any line end gives what was read, so an empty file gives an empty line and success.
    lu.append(morceau.substr(0, fin));
    if (fin != std::string_view::npos) break;
  }
  ligne = std::move(lu);
  return {};
}

Echec ecrire_fichier(const std::string& nom_montre, const std::string& contenu) {
  // The whole text is piece 0 and piece 1 is empty, which ends the writing. An empty contenu stops
  // at piece 0 and still makes an empty file.
  return ecrire_fichier(
      nom_montre, contenu.size(), [&contenu](size_t i) { return i == 0 ? std::string_view(contenu) : std::string_view(); },
      sans_avancement());
}

Echec ecrire_fichier(const std::string& nom_montre, size_t taille, const std::function<std::string_view(size_t)>& morceaux,
                     Avancement& avancement, Identite_fichier* identite) {
  std::string nom;
  if (!nom_sur_disque(nom_montre, nom)) return {EILSEQ};
  const std::string nom_donne = nom;
  // A symbolic link is written through: the link stays and its target gets the new text.
  // The system follows it, with its own protections (a link planted in a shared sticky
  // directory is refused there), and its target is then found; a link left dangling is
  // replaced itself.
  struct stat lien;
  if (::lstat(nom.c_str(), &lien) == 0 && S_ISLNK(lien.st_mode)) {
    Descripteur c;
    c.fd = ::open(nom.c_str(), O_PATH | O_CLOEXEC);
    if (c.fd >= 0) {
      struct stat cible, vu;
      char reel[PATH_MAX];
      if (::fstat(c.fd, &cible) != 0) return {erreur()};
      if (!S_ISREG(cible.st_mode)) return {pas_un_fichier(cible)};
      // Swapped again between the two looks: nothing is written.
      if (!::realpath(nom.c_str(), reel) || ::stat(reel, &vu) != 0 || vu.st_dev != cible.st_dev ||
          vu.st_ino != cible.st_ino)
        return {EBUSY};
      nom = reel;
    } else if (errno != ENOENT) {
      return {erreur()};
    }
  }
  std::string repertoire, base;
  separer_chemin(nom, repertoire, base);
  // Beside the file: its name up to the last part, as it stands.
  std::string temporaire = nom.substr(0, nom.size() - base.size()) + prefixe_temporaire(base) + "XXXXXX";
  struct stat st;
  bool ancien = ::stat(nom.c_str(), &st) == 0;
  if (ancien && !S_ISREG(st.st_mode)) return {pas_un_fichier(st)};
  if (ancien) {
    Echec e = droit_d_ecrire(nom, st);
    if (!e.ok()) return e;
  }
  // Root could make the temporary file in a directory closed to writing; its bits say no.
  struct stat sr;
  if (::geteuid() == 0 && ::stat(repertoire.c_str(), &sr) == 0 && (sr.st_mode & 0222) == 0) return {EACCES};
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
  // The pieces gathered into writes of about a megabyte; a stop leaves the old file whole.
  std::string tampon;
  size_t ecrit = 0;
  auto ecrire = [&](std::string_view m) -> int {
    if (int code = ecrire_tout(d.fd, m)) return code;
    ecrit += m.size();
    return 0;
  };
  constexpr size_t GROUPE = size_t{1} << 20;
  for (size_t i = 0;; ++i) {
    std::string_view m = morceaux(i);
    if (m.empty()) break;
    if (tampon.size() + m.size() > GROUPE && !tampon.empty()) {
      if (!avancement.continuer(ecrit, taille)) return echouer(ECANCELED);
      if (int code = ecrire(tampon)) return echouer(code);
      tampon.clear();
    }
    if (m.size() >= GROUPE) {
      if (int code = ecrire(m)) return echouer(code);
    } else {
      tampon.append(m);
    }
  }
  if (int code = ecrire(tampon)) return echouer(code);
  if (!avancement.continuer(ecrit, taille)) return echouer(ECANCELED);
  if (::fsync(d.fd) != 0) return echouer(erreur());
  // The flush may take seconds (a key, a network disk): a stop asked meanwhile still holds.
  if (!avancement.continuer(ecrit, taille)) return echouer(ECANCELED);
  struct stat ecrit_st;
  bool vu = ::fstat(d.fd, &ecrit_st) == 0;
  int fd = d.fd;
  d.fd = -1;
  if (::close(fd) != 0) return echouer(erreur());
  if (::rename(temporaire.c_str(), nom.c_str()) != 0) return echouer(erreur());
  if (identite) {
    *identite = {};
    if (vu) retenir(ecrit_st, *identite);
    lire_lien(nom_donne, *identite);
  }
  // The rename itself reaches the disk with the directory. The new text is in place
  // by now, so a directory that cannot be flushed does not turn the save into a failure.
  Descripteur r;
  r.fd = ::open(repertoire.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (r.fd >= 0) (void)::fsync(r.fd);
  return {};
}

Echec creer_fichier_nouveau(const std::string& nom_montre, const std::string& contenu, unsigned droits) {
  std::string nom;
  if (!nom_sur_disque(nom_montre, nom)) return {EILSEQ};
  Descripteur d;
  // O_EXCL makes the test for an existing name and the creation one single step, and a link counts
  // as existing. The file starts with 0600, closed to others until the wanted bits are set.
  d.fd = ::open(nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (d.fd < 0) return {erreur()};
  // Removing the name is right here because O_EXCL proved that this call created it; a failed open
  // returns earlier and removes nothing.
  auto echouer = [&](int code) {
    ::close(d.fd);
    d.fd = -1;
    ::unlink(nom.c_str());
    return Echec{code};
  };
  // Exactly these bits, whatever the umask; best effort on a file system without any.
  (void)::fchmod(d.fd, static_cast<mode_t>(droits & 07777));
  if (int code = ecrire_tout(d.fd, contenu)) return echouer(code);
  if (::fsync(d.fd) != 0) return echouer(erreur());
  int fd = d.fd;
  d.fd = -1;
  if (::close(fd) != 0) {
    ::unlink(nom.c_str());
    return {erreur()};
  }
  return {};
}

Echec creer_fichier_nouveau(const std::string& nom_montre, const std::function<std::string_view(size_t)>& morceaux,
                            unsigned droits, std::string& pris) {
  std::string nom;
  if (!nom_sur_disque(nom_montre, nom)) return {EILSEQ};
  std::string repertoire, base;
  separer_chemin(nom, repertoire, base);
  std::string temporaire = nom.substr(0, nom.size() - base.size()) + prefixe_temporaire(base) + "XXXXXX";
  std::string essai;
  essai.reserve(nom.size() + 4);
  Descripteur d;
  d.fd = ::mkostemp(temporaire.data(), O_CLOEXEC);
  if (d.fd < 0) return {erreur()};
  auto echouer = [&](int code) {
    if (d.fd >= 0) ::close(d.fd);
    d.fd = -1;
    ::unlink(temporaire.c_str());
    return Echec{code};
  };
  (void)::fchmod(d.fd, static_cast<mode_t>(droits & 07777));
  for (size_t i = 0;; ++i) {
    std::string_view m = morceaux(i);
    if (m.empty()) break;
    if (int code = ecrire_tout(d.fd, m)) return echouer(code);
  }
  if (::fsync(d.fd) != 0) return echouer(erreur());
  int fd = d.fd;
  d.fd = -1;
  if (::close(fd) != 0) return echouer(erreur());
  // Only a whole file gets a name: a link refuses one that exists, so no older file is
  // ever replaced. Where the disk has no links (a FAT key), a rename that replaces nothing.
  int code = EEXIST;
  for (int n = 0; n < 1000 && code == EEXIST; ++n) {
    essai = nom;
    if (n > 0) essai += std::to_string(n);
    if (::linkat(AT_FDCWD, temporaire.c_str(), AT_FDCWD, essai.c_str(), 0) == 0) {
      ::unlink(temporaire.c_str());
      code = 0;
    } else if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK) {
      code = ::renameat2(AT_FDCWD, temporaire.c_str(), AT_FDCWD, essai.c_str(), RENAME_NOREPLACE) == 0 ? 0 : erreur();
    } else {
      code = erreur();
    }
  }
  if (code != 0) return echouer(code);
  Descripteur r;
  r.fd = ::open(repertoire.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (r.fd >= 0) (void)::fsync(r.fd);
  pris = nom_affiche(essai);
  return {};
}

Identite_fichier identite_fichier(const std::string& nom_montre) {
  Identite_fichier id;
  std::string nom;
  if (!nom_sur_disque(nom_montre, nom)) return id;
  struct stat st;
  if (::stat(nom.c_str(), &st) == 0) retenir(st, id);
  lire_lien(nom, id);
  return id;
}

Changement comparer(const Identite_fichier& avant, const Identite_fichier& maintenant) {
  if (!avant.connue) return Changement::aucun;
  if (avant.par_lien != maintenant.par_lien || avant.lien != maintenant.lien)
    return maintenant.connue || maintenant.par_lien ? Changement::autre_fichier : Changement::disparu;
  if (!maintenant.connue) return Changement::disparu;
  if (avant.appareil != maintenant.appareil || avant.inoeud != maintenant.inoeud ||
      avant.taille != maintenant.taille || avant.secondes != maintenant.secondes ||
      avant.nanosecondes != maintenant.nanosecondes)
    return Changement::modifie;
  return Changement::aucun;
}

std::string temporaire_recent(const std::string& nom_montre, long long* taille) {
  std::string nom;
  if (!nom_sur_disque(nom_montre, nom)) return "";
  struct stat st;
  if (::stat(nom.c_str(), &st) != 0) return "";
  std::string repertoire, base;
  separer_chemin(nom, repertoire, base);
  const std::string prefixe = prefixe_temporaire(base);
  std::string trouve;
  struct timespec plus_recent = st.st_mtim;
  DIR* d = ::opendir(repertoire.c_str());
  if (!d) return "";
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n.size() != prefixe.size() + 6 || n.compare(0, prefixe.size(), prefixe) != 0) continue;
    struct stat t;
    if (::lstat((repertoire + "/" + n).c_str(), &t) != 0 || !S_ISREG(t.st_mode)) continue;
    if (t.st_mtim.tv_sec > plus_recent.tv_sec ||
        (t.st_mtim.tv_sec == plus_recent.tv_sec && t.st_mtim.tv_nsec > plus_recent.tv_nsec)) {
      plus_recent = t.st_mtim;
      trouve = n;
      if (taille) *taille = static_cast<long long>(t.st_size);
    }
  }
  ::closedir(d);
  if (trouve.empty()) return "";
  return nom_affiche(nom.substr(0, nom.size() - base.size()) + trouve);
}

bool existe(const std::string& nom_montre) {
  std::string nom;
  struct stat st;
  // A name that cannot be written on this system counts as absent. stat follows links, so a link
  // whose target is missing counts as absent too.
  return nom_sur_disque(nom_montre, nom) && ::stat(nom.c_str(), &st) == 0;
}

bool est_repertoire(const std::string& nom_montre) {
  std::string nom;
  struct stat st;
  return nom_sur_disque(nom_montre, nom) && ::stat(nom.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool taille_fichier(const std::string& nom_montre, long long& taille) {
  std::string nom;
  struct stat st;
  // On failure the result is left untouched, so the caller must look at the return value first.
  if (!nom_sur_disque(nom_montre, nom) || ::stat(nom.c_str(), &st) != 0) return false;
  taille = static_cast<long long>(st.st_size);
  return true;
}

bool droits_fichier(const std::string& nom_montre, unsigned& droits) {
  std::string nom;
  struct stat st;
  if (!nom_sur_disque(nom_montre, nom) || ::stat(nom.c_str(), &st) != 0) return false;
  droits = static_cast<unsigned>(st.st_mode & 07777);
  return true;
}

namespace {

// Works on CP850 bytes, one per character, so "?" takes exactly one accented letter. A dot is an
// ordinary character here.
bool correspond(std::string_view nom, std::string_view motif) {
  // DOS pattern, case ignored; "*" any run, "?" one character.
  size_t n = 0, m = 0, etoile = std::string_view::npos, reprise = 0;
  auto egal = [](char a, char b) {
    return majuscule(static_cast<unsigned char>(a)) == majuscule(static_cast<unsigned char>(b));
  };
  while (n < nom.size()) {
    // "*" first: a name may hold a "*" of its own, which the pattern's must not take literally.
    if (m < motif.size() && motif[m] == '*') {
      // Remembers the star and lets it take nothing at first; reprise is where the text after the
      // star is being tried.
      etoile = m++;
      reprise = n;
    } else if (m < motif.size() && (motif[m] == '?' || egal(motif[m], nom[n]))) {
      ++n;
      ++m;
    } else if (etoile != std::string_view::npos) {
      // On a mismatch the latest star takes one character more and the rest is tried again. "ABAC"
      // against "*AC": A fits, B does not fit C, B does not fit A, then AC fits from position 2.
      // Going back to the latest star is enough, as an earlier one could gain nothing by taking
      // more.
      m = etoile + 1;
      n = ++reprise;
    } else {
      return false;
    }
  }
  while (m < motif.size() && motif[m] == '*') ++m;
  // The name is used up, so the pattern fits only if nothing but stars was left in it.
  return m == motif.size();
}

// Sorted by name ignoring case, as the directory search of DOS gave them; the exact name
// breaks a tie.
bool avant(const std::string& a, const std::string& b) {
  std::string ma = majuscules(a), mb = majuscules(b);
  // Without the tie-break, "Note" and "NOTE" would compare equal and std::sort could give them in
  // either order.
  return ma != mb ? ma < mb : a < b;
}

// The entries of a directory that garder keeps (given the full name on disk and the name
// shown), shown.
template <class Garder>
std::vector<std::string> lister(const std::string& repertoire, Garder garder) {
  std::vector<std::string> r;
  std::string dir;
  if (!nom_sur_disque(repertoire.empty() ? "." : repertoire, dir)) return r;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return r;
  std::vector<std::string> reels;
  while (dirent* e = ::readdir(d)) {
    std::string nom = e->d_name;
    if (nom != "." && nom != "..") reels.push_back(nom);
  }
  ::closedir(d);
  // The names are converted together, and the loop below pairs both lists by index, so they must
  // keep the same order and length.
  std::vector<std::string> montres = noms_affiches(dir, reels);
  for (size_t i = 0; i < reels.size(); ++i)
    if (garder(nom_complet(dir, reels[i]), montres[i])) r.push_back(montres[i]);
  std::sort(r.begin(), r.end(), avant);
  return r;
}

}  // namespace

std::vector<std::string> chercher_fichiers(const std::string& repertoire, const std::string& motif) {
  return lister(repertoire, [&](const std::string& complet, const std::string& nom) {
    struct stat st;
    // stat follows links: a link to a regular file is listed, a broken one is not. The pattern is
    // compared with the name shown, not the one on disk.
    return ::stat(complet.c_str(), &st) == 0 && S_ISREG(st.st_mode) && correspond(nom, motif);
  });
}

std::vector<std::string> sous_repertoires(const std::string& repertoire) {
  std::vector<std::string> r = lister(repertoire, [](const std::string& complet, const std::string&) {
    struct stat st;
    return ::stat(complet.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  });
  char reel[PATH_MAX];
  std::string dir;
  // realpath tells whether "." or a relative path is really the root, which has no parent to
  // offer. The ".." goes in after the sort, so it stays first.
  if (nom_sur_disque(repertoire.empty() ? "." : repertoire, dir) && ::realpath(dir.c_str(), reel) &&
      std::string(reel) != "/")
    r.insert(r.begin(), "..");
  return r;
}

std::string trouver_sans_casse(const std::string& repertoire, const std::string& nom) {
  std::string dir = repertoire.empty() ? "." : repertoire;
  std::string exact;
  struct stat st;
  // The exact name wins without a look through the directory, even when others differ from it only
  // by case.
  if (nom_sur_disque(nom_complet(dir, nom), exact) && ::stat(exact.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    return nom;
  std::string cle = majuscules(nom);
  // The list is sorted, so the choice is stable: "note", with both "NOTE" and "Note" present,
  // gives "NOTE".
  for (const std::string& f : chercher_fichiers(repertoire, "*"))
    if (majuscules(f) == cle) return f;
  return "";
}

}  // namespace commun
