// The start-up order, the main window's menus, the editor mode and the change flag.
#include <gtest/gtest.h>

#include <set>

#include "catalogue/fenetre/catalogue.h"
#include "commun/cp850.h"
#include "dialogues/dialogues.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;
using ui::Reponse;

namespace {

// The title in the first comment line ends up in the main window's caption. The lines without a
// bar, Déplacements and Broche, fill the first list; the bars mark what lies beneath them. The
// text goes through c8 before it is written to disk.
const char* MACHINE =
    "' Fraiseuse 3 axes\r\n"
    "Déplacements\r\n"
    "|Déplacement rapide\r\n"
    "||||N G0 X#Position en X[-400,400]# Y#Position en Y[-300,300]#\r\n"
    "Broche\r\n"
    "||||N M3 S#Vitesse[100,8000]#\r\n";

// The order of the members matters: app keeps hold of ecran, so ecran is built before it and
// destroyed after it. GoogleTest builds a new fixture for each test, so no script, clipboard or
// flag passes from one to the next.
struct Demarrage : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
};

TEST_F(Demarrage, AboutPuisMachinePuisFenetrePrincipale) {
  dir.ecrire("QUEL_01.DAT", c8(MACHINE));
  std::string legende_vue;
  std::vector<std::string> liste1;
  bool image = false;
  ecran.fenetre(dialogues::FENETRE_A_PROPOS,
                [&](ui::Fenetre& f) {
                  image = f.chercher("Image") != nullptr;
                  // fermer_a_propos() returns a handler; it is called at once on this window,
                  // after the picture has been looked for.
                  soutien::fermer_a_propos()(f);
                })
      .fenetre("LesMachines", [](ui::Fenetre& f) { ui::double_cliquer(f, "ListeMachines", 0); })
      .fenetre("Quelmarf", [&](ui::Fenetre& f) {
        // Copied out because the window is gone by the time Demarrer returns and the checks below
        // run.
        legende_vue = f.legende;
        liste1 = f["Liste_Fct1"].entrees;
        EXPECT_TRUE(f.maximisee);
        // With the flag at 1 nothing is unsaved, so the closing at the end of this handler asks no
        // question. The script holds no answer for one.
        EXPECT_EQ(etat.Prgm_Sauve, 1);
        EXPECT_TRUE(f["Liste_Fct1"].visible);
        EXPECT_EQ(f["Liste_Fct1"].hauteur, 15);
        EXPECT_FALSE(f["Annule"].visible);
        EXPECT_EQ(f["Titre_Liste"].legende, c8("Choix d'une fonction"));
        EXPECT_EQ(f["Titre_3"].legende, "");
        // Level 1 without the focus: the program box keeps it.
        EXPECT_EQ(f.focus, "Prgm_Iso");
        f.fermer_par_boite();
      });
  // No file names are passed, so the machine has to be picked in LesMachines.
  EXPECT_EQ(shell::Demarrer(app, etat), 0);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(legende_vue, "Quelmar  (Fraiseuse 3 axes)");
  EXPECT_EQ(liste1, (std::vector<std::string>{c8("Déplacements"), "Broche"}));
  EXPECT_EQ(ecran.couleurs(), (std::array<int, 18>{15, 7, 0, 1, 0, 0, 15, 0, 0, 7, 1, 0, 7, 8, 0, 1, 4, 15}));
  // ASSERT, because the lines below index the first three views and would run past the end of a
  // shorter list.
  ASSERT_EQ(ecran.vues().size(), 3u);
  EXPECT_EQ(ecran.vues()[0].titre, dialogues::FENETRE_A_PROPOS);
  EXPECT_TRUE(image);  // the About box at start shows its picture
  EXPECT_EQ(ecran.vues()[1].titre, "LesMachines");
  EXPECT_EQ(ecran.vues()[2].titre, "Quelmarf");
}

// Closing the list without a choice leaves no functions loaded. One message is shown, then
// Demarrer returns 1 instead of 0.
TEST_F(Demarrage, SansMachineChoisieLeProgrammeSeTermine) {
  dir.ecrire("QUEL_01.DAT", c8(MACHINE));
  ecran.fenetre(dialogues::FENETRE_A_PROPOS, soutien::fermer_a_propos())
      .fenetre("LesMachines", [](ui::Fenetre& f) { f.fermer_par_boite(); })
      .repondre(c8("ERREUR sur fichier Quel_xx.DAT"), Reponse::ok);
  EXPECT_EQ(shell::Demarrer(app, etat), 1);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].texte, c8("Le chargement des fonctions ISO n'a pas pu se faire. Il faut qu'un fichier "
                           "machine ait été chargé et qu'il soit correct."));
  // The main window is never shown.
  for (const auto& v : ecran.vues()) EXPECT_NE(v.titre, "Quelmarf");
}

