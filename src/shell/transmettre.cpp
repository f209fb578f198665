/*
 * Runs a program transfer between a file and the machine, either from the transmission window or
 * straight from the command line. The command-line path settles the machine file, reads its
 * settings, then previews, sends or receives; wrong settings end it before any port is opened.
 * Both paths take the port from the same replaceable opener. During a transfer the port code calls
 * back into a progress object, which also passes on the stop request. Each command-line attempt
 * that gets as far as opening the port leaves an entry in the journal.
 */
#include "shell/transmettre.h"

#include <ctime>

#include "commun/chemins.h"
#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/messages_fichiers.h"
#include "commun/noms.h"
#include "reglages/reglages.h"
#include "shell/comparer.h"
#include "shell/fichiers_programme.h"
#include "shell/machine.h"
#include "transmission/envoi.h"
#include "transmission/journal.h"
#include "transmission/reception.h"

namespace shell {

// Empty unless someone sets it: ouvrir then falls back on tr::ouvrir_port. It is read at each
// opening, so a value put here counts from the next transfer.
transmission::fenetre::Ouvreur Ouvreur_transmission;

namespace {

using commun::cp850;
namespace tr = transmission;

std::string nom_seul(const std::string& chemin) {
  std::string dir, nom;
  commun::separer_chemin(chemin, dir, nom);
  return nom.empty() ? chemin : nom;
}

// The progress once a second, and the stop asked.
struct Suivi : commun::Avancement {
  // Set after construction, because its closure reads the state of the transfer; while it is empty
  // no progress is told.
  std::function<std::string()> etat;
  // Both functions are held by reference: a Suivi must not outlive the ones it was built with.
  const std::function<void(const std::string&)>& dire;
  const std::function<bool()>& arret;
  std::time_t dernier = 0;
  Suivi(const std::function<void(const std::string&)>& d, const std::function<bool()>& a) : dire(d), arret(a) {}
  bool continuer(size_t, size_t) override {
    const std::time_t t = std::time(nullptr);
    // However often the transfer calls, a line is told only when the clock's second has changed;
    // dernier = 0 lets the first call speak at once. The stop is asked at every call, outside this
    // test.
    if (t != dernier && etat) {
      dernier = t;
      dire(Vers_locale(etat()));
    }
    return !(arret && arret());
  }
};

// Only sens is converted, since the callers pass it as a UTF-8 literal; fichier and resultat are
// stored as they come.
void journal(const std::string& machine, const char* sens, const std::string& fichier, size_t octets,
             const std::string& resultat) {
  tr::journaliser(tr::fichier_journal(),
                  {std::time(nullptr), nom_seul(machine), cp850(sens), fichier, octets, resultat});
}

tr::Ouverture ouvrir(const tr::Reglages_transmission& r) {
  return Ouvreur_transmission ? Ouvreur_transmission(r) : tr::ouvrir_port(r);
}

}  // namespace

void Transmission_Click(ui::Application& app, Etat& etat) {
  transmission::fenetre::Demande d;
  d.fichier_machine = etat.Fichier_machine;
  // The window gets a pointer to the live settings and closures over app and etat, so both must
  // outlive any use of them.
  d.reglages = &etat.reglages;
  d.relire_reglages = [&app, &etat] { Lire_reglages_machine(app, etat); };
  d.ouvrir_programme = [&app, &etat](const std::string& f) { return Ouvrir_apres_question(app, etat, f); };
  d.ouvrir = Ouvreur_transmission;
  transmission::fenetre::Montrer_Transmission(app, d);
}

std::string Machine_de_transmission(const std::string& donnee, std::string& raison,
                                    const catalogue::fenetre::Choix_machines& choix) {
  if (!donnee.empty()) return Fichier_machine_donne(choix.lieux, donnee);
  // A remembered file that has since gone is passed over, and the search goes on in the current
  // directory.
  if (!choix.derniere.empty() && commun::existe(choix.derniere)) return choix.derniere;
  const std::vector<std::string> machines = commun::chercher_fichiers("", "quel_??.dat");
  // With two or more candidates nothing is guessed: the caller gets "" and a reason asking for -m.
  if (machines.size() == 1) return machines[0];
  raison = machines.empty() ? "aucun fichier machine (quel_??.dat) dans ce répertoire : donnez-le avec -m"
                            : "plusieurs fichiers machine dans ce répertoire : choisissez-en un avec -m";
  return "";
}

int Transmettre_en_ligne(const Transmission_demandee& demande, const std::string& donnee,
                         const catalogue::fenetre::Choix_machines& choix, std::string& sortie,
                         const std::function<void(const std::string&)>& dire, const std::function<bool()>& arret) {
  using Sens = Transmission_demandee::Sens;
  auto faute = [&](const std::string& cp) { dire("quelmar : " + Vers_locale(cp)); };
  std::string raison;
  const std::string machine = Machine_de_transmission(donnee, raison, choix);
  if (machine.empty()) {
    dire("quelmar : " + raison);
    return 2;
  }
  // premiere is not used afterwards: this read makes an unreadable machine file end here with its
  // own message and 2.
  std::string premiere;
  if (commun::Echec e = commun::lire_premiere_ligne(machine, premiere); !e.ok()) {
    faute(commun::message_lecture(machine, e));
    return 2;
  }
  const reglages::Reglages lus = reglages::lire_reglages_machine(machine);
  std::vector<reglages::Message> fautes;
  const tr::Reglages_transmission r = transmission::fenetre::reglages_de(lus, &fautes);
  if (!fautes.empty()) {
    for (const reglages::Message& m : fautes) faute(m.texte);
    return 2;
  }

  if (demande.sens != Sens::recevoir) {
    const std::string nom = commun::nom_affiche(demande.cible);
    std::string programme;
    if (commun::Echec e = commun::lire_fichier(nom, programme, ui::LONGUEUR_MAX_TEXTE); !e.ok()) {
      faute(commun::message_lecture(nom, e));
      return 1;
    }
    // The preview returns before the port is opened, and it leaves no journal entry.
    if (demande.sens == Sens::apercu) {
      const tr::Apercu_envoi a = tr::apercu_envoi(programme, r);
      for (const tr::Ligne_apercu& l : a.lignes) {
        std::string s;
        for (const tr::Morceau_apercu& m : l) s += m.texte;
        sortie += Vers_locale(s) + "\n";
      }
      dire(Vers_locale(a.resume));
      return 0;
    }
    const tr::Envoi envoi = tr::preparer_envoi(programme, r);
    // Zero means that every line passes. Any other value is the number of the offending line,
    // refused before the port is opened so that the machine never gets half a program.
    if (envoi.ligne_hors_7_bits) {
      faute(cp850("La ligne ") + std::to_string(envoi.ligne_hors_7_bits) +
            cp850(" a un caractère qui ne passe pas en 7 bits : rien n'a été envoyé."));
      return 1;
    }
    dire(Vers_locale(resume_liaison(r)));
    tr::Ouverture o = ouvrir(r);
    if (!o.ok()) {
      faute(o.message);
      journal(machine, "envoi", nom, 0, o.message);
      return 1;
    }
    // envoyer fills etat while suivi's closure reads it, so it is declared first and lives through
    // the whole call.
    tr::Etat_envoi etat;
    Suivi suivi(dire, arret);
    suivi.etat = [&etat] { return tr::texte_etat_envoi(etat); };
    const tr::Resultat_envoi res = tr::envoyer(o.port, envoi, r, suivi, &etat);
    if (o.port.fermer) o.port.fermer();
    dire(Vers_locale(res.message));
    journal(machine, "envoi", nom, res.octets, res.message);
    return res.reussi ? 0 : 1;
  }

  std::string dossier = demande.cible.empty() ? tr::dossier_reception(r, commun::repertoire_courant())
                                              : commun::nom_affiche(demande.cible);
  if (!commun::est_repertoire(dossier)) {
    faute(cp850("Le dossier ") + dossier + cp850(" n'existe pas."));
    return 1;
  }
  dire(Vers_locale(resume_liaison(r)));
  tr::Ouverture o = ouvrir(r);
  if (!o.ok()) {
    faute(o.message);
    journal(machine, "réception", dossier, 0, o.message);
    return 1;
  }
  tr::Etat_reception etat;
  Suivi suivi(dire, arret);
  suivi.etat = [&etat] { return tr::texte_etat_reception(etat); };
  const tr::Resultat_reception recu = tr::recevoir(o.port, r, suivi, &etat, demande.attente);
  if (o.port.fermer) o.port.fermer();
  // A failed reception does not return here: what did arrive still goes to enregistrer_reception.
  // The exit code is 0 only when both the reception and the saving succeeded.
  if (!recu.reussi) dire(Vers_locale(recu.message));
  const tr::Enregistrement en = tr::enregistrer_reception(recu, r, dossier, std::time(nullptr));
  dire(Vers_locale(en.message));
  std::string fichiers;
  for (const std::string& f : en.fichiers) {
    sortie += Vers_locale(f) + "\n";
    fichiers += (fichiers.empty() ? "" : " ") + f;
  }
  // With no file written, the journal names the folder instead.
  journal(machine, "réception", fichiers.empty() ? dossier : fichiers, recu.texte.size(), en.message);
  return recu.reussi && en.reussi ? 0 : 1;
}

}  // namespace shell
