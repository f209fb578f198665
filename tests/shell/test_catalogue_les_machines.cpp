// The machine selection window LesMachines.
#include <unistd.h>

#include <map>

#include "outils_catalogue.h"

using namespace essai;

namespace {

// Fixture for the tests that drive the selection window through the scripted screen. The window is
// run and closed inside Montrer_LesMachines, so what it showed is copied into these members while
// it is still up and compared after the call returns.
struct Machines : Catalogue {
  // What the window held once loaded, and what it was left as.
  Textes machines, fichiers;
  // Both start at true so that the checks for false in AucunFichierMachine can pass only if
  // relever's handler really ran.
  bool liste_visible = true, choisir_visible = true;
  // Builds the handler given to ecran.fenetre. It copies the lists and visibility first and runs
  // ensuite last, because ensuite may choose a machine and so unload the window. The handler holds
  // this, so it must not outlive the fixture. With no ensuite the window is read and left open;
  // the test before the call matters because calling an empty std::function throws.
  std::function<void(ui::Fenetre&)> relever(std::function<void(ui::Fenetre&)> ensuite = {}) {
    return [this, ensuite](ui::Fenetre& m) {
      machines = m["ListeMachines"].entrees;
      fichiers = m["ListeFichiers"].entrees;
      liste_visible = m["ListeMachines"].visible;
      choisir_visible = m["Choisir"].visible;
      if (ensuite) ensuite(m);
    };
  }
};

// The window is built here but not shown. The list and the button are still visible although the
// directory has no machine file, whereas AucunFichierMachine finds them hidden after the load.
TEST_F(Machines, FenetreEtControles) {
  auto m = catalogue::fenetre::creer_LesMachines(app, etat.Fichier_machine);
  EXPECT_EQ(m->nom, "LesMachines");
  EXPECT_EQ(m->legende, " Quelmar : Choix d'une Machine ");
  // The extra parentheses keep the commas inside the braces from being read as separators of macro
  // arguments.
  EXPECT_EQ((std::array{m->haut, m->gauche, m->hauteur, m->largeur}), (std::array{5, 10, 16, 55}));
  struct Attendu {
    const char* nom;
    ui::Genre genre;
    std::array<int, 4> place;
    bool visible;
    int ordre_tab;
  };
  // The list gives its last row to the label of the entry's place.
  for (const Attendu& a : {Attendu{"ListeMachines", ui::Genre::liste, {1, 2, 9, 49}, true, 0},
                           Attendu{"ListeFichiers", ui::Genre::liste, {6, 4, 4, 47}, false, 2},
                           Attendu{"Choisir", ui::Genre::bouton, {11, 20, 3, 13}, true, 1},
                           Attendu{"Lieu", ui::Genre::etiquette, {10, 2, 1, 49}, true, 3}}) {
    const ui::Controle& c = (*m)[a.nom];
    EXPECT_EQ(c.genre, a.genre) << a.nom;
    // Places are top, left, height, width. ListeMachines covers rows 1 to 9, Lieu takes row 10 and
    // Choisir starts at row 11, so the three do not overlap. ListeFichiers lies within the
    // rectangle of ListeMachines, which works because it is hidden.
    EXPECT_EQ((std::array{c.haut, c.gauche, c.hauteur, c.largeur}), a.place) << a.nom;
    EXPECT_EQ(c.visible, a.visible) << a.nom;
    EXPECT_EQ(c.ordre_tab, a.ordre_tab) << a.nom;
  }
  EXPECT_EQ((*m)["Choisir"].legende, "&Choisir");
  EXPECT_EQ(m->focus, "ListeMachines");
}

TEST_F(Machines, DeuxMachinesEtDoubleClicSurLaSeconde) {
  // Written in reverse order, so the lists checked below show the order of the search and not that
  // of creation. Index 1 is then QUEL_02.DAT.
  rep.ecrire("QUEL_02.DAT", "' Tour\r\nBroche\r\n");
  rep.ecrire("QUEL_01.DAT", "' Fraiseuse 3 axes\r\nBroche\r\n");
  ecran.fenetre("LesMachines", relever([](ui::Fenetre& m) { ui::double_cliquer(m, "ListeMachines", 1); }));
  catalogue::fenetre::Montrer_LesMachines(app, etat.Fichier_machine);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(machines, (Textes{" Fraiseuse 3 axes", " Tour"}));
  EXPECT_EQ(fichiers, (Textes{"QUEL_01.DAT", "QUEL_02.DAT"}));
  EXPECT_EQ(etat.Fichier_machine, "QUEL_02.DAT");
  // The first line loses a character twice: "' Tour" is listed as " Tour", and the caption drops
  // the space to give "Tour".
  EXPECT_EQ(f.legende, "Quelmar  (Tour)");
  EXPECT_TRUE(ecran.laissees_ouvertes().empty());
  EXPECT_TRUE(ecran.messages().empty());
}

TEST_F(Machines, LeBoutonChoisirPrendLaMachineSelectionnee) {
  rep.ecrire("QUEL_01.DAT", "' Fraiseuse 3 axes\r\n");
  ecran.fenetre("LesMachines", [](ui::Fenetre& m) {
    // Selecting alone chooses nothing; the click on Choisir then takes the selected entry, with
    // the same result as a double click.
    m["ListeMachines"].selectionner(0);
    ui::cliquer(m, "Choisir");
  });
  catalogue::fenetre::Montrer_LesMachines(app, etat.Fichier_machine);
  EXPECT_EQ(etat.Fichier_machine, "QUEL_01.DAT");
  EXPECT_EQ(f.legende, "Quelmar  (Fraiseuse 3 axes)");
  EXPECT_TRUE(ecran.laissees_ouvertes().empty());
}

// The first character is dropped whatever it is, with no check for an apostrophe: "Tour" gives
// "our" in the list, then "ur" in the caption.
TEST_F(Machines, NomSansApostrophe) {
  rep.ecrire("QUEL_01.DAT", "Tour\r\n");
  ecran.fenetre("LesMachines", relever([](ui::Fenetre& m) { ui::double_cliquer(m, "ListeMachines", 0); }));
  catalogue::fenetre::Montrer_LesMachines(app, etat.Fichier_machine);
  EXPECT_EQ(machines, Textes{"our"});
  EXPECT_EQ(f.legende, "Quelmar  (ur)");
}

TEST_F(Machines, QuellesFichiersSontListes) {
  rep.ecrire("quel_03.dat", "' Petite fraiseuse\r\n");    // the search ignores case
  rep.ecrire("QUEL_AB.DAT", "' Perceuse\n");               // any two characters; LF alone
  rep.ecrire("QUEL_01.DAT", "' Centre d'usinage\r\n");
  rep.ecrire("QUEL_04.DAT", "");                            // empty: left out
  rep.ecrire("QUEL_05.DAT", "\r\n' Sans nom\r\n");          // first line empty: left out
  rep.ecrire("QUEL_1.DAT", "' Un seul caractère\r\n");
  rep.ecrire("QUEL_123.DAT", "' Trois caractères\r\n");
  rep.ecrire("QUEL_06.TXT", "' Autre extension\r\n");
  rep.ecrire("XQUEL_07.DAT", "' Préfixe\r\n");
  rep.ecrire("QUEL_08.DAT", "'\r\n");                       // listed, with an empty name
  ecran.fenetre("LesMachines", relever([](ui::Fenetre& m) {
    const Textes& e = m["ListeMachines"].entrees;
    // The entry is looked up by its name, so this choice does not depend on the order of the list,
    // which is checked separately below.
    ui::double_cliquer(m, "ListeMachines", static_cast<int>(std::find(e.begin(), e.end(), " Petite fraiseuse") - e.begin()));
  }));
  catalogue::fenetre::Montrer_LesMachines(app, etat.Fichier_machine);
  // In the order of the directory search (by name, case ignored), the two lists side by side.
  EXPECT_EQ(fichiers, (Textes{"QUEL_01.DAT", "quel_03.dat", "QUEL_08.DAT", "QUEL_AB.DAT"}));
  std::map<std::string, std::string> paires;
  // Must stop the test on failure: the loop below indexes machines with positions taken from
  // fichiers.
  ASSERT_EQ(machines.size(), fichiers.size());
  for (size_t i = 0; i < fichiers.size(); ++i) paires[fichiers[i]] = machines[i];
  // The first line of QUEL_08.DAT is a lone apostrophe. It is not empty, so the file is listed,
  // and dropping that character leaves an empty name.
  EXPECT_EQ(paires, (std::map<std::string, std::string>{{"QUEL_01.DAT", " Centre d'usinage"},
                                                        {"QUEL_08.DAT", ""},
                                                        {"QUEL_AB.DAT", " Perceuse"},
                                                        {"quel_03.dat", " Petite fraiseuse"}}));
  EXPECT_EQ(etat.Fichier_machine, "quel_03.dat");
  EXPECT_EQ(f.legende, "Quelmar  (Petite fraiseuse)");
}

TEST_F(Machines, AucunFichierMachine) {
  rep.ecrire("QUEL_1.DAT", "' Non\r\n");
  etat.Fichier_machine = "QUEL_01.DAT";
  // The answer to the message is queued before the window's handler, in the order the two appear.
  ecran.repondre("Quelmar", ui::Reponse::ok).fenetre("LesMachines", relever());
  catalogue::fenetre::Montrer_LesMachines(app, etat.Fichier_machine);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].titre, "Quelmar");
  EXPECT_EQ(m[0].texte, c8("il n'y a pas de fichier machine à cet endroit"));
  EXPECT_EQ(m[0].boutons, ui::Boutons::ok);
  // The message comes at the load, before the window shows, empty.
  EXPECT_EQ(ecran.vues()[1].titre, "LesMachines");
  EXPECT_FALSE(liste_visible);
  EXPECT_FALSE(choisir_visible);
  // The handler given by relever() closes nothing, so the window is reported as left open.
  EXPECT_EQ(ecran.laissees_ouvertes(), Textes{"LesMachines"});
  EXPECT_EQ(etat.Fichier_machine, "QUEL_01.DAT");
}

