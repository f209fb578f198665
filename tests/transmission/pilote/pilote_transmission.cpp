// A command-line driver of the transmission for the tests through socat and TCP:
//   pilote_transmission envoyer FICHIER [cle=valeur...]
//   pilote_transmission recevoir DOSSIER [--attente S] [cle=valeur...]
//   pilote_transmission apercu FICHIER [cle=valeur...]
// The keys are those of the [transmission] section. Progress and messages go to standard
// error; exit 0 on success, 1 on a failure, 2 on a wrong command line. SIGINT or SIGTERM
// stops the transfer as Escape does.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/noms.h"
#include "transmission/envoi.h"
#include "transmission/journal.h"
#include "transmission/port.h"
#include "transmission/reception.h"
#include "transmission/reglages.h"

using namespace transmission;

namespace {

// The handler does nothing but store this flag, which is all it may do at any moment of the
// program; Suivi::continuer reads it between steps of the transfer.
volatile sig_atomic_t arret_demande = 0;
void sur_signal(int) { arret_demande = 1; }

// Messages are held in CP850 and turned into UTF-8 here. They go to standard error, so standard
// output carries just the preview lines or the paths of the saved files.
void dire(const std::string& cp850) { std::fprintf(stderr, "%s\n", commun::utf8(cp850).c_str()); }

// Shows the state once a second; stops when a signal came.
struct Suivi : commun::Avancement {
  std::function<std::string()> etat;
  std::time_t dernier = 0;
  bool continuer(size_t, size_t) override {
    const std::time_t t = std::time(nullptr);
    // dernier starts at 0, so the first call shows the state at once; further calls within the
    // same second of the clock print nothing.
    if (t != dernier && etat) {
      dernier = t;
      dire(etat());
    }
    return !arret_demande;
  }
};

int usage() {
  std::fprintf(stderr,
               "usage : pilote_transmission envoyer FICHIER [cle=valeur...]\n"
               "        pilote_transmission recevoir DOSSIER [--attente S] [cle=valeur...]\n"
               "        pilote_transmission apercu FICHIER [cle=valeur...]\n");
  return 2;
}

void journal(const std::string& sens, const std::string& fichier, size_t octets, const std::string& resultat) {
  Ligne_journal l{std::time(nullptr), "pilote", commun::cp850(sens), fichier, octets, resultat};
  journaliser(fichier_journal(), l);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string commande = argv[1];
  const std::string cible = commun::nom_affiche(argv[2]);
  double attente = 0;
  Textes_reglages textes;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    // As the last argument, --attente has no value: it falls through to the search for "=", finds
    // none and ends in usage().
    if (a == "--attente" && i + 1 < argc) {
      attente = std::atof(argv[++i]);
      continue;
    }
    // The cut is at the first "=", so a value may itself hold one.
    const size_t egal = a.find('=');
    if (egal == std::string::npos) return usage();
    std::string valeur;
    if (!commun::vers_cp850(a.substr(egal + 1), valeur)) return usage();
    textes.emplace_back(a.substr(0, egal), valeur);
  }
  const Lecture_reglages lu = lire_reglages_transmission(textes);
  if (!lu.erreurs.empty()) {
    for (const Erreur_reglage& e : lu.erreurs) dire(e.message);
    return 2;
  }
  const Reglages_transmission& r = lu.reglages;
  // The braces zero the structure, so SA_RESTART is not set and a signal can interrupt a blocking
  // wait instead of letting it resume.
  struct sigaction sa {};
  sa.sa_handler = sur_signal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);

  if (commande == "apercu" || commande == "envoyer") {
    std::string programme;
    const commun::Echec e = commun::lire_fichier(cible, programme, 64u << 20);
    if (!e.ok()) {
      dire(commun::message_lecture(cible, e));
      return 1;
    }
    if (commande == "apercu") {
      const Apercu_envoi a = apercu_envoi(programme, r);
      for (const Ligne_apercu& l : a.lignes) {
        std::string s;
        for (const Morceau_apercu& m : l) s += m.texte;
        std::printf("%s\n", commun::utf8(s).c_str());
      }
      dire(a.resume);
      return 0;
    }
    const Envoi envoi = preparer_envoi(programme, r);
    // 0 means that no line is at fault. The check comes before the port is opened, so a refused
    // program sends nothing at all.
    if (envoi.ligne_hors_7_bits) {
      dire(commun::cp850("La ligne ") + std::to_string(envoi.ligne_hors_7_bits) +
           commun::cp850(" a un caractère qui ne passe pas en 7 bits."));
      return 1;
    }
    Ouverture o = ouvrir_port(r);
    if (!o.ok()) {
      dire(o.message);
      journal("envoi", cible, 0, o.message);
      return 1;
    }
    Etat_envoi etat;
    Suivi suivi;
    // The lambda reads etat by reference while envoyer updates it through the pointer, so etat
    // must live as long as the transfer.
    suivi.etat = [&] { return texte_etat_envoi(etat); };
    const Resultat_envoi res = envoyer(o.port, envoi, r, suivi, &etat);
    o.port.fermer();
    dire(res.message);
    journal("envoi", cible, res.octets, res.message);
    return res.reussi ? 0 : 1;
  }
  if (commande == "recevoir") {
    Ouverture o = ouvrir_port(r);
    if (!o.ok()) {
      dire(o.message);
      journal("réception", cible, 0, o.message);
      return 1;
    }
    Etat_reception etat;
    Suivi suivi;
    suivi.etat = [&] { return texte_etat_reception(etat); };
    const Resultat_reception recu = recevoir(o.port, r, suivi, &etat, attente);
    o.port.fermer();
    if (!recu.reussi) dire(recu.message);
    // This runs after a failed or stopped receive too, so that the bytes already in recu are
    // handed over for saving.
    const Enregistrement en = enregistrer_reception(recu, r, dossier_reception(r, cible), std::time(nullptr));
    dire(en.message);
    std::string fichiers;
    for (const std::string& f : en.fichiers) {
      std::printf("%s\n", commun::utf8(f).c_str());
      fichiers += (fichiers.empty() ? "" : " ") + f;
    }
    // With no file written, the log names the target folder instead.
    journal("réception", fichiers.empty() ? cible : fichiers, recu.texte.size(), en.message);
    // Both steps must succeed: a receive cut short exits 1 even when its bytes were saved.
    return recu.reussi && en.reussi ? 0 : 1;
  }
  // An unknown command gets here after the settings were read, so a wrong setting is reported
  // first.
  return usage();
}
