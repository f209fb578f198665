/*
 * Appends one tab-separated line per transfer to a log file and keeps that file near a size limit.
 * journaliser makes the directory, builds the line, has raccourcir drop older lines when the new
 * one would pass the limit, then appends and closes. The file is opened anew on each call, so
 * calls share nothing but the file itself.
 */
#include "transmission/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "commun/cp850.h"

namespace transmission {

namespace {

std::string sans_sauts(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return r;
}

// Makes each parent in turn: /a/b gives /a, then /a/b. EEXIST is accepted on the way, but a plain
// file gives it too, so the closing stat checks that a directory stands there.
bool creer_repertoires(const std::string& chemin) {
  for (size_t i = 1; i <= chemin.size(); ++i) {
    if (i < chemin.size() && chemin[i] != '/') continue;
    const std::string partie = chemin.substr(0, i);
    if (::mkdir(partie.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return ::stat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ecrire_tout(int fd, const std::string& s) {
  size_t fait = 0;
  while (fait < s.size()) {
    const ssize_t w = ::write(fd, s.data() + fait, s.size() - fait);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    fait += static_cast<size_t>(w);
  }
  return true;
}

// Keeps the newer half of the lines, through a temporary file renamed over the log.
bool raccourcir(const std::string& fichier) {
  std::string contenu;
  {
    const int fd = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char tampon[65536];
    ssize_t n;
    while ((n = ::read(fd, tampon, sizeof tampon)) > 0) contenu.append(tampon, static_cast<size_t>(n));
    ::close(fd);
    if (n < 0) return false;
  }
  // The cut falls after the first line end from the middle on, so no line is kept in part: with
  // three lines of 3 bytes the search starts at 4, finds the end at 5 and keeps the third.
  const size_t coupe = contenu.find('\n', contenu.size() / 2);
  const std::string reste = coupe == std::string::npos ? std::string() : contenu.substr(coupe + 1);
  std::string temporaire = fichier + ".XXXXXX";
  // Made beside the log, so that the rename stays within one file system and replaces the log in
  // one step.
  const int fd = ::mkstemp(temporaire.data());
  if (fd < 0) return false;
  // Flushed to disk before the rename, or a crash could leave the log's name on an empty file.
  const bool ok = ecrire_tout(fd, reste) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(temporaire.c_str(), fichier.c_str()) != 0) {
    ::unlink(temporaire.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string fichier_journal() {
  const char* etat = std::getenv("XDG_STATE_HOME");
  std::string base;
  if (etat && etat[0] == '/') {
    base = etat;
  } else {
    const char* maison = std::getenv("HOME");
    if (!maison || maison[0] != '/') return "";
    base = std::string(maison) + "/.local/state";
  }
  if (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/quelmar/transmission.log";
}

std::string texte_ligne_journal(const Ligne_journal& l) {
  std::tm t{};
  localtime_r(&l.quand, &t);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &t);
  return std::string(date) + "\t" + commun::utf8(sans_sauts(l.machine)) + "\t" + commun::utf8(sans_sauts(l.sens)) +
         "\t" + commun::utf8(sans_sauts(l.fichier)) + "\t" + std::to_string(l.octets) + "\t" +
         commun::utf8(sans_sauts(l.resultat)) + "\n";
}

bool journaliser(const std::string& fichier, const Ligne_journal& l, size_t limite) {
  if (fichier.empty()) return false;
  const size_t barre = fichier.rfind('/');
  if (barre != std::string::npos && barre > 0 && !creer_repertoires(fichier.substr(0, barre))) return false;
  const std::string ligne = texte_ligne_journal(l);
  struct stat st;
  if (::stat(fichier.c_str(), &st) == 0 && static_cast<size_t>(st.st_size) + ligne.size() > limite &&
      !raccourcir(fichier))
    return false;
  const int fd = ::open(fichier.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool ok = ecrire_tout(fd, ligne);
  // The close stands first in the test so that it also runs when the write failed.
  return ::close(fd) == 0 && ok;
}

}  // namespace transmission
