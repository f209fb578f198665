// Sending and receiving from the shell: the command line's forms and their exit codes, the
// machine taken without -m, F11 and the menu, and the [transmission] mistakes in the box of
// the settings when the machine is chosen.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "commun/cp850.h"
#include "dialogues/dialogues.h"
#include "shell/ligne_commande.h"
#include "shell/quelmarf.h"
#include "shell/transmettre.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using shell::Ligne_commande;
using shell::Transmission_demandee;
using Action = Ligne_commande::Action;
using Sens = Transmission_demandee::Sens;
using soutien::c8;

namespace {

// Each row is parsed by Lire_ligne_commande and checked in one of two ways: a refused line by a
// part of its message, an accepted one by the fields it filled in. Usage errors covered include a
// missing program, an argument too many, two commands on one line and an option that goes with
// another command.
TEST(Transmettre_ligne_commande, Lecture) {
  struct Cas {
    std::vector<std::string> arguments;
    Action action;
    // In the rows that expect an error this is only a filler, as are the target, machine and wait:
    // the loop leaves such rows before comparing them.
    Sens sens;
    std::string cible, machine;
    // Seconds; 0 is what the parser must leave when --attente is not given.
    double attente;
    std::string erreur;  // part of the message
  } cas[] = {
      {{"--envoyer", "O0001.CN", "-m", "QUEL_01.DAT"}, Action::transmettre, Sens::envoyer, "O0001.CN", "QUEL_01.DAT", 0, ""},
      {{"--apercu-envoi", "O0001.CN"}, Action::transmettre, Sens::apercu, "O0001.CN", "", 0, ""},
      {{"--recevoir"}, Action::transmettre, Sens::recevoir, "", "", 0, ""},
      {{"--recevoir", "-m", "QUEL_02.DAT", "recus", "--attente", "20"}, Action::transmettre, Sens::recevoir, "recus",
       "QUEL_02.DAT", 20, ""},
      {{"--recevoir", "--attente=1.5"}, Action::transmettre, Sens::recevoir, "", "", 1.5, ""},
      {{"--envoyer"}, Action::erreur, Sens::envoyer, "", "", 0, "--envoyer demande un programme"},
      {{"--envoyer", "A.CN", "B.CN"}, Action::erreur, Sens::envoyer, "", "", 0, "« B.CN » est de trop"},
      {{"--recevoir", "A", "B"}, Action::erreur, Sens::envoyer, "", "", 0, "« B » est de trop"},
      {{"--envoyer", "A.CN", "--recevoir"}, Action::erreur, Sens::envoyer, "", "", 0, "une seule commande"},
      {{"--envoyer", "A.CN", "--comparer", "A.CN", "B.CN"}, Action::erreur, Sens::envoyer, "", "", 0, "une seule commande"},
      {{"--envoyer", "A.CN", "--attente", "5"}, Action::erreur, Sens::envoyer, "", "", 0, "--attente va avec --recevoir"},
      {{"--recevoir", "--attente", "bientot"}, Action::erreur, Sens::envoyer, "", "", 0, "« bientot »"},
      {{"--envoyer", "A.CN", "+12"}, Action::erreur, Sens::envoyer, "", "", 0, "+LIGNE"},
  };
  for (const Cas& c : cas) {
    std::string trace;
    // The joined arguments name the row in a failure, since the table has no titles.
    for (const std::string& a : c.arguments) trace += a + " ";
    SCOPED_TRACE(trace);
    const Ligne_commande l = shell::Lire_ligne_commande(c.arguments);
    EXPECT_EQ(l.action, c.action) << l.erreur;
    if (c.action == Action::erreur) {
      EXPECT_NE(l.erreur.find(c.erreur), std::string::npos) << l.erreur;
      continue;
    }
    EXPECT_EQ(l.transmission.sens, c.sens);
    EXPECT_EQ(l.transmission.cible, c.cible);
    EXPECT_EQ(l.options.machine, c.machine);
    // The file after --envoyer goes to transmission.cible and must not also be taken as a program
    // to open in the editor.
    EXPECT_EQ(l.options.programme, "");
    // Comparing doubles exactly is fine here, as 0, 1.5 and 20 have exact binary forms.
    EXPECT_EQ(l.transmission.attente, c.attente);
  }
  for (const char* forme : {"quelmar --envoyer PROGRAMME", "quelmar --recevoir [DOSSIER]", "quelmar --apercu-envoi PROGRAMME"})
    EXPECT_NE(shell::Texte_usage().find(forme), std::string::npos) << forme;
}

// A line that takes every byte at once and punches what it is given.
struct Ligne {
  // ecrit piles up over all the openings of the line, while a_envoyer is used up as it is read.
  std::string ecrit, a_envoyer;
  // Simulated seconds: they advance only when a read finds nothing, so a timeout is reached
  // without waiting for real.
  double temps = 0;
  int ouvertures = 0;
  // The functions put in the port hold this, so the Ligne must stay in place and outlive each
  // Ouverture it returns.
  transmission::Ouverture ouvrir(const transmission::Reglages_transmission& r) {
    ++ouvertures;
    transmission::Ouverture o;
    o.port.nom = r.port;
    o.port.ecrire = [this](const char* t, size_t n) {
      ecrit.append(t, n);
      return static_cast<long>(n);
    };
    o.port.lire = [this](char* t, size_t n, double attente) -> long {
      // An empty read costs the whole wait asked for. Without this step the clock would stand
      // still and a reception waiting for its time limit could not see it pass.
      if (a_envoyer.empty()) {
        temps += attente;
        return 0;
      }
      // Gives at most n bytes and keeps the rest for the next read: with n = 4, "%\r\nO0042" gives
      // "%\r\nO" and leaves "0042".
      const size_t k = std::min(n, a_envoyer.size());
      a_envoyer.copy(t, k);
      a_envoyer.erase(0, k);
      return static_cast<long>(k);
    };
    o.port.en_sortie = [] { return 0L; };
    o.port.horloge = [this] { return temps; };
    o.port.fermer = [] {};
    return o;
  }
};

// Runs Transmettre_en_ligne against the simulated line. The scratch directory is the current one,
// so bare names such as O0001.CN are found in it, and the settings and state directories are moved
// inside it to keep the user's own out of the tests.
struct Ligne_de_commande : ::testing::Test {
  soutien::Repertoire_temporaire rep;
  Ligne ligne;
  std::vector<std::string> dit;
  Ligne_de_commande() {
    ::setenv("XDG_CONFIG_HOME", rep.chemin("config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", rep.chemin("etat").c_str(), 1);
    // This hook is global and captures the fixture, hence its reset in the destructor.
    shell::Ouvreur_transmission = [this](const transmission::Reglages_transmission& r) { return ligne.ouvrir(r); };
    rep.ecrire("O0001.CN", "O0001\nG0 X0\nM30\n");
  }
  ~Ligne_de_commande() override {
    // Left in place, the hook would lead a later test into a destroyed fixture.
    shell::Ouvreur_transmission = nullptr;
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_STATE_HOME");
  }
  // Returns the exit code. The messages are cleared before each run, so tout_dit() speaks of the
  // last one alone; sortie is handed over as it is, and the caller empties it where that matters.
  int lancer(Sens sens, const std::string& cible, const std::string& machine, std::string& sortie) {
    Transmission_demandee d;
    d.sens = sens;
    d.cible = cible;
    d.attente = 1;
    dit.clear();
    return shell::Transmettre_en_ligne(d, machine, {}, sortie, [this](const std::string& l) { dit.push_back(l); });
  }
  std::string tout_dit() const {
    std::string s;
    for (const std::string& l : dit) s += l + "\n";
    return s;
  }
};

// Exit codes: 0 for a transfer done, 1 for one that failed, 2 when it could not start. The steps
// build on each other, sharing the same files and the same line, whose counters are not reset.
TEST_F(Ligne_de_commande, Codes_de_sortie) {
  rep.ecrire("QUEL_01.DAT", "Fraiseuse\r\n");
  rep.ecrire("QUEL_01.CFG", "[transmission]\r\nport = tcp:cn:4001\r\nfin_de_bloc = LF\r\n");
  std::string sortie;
  // Without -m: the only machine file of the directory.
  EXPECT_EQ(lancer(Sens::envoyer, "O0001.CN", "", sortie), 0) << tout_dit();
  EXPECT_EQ(ligne.ecrit, "%\nO0001\nG0 X0\nM30\n%\n");
  // The 20 bytes count the % lines and the line ends: 2 + 6 + 6 + 4 + 2.
  EXPECT_NE(tout_dit().find("Envoi terminé : 20 octets"), std::string::npos) << tout_dit();
  // The log lands under the fixture's XDG_STATE_HOME, and names the machine although none was
  // given.
  EXPECT_NE(rep.lire("etat/quelmar/transmission.log").find("\tQUEL_01.DAT\tenvoi\t"), std::string::npos);

  sortie.clear();
  EXPECT_EQ(lancer(Sens::apercu, "O0001.CN", "QUEL_01.DAT", sortie), 0);
  // The preview spells out each line end as <LF>, then really breaks the line, so the reader sees
  // what would be sent.
  EXPECT_EQ(sortie, "%<LF>\nO0001<LF>\nG0 X0<LF>\nM30<LF>\n%<LF>\n");
  // The 1 is the opening made by the first send.
  EXPECT_EQ(ligne.ouvertures, 1) << "the preview opens no port";

  sortie.clear();
  ligne.a_envoyer = "%\r\nO0042\r\nM30\r\n%\r\n";
  ASSERT_EQ(::mkdir(rep.chemin("recus").c_str(), 0755), 0);
  EXPECT_EQ(lancer(Sens::recevoir, "recus", "", sortie), 0) << tout_dit();
  // The file is named after the O number received. The % lines are dropped and the CR LF kept,
  // although the machine's fin_de_bloc is LF.
  EXPECT_EQ(rep.lire("recus/O0042.CN"), "O0042\r\nM30\r\n");
  EXPECT_NE(sortie.find("O0042.CN"), std::string::npos);

  // Failures: a program that is not there, nothing received in time, a port that is not there.
  EXPECT_EQ(lancer(Sens::envoyer, "ABSENT.CN", "", sortie), 1);
  EXPECT_NE(tout_dit().find("ABSENT.CN"), std::string::npos) << tout_dit();
  // No new bytes were queued, so the reads move the clock past the 1 s set by lancer.
  EXPECT_EQ(lancer(Sens::recevoir, "recus", "", sortie), 1);
  EXPECT_NE(tout_dit().find("Rien n'a été reçu en 1 s."), std::string::npos) << tout_dit();
  // The simulated line would accept any port name; without it the real opening is tried and finds
  // the device missing.
  shell::Ouvreur_transmission = nullptr;
  rep.ecrire("QUEL_01.CFG", "[transmission]\r\nport = /dev/ttyQUELMAR_ABSENT\r\n");
  EXPECT_EQ(lancer(Sens::envoyer, "O0001.CN", "", sortie), 1);
  EXPECT_NE(tout_dit().find("quelmar : Le port /dev/ttyQUELMAR_ABSENT n'existe pas."), std::string::npos) << tout_dit();

  // Cannot start: a wrong setting (with its line), a machine that is not there.
  rep.ecrire("QUEL_01.CFG", "[transmission]\r\n\r\nvitesse = 12345\r\n");
  EXPECT_EQ(lancer(Sens::envoyer, "O0001.CN", "", sortie), 2);
  EXPECT_NE(tout_dit().find("QUEL_01.CFG, ligne 3 : vitesse"), std::string::npos) << tout_dit();
  EXPECT_EQ(lancer(Sens::envoyer, "O0001.CN", "QUEL_07.DAT", sortie), 2);
  EXPECT_NE(tout_dit().find("QUEL_07.DAT"), std::string::npos) << tout_dit();
}

// With no -m, neither an empty directory nor one with two machine files gives an answer: the
// command refuses to guess, with a different message for each.
TEST_F(Ligne_de_commande, Sans_machine_ou_avec_plusieurs) {
  std::string sortie;
  EXPECT_EQ(lancer(Sens::envoyer, "O0001.CN", "", sortie), 2);
  EXPECT_NE(tout_dit().find("aucun fichier machine"), std::string::npos) << tout_dit();
  rep.ecrire("QUEL_01.DAT", "Fraiseuse\r\n");
  rep.ecrire("QUEL_02.DAT", "Tour\r\n");
  EXPECT_EQ(lancer(Sens::envoyer, "O0001.CN", "", sortie), 2);
  EXPECT_NE(tout_dit().find("plusieurs fichiers machine"), std::string::npos) << tout_dit();
  // Both refusals come before the port is touched.
  EXPECT_EQ(ligne.ouvertures, 0);

  // The machine remembered from the last start is taken before the directory's; a bare name
  // given is looked for along the machine files' places.
  ::mkdir(rep.chemin("atelier").c_str(), 0755);
  rep.ecrire("atelier/QUEL_07.DAT", "' Fraiseuse 5 axes\r\n");
  catalogue::fenetre::Choix_machines choix;
  choix.lieux.push_back({rep.chemin("atelier"), "atelier"});
  std::string raison;
  choix.derniere = rep.chemin("QUEL_02.DAT");
  // Both machine files are still in the directory, so the remembered one also settles what was
  // ambiguous above.
  EXPECT_EQ(shell::Machine_de_transmission("", raison, choix), rep.chemin("QUEL_02.DAT"));
  // The search ignores case, and the result carries the name as it stands on disk.
  EXPECT_EQ(shell::Machine_de_transmission("quel_07.dat", raison, choix), rep.chemin("atelier/QUEL_07.DAT"));
  // A remembered file that has gone is passed over. The directory is then tried, and with its two
  // machine files gives no name.
  choix.derniere = rep.chemin("disparue/QUEL_09.DAT");
  EXPECT_EQ(shell::Machine_de_transmission("", raison, choix), "");
}

const char* FRAISEUSE =
    "' Fraiseuse 3 axes\r\n"
    "Broche\r\n"
    "||||N M3 S#Vitesse[100,8000]#\r\n";

// The wrong parity must be reported at the start without stopping it: the main window still opens,
// and the transmission window works with a default in place of the refused value.
TEST_F(Ligne_de_commande, F11_ouvre_la_fenetre_et_les_fautes_de_transmission_sont_dites) {
  rep.ecrire("QUEL_01.DAT", c8(FRAISEUSE));
  rep.ecrire("QUEL_01.CFG", "[machine]\r\ntype = fraiseuse\r\n[transmission]\r\nparite = even\r\n");
  ui::sans_ecran::Ecran_test e;
  ui::Application app{e};
  shell::Etat etat;
  bool vue = false;
  e.fenetre(dialogues::FENETRE_A_PROPOS, soutien::fermer_a_propos())
      .repondre(c8("Réglages de la machine"), ui::Reponse::ok)
      .fenetre("Quelmarf", [&](ui::Fenetre& f) {
        // Queued before F11 is pressed, as the key is what brings up the window this answer is
        // for.
        e.fenetre("Transmission", [&](ui::Fenetre& t) {
          // Shows that the inner function ran; if it did not, its expectations would be skipped in
          // silence.
          vue = true;
          EXPECT_NE(t["Liaison"].legende.find("8N2"), std::string::npos) << "the default for the refused parity";
          ui::cliquer(t, "Fermer");
        });
        ui::presser_raccourci(f, ui::Touche::f11);
        EXPECT_EQ(f.menu("Fichier").element("Transmission").legende, "&Transmission...");
        // Closing the main window lets Demarrer return.
        f.fermer_par_boite();
      });
  EXPECT_EQ(shell::Demarrer(app, etat, {"QUEL_01.DAT", ""}), 0);
  // Fails if a scripted window or message did not come.
  EXPECT_TRUE(e.script_epuise()) << e.reste();
  EXPECT_TRUE(vue);
  const auto m = e.messages();
  // Exactly one message: the parity fault is told once, and the valid type setting brings none.
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NE(m[0].texte.find("QUEL_01.CFG, ligne 4 : parite"), std::string::npos) << m[0].texte;
}

}  // namespace