TEST_F(Machines, ChoisirSansSelection) {
  rep.ecrire("QUEL_01.DAT", "' Fraiseuse 3 axes\r\n");
  etat.Fichier_machine = "QUEL_02.DAT";
  f.fixer_legende("Quelmar  (Tour)");
  std::string fichier_apres_refus, legende_apres_refus;
  ecran.fenetre("LesMachines", [&](ui::Fenetre& m) {
    ui::cliquer(m, "Choisir");
    // Copied at once, because the double click below replaces both values.
    fichier_apres_refus = etat.Fichier_machine;
    legende_apres_refus = f.legende;
    EXPECT_FALSE(m.dechargee);
    ui::double_cliquer(m, "ListeMachines", 0);
  });
  // Queued after the window although it is used while the window's handler is still running: the
  // script follows the order in which things open.
  ecran.repondre("Il faut choisir !", ui::Reponse::ok);
  // The message comes up inside the window's run, on the first Choisir.
  catalogue::fenetre::Montrer_LesMachines(app, etat.Fichier_machine);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].titre, "Il faut choisir !");
  EXPECT_EQ(m[0].texte, "Attention ! \rVous devez choisir un fichier machine.");
  // The machine chosen before is forgotten.
  EXPECT_EQ(fichier_apres_refus, "");
  EXPECT_EQ(legende_apres_refus, "Quelmar  ()");
  EXPECT_EQ(etat.Fichier_machine, "QUEL_01.DAT");
  EXPECT_EQ(f.legende, "Quelmar  (Fraiseuse 3 axes)");
  EXPECT_TRUE(ecran.laissees_ouvertes().empty());
}