TEST_F(Demarrage, FichierToutEnCommentairesTermineAussi) {
  // Both lines start with an apostrophe, so there is no function to load. The file still appears
  // in the list and can be chosen; it is the loading after the choice that fails, with the same
  // box as when nothing is chosen.
  dir.ecrire("QUEL_01.DAT", "' Vide\r\n' rien\r\n");
  ecran.fenetre(dialogues::FENETRE_A_PROPOS, soutien::fermer_a_propos())
      .fenetre("LesMachines", [](ui::Fenetre& f) { ui::double_cliquer(f, "ListeMachines", 0); })
      .repondre(c8("ERREUR sur fichier Quel_xx.DAT"), Reponse::ok);
  EXPECT_EQ(shell::Demarrer(app, etat), 1);
  EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
}

// A main window loaded on a machine, for the menu tests.
struct Fenetre_principale : Demarrage {
  // Declared in the derived fixture, so it is destroyed before the app and the state it was
  // created with.
  std::unique_ptr<ui::Fenetre> f;
  void SetUp() override {
    dir.ecrire("QUEL_01.DAT", c8(MACHINE));
    // Set by hand in place of the choice in LesMachines, so these tests need neither the About box
    // nor the list in their script.
    etat.Fichier_machine = "QUEL_01.DAT";
    f = shell::creer_Quelmarf(app, etat);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a window
    // that did not load.
    ASSERT_TRUE(ui::charger(*f));
  }
  // The pointer is used unchecked: the name must be that of an existing menu item.
  bool actif(const char* n) { return f->element_menu(n)->actif; }
};

// Sauvegarder needs a text that has changed, Sauvegarder sous only a text. An empty program
// enables neither, whatever the flag says.
TEST_F(Fenetre_principale, MenuFichierSuitLeTexteEtLeDrapeau) {
  struct Cas {
    const char* texte;
    bool sauve;
    bool sauvegarder, sous;
  } cas[] = {
      {"", true, false, false},
      {"", false, false, false},
      {"N10 G0\r\n", true, false, true},   // just opened or saved
      {"N10 G0\r\n", false, true, true},   // changed
  };
  for (const auto& c : cas) {
    (*f)["Prgm_Iso"].fixer_texte(c.texte);
    // Set after the text, because changing the text clears the flag. In the third row the text
    // puts it to 0 and this line back to 1, which is what makes the program look just saved.
    etat.Prgm_Sauve = c.sauve ? 1 : 0;
    // The items are enabled or greyed when the menu opens, so it is opened again for each row.
    ui::ouvrir_menu(*f, "Fichier");
    SCOPED_TRACE(std::string(c.texte) + (c.sauve ? " sauvé" : " changé"));
    EXPECT_EQ(actif("Sauvegarder"), c.sauvegarder);
    EXPECT_EQ(actif("SauvegarderSous"), c.sous);
    for (const char* n : {"Nouveau", "Ouvrir", "Imprimer", "Quitter"}) EXPECT_TRUE(actif(n)) << n;
  }
}

TEST_F(Fenetre_principale, MenuEditionSuitLaSelectionEtLePressePapiers) {
  ui::Controle& p = (*f)["Prgm_Iso"];
  p.fixer_texte("N10 G0 X5\r\n");
  ui::ouvrir_menu(*f, "Edition");
  EXPECT_FALSE(actif("Couper"));
  EXPECT_FALSE(actif("Copier"));
  EXPECT_FALSE(actif("Coller"));
  EXPECT_TRUE(actif("chercher"));
  // Two selected characters are enough for Couper and Copier; Coller depends on the clipboard
  // alone. The menu has to be opened again below before its items show either change.
  p.fixer_sel_debut(4);
  p.fixer_sel_longueur(2);
  app.presse_papiers = "G1";
  ui::ouvrir_menu(*f, "Edition");
  EXPECT_TRUE(actif("Couper"));
  EXPECT_TRUE(actif("Copier"));
  EXPECT_TRUE(actif("Coller"));
}

