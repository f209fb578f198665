// Undo and redo of the program: every change is one step, the Edition items follow the
// history, New and Open start afresh, and Burinex's program box has its own history.
#include <gtest/gtest.h>

#include "catalogue/fenetre/catalogue.h"
#include "commun/cp850.h"
#include "dialogues/dialogues.h"
#include "gravure/fenetre/gravure.h"
#include "renumerotation/fenetre/renumerotation.h"
#include "shell/edition.h"
#include "shell/fichiers_programme.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;

namespace {

struct Annuler : ::testing::Test {
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> f = shell::creer_Quelmarf(app, etat);

  ui::Controle& prgm() { return (*f)["Prgm_Iso"]; }
  // A program as just opened: nothing to undo, unchanged.
  void ouvert(const std::string& t) {
    prgm().fixer_texte(t);
    prgm().historique.vider();
    etat.Prgm_Sauve = 1;
  }
  void annuler() { ASSERT_TRUE(ui::presser_raccourci(*f, ui::Touche::ctrl_z)); }
  void retablir() { ASSERT_TRUE(ui::presser_raccourci(*f, ui::Touche::ctrl_y)); }
};

TEST_F(Annuler, ChaqueChangementEstUnPas) {
  const std::string programme = "N10 G0 X0\r\nN20 G1 X5\r\n";
  struct Cas {
    const char* nom;
    std::string depart;
    std::function<void(Annuler&)> changer;
  } cas[] = {
      {"couper", programme,
       [](Annuler& t) {
         t.prgm().fixer_selection(4, 9);
         shell::Couper_Click(t.app);
       }},
      {"coller plusieurs blocs", programme,
       [](Annuler& t) {
         t.app.presse_papiers = "N11 M3\r\nN12 M8\r\n";
         t.prgm().fixer_sel_debut(11);
         shell::Coller_Click(t.app);
       }},
      {"une insertion du catalogue de deux blocs", programme,
       [](Annuler& t) { catalogue::fenetre::Inserer_blocs(t.app, "N M5\r\nN M30"); }},
      {"la renumérotation entière", "  n7 G0 X0\r\nN5 G77 N7\r\n",
       [](Annuler& t) {
         t.ecran.repondre(c8("Renumérotation des blocs"), ui::Reponse::oui);
         renumerotation::fenetre::RenumLignes_Click(t.app);
       }},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    ouvert(k.depart);
    k.changer(*this);
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
    const std::string apres = prgm().texte;
    ASSERT_NE(apres, k.depart);
    etat.Prgm_Sauve = 1;
    annuler();
    EXPECT_EQ(prgm().texte, k.depart);
    EXPECT_EQ(etat.Prgm_Sauve, 0);  // an undo is a change
    EXPECT_FALSE(prgm().historique.peut_annuler());
    retablir();
    EXPECT_EQ(prgm().texte, apres);
    EXPECT_FALSE(prgm().historique.peut_retablir());
  }
}

TEST_F(Annuler, LesElementsSuiventLHistoriqueEtLesTouchesLHistoriqueDuMoment) {
  ouvert("N10\r\n");
  ui::ouvrir_menu(*f, "Edition");
  EXPECT_FALSE(f->element_menu("Annuler")->actif);
  EXPECT_FALSE(f->element_menu("Retablir")->actif);
  // Typed since the menu was opened: Ctrl+Z undoes it all the same.
  prgm().fixer_sel_debut(5);
  prgm().remplacer_selection("N20", texte::Nature::frappe);
  annuler();
  EXPECT_EQ(prgm().texte, "N10\r\n");
  ui::ouvrir_menu(*f, "Edition");
  EXPECT_FALSE(f->element_menu("Annuler")->actif);
  EXPECT_TRUE(f->element_menu("Retablir")->actif);
  retablir();
  EXPECT_EQ(prgm().texte, "N10\r\nN20");
  // Nothing left to redo: the key rings and changes nothing.
  etat.Prgm_Sauve = 1;
  retablir();
  EXPECT_EQ(prgm().texte, "N10\r\nN20");
  EXPECT_EQ(etat.Prgm_Sauve, 1);
  EXPECT_EQ(ecran.sonneries(), 1);
}

TEST_F(Annuler, NouveauEtOuvrirCommencentUnHistoriqueVide) {
  soutien::Repertoire_temporaire dir;
  dir.ecrire("PIECE.CN", "N10 G0\r\n");
  prgm().remplacer_selection("N5 M3");
  etat.Prgm_Sauve = 1;  // no save-first question
  ecran.fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, "PIECE.CN"));
  shell::Ouvrir_Click(app, etat);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(prgm().texte, "N10 G0\r\n");
  EXPECT_FALSE(prgm().historique.peut_annuler());

  prgm().remplacer_selection("N5 M3");
  etat.Prgm_Sauve = 1;
  shell::Nouveau_Click(app, etat);
  EXPECT_EQ(prgm().texte, "");
  EXPECT_FALSE(prgm().historique.peut_annuler());
  // Undo after New gives nothing back.
  annuler();
  EXPECT_EQ(prgm().texte, "");
}