// Closing by the box keeps the earlier choice, unlike Choisir with no selection, which clears it.
TEST_F(Machines, FermeeSansChoixLaMachineResteLaMeme) {
  rep.ecrire("QUEL_01.DAT", "' Fraiseuse 3 axes\r\n");
  etat.Fichier_machine = "QUEL_02.DAT";
  f.fixer_legende("Quelmar  (Tour)");
  ecran.fenetre("LesMachines", [](ui::Fenetre& m) { m.fermer_par_boite(); });
  catalogue::fenetre::Montrer_LesMachines(app, etat.Fichier_machine);
  EXPECT_EQ(etat.Fichier_machine, "QUEL_02.DAT");
  EXPECT_EQ(f.legende, "Quelmar  (Tour)");
}

TEST_F(Machines, ChaqueAffichageRelitLeRepertoire) {
  rep.ecrire("QUEL_01.DAT", "' Fraiseuse 3 axes\r\n");
  ecran.fenetre("LesMachines", relever([](ui::Fenetre& m) { ui::double_cliquer(m, "ListeMachines", 0); }));
  catalogue::fenetre::Montrer_LesMachines(app, etat.Fichier_machine);
  EXPECT_EQ(machines, Textes{" Fraiseuse 3 axes"});
  rep.ecrire("QUEL_02.DAT", "' Tour\r\n");
  // Index 1 exists only if the directory was read again, and the list checked below shows that the
  // first machine is not entered twice.
  ecran.fenetre("LesMachines", relever([](ui::Fenetre& m) { ui::double_cliquer(m, "ListeMachines", 1); }));
  catalogue::fenetre::Montrer_LesMachines(app, etat.Fichier_machine);
  EXPECT_EQ(machines, (Textes{" Fraiseuse 3 axes", " Tour"}));
  EXPECT_EQ(etat.Fichier_machine, "QUEL_02.DAT");
}