TEST_F(Fenetre_principale, ModeEditeurDeuxFoisRevientA42Sur40) {
  ui::Controle& p = (*f)["Prgm_Iso"];
  ui::choisir_menu(*f, "Editeur");
  EXPECT_TRUE(f->element_menu("Editeur")->coche);
  EXPECT_EQ(p.gauche, 0);
  // The program box takes over the columns of the lists, starting from column 0. Titre_2 is the
  // one title checked here that stays.
  EXPECT_EQ(p.largeur, 78);
  for (const char* n : {"Titre_1", "Titre_3", "Liste_Fct1", "Liste_Fct2", "Liste_Fct3", "Liste_Fct4"})
    EXPECT_FALSE((*f)[n].visible) << n;
  EXPECT_TRUE((*f)["Titre_2"].visible);
  ui::choisir_menu(*f, "Editeur");
  EXPECT_FALSE(f->element_menu("Editeur")->coche);
  EXPECT_EQ(p.gauche, 42);
  // Not the width the window loads with: ControlesALeurPlace finds 37 before any switch, and
  // coming back from the editor mode gives 40.
  EXPECT_EQ(p.largeur, 40);
  for (const char* n : {"Titre_1", "Titre_3", "Liste_Fct1"}) EXPECT_TRUE((*f)[n].visible) << n;
  EXPECT_FALSE((*f)["Annule"].visible);  // hidden at level 1 before, hidden after
}

TEST_F(Fenetre_principale, ModeEditeurQuitteAuNiveau2MontreLeNiveau1) {
  // Choosing entry 0 opens level 2, so the editor mode is entered from there and not from level 1
  // as in the test above.
  ui::choisir(*f, "Liste_Fct1", 0);  // opens Déplacements
  ASSERT_TRUE((*f)["Liste_Fct2"].visible);
  ui::choisir_menu(*f, "Editeur");
  // Meanwhile Annule, which the program box covers, is hidden: Tab never reaches it.
  EXPECT_FALSE((*f)["Annule"].visible);
  f->donner_focus("Prgm_Iso");
  // With the lists and Annule hidden, one step forward comes round to the program box again.
  EXPECT_TRUE(ui::tabuler(*f, 1));
  EXPECT_EQ(f->focus, "Prgm_Iso");
  ui::choisir_menu(*f, "Editeur");
  // The list shown is that of level 1, yet the heading still reads Déplacements and Annule is
  // visible, unlike at level 1 after loading.
  EXPECT_TRUE((*f)["Liste_Fct1"].visible);
  EXPECT_FALSE((*f)["Liste_Fct2"].visible);
  EXPECT_TRUE((*f)["Annule"].visible);
  EXPECT_EQ((*f)["Titre_Liste"].legende, c8("Déplacements"));
  // Back in the tab order: the program, the list, Annule.
  std::vector<std::string> ordre;
  // Three steps from the program box. The third comes back to it, which shows that the round holds
  // these three controls and no other.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ui::tabuler(*f, 1));
    ordre.push_back(f->focus);
  }
  EXPECT_EQ(ordre, (std::vector<std::string>{"Liste_Fct1", "Annule", "Prgm_Iso"}));
}

TEST_F(Fenetre_principale, ToutChangementMarqueLeProgrammeChange) {
  ui::Controle& p = (*f)["Prgm_Iso"];
  EXPECT_EQ(etat.Prgm_Sauve, 1);
  p.remplacer_selection("N");
  EXPECT_EQ(etat.Prgm_Sauve, 0);
  // Put back to 1 before each kind of change, so that each check proves its own call cleared the
  // flag and not the one before.
  etat.Prgm_Sauve = 1;
  p.fixer_texte("N10\r\n");
  EXPECT_EQ(etat.Prgm_Sauve, 0);
  etat.Prgm_Sauve = 1;
  // The append operation lands at the end whatever the caret, and ends with CR LF.
  p.fixer_sel_debut(1);
  ASSERT_TRUE(p.ajouter_a_la_fin("N20"));
  EXPECT_EQ(p.texte, "N10\r\nN20\r\n");
  EXPECT_EQ(etat.Prgm_Sauve, 0);
}

// The text is added right behind the last character, and only the end of the addition gets a CR
// LF. After a text that ends in CR LF, as in the test above, the addition starts a new line; here
// G0 and X5 run together. Whoever wants a separate block must see that the last line is ended
// first.
TEST_F(Fenetre_principale, AjoutJointLaDerniereLigneSansFin) {
  ui::Controle& p = (*f)["Prgm_Iso"];
  p.fixer_texte("N10 G0");
  p.ajouter_a_la_fin("X5");
  EXPECT_EQ(p.texte, "N10 G0X5\r\n");
}

