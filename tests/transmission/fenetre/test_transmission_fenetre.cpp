// The window Transmission on the headless twin, with a scripted line: the program sent as
// shown (or its selection), XOFF waited for, a stop, a port that is not there, the bytes
// previewed without the port, two programs received and the one open in the editor asked
// about, a receive without its end kept, the round trip, and the settings dialog.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "soutien/principale.h"
#include "soutien/soutien.h"
#include "transmission/fenetre/transmission.h"
#include "transmission/reception.h"
#include "ui/sans_ecran/ecran_test.h"

namespace tf = transmission::fenetre;
using soutien::c8;
using transmission::Ouverture;
using transmission::Port;
using ui::Reponse;

namespace {

const char XON = 0x11, XOFF = 0x13;

// A line whose clock moves when the program waits on it. It answers XOFF once xoff_apres
// bytes are written, XON xon_apres seconds later; what it has to punch comes from the start.
struct Ligne {
  std::string ecrit;
  std::string a_envoyer;   // what the control punches, from the first read
  std::string retour;      // punched back at the second opening (the round trip)
  size_t xoff_apres = std::string::npos;
  double xon_apres = 0.5, xoff_a = -1;
  size_t octets_apres_xoff = 0;
  double temps = 0;
  int ouvertures = 0;
  long appels = 0;

  Port port() {
    Port p;
    p.nom = "/dev/ttyS9";
    p.ecrire = [this](const char* o, size_t n) -> long {
      if (xoff_a >= 0 && temps < xoff_a + xon_apres) octets_apres_xoff += n;
      ecrit.append(o, n);
      return static_cast<long>(n);
    };
    p.lire = [this](char* t, size_t n, double attente) -> long {
      if (++appels > 10000000) return -EIO;
      if (xoff_apres != std::string::npos && ecrit.size() >= xoff_apres && xoff_a < 0) {
        xoff_a = temps;
        t[0] = XOFF;
        return 1;
      }
      if (xoff_a >= 0 && xon_apres > 0 && temps >= xoff_a + xon_apres) {
        xon_apres = 0;
        t[0] = XON;
        return 1;
      }
      if (!a_envoyer.empty()) {
        const size_t k = std::min({n, a_envoyer.size(), size_t{64}});
        std::copy(a_envoyer.begin(), a_envoyer.begin() + static_cast<long>(k), t);
        a_envoyer.erase(0, k);
        temps += 0.01;
        return static_cast<long>(k);
      }
      temps += attente;
      return 0;
    };
    p.en_sortie = [] { return 0L; };
    p.horloge = [this] { return temps; };
    p.fermer = [] {};
    return p;
  }
};

const std::string PROGRAMME_LF = "O0007 (BRIDE)\nG90 G0 X0 Y0\nG1 Z-2. F100  \nM30\n";

struct Banc {
  soutien::Repertoire_temporaire rep;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  ui::Fenetre quelmarf;
  Ligne ligne;
  reglages::Reglages reglages;
  tf::Demande demande;
  std::vector<std::string> ouverts;
  int relectures = 0;
  std::string cfg = "; Tour du fond\r\n[transmission]\r\n; a la main\r\nport = /dev/ttyS9\r\nvitesse = 115200\r\n";

