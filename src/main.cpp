// Quelmar: editor of NC programs in ISO code.
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commun/fichiers.h"
#include "shell/comparer.h"
#include "shell/ligne_commande.h"
#include "shell/prelecture.h"
#include "shell/quelmarf.h"
#include "shell/session.h"
#include "shell/transmettre.h"
#include "ui/terminal/ecran_terminal.h"

namespace {

// Ctrl+C or a kill stops a transfer of the command line as Escape stops the window's: what
// came is kept, and the control is told by the missing end.
volatile sig_atomic_t arret_transmission = 0;
void sur_signal_transmission(int) { arret_transmission = 1; }

// False when the text could not be written (a closed or full output).
bool ecrire(std::FILE* sortie, const std::string& texte) {
  return std::fputs(texte.c_str(), sortie) >= 0 && std::fflush(sortie) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The line is read before the terminal is taken: help and version need none.
  shell::Ligne_commande ligne =
      shell::Lire_ligne_commande(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  using Action = shell::Ligne_commande::Action;
  auto exemples = [] { return shell::Repertoire_exemples(shell::Chemin_executable()); };
  switch (ligne.action) {
    case Action::aide: return ecrire(stdout, shell::Texte_aide(exemples())) ? 0 : 1;
    case Action::version: return ecrire(stdout, shell::Texte_version()) ? 0 : 1;
    case Action::erreur:
      ecrire(stderr, "quelmar : " + ligne.erreur + "\n" + shell::Texte_usage());
      return 2;
    case Action::comparer: {
      std::string sortie, erreurs;
      int statut = shell::Comparer_en_ligne(ligne.comparaison, ligne.options.machine, sortie, erreurs);
      if (!ecrire(stdout, sortie)) statut = 2;
      if (!erreurs.empty()) ecrire(stderr, erreurs);
      return statut;
    }
    case Action::transmettre: {
      struct sigaction sa {};
      sa.sa_handler = sur_signal_transmission;
      sigaction(SIGINT, &sa, nullptr);
      sigaction(SIGTERM, &sa, nullptr);
      // The machine files' places and the machine remembered from the last start.
      shell::Etat session;
      shell::Preparer_session(session, exemples());
      std::string sortie;
      int statut = shell::Transmettre_en_ligne(
          ligne.transmission, ligne.options.machine, session.machines, sortie,
          [](const std::string& l) { ecrire(stderr, l + "\n"); }, [] { return arret_transmission != 0; });
      if (!ecrire(stdout, sortie) && statut == 0) statut = 1;
      return statut;
    }
    case Action::demarrer: break;
  }

  int statut;
  shell::Etat etat;
  // The machine files' places, the last session's memory and the user's settings.
  shell::Preparer_session(etat, exemples());
  {
    // The files given are read while the toolkit waits for the terminal's answerback.
    shell::Prelecture prelecture(ligne.options, etat.machines.lieux);
    ui::terminal::Ecran_terminal ecran;
    if (!ecran.ouvrir()) return 2;
    ui::Application app(ecran);
    statut = shell::Demarrer(app, etat, ligne.options, &prelecture);
  }
  // The terminal is given back by now: what could not be read or kept is said.
  for (const std::string& a : etat.avis) ecrire(stderr, a + "\n");
  return statut;
}