TEST_F(Fenetre_principale, FermetureParLaBoite) {
  // Nothing unsaved: it ends at once, without a question.
  (*f)["Prgm_Iso"].fixer_texte("N10 G0\r\n");
  // Must follow fixer_texte, which has just cleared the flag; otherwise the closing would ask its
  // question with no answer in the script.
  etat.Prgm_Sauve = 1;
  f->fermer_par_boite();
  EXPECT_TRUE(f->dechargee);
  EXPECT_TRUE(ecran.vues().empty());
  // Unsaved: the save-first question comes first (the whole table is with the Fichier menu's).
  f->dechargee = false;
  etat.Prgm_Sauve = 0;
  // Abandon answers neither yes nor no: the closing is called off and the window stays loaded.
  ecran.repondre("Quelmar Ouvrir", Reponse::abandon);
  f->fermer_par_boite();
  EXPECT_FALSE(f->dechargee);
  EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
}

TEST_F(Fenetre_principale, AideMontreAProposSansImage) {
  // Starts at true so that a handler that never runs cannot pass for a box without a picture. The
  // start-up test expects the picture and starts at false for the same reason.
  bool image = true;
  ecran.fenetre(dialogues::FENETRE_A_PROPOS, [&](ui::Fenetre& a) {
    image = a.chercher("Image") != nullptr;
    soutien::fermer_a_propos()(a);
  });
  ui::choisir_menu(*f, "Quelmar");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_FALSE(image);
  EXPECT_FALSE(f->dechargee);
}

TEST_F(Fenetre_principale, ArbreDesMenus) {
  using ui::Touche;
  struct Element {
    const char* nom;
    const char* legende;
    Touche raccourci;
    // Two entries depart from these defaults: ChercherSuite has a second shortcut, and Couleurs is
    // ticked from the start.
    Touche raccourci_bis = Touche::aucune;
    bool coche = false;
  };
  struct Attendu {
    const char* nom;
    const char* legende;
    std::vector<Element> elements;
  } attendus[] = {
      {"Fichier",
       "&Fichier",
       {{"Nouveau", "&Nouveau", Touche::aucune},
        {"Ouvrir", "&Ouvrir", Touche::ctrl_o},
        {"Sauvegarder", "&Sauvegarder", Touche::ctrl_s},
        {"SauvegarderSous", "Sauvegarder sous", Touche::aucune},
        {"Separation5", "-", Touche::aucune},
        {"Imprimer", "&Imprimer", Touche::ctrl_p},
        {"Transmission", "&Transmission...", Touche::f11},
        {"SeparationComparer", "-", Touche::aucune},
        {"Comparer", "&Comparer avec...", Touche::f9},
        {"ComparerDisque", "Comparer avec le fichier sur le &disque", Touche::aucune},
        {"Separation1", "-", Touche::aucune},
        {"Quitter", "&Quitter", Touche::ctrl_q}}},
      {"Edition",
       "&Edition",
       {{"Annuler", "&Annuler la frappe", Touche::ctrl_z},
        {"Retablir", "&Rétablir", Touche::ctrl_y},
        {"Separation7", "-", Touche::aucune},
        {"Couper", "&Couper", Touche::ctrl_x},
        {"Copier", "C&opier", Touche::ctrl_c},
        {"Coller", "Co&ller", Touche::ctrl_v},
        {"Separation3", "-", Touche::aucune},
        {"chercher", "c&Hercher", Touche::f3},
        {"ChercherSuite", "Chercher la &suite", Touche::maj_f3, Touche::ctrl_g},
        {"Remplacer", "Rem&placer...", Touche::ctrl_h},
        {"AllerLigne", "Aller à la li&gne...", Touche::ctrl_t}}},
      {"Fonctions",
       "&Fonctions",
       {{"Machine", "Changer de &Machine", Touche::f12},
        {"Editeur", "&Editeur", Touche::f5},
        {"Couleurs", "&Couleurs", Touche::aucune, Touche::aucune, true},
        {"RenumLignes", "&Renuméroter les lignes", Touche::f4},
        {"RenumOptions", "Renuméroter avec &options...", Touche::maj_f4},
        {"Verif", "&Vérifier le programme", Touche::f6},
        {"VerifSuivante", "Erreur suiva&nte", Touche::f8},
        {"VerifPrecedente", "Erreur &précédente", Touche::maj_f8},
        {"Apercu", "&Aperçu du parcours", Touche::f7},
        {"Separation6", "-", Touche::aucune},
        {"Burinex", "&Burinex", Touche::f2}}},
      {"Aide", "&?", {{"Quelmar", "Quelm&ar", Touche::aucune}}},
  };
  // Sizes are asserted before the loops, here for the menus and below for their items, because
  // both tables are read with the same index.
  ASSERT_EQ(f->menus.size(), std::size(attendus));
  for (size_t i = 0; i < f->menus.size(); ++i) {
    const ui::Menu& m = f->menus[i];
    const Attendu& a = attendus[i];
    SCOPED_TRACE(a.nom);
    EXPECT_EQ(m.nom, a.nom);
    EXPECT_EQ(m.legende, a.legende);
    ASSERT_EQ(m.elements.size(), a.elements.size());
    for (size_t j = 0; j < m.elements.size(); ++j) {
      const ui::Element_menu& e = m.elements[j];
      const Element& x = a.elements[j];
      EXPECT_EQ(e.nom, x.nom);
      EXPECT_EQ(e.legende, c8(x.legende)) << x.nom;
      EXPECT_EQ(e.raccourci, x.raccourci) << x.nom;
      EXPECT_EQ(e.raccourci_bis, x.raccourci_bis) << x.nom;
      EXPECT_EQ(e.coche, x.coche) << x.nom;
      // A separator is known in the table by its legend, a single dash.
      EXPECT_EQ(e.separateur, std::string(x.legende) == "-") << x.nom;
      EXPECT_TRUE(e.actif) << x.nom;  // as designed, until the menu first opens
    }
    // No two items of a menu share an access key.
    std::set<unsigned char> lettres;
    // The access key is the letter after the ampersand, whatever its place: c&Hercher gives H. The
    // set is new for each menu, so Couper and Couleurs may both use C.
    for (const ui::Element_menu& e : m.elements) {
      size_t et = e.legende.find('&');
      // Separators and legends without an ampersand, such as Sauvegarder sous, have no key to
      // compare. The last test keeps an ampersand at the very end from being read past.
      if (e.separateur || et == std::string::npos || et + 1 >= e.legende.size()) continue;
      // insert() reports false in second when the letter is already there. Upper case is forced
      // first so that &d and &D would clash, and the cast keeps bytes above 127 from turning
      // negative.
      EXPECT_TRUE(lettres.insert(commun::majuscule(static_cast<unsigned char>(e.legende[et + 1]))).second)
          << e.nom;
    }
  }
}

