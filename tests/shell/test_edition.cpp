// The Edition menu: cut, copy and paste on the program's clipboard, and find.
#include <gtest/gtest.h>

#include "commun/cp850.h"
#include "dialogs/dialogues.h"
#include "shell/edition.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;

namespace {

struct Edition : ::testing::Test {
  ui::Ecran_test ecran;
  ui::Application app{ecran};
  std::unique_ptr<ui::Fenetre> f = shell::creer_Quelmarf(app);

  ui::Controle& prgm() { return (*f)["Prgm_Iso"]; }
  // The program as just opened, with a selection.
  void texte(const std::string& t, size_t debut = 0, size_t longueur = 0) {
    prgm().fixer_texte(t);
    prgm().fixer_sel_debut(debut);
    prgm().fixer_sel_longueur(longueur);
    app.Prgm_Sauve = 1;
  }
};

TEST_F(Edition, CouperEtCopier) {
  texte("N10 G0 X5\r\n", 4, 2);
  shell::Copier_Click(app);
  EXPECT_EQ(app.presse_papiers, "G0");
  EXPECT_EQ(prgm().texte, "N10 G0 X5\r\n");
  EXPECT_EQ(app.Prgm_Sauve, 1);
  shell::Couper_Click(app);
  EXPECT_EQ(app.presse_papiers, "G0");
  EXPECT_EQ(prgm().texte, "N10  X5\r\n");
  EXPECT_EQ(prgm().sel_debut(), 4u);
  EXPECT_EQ(app.Prgm_Sauve, 0);
  // With nothing selected, the clipboard is emptied and the text stays.
  texte("N10\r\n", 2);
  shell::Copier_Click(app);
  EXPECT_EQ(app.presse_papiers, "");
  app.presse_papiers = "G0";
  shell::Couper_Click(app);
  EXPECT_EQ(app.presse_papiers, "");
  EXPECT_EQ(prgm().texte, "N10\r\n");
  EXPECT_EQ(prgm().sel_debut(), 2u);
}

TEST_F(Edition, Coller) {
  struct Cas {
    const char* nom;
    std::string texte;
    size_t debut, longueur;
    std::string presse_papiers, attendu;
    size_t curseur;
  } cas[] = {
      {"au curseur, plusieurs blocs", "N10\r\nN40\r\n", 5, 0, "N20\r\nN30\r\n", "N10\r\nN20\r\nN30\r\nN40\r\n", 15},
      {"à la place de la sélection", "N10 G0 X5", 4, 2, "G1", "N10 G1 X5", 6},
      {"presse-papiers vide: la sélection est effacée", "N10 G0 X5", 3, 3, "", "N10 X5", 3},
      // Pasted as it is, whatever line ends the program uses.
      {"fins de ligne gardées dans un programme LF", "N10\nN40\n", 4, 0, "N20\r\nN30\r", "N10\nN20\r\nN30\rN40\n", 13},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    texte(c.texte, c.debut, c.longueur);
    app.presse_papiers = c.presse_papiers;
    shell::Coller_Click(app);
    EXPECT_EQ(prgm().texte, c.attendu);
    EXPECT_EQ(prgm().sel_debut(), c.curseur);
    EXPECT_EQ(prgm().sel_longueur(), 0u);
    EXPECT_EQ(app.Prgm_Sauve, 0);
  }
  EXPECT_TRUE(ecran.vues().empty());
}

TEST_F(Edition, CollerAuDelaDeLaLimiteEstRefuse) {
  const std::string plein(ui::LONGUEUR_MAX_TEXTE - 3, 'N');
  texte(plein, 10, 2);
  app.presse_papiers = "123456";  // 6 in place of 2: one character too many
  ecran.repondre("Quelmar Coller", ui::Reponse::ok);
  shell::Coller_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_NE(ecran.messages()[0].texte.find(c8("coll")), std::string::npos);
  EXPECT_EQ(prgm().texte, plein);
  EXPECT_EQ(app.Prgm_Sauve, 1);
  // Exactly up to the limit is accepted.
  app.presse_papiers = "12345";
  shell::Coller_Click(app);
  EXPECT_EQ(prgm().texte.size(), ui::LONGUEUR_MAX_TEXTE);
  EXPECT_EQ(ecran.messages().size(), 1u);
}

TEST_F(Edition, Chercher) {
  const std::string prog = "N10 G01 X5\r\nN20 G01 Y5\r\n";
  struct Cas {
    const char* nom;
    std::string texte;
    size_t debut, longueur;
    std::string cherche;
    bool trouve;
    size_t sel_debut, sel_longueur;  // afterwards, when found
  } cas[] = {
      {"depuis le curseur", prog, 0, 0, "G01", true, 4, 3},
      {"la même concordance encore sélectionnée", prog, 4, 3, "G01", true, 4, 3},
      {"la suivante une fois le curseur passé", prog, 5, 0, "G01", true, 16, 3},
      {"la casse compte", prog, 0, 0, "g01", false, 0, 0},
      {"pas de retour au début", prog, 17, 0, "N10", false, 0, 0},
      {"curseur en fin de texte", prog, prog.size(), 0, "N", false, 0, 0},
      {"texte vide cherché: au curseur, rien de sélectionné", prog, 6, 0, "", true, 6, 0},
      {"texte vide cherché en fin de texte", prog, prog.size(), 0, "", false, 0, 0},
      {"programme vide", "", 0, 0, "N", false, 0, 0},
      {"jusqu'au dernier caractère", prog, 0, 0, "Y5\r\n", true, 20, 4},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ui::Ecran_test e;
    ui::Application a{e};
    auto fen = shell::creer_Quelmarf(a);
    ui::Controle& p = (*fen)["Prgm_Iso"];
    p.fixer_texte(c.texte);
    p.fixer_sel_debut(c.debut);
    p.fixer_sel_longueur(c.longueur);
    a.Prgm_Sauve = 1;
    e.fenetre(dialogs::FENETRE_CHERCHER, soutien::chercher(c.cherche));
    if (!c.trouve) e.repondre("Cherche : sans concordance", ui::Reponse::ok);
    shell::chercher_Click(a);
    EXPECT_TRUE(e.script_epuise()) << e.reste();
    if (c.trouve) {
      EXPECT_TRUE(e.messages().empty());
      EXPECT_EQ(p.sel_debut(), c.sel_debut);
      EXPECT_EQ(p.sel_longueur(), c.sel_longueur);
    } else {
      ASSERT_EQ(e.messages().size(), 1u);
      EXPECT_EQ(e.messages()[0].texte, c.cherche + "\r" + c8("Non trouvé !"));
      EXPECT_EQ(p.sel_debut(), c.debut);  // the selection stays
      EXPECT_EQ(p.sel_longueur(), c.longueur);
    }
    EXPECT_EQ(p.texte, c.texte);
    EXPECT_EQ(a.Prgm_Sauve, 1);
  }
}

TEST_F(Edition, ChercherAnnuleNeFaitRien) {
  texte("N10\r\n", 2);
  ecran.fenetre(dialogs::FENETRE_CHERCHER, soutien::annuler());
  shell::chercher_Click(app);
  EXPECT_TRUE(ecran.script_epuise());
  EXPECT_EQ(ecran.vues().size(), 1u);
  EXPECT_EQ(prgm().sel_debut(), 2u);
}

TEST_F(Edition, RaccourcisDuMenu) {
  texte("N10 G0\r\n", 4, 2);
  f->element_raccourci(ui::Touche::ctrl_x)->sur_choix();
  EXPECT_EQ(prgm().texte, "N10 \r\n");
  f->element_raccourci(ui::Touche::ctrl_v)->sur_choix();
  EXPECT_EQ(prgm().texte, "N10 G0\r\n");
  ecran.fenetre(dialogs::FENETRE_CHERCHER, soutien::chercher("10"));
  prgm().fixer_sel_debut(0);
  f->element_raccourci(ui::Touche::f3)->sur_choix();
  EXPECT_EQ(prgm().texte_selectionne(), "10");
}

// A key acts on the program as it stands, not as it stood when its menu was last opened.
TEST_F(Edition, RaccourciSelonLEtatDuMoment) {
  texte("N10 G0\r\n", 2);
  ui::ouvrir_menu(*f, "Edition");
  ASSERT_FALSE(f->element_menu("Copier")->actif);  // nothing selected
  ASSERT_FALSE(f->element_menu("Coller")->actif);  // empty clipboard
  prgm().fixer_sel_debut(4);
  prgm().fixer_sel_longueur(2);
  EXPECT_TRUE(ui::presser_raccourci(*f, ui::Touche::ctrl_c));
  EXPECT_EQ(app.presse_papiers, "G0");
  prgm().fixer_sel_debut(8);
  EXPECT_TRUE(ui::presser_raccourci(*f, ui::Touche::ctrl_v));
  EXPECT_EQ(prgm().texte, "N10 G0\r\nG0");
  // With nothing selected now, Ctrl+X leaves the clipboard alone: its item is disabled.
  prgm().fixer_sel_longueur(0);
  EXPECT_TRUE(ui::presser_raccourci(*f, ui::Touche::ctrl_x));
  EXPECT_EQ(app.presse_papiers, "G0");
  EXPECT_FALSE(ui::presser_raccourci(*f, ui::Touche::aucune));
}

}  // namespace