TEST_F(Annuler, LeCollageDeBurinexEstUnPasDuProgramme) {
  ouvert("N10 G0\r\n");
  ecran.fenetre("Burinex1", [](ui::Fenetre& b) {
    ui::Controle& p = b["Programme"];
    // The engraving window's box undoes its own typing while it is open.
    p.fixer_sel_debut(p.texte.size());
    p.remplacer_selection("\r\nM30", texte::Nature::autre);
    EXPECT_TRUE(p.annuler());
    EXPECT_EQ(p.texte, "%1(GRAVURE DE TEXTE)");
    EXPECT_TRUE(p.retablir());
    ui::cliquer(b, "coller");
  });
  ecran.repondre("Sortie de Burinex", ui::Reponse::oui);
  ui::choisir_menu(*f, "Burinex");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(prgm().texte, "N10 G0\r\n%1(GRAVURE DE TEXTE)\r\nM30\r\n");
  annuler();
  EXPECT_EQ(prgm().texte, "N10 G0\r\n");
}

TEST_F(Annuler, LaPositionDuCurseurSuitChaqueChangementEtDeplacement) {
  ui::Controle& position = (*f)["Position"];
  EXPECT_EQ(position.legende, "L 1 C 1   0 / 67 108 864");
  prgm().remplacer_selection("N10 G0\r\nN20", texte::Nature::frappe);
  EXPECT_EQ(position.legende, "* L 2 C 4   11 / 67 108 864");
  prgm().fixer_sel_debut(4);
  EXPECT_EQ(position.legende, "* L 1 C 5   11 / 67 108 864");
  annuler();
  // Changed, but back to an empty program without a file: no mark.
  EXPECT_EQ(position.legende, "L 1 C 1   0 / 67 108 864");
  prgm().fixer_texte(std::string(3456, 'X'));
  prgm().fixer_sel_debut(3456);
  EXPECT_EQ(position.legende, "* L 1 C 3457   3 456 / 67 108 864");
}

TEST_F(Annuler, CouleursSeCocheEtSeDecoche) {
  ui::Element_menu& couleurs = *f->element_menu("Couleurs");
  ASSERT_TRUE(couleurs.coche);
  ASSERT_TRUE(prgm().colorer);
  ouvert("N10 G0 X5\r\n");
  ui::choisir_menu(*f, "Couleurs");
  EXPECT_FALSE(couleurs.coche);
  EXPECT_FALSE(prgm().colorer);
  ui::choisir_menu(*f, "Couleurs");
  EXPECT_TRUE(couleurs.coche);
  EXPECT_TRUE(prgm().colorer);
  // Colouring is drawing only: the text and the change flag stay.
  EXPECT_EQ(prgm().texte, "N10 G0 X5\r\n");
  EXPECT_EQ(etat.Prgm_Sauve, 1);
}

}  // namespace