  Banc() {
    ::setenv("XDG_CONFIG_HOME", rep.chemin("config").c_str(), 1);
    quelmarf.nom = "Quelmarf";
    quelmarf.ajouter(ui::Genre::zone_texte, "Prgm_Iso", 0, 0, 20, 80, 1, 15).fixer_texte(PROGRAMME_LF);
    soutien::brancher_principale(app, quelmarf);
    app.principale->Titre_3.fixer_legende(rep.chemin("BRIDE.CN"));
    rep.ecrire("QUEL_01.DAT", "Tour du fond\r\n");
    rep.ecrire("QUEL_01.CFG", cfg);
    demande.fichier_machine = rep.chemin("QUEL_01.DAT");
    relire();
    demande.reglages = &reglages;
    demande.relire_reglages = [this] {
      ++relectures;
      relire();
    };
    demande.ouvrir_programme = [this](const std::string& f) {
      ouverts.push_back(f);
      return true;
    };
    demande.ouvrir = [this](const transmission::Reglages_transmission& r) {
      ++ligne.ouvertures;
      if (ligne.ouvertures == 2 && !ligne.retour.empty()) ligne.a_envoyer = ligne.retour;
      Ouverture o;
      o.port = ligne.port();
      o.port.nom = r.port;
      return o;
    };
    demande.maintenant = [] { return std::time_t{1714572202}; };
    demande.journal = rep.chemin("etat/transmission.log");
  }
  ~Banc() { ::unsetenv("XDG_CONFIG_HOME"); }
  void relire() { reglages = reglages::lire_reglages_machine(demande.fichier_machine); }
  // The window's actions, then the boxes it shows, answered in order.
  void montrer(std::function<void(ui::Fenetre&)> actions, std::vector<Reponse> reponses = {}) {
    ecran.fenetre("Transmission", std::move(actions));
    for (Reponse r : reponses) ecran.repondre("", r);
    tf::Montrer_Transmission(app, demande);
    EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
  }
  std::string dernier_message() const {
    const auto m = ecran.messages();
    return m.empty() ? "" : m.back().texte;
  }
  std::string journal() const { return rep.lire("etat/transmission.log"); }
};

TEST(Transmission_fenetre, Envoyer_le_programme_tel_qu_il_est_montre) {
  Banc b;
  b.montrer([&](ui::Fenetre& f) {
    EXPECT_TRUE(f.maximisee);
    EXPECT_EQ(f["Liaison"].legende,
              c8("Liaison : /dev/ttyS9 : 115200 bauds, 8N2, XON/XOFF, fin de bloc CRLF"));
    EXPECT_EQ(f["Programme"].legende, c8("À envoyer : BRIDE.CN, 4 lignes"));
    ui::cliquer(f, "Envoyer");
    ui::cliquer(f, "Fermer");
  }, {Reponse::ok});
  // LF line ends become CR LF, a "%" line before and after, the blanks as shown.
  EXPECT_EQ(b.ligne.ecrit, "%\r\nO0007 (BRIDE)\r\nG90 G0 X0 Y0\r\nG1 Z-2. F100  \r\nM30\r\n%\r\n");
  EXPECT_EQ(b.dernier_message().rfind(c8("Envoi terminé : 56 octets"), 0), 0u) << b.dernier_message();
  ASSERT_EQ(b.ecran.travaux().size(), 1u);
  const auto& d = b.ecran.travaux()[0].details;
  ASSERT_FALSE(d.empty());
  EXPECT_NE(std::find_if(d.begin(), d.end(), [](const std::string& s) { return s.find("56 / 56 octets") != s.npos; }),
            d.end());
  // One line in the log (UTF-8): the machine, the direction, the file, the bytes.
  const std::string j = b.journal();
  EXPECT_NE(j.find("\tQUEL_01.DAT\tenvoi\t" + b.rep.chemin("BRIDE.CN") + "\t56\tEnvoi termin"), std::string::npos) << j;
}

TEST(Transmission_fenetre, La_selection_seule_et_l_attente_apres_XOFF) {
  Banc b;
  // Lines 2 and 3 selected.
  ui::Controle& p = b.app.Prgm_Iso();
  p.fixer_selection(14, 41);
  b.ligne.xoff_apres = 10;
  b.montrer([&](ui::Fenetre& f) {
    EXPECT_EQ(f["Programme"].legende, c8("À envoyer : La sélection, 2 lignes"));
    ui::cliquer(f, "Envoyer");
    f.decharger();
  }, {Reponse::ok});
  EXPECT_EQ(b.ligne.ecrit, "%\r\nG90 G0 X0 Y0\r\nG1 Z-2. F100  \r\n%\r\n");
  EXPECT_LE(b.ligne.octets_apres_xoff, 16u);
  const auto& d = b.ecran.travaux().at(0).details;
  EXPECT_NE(std::find_if(d.begin(), d.end(), [](const std::string& s) { return s.find("en attente (XOFF)") != s.npos; }),
            d.end());
}

TEST(Transmission_fenetre, Echap_arrete_et_le_message_dit_l_alarme) {
  Banc b;
  b.app.Prgm_Iso().fixer_texte(std::string("O0008\r\n") + [] {
    std::string s;
    for (int k = 0; k < 200; ++k) s += "G1 X" + std::to_string(k) + ". Y5.\r\n";
    return s;
  }());
  b.ecran.arreter_travail(c8("Envoi vers la commande"), 0.3);
  b.montrer([&](ui::Fenetre& f) {
    ui::cliquer(f, "Envoyer");
    f.decharger();
  }, {Reponse::ok});
  EXPECT_NE(b.dernier_message().find(c8("la commande va signaler une alarme")), std::string::npos) << b.dernier_message();
  EXPECT_GT(b.ligne.ecrit.size(), 0u);
  EXPECT_LT(b.ligne.ecrit.size(), 2000u);
  EXPECT_NE(b.journal().find("Envoi arrêté après"), std::string::npos);
}

TEST(Transmission_fenetre, Un_port_absent_est_nomme_avec_sa_raison) {
  Banc b;
  b.rep.ecrire("QUEL_01.CFG", "[transmission]\r\nport = /dev/ttyQUELMAR_ABSENT\r\n");
  b.relire();
  b.demande.ouvrir = nullptr;  // the real opening
  b.montrer([&](ui::Fenetre& f) {
    ui::cliquer(f, "Envoyer");
    f.decharger();
  }, {Reponse::ok});
  EXPECT_EQ(b.dernier_message(), "Le port /dev/ttyQUELMAR_ABSENT n'existe pas.");
}

TEST(Transmission_fenetre, L_apercu_montre_les_octets_sans_ouvrir_le_port) {
  Banc b;
  b.rep.ecrire("QUEL_01.CFG", "[transmission]\r\nvitesse = 9600\r\ndebut = \\NUL*3%\r\nfin_de_bloc = LFCRCR\r\n");
  b.relire();
  b.montrer([&](ui::Fenetre& f) {
    ui::cliquer(f, "Apercu");
    EXPECT_EQ(f.focus, "Octets");
    const ui::Controle& g = f["Octets"];
    const size_t l = static_cast<size_t>(g.largeur);
    auto rang = [&](size_t y) {
      std::string s;
      for (size_t x = 0; x < l; ++x) s += g.cases[y * l + x].caractere;
      return s.substr(0, s.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(rang(0), "<NUL><NUL><NUL>%O0007 (BRIDE)<LF><CR><CR>");
    EXPECT_EQ(rang(1), "G90 G0 X0 Y0<LF><CR><CR>");
    EXPECT_EQ(rang(4), "%<LF><CR><CR>");
    // The control bytes in the disabled colour, the text not.
    EXPECT_EQ(g.cases[0].encre, 8);
    EXPECT_EQ(g.cases[15].encre, 15) << "%";
    EXPECT_EQ(g.cases[16].encre, 15) << "O";
    EXPECT_NE(f["Resume"].legende.find(c8("octets")), std::string::npos);
    EXPECT_NE(f["Resume"].legende.find("9600 bauds"), std::string::npos) << f["Resume"].legende;
    f.decharger();
  });
  EXPECT_EQ(b.ligne.ouvertures, 0);
}

const std::string DEUX = std::string(5, '\0') + "%\r\nO0001 (ARBRE)\r\nG0 X0  \r\n\r\n\r\nM30\r\nO0002\r\nG0 Z5.\r\nM30\r\n%\r\n";

TEST(Transmission_fenetre, Recevoir_deux_programmes_et_ouvrir_le_premier) {
  Banc b;
  b.ligne.a_envoyer = DEUX;
  b.montrer([&](ui::Fenetre& f) { ui::cliquer(f, "Recevoir"); }, {Reponse::ok});
  EXPECT_EQ(b.dernier_message(), c8("Programmes reçus : O0001.CN, O0002.CN."));
  EXPECT_EQ(b.rep.lire("O0001.CN"), "O0001 (ARBRE)\r\nG0 X0\r\n\r\nM30\r\n");
  EXPECT_EQ(b.rep.lire("O0002.CN"), "O0002\r\nG0 Z5.\r\nM30\r\n");
  ASSERT_EQ(b.ouverts.size(), 1u);
  EXPECT_EQ(b.ouverts[0], b.rep.chemin("O0001.CN"));
  EXPECT_TRUE(b.ecran.laissees_ouvertes().empty()) << "the window closes on the program opened";
  EXPECT_NE(b.journal().find("\tréception\t"), std::string::npos);
}

TEST(Transmission_fenetre, Le_programme_ouvert_n_est_pas_remplace_sans_le_demander) {
  for (Reponse r : {Reponse::non, Reponse::oui}) {
    SCOPED_TRACE(r == Reponse::oui ? "oui" : "non");
    Banc b;
    b.rep.ecrire("O0001.CN", "O0001 (ANCIEN)\r\nM30\r\n");
    b.app.principale->Titre_3.fixer_legende(b.rep.chemin("O0001.CN"));
    b.ligne.a_envoyer = DEUX;
    b.montrer([&](ui::Fenetre& f) { ui::cliquer(f, "Recevoir"); }, {r, Reponse::ok});
    const auto m = b.ecran.messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_NE(m[0].texte.find(c8("O0001.CN est ouvert dans l'éditeur")), std::string::npos) << m[0].texte;
    if (r == Reponse::non) {
      EXPECT_EQ(b.rep.lire("O0001.CN"), "O0001 (ANCIEN)\r\nM30\r\n");
      EXPECT_EQ(b.rep.lire("O0001_RECU.CN"), "O0001 (ARBRE)\r\nG0 X0\r\n\r\nM30\r\n");
    } else {
      EXPECT_EQ(b.rep.lire("O0001.CN"), "O0001 (ARBRE)\r\nG0 X0\r\n\r\nM30\r\n");
      EXPECT_EQ(b.rep.lire("O0001.CN.BAK"), "O0001 (ANCIEN)\r\nM30\r\n");
    }
  }
}

TEST(Transmission_fenetre, Une_reception_sans_sa_fin_est_gardee) {
  Banc b;
  b.rep.ecrire("QUEL_01.CFG", "[transmission]\r\nreception_silence = 1\r\n");
  b.relire();
  b.ligne.a_envoyer = "%\r\nO0001\r\nG0 X0\r\n";  // no second %, then silence
  b.montrer([&](ui::Fenetre& f) {
    ui::cliquer(f, "Recevoir");
    f.decharger();
  }, {Reponse::ok});
  EXPECT_TRUE(b.ouverts.empty());
  const std::vector<std::string> gardes = commun::chercher_fichiers(b.rep.repertoire, "RECU_echec_*.CN");
  ASSERT_EQ(gardes.size(), 1u);
  EXPECT_EQ(gardes[0], "RECU_echec_" + transmission::nom_date(1714572202).substr(5) + ".CN");
  EXPECT_EQ(b.rep.lire(gardes[0]), "%\r\nO0001\r\nG0 X0\r\n") << "whole and uncleaned";
  EXPECT_NE(b.dernier_message().find(c8("Réception incomplète")), std::string::npos) << b.dernier_message();
  EXPECT_NE(b.dernier_message().find(gardes[0]), std::string::npos) << b.dernier_message();
}

TEST(Transmission_fenetre, Envoyer_puis_verifier) {
  struct Cas {
    const char* nom;
    std::string retour;
    const char* attendu;  // part of the last message (UTF-8)
  } cas[] = {
      {"le meme", std::string(20, '\0') + "%\r\nO0007 (BRIDE)  \r\nG90 G0 X0 Y0\r\n\r\nG1 Z-2. F100\r\nM30\r\n%\r\n",
       "Le programme revenu est celui envoyé"},
      {"une ligne changee", "%\r\nO0007 (BRIDE)\r\nG90 G0 X0 Y0\r\nG1 Z-2. F10\r\nM30\r\n%\r\n",
       "ligne 3 / ligne 3 : F100 -> F10"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Banc b;
    b.ligne.retour = c.retour;
    b.montrer([&](ui::Fenetre& f) {
      ui::cliquer(f, "Verifier");
      f.decharger();
    }, {Reponse::ok, Reponse::ok});
    EXPECT_EQ(b.ligne.ouvertures, 2);
    const auto m = b.ecran.messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].boutons, ui::Boutons::ok_echap);
    EXPECT_NE(m[1].texte.find(c8(c.attendu)), std::string::npos) << m[1].texte;
  }
}

TEST(Transmission_fenetre, Reglages_ecrits_dans_le_fichier_puis_relus) {
  Banc b;
  b.montrer([&](ui::Fenetre& f) {
    b.ecran.fenetre("Reglages_transmission", [](ui::Fenetre& d) {
      EXPECT_EQ(d["Champ_vitesse"].texte.chaine(), "115200");
      EXPECT_EQ(d["Champ_parite"].texte.chaine(), "aucune") << "the default when the file has none";
      d["Champ_vitesse"].fixer_texte("1234");
      ui::cliquer(d, "OK");  // refused: the dialog stays
      EXPECT_EQ(d.focus, "Champ_vitesse");
      d["Champ_vitesse"].fixer_texte("19200");
      d["Champ_parite"].fixer_texte("paire");
      ui::cliquer(d, "OK");
    });
    b.ecran.repondre(c8("Réglages de la transmission"), Reponse::ok);
    ui::cliquer(f, "Reglages");
    EXPECT_EQ(f["Liaison"].legende, c8("Liaison : /dev/ttyS9 : 19200 bauds, 8E2, XON/XOFF, fin de bloc CRLF"));
    f.decharger();
  });
  EXPECT_NE(b.ecran.messages().at(0).texte.find("vitesse"), std::string::npos);
  EXPECT_EQ(b.relectures, 1);
  // Comments and the order kept; the new key after the section's last line.
  EXPECT_EQ(b.rep.lire("QUEL_01.CFG"),
            "; Tour du fond\r\n[transmission]\r\n; a la main\r\nport = /dev/ttyS9\r\nvitesse = 19200\r\nparite = paire\r\n");
}

TEST(Transmission_fenetre, Les_fautes_de_la_section_avec_leur_ligne) {
  reglages::Reglages r = reglages::lire_reglages(
      "[transmission]\r\nport = tcp:atelier:4001\r\nvitesse = 12345\r\nparite = even\r\n", "QUEL_03.CFG");
  r.chemin = "/atelier/QUEL_03.CFG";
  std::vector<reglages::Message> m;
  const transmission::Reglages_transmission t = tf::reglages_de(r, &m);
  EXPECT_EQ(t.port, "tcp:atelier:4001");
  EXPECT_EQ(t.vitesse, 9600) << "the default in place of the refused value";
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].ligne, 3);
  EXPECT_EQ(m[0].texte.rfind("Fichier QUEL_03.CFG, ligne 3 : vitesse", 0), 0u) << m[0].texte;
  EXPECT_EQ(m[1].texte.rfind("Fichier QUEL_03.CFG, ligne 4 : parite", 0), 0u) << m[1].texte;
}

}  // namespace