// A machine file of any size is listed from its first line; one far beyond any catalogue
// is refused when chosen, with a message that names it, and nothing changes.
TEST_F(Machines, FichierMachineGeant) {
  rep.ecrire("QUEL_01.DAT", "' Fraiseuse 3 axes\r\nBroche\r\n");
  rep.ecrire("quel_09.dat", c8("' Géante\r\nBroche\r\n"));
  // 512 MB, made sparse: nothing of it but its first line is ever read.
  ASSERT_EQ(::truncate(rep.chemin("quel_09.dat").c_str(), 512LL * 1024 * 1024), 0);
  // Just at the limit, still taken.
  rep.ecrire("QUEL_10.DAT", "' Limite\r\n");
  // Exactly TAILLE_MAX_MACHINE bytes: the limit itself is included.
  ASSERT_EQ(::truncate(rep.chemin("QUEL_10.DAT").c_str(), static_cast<off_t>(catalogue::TAILLE_MAX_MACHINE)), 0);
  etat.Fichier_machine = "QUEL_01.DAT";
  f.fixer_legende("Quelmar  (Fraiseuse 3 axes)");
  std::string apres_refus;
  ecran.fenetre("LesMachines", relever([&](ui::Fenetre& m) {
    // Index 1 is quel_09.dat, because the order ignores case. The refusal leaves the window open,
    // so the same handler can go on to choose index 2, QUEL_10.DAT.
    ui::double_cliquer(m, "ListeMachines", 1);
    apres_refus = etat.Fichier_machine + " / " + f.legende;
    EXPECT_FALSE(m.dechargee);
    ui::double_cliquer(m, "ListeMachines", 2);
  }));
  ecran.repondre("Quelmar", ui::Reponse::ok);
  catalogue::fenetre::Montrer_LesMachines(app, etat.Fichier_machine);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(machines, (Textes{" Fraiseuse 3 axes", c8(" Géante"), " Limite"}));
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(ecran.messages()[0].texte, c8("Le fichier machine quel_09.dat est trop grand (512 Mo) : un fichier "
                                          "machine tient en 16 Mo au plus. Choisissez une autre machine."));
  EXPECT_EQ(apres_refus, "QUEL_01.DAT / Quelmar  (Fraiseuse 3 axes)");
  EXPECT_EQ(etat.Fichier_machine, "QUEL_10.DAT");
  EXPECT_TRUE(ecran.laissees_ouvertes().empty());
  // A file grown past the limit after its choice is not read by the catalogue.
  etat.Fichier_machine = "quel_09.dat";
  std::string contenu;
  // The name is set directly, without the window, so this shows that Ouvrir_fichier_machine checks
  // the size itself and returns false.
  EXPECT_FALSE(catalogue::fenetre::Ouvrir_fichier_machine(app, etat.Fichier_machine, contenu));
}

TEST_F(Machines, LeMenuMachineOuvreLaFenetre) {
  machine(EXEMPLE);
  charger();
  rep.ecrire("QUEL_02.DAT", "' Tour\r\n");
  // The example machine set up above comes first in the list, so the new file is at index 1.
  ecran.fenetre("LesMachines", [](ui::Fenetre& m) { ui::double_cliquer(m, "ListeMachines", 1); });
  ui::choisir_menu(f, "Machine");
  EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(etat.Fichier_machine, "QUEL_02.DAT");
  EXPECT_EQ(f.legende, "Quelmar  (Tour)");
  // Liste_Fct1 is not refilled.
  EXPECT_EQ(liste(1).entrees, c8s({"Déplacements", "Cycles", "Broche", "Fin de programme"}));
}

}  // namespace