TEST_F(Fenetre_principale, ControlesALeurPlace) {
  struct P {
    const char* nom;
    // Top, left, height, width, then background and ink, in the order of the arrays compared
    // below. Prgm_Iso thus starts at row 0, column 42, 22 high and 37 wide, in ink 15 on
    // background 1.
    int h, g, ht, l, fond, encre;
  } places[] = {
      {"Prgm_Iso", 0, 42, 22, 37, 1, 15}, {"Titre_1", 0, 0, 1, 42, 2, 4},
      {"Titre_2", 1, 0, 1, 42, 4, 15},    {"Titre_Liste", 4, 0, 1, 42, 2, 14},
      {"Annule", 19, 1, 3, 13, 7, 0},     {"Titre_3", 2, 0, 1, 42, 2, 15},
      {"Liste_Fct2", 9, 0, 4, 42, 2, 15}, {"Liste_Fct3", 13, 0, 4, 42, 2, 15},
      {"Liste_Fct4", 16, 0, 4, 42, 2, 15},
  };
  for (const auto& p : places) {
    const ui::Controle& c = (*f)[p.nom];
    // Compared as one array, so a failure prints all six values of the control together. They are
    // those found right after loading; the editor mode moves and widens the program box later.
    EXPECT_EQ((std::array<int, 6>{c.haut, c.gauche, c.hauteur, c.largeur, c.fond, c.encre}),
              (std::array<int, 6>{p.h, p.g, p.ht, p.l, p.fond, p.encre}))
        << p.nom;
  }
  EXPECT_EQ((*f)["Titre_2"].legende, "Quelmar V1.08F");
  EXPECT_FALSE((*f)["Titre_1"].actif);
  EXPECT_EQ(f->element_menu("Machine")->raccourci, ui::Touche::f12);
  EXPECT_EQ(f->element_menu("RenumLignes")->legende, c8("&Renuméroter les lignes"));
}

}  // namespace
