#include "shell/urgence.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/noms.h"
#include "commun/signaux.h"
#include "commun/verrou.h"

namespace shell {

namespace {

commun::Drapeau_signal signal_recu;
std::atomic<int> reveil{-1};  // the view's loop, woken to act at once
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void noter_signal(int s) {
  signal_recu.lever(s);
  if (const int fd = reveil.load(); fd >= 0) {
    const int e = errno;
    const char c = 0;
    [[maybe_unused]] ssize_t n = ::write(fd, &c, 1);
    errno = e;
  }
}

// A file descriptor kept for the rescue, which must find one free when the program has
// used them all.
int reserve = -1;
void garder_reserve() {
  if (reserve < 0) reserve = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}
void liberer_reserve() {
  if (reserve >= 0) ::close(reserve);
  reserve = -1;
}

// What tells one place from another: its directory, as the disk knows it (HOME and TMPDIR
// may be one directory, or the current one).
std::string cle_du_lieu(const std::string& nom) {
  std::string disque, repertoire, base;
  if (!commun::nom_sur_disque(nom, disque)) return nom;
  commun::separer_chemin(disque, repertoire, base);
  struct stat st;
  if (::stat(repertoire.c_str(), &st) != 0) return repertoire;
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// Where an emergency file may go, in order, with its permissions.
struct Lieu {
  std::string nom;
  unsigned droits;
};

std::vector<Lieu> lieux_d_urgence(const std::string& courant) {
  std::vector<Lieu> lieux;
  // Beside the program, readable by whoever may read the program.
  if (!courant.empty()) {
    unsigned droits = 0600;
    if (commun::droits_fichier(courant, droits)) droits &= 0777;
    // ".SAV" after the file's real name, even when code page 850 cannot show it.
    std::string reel;
    std::string nom = commun::nom_sur_disque(courant, reel) ? commun::nom_affiche(reel + ".SAV") : courant + ".SAV";
    lieux.push_back({nom, droits});
  }
  // Named in full, so that the line printed at the end says where it went.
  std::string ici = commun::repertoire_courant();
  lieux.push_back({ici == "." ? "QUELMAR.SAV" : commun::nom_complet(ici, "QUELMAR.SAV"), 0600});
  // A full or read-only disk: the home directory, then the temporary one.
  const char* maison = std::getenv("HOME");
  if (maison && *maison) lieux.push_back({commun::nom_complet(commun::nom_affiche(maison), "QUELMAR.SAV"), 0600});
  const char* temporaire = std::getenv("TMPDIR");
  if (!temporaire || !*temporaire) temporaire = "/tmp";
  lieux.push_back({commun::nom_complet(commun::nom_affiche(temporaire), "QUELMAR.SAV"), 0600});
  return lieux;
}

}  // namespace

std::string Sauvegarde_urgence(ui::Application& app, const Etat& etat, std::string& erreur) {
  erreur.clear();
  if (!app.principale || etat.Prgm_Sauve != 0) return "";
  // Written from the blocks as they are: a copy of a large program may be the memory that
  // is missing.
  const texte::Texte& t = app.Prgm_Iso().texte;
  if (t.empty()) return "";
  auto morceaux = [&t](size_t i) { return i < t.nombre_blocs() ? t.bloc(i) : std::string_view(); };
  // Always a new file, whole or absent: never through a link someone planted, never over an
  // older rescue; the next free name (NOM.SAV, NOM.SAV1, ...) when one is taken. Each place
  // once.
  std::vector<std::string> essayes;
  for (const Lieu& lieu : lieux_d_urgence(app.principale->Titre_3.legende)) {
    std::string cle = cle_du_lieu(lieu.nom);
    bool deja = false;
    for (const std::string& c : essayes) deja = deja || c == cle;
    if (deja) continue;
    essayes.push_back(cle);
    std::string pris;
    commun::Echec e = commun::creer_fichier_nouveau(lieu.nom, morceaux, lieu.droits, pris);
    if (e.ok()) {
      erreur.clear();
      return pris;
    }
    erreur += (erreur.empty() ? "" : " ") + commun::message_ecriture(lieu.nom, e);
  }
  return "";
}

std::string Secours_recent(const std::string& nom) {
  const commun::Identite_fichier programme = commun::identite_fichier(nom);
  if (!programme.connue) return "";
  std::string repertoire, base;
  commun::separer_chemin(nom, repertoire, base);
  const std::string prefixe = base + ".SAV";
  std::string trouve;
  commun::Identite_fichier plus_recent = programme;
  for (const std::string& f : commun::chercher_fichiers(repertoire, prefixe + "*")) {
    if (f.compare(0, prefixe.size(), prefixe) != 0 ||
        f.find_first_not_of("0123456789", prefixe.size()) != std::string::npos)
      continue;
    std::string complet = commun::nom_complet(repertoire, f);
    commun::Identite_fichier id = commun::identite_fichier(complet);
    if (!id.connue || id.par_lien) continue;
    if (id.secondes > plus_recent.secondes ||
        (id.secondes == plus_recent.secondes && id.nanosecondes > plus_recent.nanosecondes)) {
      plus_recent = id;
      trouve = complet;
    }
  }
  return trouve;
}

void Installer_urgence(ui::Application& app, const Etat& etat) {
  reveil = app.ecran.descripteur_reveil;
  struct sigaction sa{};
  sa.sa_handler = noter_signal;
  sigemptyset(&sa.sa_mask);
  // Installed after the toolkit's own (the terminal is taken first), which would end the
  // program at once on an interrupt or a quit from outside. The keyboard sends neither: the
  // terminal is raw.
  const int signaux_fin[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};
  for (int s : signaux_fin) sigaction(s, &sa, nullptr);
  // A mask inherited from the parent must not keep the program from saving.
  sigset_t signaux;
  sigemptyset(&signaux);
  for (int s : signaux_fin) sigaddset(&signaux, s);
  sigprocmask(SIG_UNBLOCK, &signaux, nullptr);
  garder_reserve();
  app.ecran.veille = [&app, &etat] {
    const int s = signal_recu.prendre();
    if (s == 0) return;
    liberer_reserve();
    std::string erreur;
    std::string nom = Sauvegarde_urgence(app, etat, erreur);
    if (nom.empty() && !erreur.empty() && s != SIGHUP) {
      // Someone is still there to save it by hand: the program stays.
      garder_reserve();
      app.ecran.message("Quelmar",
                        commun::cp850("Quelmar a reçu l'ordre de s'arrêter, mais le programme non sauvegardé n'a "
                                      "pu être écrit nulle part :\r\n") +
                            erreur +
                            commun::cp850("\r\n\r\nQuelmar reste ouvert : enregistrez le programme ailleurs "
                                          "(Sauvegarder sous), puis quittez."),
                        ui::Boutons::ok);
      return;
    }
    std::string ligne;
    if (!nom.empty())
      ligne = "Quelmar : programme non sauvegardé écrit dans " + commun::nom_tel_quel(nom);
    else if (!erreur.empty())
      ligne = "Quelmar : " + commun::utf8(erreur);
    commun::lacher_verrous_du_processus();
    app.ecran.arreter(128 + s, ligne);
  };
}

}  // namespace shell
