#include "shell/urgence.h"

#include <csignal>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/fichiers.h"

namespace shell {

namespace {

volatile std::sig_atomic_t signal_recu = 0;

extern "C" void noter_signal(int s) { signal_recu = s; }

}  // namespace

int Signal_recu() { return signal_recu; }

std::string Sauvegarde_urgence(ui::Application& app, std::string& erreur) {
  erreur.clear();
  if (!app.quelmarf || app.Prgm_Sauve != 0) return "";
  const std::string& texte = app.Prgm_Iso().texte;
  if (texte.empty()) return "";
  std::string courant = (*app.quelmarf)["Titre_3"].legende;
  // Beside the file, else (no file, or its directory gone or closed to writing) in the
  // current directory.
  std::vector<std::string> noms;
  if (!courant.empty()) noms.push_back(courant + ".SAV");
  noms.push_back("QUELMAR.SAV");
  for (const std::string& nom : noms) {
    commun::Echec e = commun::ecrire_fichier(nom, texte);
    if (e.ok()) {
      erreur.clear();
      return nom;
    }
    erreur += (erreur.empty() ? "" : " ") + commun::message_ecriture(nom, e);
  }
  return "";
}

void Installer_urgence(ui::Application& app) {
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
  app.ecran.veille = [&app] {
    int s = signal_recu;
    if (s == 0) return;
    std::string erreur;
    std::string nom = Sauvegarde_urgence(app, erreur);
    std::string ligne;
    if (!nom.empty())
      ligne = "Quelmar : programme non sauvegardé écrit dans " + commun::utf8(nom);
    else if (!erreur.empty())
      ligne = "Quelmar : " + commun::utf8(erreur);
    app.ecran.arreter(128 + s, ligne);
  };
}

}  // namespace shell
