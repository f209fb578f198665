/*
 * Reads the first line of the machine file and the whole program on a background thread, then
 * hands them over if the files have not changed. The constructor starts the thread, which fills
 * the private Etat; both accessors join it first, so they read its fields without a lock. Each
 * result is kept with the size and date found around its reading. A refused request returns false
 * and leaves the caller's output untouched.
 */
#include "shell/prelecture.h"

#include <sys/stat.h>

#include <system_error>
#include <thread>

#include "commun/avancement.h"
#include "commun/fichiers.h"
#include "commun/signaux.h"
#include "ui/modele.h"

namespace shell {

namespace {

// What identifies a file's content without reading it again.
struct Empreinte {
  bool ok = false;
  long long taille = 0;
  long long secondes = 0, nanosecondes = 0;
  // Two failed stats never compare equal, since ok is required on both sides: a file that could
  // not be examined is refused rather than matched.
  bool operator==(const Empreinte& o) const {
    return ok && o.ok && taille == o.taille && secondes == o.secondes && nanosecondes == o.nanosecondes;
  }
};

Empreinte empreinte(const std::string& nom) {
  struct stat s{};
  if (::stat(nom.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return {};
  return {true, static_cast<long long>(s.st_size), static_cast<long long>(s.st_mtim.tv_sec),
          static_cast<long long>(s.st_mtim.tv_nsec)};
}

struct Sans_arret : commun::Avancement {
  bool continuer(size_t, size_t) override { return true; }
};

}  // namespace

struct Prelecture::Etat {
  std::thread fil;
  std::string machine, premiere;
  Empreinte machine_vue;
  std::string programme;
  texte::Texte texte;
  Empreinte programme_vu;
  bool programme_pris = false;

  // After the first join the thread is no longer joinable, so later calls return at once, as they
  // do when no thread was started.
  void attendre() {
    if (fil.joinable()) fil.join();
  }
};

Prelecture::Prelecture(const Options_demarrage& options, std::vector<catalogue::Lieu_machines> lieux)
    : e_(std::make_unique<Etat>()) {
  if (options.machine.empty() && options.programme.empty()) return;
  auto lire = [](Etat* e, const Options_demarrage& options, const std::vector<catalogue::Lieu_machines>& lieux) {
    if (!options.machine.empty()) {
      e->machine = Fichier_machine_donne(lieux, options.machine);
      Empreinte avant = empreinte(e->machine);
      // The file is examined before and after the read; a difference leaves machine_vue not ok,
      // and the line is never handed out.
      if (commun::lire_premiere_ligne(e->machine, e->premiere).ok() && empreinte(e->machine) == avant)
        e->machine_vue = avant;
    }
    if (!options.programme.empty()) {
      e->programme = Programme_donne(options.programme);
      Empreinte avant = empreinte(e->programme);
      if (!avant.ok) return;
      texte::Constructeur_texte lu;
      Sans_arret a;
      commun::Echec r = commun::lire_fichier(
          e->programme, ui::LONGUEUR_MAX_TEXTE, [&lu](std::string_view m) { lu.ajouter(m); }, a);
      // A file changed meanwhile, or one that fails, is left to the usual open and its messages.
      if (r.ok() && empreinte(e->programme) == avant) {
        e->texte = lu.finir();
        e->programme_vu = avant;
      }
    }
  };
  // Nothing here may end the program: out of memory or out of threads, the usual reading
  // takes over, with its own messages.
  try {
    // The signals stay the interface thread's.
    e_->fil = commun::fil_sans_signaux([e = e_.get(), options, lieux = std::move(lieux), lire] {
      try {
        lire(e, options, lieux);
      } catch (const std::exception&) {
        // Without its fingerprint, programme() refuses the text. A machine line already read keeps
        // its own fingerprint and can still be used.
        e->programme_vu = {};
        e->texte = texte::Texte();
      }
    });
  } catch (const std::system_error&) {
  }
}

Prelecture::~Prelecture() { e_->attendre(); }

bool Prelecture::premiere_ligne_machine(const std::string& fichier, std::string& ligne) {
  e_->attendre();
  if (fichier != e_->machine || !(empreinte(fichier) == e_->machine_vue)) return false;
  ligne = e_->premiere;
  return true;
}

bool Prelecture::programme(const std::string& nom, texte::Texte& t) {
  e_->attendre();
  if (e_->programme_pris || nom != e_->programme || !(empreinte(nom) == e_->programme_vu)) return false;
  // The text is moved out below, so a second request has to be refused.
  e_->programme_pris = true;
  t = std::move(e_->texte);
  return true;
}

}  // namespace shell
