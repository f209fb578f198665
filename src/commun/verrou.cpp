/*
 * Claims a program by creating a small text file beside it with O_EXCL, so that of several
 * processes trying at once one succeeds. When the file exists, its content decides: a holder on
 * another host or still running is reported, a stale file is removed and the creation tried again.
 * A mutex-guarded list of the files held lets the exit handler remove them, while letting go of
 * one lock first checks that the file still names this process.
 */
#include "commun/verrou.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "commun/chemins.h"
#include "commun/noms.h"

namespace commun {

namespace {

// The locks of this process, removed by its end, std::exit included (a signal's rescue).
std::vector<std::string>& tenus() {
  // Allocated once and never freed, so the list is still there when the exit handler runs,
  // whatever the order static objects are destroyed in; garde() does the same for its mutex.
  static auto* t = new std::vector<std::string>;
  return *t;
}
std::mutex& garde() {
  static auto* m = new std::mutex;
  return *m;
}

void tout_lacher() {
  std::lock_guard<std::mutex> g(garde());
  for (const std::string& f : tenus()) ::unlink(f.c_str());
  tenus().clear();
}

void retenir(const std::string& f) {
  static bool inscrit = false;
  std::lock_guard<std::mutex> g(garde());
  // One registration serves the whole process; if atexit fails, inscrit stays false and the next
  // lock tries again.
  if (!inscrit) inscrit = std::atexit(tout_lacher) == 0;
  tenus().push_back(f);
}

void oublier(const std::string& f) {
  std::lock_guard<std::mutex> g(garde());
  auto& t = tenus();
  for (auto i = t.begin(); i != t.end(); ++i)
    if (*i == f) {
      t.erase(i);
      return;
    }
}

std::string hote() {
  char h[HOST_NAME_MAX + 1] = {};
  // One byte less than the zeroed array, so a truncated name still ends with a null.
  if (::gethostname(h, sizeof h - 1) != 0) return "";
  return h;
}

std::string utilisateur() {
  if (passwd* p = ::getpwuid(::geteuid()); p && p->pw_name) return p->pw_name;
  if (const char* u = std::getenv("USER")) return u;
  return std::to_string(::geteuid());
}

std::string contenu_de(const Occupant& o) {
  return "quelmar\n" + o.utilisateur + "\n" + o.hote + "\n" + std::to_string(o.processus) + "\n";
}

// Reads a lock (never through a link, never waiting): false when it is no lock of ours.
bool lire(const std::string& fichier, Occupant& o) {
  int fd = ::open(fichier.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  char tampon[1024];
  ssize_t n = ::read(fd, tampon, sizeof tampon);
  ::close(fd);
  if (n <= 0) return false;
  std::string_view t(tampon, static_cast<size_t>(n));
  std::vector<std::string> lignes;
  while (!t.empty()) {
    size_t fin = t.find('\n');
    lignes.emplace_back(t.substr(0, fin));
    t.remove_prefix(fin == std::string_view::npos ? t.size() : fin + 1);
  }
  if (lignes.size() < 4 || lignes[0] != "quelmar") return false;
  o.utilisateur = lignes[1];
  o.hote = lignes[2];
  char* fin = nullptr;
  // The number must fill the whole line: "12a" leaves fin on the 'a', an empty line gives 0, and
  // both are refused.
  o.processus = std::strtol(lignes[3].c_str(), &fin, 10);
  return fin && *fin == '\0' && o.processus > 0;
}

// Whether the process of a lock of this host is a Quelmar still running.
bool vivant(long processus) {
  // Signal 0 delivers nothing and only tests: EPERM still means the process exists, so ESRCH alone
  // proves it gone.
  if (::kill(static_cast<pid_t>(processus), 0) != 0 && errno == ESRCH) return false;
  int fd = ::open(("/proc/" + std::to_string(processus) + "/comm").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;  // no way to tell: it may be one
  char nom[32] = {};
  ssize_t n = ::read(fd, nom, sizeof nom - 1);
  ::close(fd);
  return n > 0 && std::strncmp(nom, "quelmar", 7) == 0;
}

bool creer(const std::string& fichier, const std::string& contenu) {
  int fd = ::open(fichier.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, contenu.data(), contenu.size()) == static_cast<ssize_t>(contenu.size());
  ::close(fd);
  if (!ok) ::unlink(fichier.c_str());
  return ok;
}

}  // namespace

void lacher_verrous_du_processus() { tout_lacher(); }

std::string nom_verrou(const std::string& nom) {
  std::string repertoire, base;
  separer_chemin(nom, repertoire, base);
  // Only the last part changes: with base "P.NC", "dir/P.NC" becomes "dir/.P.NC.qlk".
  return nom.substr(0, nom.size() - base.size()) + "." + base + ".qlk";
}

Verrou::Verrou(Verrou&& v) noexcept : fichier_(std::move(v.fichier_)), programme_(std::move(v.programme_)) {
  // A moved-from string has no promised content, so v is emptied by hand: its destructor must find
  // nothing to remove.
  v.fichier_.clear();
  v.programme_.clear();
}

Verrou& Verrou::operator=(Verrou&& v) noexcept {
  if (this != &v) {
    lacher();
    fichier_ = std::move(v.fichier_);
    programme_ = std::move(v.programme_);
    v.fichier_.clear();
    v.programme_.clear();
  }
  return *this;
}

void Verrou::lacher() {
  if (fichier_.empty()) return;
  // Only our own: one taken over meanwhile by another stays.
  Occupant o;
  if (lire(fichier_, o) && o.processus == static_cast<long>(::getpid()) && o.hote == hote())
    ::unlink(fichier_.c_str());
  oublier(fichier_);
  fichier_.clear();
  programme_.clear();
}

Prise prendre_verrou(const std::string& nom, Verrou& v, Occupant& qui) {
  v.lacher();
  std::string disque;
  if (!nom_sur_disque(nom, disque)) return Prise::impossible;
  const std::string fichier = nom_verrou(disque);
  const Occupant moi{utilisateur(), hote(), static_cast<long>(::getpid())};
  // The second round follows the removal of a stale file; should another process create its own in
  // between, that round reads it and judges it like any other.
  for (int essai = 0; essai < 2; ++essai) {
    if (creer(fichier, contenu_de(moi))) {
      v.fichier_ = fichier;
      v.programme_ = nom;
      retenir(fichier);
      return Prise::prise;
    }
    if (errno != EEXIST) return Prise::impossible;
    Occupant o;
    if (!lire(fichier, o)) return Prise::impossible;
    // Another of ours, or one on another host (whose processes are not ours to see).
    if (o.hote != moi.hote || (o.processus != moi.processus && vivant(o.processus))) {
      qui = o;
      return Prise::occupee;
    }
    // Left by a process gone (or by this one): taken over.
    if (::unlink(fichier.c_str()) != 0) return Prise::impossible;
  }
  return Prise::impossible;
}

}  // namespace commun
