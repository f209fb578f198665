#include "shell/urgence.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/noms.h"

namespace shell {

namespace {

volatile std::sig_atomic_t signal_recu = 0;
volatile std::sig_atomic_t reveil = -1;  // the view's loop, woken to act at once

extern "C" void noter_signal(int s) {
  signal_recu = s;
  if (reveil >= 0) {
    const int e = errno;
    const char c = 0;
    [[maybe_unused]] ssize_t n = ::write(reveil, &c, 1);
    errno = e;
  }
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
  const std::string texte = app.Prgm_Iso().texte.chaine();
  if (texte.empty()) return "";
  // Always a new file: never through a link someone planted, never over an older rescue;
  // the next free name (NOM.SAV, NOM.SAV1, ...) when one is taken.
  for (const Lieu& lieu : lieux_d_urgence(app.principale->Titre_3.legende)) {
    commun::Echec e;
    for (int n = 0; n < 1000; ++n) {
      std::string nom = n == 0 ? lieu.nom : lieu.nom + std::to_string(n);
      e = commun::creer_fichier_nouveau(nom, texte, lieu.droits);
      if (e.ok()) {
        erreur.clear();
        return nom;
      }
      if (e.code != EEXIST) {
        erreur += (erreur.empty() ? "" : " ") + commun::message_ecriture(nom, e);
        break;
      }
    }
  }
  return "";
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
  app.ecran.veille = [&app, &etat] {
    int s = signal_recu;
    if (s == 0) return;
    std::string erreur;
    std::string nom = Sauvegarde_urgence(app, etat, erreur);
    std::string ligne;
    if (!nom.empty())
      ligne = "Quelmar : programme non sauvegardé écrit dans " + commun::nom_en_utf8(nom);
    else if (!erreur.empty())
      ligne = "Quelmar : " + commun::utf8(erreur);
    app.ecran.arreter(128 + s, ligne);
  };
}

}  // namespace shell
