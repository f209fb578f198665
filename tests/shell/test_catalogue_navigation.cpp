// The catalogue column: the four lists, their title and Annule.
#include "outils_catalogue.h"

using namespace essai;

namespace {

struct Navigation : Catalogue {
  void SetUp() override {
    machine(EXEMPLE);
    charger();
  }
  // The column at level n (2 to 4) with the group titre open.
  void au_niveau(int n, const char* titre) {
    EXPECT_EQ(niveau(), n);
    const ui::Controle& l = liste(n);
    EXPECT_EQ((std::array{l.haut, l.gauche, l.hauteur, l.largeur}), (std::array{5, 0, 14, 42}));
    EXPECT_EQ(f["Titre_Liste"].legende, c8(titre));
    EXPECT_TRUE(f["Annule"].visible);
    EXPECT_EQ(f.focus, l.nom);
  }
  void au_niveau1() {
    EXPECT_EQ(niveau(), 1);
    const ui::Controle& l = liste(1);
    EXPECT_EQ((std::array{l.haut, l.gauche, l.hauteur, l.largeur}), (std::array{5, 0, 15, 42}));
    EXPECT_EQ(f["Titre_Liste"].legende, c8("Choix d'une fonction"));
    EXPECT_FALSE(f["Annule"].visible);
  }
};

TEST_F(Navigation, LesQuatreNiveauxPuisLInsertion) {
  au_niveau1();
  choisir(1, c8("Cycles"));
  au_niveau(2, "Cycles");
  EXPECT_EQ(liste(2).entrees, c8s({"Perçage"}));
  choisir(2, c8("Perçage"));
  au_niveau(3, "Perçage");
  EXPECT_EQ(liste(3).entrees, c8s({"Perçage simple", "Perçage avec débourrage"}));
  choisir(3, c8("Perçage avec débourrage"));
  au_niveau(4, "Perçage avec débourrage");
  EXPECT_EQ(liste(4).entrees, c8s({"Débourrage standard"}));
  EXPECT_TRUE(ecran.vues().empty());

  reponses({"-20", "3"});
  choisir(4, c8("Débourrage standard"));
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(programme(), "N10 G83 Z-20 P3\r\nN20 G80\r\n");
  EXPECT_EQ(etat.Prgm_Sauve, 0);
  au_niveau1();
  EXPECT_EQ(f.focus, "Liste_Fct1");
}

TEST_F(Navigation, AnnulerDepuisLeNiveau3) {
  choisir(1, c8("Cycles"));
  choisir(2, c8("Perçage"));
  ui::cliquer(f, "Annule");
  au_niveau1();
  EXPECT_EQ(f.focus, "Liste_Fct1");
  // The lower lists keep their entries, hidden.
  EXPECT_EQ(liste(2).entrees, c8s({"Perçage"}));
  EXPECT_EQ(liste(3).entrees, c8s({"Perçage simple", "Perçage avec débourrage"}));
  EXPECT_FALSE(liste(2).visible);
  EXPECT_FALSE(liste(3).visible);
  EXPECT_TRUE(programme().empty());
}

// Escape in the list of a lower level is Annule; in Liste_Fct1, or from the program, it
// is nobody's (the main window ignores it).
TEST_F(Navigation, EchapDansUneListeBasseRevientAuNiveau1) {
  const char* groupes[] = {"Cycles", "Perçage", "Perçage avec débourrage"};
  for (int n = 2; n <= 4; ++n) {
    SCOPED_TRACE(n);
    for (int k = 1; k < n; ++k) choisir(k, c8(groupes[k - 1]));
    au_niveau(n, groupes[n - 2]);
    EXPECT_TRUE(ui::echapper(f));
    au_niveau1();
    EXPECT_EQ(f.focus, "Liste_Fct1");
  }
  EXPECT_FALSE(ui::echapper(f));
  f.donner_focus("Prgm_Iso");
  EXPECT_FALSE(ui::echapper(f));
  au_niveau1();
  EXPECT_TRUE(ecran.vues().empty());
}

// Tab goes among the program, the visible list and Annule when it shows: never to a hidden
// list, a hidden Annule, the disabled Titre_1 or a label.
TEST_F(Navigation, LOrdreDeTabulationSuitCeQuiEstMontre) {
  auto tour = [&](int sens) {
    f.donner_focus("Prgm_Iso");
    std::vector<std::string> ordre;
    do {
      EXPECT_TRUE(ui::tabuler(f, sens));
      ordre.push_back(f.focus);
    } while (f.focus != "Prgm_Iso" && ordre.size() < 20);
    return ordre;
  };
  using Noms = std::vector<std::string>;
  EXPECT_EQ(tour(1), (Noms{"Liste_Fct1", "Prgm_Iso"}));
  choisir(1, c8("Cycles"));
  EXPECT_EQ(tour(1), (Noms{"Liste_Fct2", "Annule", "Prgm_Iso"}));
  EXPECT_EQ(tour(-1), (Noms{"Annule", "Liste_Fct2", "Prgm_Iso"}));
  f["Annule"].activer(false);
  EXPECT_EQ(tour(1), (Noms{"Liste_Fct2", "Prgm_Iso"}));
  // From a control that went away, the next one in tab order after its place.
  f["Annule"].activer(true);
  f.donner_focus("Liste_Fct3");
  ASSERT_TRUE(ui::tabuler(f, 1));
  EXPECT_EQ(f.focus, "Prgm_Iso");
  f.donner_focus("Titre_1");
  ASSERT_TRUE(ui::tabuler(f, 1));
  EXPECT_EQ(f.focus, "Liste_Fct2");
}

TEST_F(Navigation, UneFonctionDeNiveau1ResteAuNiveau1) {
  f.donner_focus("Prgm_Iso");
  choisir(1, "Fin de programme");
  EXPECT_EQ(programme(), "N10 M5\r\nN20 M30\r\n");
  au_niveau1();
  EXPECT_EQ(f.focus, "Prgm_Iso");  // Retour_niveau1 is not run
}

TEST_F(Navigation, UneFonctionDeNiveau2RevientAuNiveau1) {
  choisir(1, c8("Déplacements"));
  au_niveau(2, "Déplacements");
  reponses({"10", "20"});
  choisir(2, c8("Déplacement rapide"));
  EXPECT_EQ(programme(), "N10 G0 X10 Y20\r\n");
  au_niveau1();
  EXPECT_EQ(f.focus, "Liste_Fct1");
}

TEST_F(Navigation, LeTitreEstCeluiDuDernierGroupeOuvert) {
  choisir(1, c8("Cycles"));
  choisir(2, c8("Perçage"));
  EXPECT_EQ(f["Titre_Liste"].legende, c8("Perçage"));
}

TEST_F(Navigation, UneEntreeVideOuAucuneSelectionNeFaitRien) {
  machine("' M\nBroche\n|Rotation\n||||N M3\n\nFin\n||||N M30\n");
  catalogue::fenetre::Vider_liste(liste(1));
  ASSERT_EQ(catalogue::fenetre::Charger_fonctions(app, etat.Fichier_machine), 3);
  ASSERT_EQ(liste(1).entrees[1], "");
  programme("N10 G0 X0\r\n");
  choisir(1, "");
  liste(1).selectionner(-1);
  ui::cliquer(f, "Liste_Fct1");
  EXPECT_EQ(programme(), "N10 G0 X0\r\n");
  EXPECT_EQ(etat.Prgm_Sauve, 1);
  EXPECT_TRUE(ecran.vues().empty());
  au_niveau1();
}

TEST_F(Navigation, UnTitreQueLaNouvelleMachineNAPasOuvreUneListeVide) {
  rep.ecrire("QUEL_02.DAT", dos("' Tour\nDéplacements\n|Rapide\n||||N G0 X#X[0,600]#\n"));
  ecran.fenetre("LesMachines", [](ui::Fenetre& m) { ui::double_cliquer(m, "ListeMachines", 1); });
  ui::choisir_menu(f, "Machine");
  ASSERT_EQ(etat.Fichier_machine, "QUEL_02.DAT");
  choisir(1, "Cycles");
  au_niveau(2, "Cycles");
  EXPECT_TRUE(liste(2).entrees.empty());
  ui::cliquer(f, "Annule");
  // A title both machines hold opens the new machine's group.
  choisir(1, c8("Déplacements"));
  EXPECT_EQ(liste(2).entrees, Textes{"Rapide"});
}

TEST_F(Navigation, MachineIntrouvableOuvreAussiUneListeVide) {
  etat.Fichier_machine = "QUEL_09.DAT";
  liste(2).ajouter("reste");
  choisir(1, c8("Déplacements"));
  au_niveau(2, "Déplacements");
  EXPECT_TRUE(liste(2).entrees.empty());  // emptied by the click itself
}

TEST_F(Navigation, ViderListe) {
  for (const char* e : {"a", "b", "c"}) liste(3).ajouter(e);
  liste(3).selectionner(2);
  catalogue::fenetre::Vider_liste(liste(3));
  EXPECT_EQ(liste(3).nombre(), 0);
  EXPECT_EQ(liste(3).index, -1);
}

}  // namespace
