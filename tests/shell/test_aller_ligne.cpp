// Edition > Aller à la ligne: a line number or N and a block number, the caret put there.
#include <gtest/gtest.h>

#include "commun/cp850.h"
#include "shell/aller_ligne.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;

namespace {

// Drives the go-to-line command, headless, against a fixed program of eight lines. A test scripts
// the answer to the input box first, then triggers the menu item or Ctrl+T, and reads the caret
// back as a line or as an offset. The fixture fails a test that leaves scripted answers unused.
// The last test needs neither window nor script: it calls Aller_a and Ligne_du_bloc on a bare text
// box.
const char* MACHINE =
    "' Fraiseuse 3 axes\r\n"
    "Broche\r\n"
    "||||N M3 S#Vitesse[100,8000]#\r\n";

const char* PROGRAMME =
    "%\r\n"
    "O0100 (CONTOUR)\r\n"
    "N10 G90 G54\r\n"
    "  n020 G0 X0 Y0\r\n"
    "(N30 DANS UN COMMENTAIRE)\r\n"
    "N30 G1 Z-2 F100\r\n"
    "N40 M30\r\n"
    "%";

struct Aller_ligne : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> f;
  // The machine file and its name are in place before the window loads. The program comes last,
  // since prgm() goes through f.
  void SetUp() override {
    dir.ecrire("QUEL_01.DAT", c8(MACHINE));
    etat.Fichier_machine = "QUEL_01.DAT";
    f = shell::creer_Quelmarf(app, etat);
    ASSERT_TRUE(ui::charger(*f));
    prgm().fixer_texte(PROGRAMME);
  }
  void TearDown() override { EXPECT_TRUE(ecran.script_epuise()) << ecran.reste(); }
  ui::Controle& prgm() { return (*f)["Prgm_Iso"]; }
  size_t ligne() { return prgm().ligne_colonne().ligne; }
};

const std::string TITRE = c8("Aller à la ligne");

TEST_F(Aller_ligne, LeMenuEtCtrlTDemandentLaLigneAvecLeNombreDeLignes) {
  ASSERT_NE(f->element_menu("AllerLigne"), nullptr);
  EXPECT_EQ(f->element_menu("AllerLigne")->legende, c8("Aller à la li&gne..."));
  ecran.saisir(TITRE, "6");
  ASSERT_TRUE(ui::presser_raccourci(*f, ui::Touche::ctrl_t));
  ASSERT_EQ(ecran.vues().size(), 1u);
  EXPECT_EQ(ecran.vues()[0].texte, c8("Numéro de ligne, de 1 à 8, ou N suivi d'un numéro de bloc (N120) :"));
  EXPECT_EQ(ligne(), 6u);
  EXPECT_EQ(prgm().ligne_colonne().colonne, 1u);
  EXPECT_EQ(f->focus, "Prgm_Iso");
}

TEST_F(Aller_ligne, NumerosDeLigneEtDeBloc) {
  struct Cas {
    const char* reponse;
    size_t ligne;
  } cas[] = {
      {"3", 3}, {" 7 ", 7}, {"99", 8}, {"0", 1},
      // The block of that number, its N in either case, leading zeros and blanks passed;
      // a comment that names it is no block.
      {"N30", 6}, {"n20", 4}, {"N020", 4}, {"N10", 3},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.reponse);
    prgm().fixer_sel_debut(0);
    ecran.saisir(TITRE, c.reponse);
    ui::choisir_menu(*f, "AllerLigne");
    EXPECT_EQ(ligne(), c.ligne);
  }
}

TEST_F(Aller_ligne, ReponsesRefuseesOuAnnuleesLaissentLeCurseur) {
  struct Cas {
    const char* reponse;
    const char* message;  // "" = none
  } cas[] = {
      {"", ""},  // Annuler
      {"N55", "Aucun bloc N55 dans le programme."},
      {"douze", "« douze » n'est ni un numéro de ligne ni N suivi d'un numéro de bloc."},
      {"N", "« N » n'est ni un numéro de ligne ni N suivi d'un numéro de bloc."},
      {"-3", "« -3 » n'est ni un numéro de ligne ni N suivi d'un numéro de bloc."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.reponse);
    prgm().fixer_sel_debut(5);
    ecran.saisir(TITRE, c.reponse);
    // The error box opens after the input box, so its answer is queued second, and only where a
    // message is expected: an answer left over would fail TearDown.
    if (*c.message) ecran.repondre(TITRE, ui::Reponse::ok);
    size_t avant = ecran.messages().size();
    ui::choisir_menu(*f, "AllerLigne");
    EXPECT_EQ(prgm().curseur, 5u);
    if (*c.message) {
      ASSERT_EQ(ecran.messages().size(), avant + 1);
      EXPECT_EQ(ecran.messages().back().texte, c8(c.message));
    } else {
      EXPECT_EQ(ecran.messages().size(), avant);
    }
  }
}

TEST(Aller_a, ColonneBorneeALaLigne) {
  ui::Fenetre f;
  ui::Controle& p = f.ajouter(ui::Genre::zone_texte, "Prgm_Iso", 0, 0, 10, 40, 1, 15);
  p.fixer_texte("N10 G0\r\nN20 G1 X5\nN30");
  shell::Aller_a(p, 2, 4);
  EXPECT_EQ(p.curseur, 11u);
  shell::Aller_a(p, 2, 50);
  EXPECT_EQ(p.curseur, 17u);  // before the line's LF
  shell::Aller_a(p, 9, 2);
  EXPECT_EQ(p.curseur, 19u);
  EXPECT_EQ(shell::Ligne_du_bloc(p.texte, 30), 3u);
  EXPECT_EQ(shell::Ligne_du_bloc(p.texte, 40), 0u);
}

}  // namespace
