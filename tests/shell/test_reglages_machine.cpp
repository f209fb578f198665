// The machine's settings, read when the machine is chosen (in its window or with -m), their
// mistakes shown in one box, and not again until the file changes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "commun/cp850.h"
#include "dialogues/dialogues.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;
using ui::Reponse;

namespace {

const char* FRAISEUSE =
    "' Fraiseuse 3 axes\r\n"
    "Broche\r\n"
    "||||N M3 S#Vitesse[100,8000]#\r\n";
const std::string A_PROPOS = dialogues::FENETRE_A_PROPOS;

struct Reglages_machine : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  std::string titre = c8("Réglages de la machine");

  Reglages_machine() {
    // Nothing of the user's own settings.
    ::setenv("XDG_CONFIG_HOME", dir.chemin("config").c_str(), 1);
    dir.ecrire("QUEL_01.DAT", c8(FRAISEUSE));
  }
  ~Reglages_machine() override { ::unsetenv("XDG_CONFIG_HOME"); }

  // One start, the main window closed as soon as it shows, after faire.
  void demarrer(ui::sans_ecran::Ecran_test& e, shell::Etat& etat, const std::string& machine,
                const std::function<void(ui::Fenetre&)>& faire = {}) {
    ui::Application app{e};
    e.fenetre("Quelmarf", [&](ui::Fenetre& f) {
      if (faire) faire(f);
      f.fermer_par_boite();
    });
    EXPECT_EQ(shell::Demarrer(app, etat, {machine, ""}), 0);
    EXPECT_TRUE(e.script_epuise()) << e.reste();
  }
  int boites(const ui::sans_ecran::Ecran_test& e) const {
    int n = 0;
    for (const auto& m : e.messages()) n += m.titre == titre;
    return n;
  }
};

TEST_F(Reglages_machine, UneMachineDonneeMontreSesFautesUneFois) {
  dir.ecrire("QUEL_01.CFG", "[machine]\r\ntype = cercle\r\ncourse_x = -250 250\r\n");
  shell::Etat etat;
  ui::sans_ecran::Ecran_test e;
  e.fenetre(A_PROPOS, soutien::fermer_a_propos()).repondre(titre, Reponse::ok);
  demarrer(e, etat, "QUEL_01.DAT");
  ASSERT_EQ(boites(e), 1);
  EXPECT_NE(e.messages()[0].texte.find("QUEL_01.CFG, ligne 2"), std::string::npos) << e.messages()[0].texte;
  EXPECT_EQ(e.messages()[0].boutons, ui::Boutons::ok);
  // The rest of the file still counts.
  ASSERT_TRUE(etat.reglages.machine.course_x);
  EXPECT_EQ(etat.reglages.machine.course_x->max, 250);

  // The same file, unchanged: no box at the next start of the same session.
  ui::sans_ecran::Ecran_test e2;
  e2.fenetre(A_PROPOS, soutien::fermer_a_propos());
  demarrer(e2, etat, "QUEL_01.DAT");
  EXPECT_EQ(boites(e2), 0);
}

TEST_F(Reglages_machine, LeChoixDansLaFenetreDesMachinesUneFoisJusquAuChangement) {
  dir.ecrire("QUEL_01.CFG", "[machine]\r\nrapide = vite\r\n");
  shell::Etat etat;
  ui::sans_ecran::Ecran_test e;
  auto choisir = [](ui::Fenetre& m) { ui::double_cliquer(m, "ListeMachines", 0); };
  e.fenetre(A_PROPOS, soutien::fermer_a_propos()).fenetre("LesMachines", choisir).repondre(titre, Reponse::ok);
  demarrer(e, etat, "", [&](ui::Fenetre& f) {
    EXPECT_EQ(boites(e), 1);
    // F12 on the same machine: no second box.
    e.fenetre("LesMachines", choisir);
    f.element_raccourci(ui::Touche::f12)->sur_choix();
    EXPECT_EQ(boites(e), 1);
    // The file changed: its box again.
    dir.ecrire("QUEL_01.CFG", "[machine]\r\nrapide = vite\r\nchangement_outil = -3\r\n");
    e.fenetre("LesMachines", choisir).repondre(titre, Reponse::ok);
    f.element_raccourci(ui::Touche::f12)->sur_choix();
  });
  EXPECT_EQ(boites(e), 2);
  EXPECT_NE(e.messages().back().texte.find("ligne 3"), std::string::npos) << e.messages().back().texte;
}

TEST_F(Reglages_machine, LesMachinesFourniesSeLisentSansMessage) {
  for (const char* machine : {"QUEL_01.DAT", "QUEL_02.DAT"}) {
    SCOPED_TRACE(machine);
    shell::Etat etat;
    ui::sans_ecran::Ecran_test e;
    e.fenetre(A_PROPOS, soutien::fermer_a_propos());
    demarrer(e, etat, std::string(QUELMAR_EXEMPLES) + "/" + machine);
    EXPECT_EQ(boites(e), 0);
    EXPECT_TRUE(etat.reglages.messages.empty());
    EXPECT_FALSE(etat.reglages.chemin.empty());
  }
}

}  // namespace
