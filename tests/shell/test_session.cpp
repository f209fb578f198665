// What the shell keeps from one run to the next and where it looks: the machine files'
// places, the memory of the last session, quelmar.conf, the system's clipboard.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "commun/cp850.h"
#include "dialogues/dialogues.h"
#include "gravure/fenetre/gravure.h"
#include "memoire/memoire.h"
#include "shell/edition.h"
#include "shell/ligne_commande.h"
#include "shell/quelmarf.h"
#include "shell/session.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;
using ui::Reponse;

namespace {

// The comment on the first line gives the machine its name: the tests find it again in the list of
// machines and in the main window's title.
const char* FRAISEUSE = "' Fraiseuse 3 axes\r\nBroche\r\n||||N M3 S#Vitesse[100,8000]#\r\n";
const char* TOUR = "' Tour 2 axes\r\nBroche\r\n||||N M4 S#Vitesse[100,3000]#\r\n";
const std::string A_PROPOS = dialogues::FENETRE_A_PROPOS;

// The environment of a user whose home is the scratch directory.
struct Session : ::testing::Test {
  // Also the current directory of the tests: a file written at its root is found there under its
  // bare name.
  soutien::Repertoire_temporaire dir;
  // The user's own directory of machine files, searched after the current directory.
  std::string a_soi;
  Session() {
    ::setenv("XDG_CONFIG_HOME", dir.chemin("config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", dir.chemin("etat").c_str(), 1);
    a_soi = dir.chemin("config/quelmar/machines");
    // Parents come before children, since mkdir makes one level at a time. The state directory is
    // left out on purpose of this list: a test that needs it beforehand makes it, and otherwise
    // the program has to.
    for (const char* d : {"config", "config/quelmar", "config/quelmar/machines", "atelier"})
      ::mkdir(dir.chemin(d).c_str(), 0700);
  }
  // The variables belong to the whole process: left set, they would send the tests that follow to
  // this one's directory.
  ~Session() override {
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_STATE_HOME");
  }
};

// A name already found in an earlier place hides the same name further on, whatever its case: the
// lathe in quel_01.dat is not listed, the one in QUEL_04.DAT is. With an empty second argument,
// Preparer_session keeps just two places.
TEST_F(Session, LesMachinesDeChaqueLieuAvecLeurLieuAPart) {
  dir.ecrire("QUEL_01.DAT", FRAISEUSE);
  dir.ecrire("config/quelmar/machines/QUEL_04.DAT", TOUR);
  dir.ecrire("config/quelmar/machines/quel_01.dat", TOUR);  // hidden by the current directory's
  shell::Etat etat;
  shell::Preparer_session(etat, "");
  ASSERT_EQ(etat.machines.lieux.size(), 2u);
  EXPECT_EQ(etat.machines.lieux[1].repertoire, a_soi);

  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  std::vector<std::string> entrees, lieux;
  // The checks are made on copies taken while the window is open. Lieu is read before and after
  // the second row is selected, to show that it follows the selection.
  ecran.fenetre("LesMachines", [&](ui::Fenetre& f) {
    entrees = f["ListeMachines"].entrees;
    lieux.push_back(f["Lieu"].legende);
    f["ListeMachines"].selectionner(1);
    lieux.push_back(f["Lieu"].legende);
    ui::double_cliquer(f, "ListeMachines", 1);
  });
  catalogue::fenetre::Montrer_LesMachines(app, etat.Fichier_machine, etat.machines);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(entrees, (std::vector<std::string>{" Fraiseuse 3 axes", " Tour 2 axes"})) << "the place is no part of the entry";
  EXPECT_EQ(lieux, (std::vector<std::string>{c8("Lieu : répertoire courant"), "Lieu : " + shell::Nom_court(a_soi)}));
  // The double click on row 1 has written the full path into etat.Fichier_machine, which was
  // handed to the window.
  EXPECT_EQ(etat.Fichier_machine, a_soi + "/QUEL_04.DAT");
}

TEST_F(Session, SansMachineNullePartUneSeuleBoiteEtLaFin) {
  shell::Etat etat;
  // The second argument adds a place to search. This one does not exist, which is no error in
  // itself, but the box must still name it among the places tried.
  shell::Preparer_session(etat, dir.chemin("nulle/part"));
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  ecran.repondre(shell::Titre_sans_machine(), Reponse::ok);
  // The start gives up with 1 right after the box. Only that box is scripted, and vues() confirms
  // that nothing else was shown.
  EXPECT_EQ(shell::Demarrer(app, etat), 1);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  ASSERT_EQ(ecran.vues().size(), 1u) << "no About, no machine window, no load error";
  const std::string t = ecran.messages()[0].texte;
  for (const std::string& attendu : {commun::repertoire_courant(), shell::Nom_court(a_soi), dir.chemin("nulle/part"),
                                     c8("Pour en ajouter un")})
    EXPECT_NE(t.find(attendu), std::string::npos) << attendu << " in " << t;
}

// The name is matched without regard to case, but the path kept is spelled as the file is on disk:
// quel_04.dat gives QUEL_04.DAT. A name found in none of the places returns false.
TEST_F(Session, UneMachineDonneeParSonNomNuEstChercheeLeLongDesLieux) {
  dir.ecrire("config/quelmar/machines/QUEL_04.DAT", TOUR);
  dir.ecrire("config/quelmar/machines/QUEL_04.VER", "");
  shell::Etat etat;
  shell::Preparer_session(etat, "");
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  ASSERT_TRUE(shell::Prendre_machine_donnee(app, etat, "quel_04.dat"));
  EXPECT_EQ(etat.Fichier_machine, a_soi + "/QUEL_04.DAT");
  EXPECT_FALSE(shell::Prendre_machine_donnee(app, etat, "QUEL_05.DAT"));
}

// Two starts in the same home: the machine, the colouring and the program with its line.
TEST_F(Session, DeuxDemarragesSeSouviennent) {
  dir.ecrire("atelier/QUEL_01.DAT", FRAISEUSE);
  dir.ecrire("atelier/QUEL_02.DAT", TOUR);
  std::string piece;
  for (int i = 1; i <= 12; ++i) piece += "N" + std::to_string(i * 10) + " G1 X" + std::to_string(i) + "\r\n";
  dir.ecrire("atelier/PIECE.CN", piece);
  // The start is made from the workshop, so the machines and the program are found by their bare
  // names. What is remembered must nevertheless be the full path, checked further down.
  ASSERT_EQ(::chdir(dir.chemin("atelier").c_str()), 0);
  const std::string nom_piece = dir.chemin("atelier/PIECE.CN");
  {
    // Each start has its own Etat, screen and application, gone at the closing brace: the second
    // can only know of the first what was written to disk.
    shell::Etat etat;
    shell::Preparer_session(etat, "");
    EXPECT_TRUE(etat.avis.empty());
    ui::sans_ecran::Ecran_test ecran;
    ui::Application app{ecran};
    ecran.fenetre(A_PROPOS, soutien::fermer_a_propos())
        .fenetre("LesMachines", [](ui::Fenetre& f) {
          EXPECT_EQ(f["ListeMachines"].index, -1) << "nothing remembered yet";
          ui::double_cliquer(f, "ListeMachines", 1);
        })
        .fenetre("Quelmarf", [&](ui::Fenetre& f) {
          ui::Controle& p = f["Prgm_Iso"];
          EXPECT_EQ(f["Titre_3"].legende, nom_piece);
          p.fixer_sel_debut(p.texte.debut_ligne(6) + 2);  // line 7
          // The colouring is on at first: choosing the entry turns it off, and false is what must
          // be remembered.
          ui::choisir_menu(f, "Couleurs");
          f.fermer_par_boite();
        });
    EXPECT_EQ(shell::Demarrer(app, etat, {"", "PIECE.CN"}), 0);
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  }
  // Read once Demarrer has returned, the main window being closed by then. The file is at
  // quelmar/etat under XDG_STATE_HOME, in directories that did not exist before this start.
  memoire::Lecture l = memoire::lire_memoire(dir.chemin("etat/quelmar/etat"));
  EXPECT_EQ(l.erreur, "");
  EXPECT_EQ(l.memoire.machine, dir.chemin("atelier/QUEL_02.DAT"));
  EXPECT_EQ(l.memoire.couleurs, false);
  ASSERT_EQ(l.memoire.recents.size(), 1u);
  EXPECT_EQ(l.memoire.recents[0], (memoire::Programme_recent{nom_piece, 7}));
  {
    shell::Etat etat;
    shell::Preparer_session(etat, "");
    ui::sans_ecran::Ecran_test ecran;
    ui::Application app{ecran};
    ecran.fenetre(A_PROPOS, soutien::fermer_a_propos())
        .fenetre("LesMachines", [](ui::Fenetre& f) {
          EXPECT_EQ(f["ListeMachines"].index, 1) << "the lathe stands chosen";
          // No row is selected here: Choisir takes the one that was already chosen, and the title
          // checked next proves that it was the lathe.
          ui::cliquer(f, "Choisir");
        })
        .fenetre("Quelmarf", [&](ui::Fenetre& f) {
          EXPECT_EQ(f.legende, "Quelmar  (Tour 2 axes)");
          EXPECT_FALSE(f.menu("Fonctions").element("Couleurs").coche);
          EXPECT_FALSE(f["Prgm_Iso"].colorer);
          ui::ouvrir_menu(f, "Fichier");
          ui::Element_menu* r = f.element_menu("Recent1");
          ASSERT_NE(r, nullptr);
          EXPECT_EQ(r->legende, "&1 " + nom_piece);
          EXPECT_EQ(f.element_menu("Recent2"), nullptr);
          ui::choisir_menu(f, "Recent1");
          ui::Controle& p = f["Prgm_Iso"];
          EXPECT_EQ(f["Titre_3"].legende, nom_piece);
          EXPECT_EQ(p.texte.ligne_de(p.curseur), 6u) << "the caret back on line 7";
          f.fermer_par_boite();
        });
    EXPECT_EQ(shell::Demarrer(app, etat), 0);
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  }
}

TEST_F(Session, UneMemoireIllisibleEstIgnoreeEtDite) {
  ::mkdir(dir.chemin("etat").c_str(), 0700);
  ::mkdir(dir.chemin("etat/quelmar").c_str(), 0700);
  // A file that cannot be read as a memory is dropped whole: its machine /x is not taken, the
  // memory keeps its default values, and one notice tells the user.
  dir.ecrire("etat/quelmar/etat", "machine=/x\n");
  shell::Etat etat;
  shell::Preparer_session(etat, "");
  ASSERT_EQ(etat.avis.size(), 1u);
  EXPECT_NE(etat.avis[0].find("ignoré"), std::string::npos) << etat.avis[0];
  EXPECT_EQ(etat.memoire, memoire::Memoire{});
  EXPECT_EQ(etat.machines.derniere, "");
}

TEST_F(Session, LaConfigurationDuPressePapiers) {
  // The setting is on unless the file says otherwise. Blanks and a comment after the value do not
  // count, and of two lines for the same key the last wins. An unknown value or an unknown key
  // leaves the setting as it was and adds one notice.
  struct Cas {
    const char* texte;
    bool attendu;
    size_t avis;
  } cas[] = {
      {"", true, 0},
      {"# rien\n\n", true, 0},
      {"presse_papiers_terminal = non\n", false, 0},
      {"  presse_papiers_terminal=non   # par SSH\n", false, 0},
      {"presse_papiers_terminal = non\npresse_papiers_terminal = oui\n", true, 0},
      {"presse_papiers_terminal = peut-être\n", true, 1},
      {"couleurs = non\n", true, 1},
  };
  for (const Cas& c : cas) {
    shell::Etat etat;
    shell::Lire_configuration(etat, c.texte, "quelmar.conf");
    EXPECT_EQ(etat.presse_papiers_terminal, c.attendu) << c.texte;
    EXPECT_EQ(etat.avis.size(), c.avis) << c.texte;
  }
  // Through the whole preparation this time, and with a CR before the line feed, which must not
  // become part of the value.
  dir.ecrire("config/quelmar/quelmar.conf", "presse_papiers_terminal = non\r\n");
  shell::Etat etat;
  shell::Preparer_session(etat, "");
  EXPECT_FALSE(etat.presse_papiers_terminal) << "read from $XDG_CONFIG_HOME/quelmar/quelmar.conf";
}

// The main window loaded on a real machine file, with a screen that records what is handed to the
// system's clipboard.
struct Presse_papiers_systeme : Session {
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> f;
  // The loading is done here and not in a constructor because ASSERT_TRUE returns from its
  // function, which a constructor does not allow. The machine must be in etat before the window is
  // loaded.
  void SetUp() override {
    dir.ecrire("QUEL_01.DAT", FRAISEUSE);
    etat.Fichier_machine = "QUEL_01.DAT";
    f = shell::creer_Quelmarf(app, etat);
    ASSERT_TRUE(ui::charger(*f));
  }
};

TEST_F(Presse_papiers_systeme, CopierEtCouperLeDonnentAuSysteme) {
  ui::Controle& p = (*f)["Prgm_Iso"];
  p.fixer_texte(c8("N10 (pièce)\r\nN20 M30\r\n"));
  // Offsets in characters, the end excluded: the first block takes 0 to 11 and its line end two
  // more, so the second runs from 13 to 20.
  p.fixer_selection(0, 11);
  ui::choisir_menu(*f, "Copier");
  p.fixer_selection(13, 20);
  ui::choisir_menu(*f, "Couper");
  EXPECT_EQ(ecran.presse_papiers_systeme(), (std::vector<std::string>{c8("N10 (pièce)"), "N20 M30"}));
  EXPECT_EQ(app.presse_papiers, "N20 M30");
  // Paste takes the program's own clipboard.
  p.fixer_sel_debut(0);
  ui::choisir_menu(*f, "Coller");
  EXPECT_EQ(p.texte.chaine().substr(0, 7), "N20 M30");
  // Still the two texts of Copier and Couper: pasting sends nothing to the system.
  EXPECT_EQ(ecran.presse_papiers_systeme().size(), 2u);
}

TEST_F(Presse_papiers_systeme, EteintOuTropGrandIlResteDedans) {
  ui::Controle& p = (*f)["Prgm_Iso"];
  etat.presse_papiers_terminal = false;
  p.fixer_texte("N10 G0 X0\r\n");
  p.fixer_selection(0, 9);
  ui::choisir_menu(*f, "Copier");
  EXPECT_TRUE(ecran.presse_papiers_systeme().empty());
  EXPECT_EQ(app.presse_papiers, "N10 G0 X0");

  etat.presse_papiers_terminal = true;
  // One character over the limit: the copy still succeeds inside the program, and only the system
  // goes without it, which the Position row says.
  std::string gros(shell::TAILLE_MAX_PRESSE_PAPIERS_SYSTEME + 1, 'X');
  p.fixer_texte(gros);
  p.fixer_selection(0, gros.size());
  ui::choisir_menu(*f, "Copier");
  EXPECT_TRUE(ecran.presse_papiers_systeme().empty());
  EXPECT_EQ(app.presse_papiers.size(), gros.size());
  EXPECT_EQ((*f)["Position"].legende, c8("Copie trop grande : gardée dans Quelmar"));
  p.fixer_sel_debut(1);
  // The caret's place again, after the changed program's mark.
  EXPECT_EQ((*f)["Position"].legende.substr(0, 9), "* L 1 C 2") << "gone at the next move of the caret";
  // Exactly the limit this time. The count of 1 below also shows that neither of the earlier
  // copies went out.
  p.fixer_selection(0, shell::TAILLE_MAX_PRESSE_PAPIERS_SYSTEME);
  ui::choisir_menu(*f, "Copier");
  EXPECT_EQ(ecran.presse_papiers_systeme().size(), 1u) << "the limit itself goes";
}

TEST_F(Session, LaPoliceSeChercheAupresDeLaMachineQuandIciNaRien) {
  ::mkdir(dir.chemin("machines").c_str(), 0700);
  dir.ecrire("machines/BATON.GRV", "");
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  std::vector<std::string> fichiers;
  // Takes the entries of the first list that has some; once fichiers is filled, a later list
  // cannot replace them. Cancelling leaves no font chosen.
  auto relever = [&](ui::Fenetre& d) {
    for (const ui::Controle& c : d.controles)
      if (c.genre == ui::Genre::liste && !c.entrees.empty() && fichiers.empty()) fichiers = c.entrees;
    ui::cliquer(d, "Annuler");
  };
  // The click returns once the Open dialog is closed, and only then is the engraving window closed
  // in its turn.
  auto choisir_police = [](ui::Fenetre& b) {
    ui::cliquer(b, "Choisir_Police");
    b.fermer_par_boite();
  };
  ecran.fenetre("Burinex1", choisir_police).fenetre(dialogues::FENETRE_OUVRIR, relever);
  gravure::fenetre::Montrer_Burinex1(app, dir.chemin("machines"));
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(fichiers, (std::vector<std::string>{"BATON.GRV"}));

  // A font here: the dialog stays here.
  dir.ecrire("ICI.GRV", "");
  // Both must be emptied before the second run: relever does not write over a filled list, and the
  // directory kept in app by the first dialog could otherwise decide where the second one opens.
  fichiers.clear();
  app.repertoire_dialogues.clear();
  ecran.fenetre("Burinex1", choisir_police).fenetre(dialogues::FENETRE_OUVRIR, relever);
  gravure::fenetre::Montrer_Burinex1(app, dir.chemin("machines"));
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(fichiers, (std::vector<std::string>{"ICI.GRV"}));
}

}  // namespace
