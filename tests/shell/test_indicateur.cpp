// The indicator row: the "*" of a changed program, and a save's message for a few seconds.
#include <gtest/gtest.h>

#include "commun/cp850.h"
#include "shell/fichiers_programme.h"
#include "shell/indicateur.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;

namespace {

const char* MACHINE =
    "' Fraiseuse 3 axes\r\n"
    "Broche\r\n"
    "||||N M3 S#Vitesse[100,8000]#\r\n";

struct Indicateur : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> f;
  void SetUp() override {
    dir.ecrire("QUEL_01.DAT", c8(MACHINE));
    etat.Fichier_machine = "QUEL_01.DAT";
    f = shell::creer_Quelmarf(app, etat);
    ASSERT_TRUE(ui::charger(*f));
  }
  void TearDown() override { EXPECT_TRUE(ecran.script_epuise()) << ecran.reste(); }
  ui::Controle& prgm() { return (*f)["Prgm_Iso"]; }
  std::string rangee() { return (*f)["Position"].legende; }
};

TEST_F(Indicateur, LEtoileSuitLesChangementsDuProgramme) {
  const std::string piece = dir.ecrire("PIECE.CN", "N10 G0 X5\r\nN20 M30\r\n");
  ASSERT_TRUE(shell::Ouvrir_fichier(app, etat, piece));
  EXPECT_EQ(rangee(), "L 1 C 1   20 / 67 108 864");
  prgm().fixer_sel_debut(3);
  prgm().remplacer_selection("1", texte::Nature::frappe);
  EXPECT_EQ(rangee(), "* L 1 C 5   21 / 67 108 864");
  // The file's name stays bare in Titre_3: Save, Print and the emergency save read it.
  EXPECT_EQ((*f)["Titre_3"].legende, piece);
  // In editor mode too.
  ui::choisir_menu(*f, "Editeur");
  prgm().fixer_sel_debut(0);
  EXPECT_EQ(rangee(), "* L 1 C 1   21 / 67 108 864");
  // Emptied, a program that has a file still differs from it.
  prgm().fixer_texte("");
  EXPECT_EQ(rangee(), "* L 1 C 1   0 / 67 108 864");
}

TEST_F(Indicateur, LaSauvegardeSAnnonceQuelquesSecondesPuisLaPositionRevient) {
  const std::string piece = dir.ecrire("PIECE.CN", "N10 G0\r\n");
  ASSERT_TRUE(shell::Ouvrir_fichier(app, etat, piece));
  prgm().fixer_sel_debut(6);
  prgm().remplacer_selection(" X5", texte::Nature::frappe);
  ASSERT_EQ(rangee().substr(0, 2), "* ");
  const shell::Horloge::time_point avant = shell::Horloge::now();
  shell::Sauvegarder_Click(app, etat);
  EXPECT_EQ(rangee(), c8("Programme enregistré : PIECE.CN (11 octets)"));
  EXPECT_EQ(dir.lire("PIECE.CN"), "N10 G0 X5\r\n");
  EXPECT_TRUE(ecran.messages().empty());  // never in a box
  // Still there within its seconds, gone after them, and the caret's place back, unmarked.
  shell::Rafraichir_indicateur(app, etat, avant);
  EXPECT_EQ(rangee(), c8("Programme enregistré : PIECE.CN (11 octets)"));
  shell::Rafraichir_indicateur(app, etat, shell::Horloge::now() + shell::DUREE_MESSAGE + std::chrono::seconds(1));
  EXPECT_EQ(rangee(), "L 1 C 10   11 / 67 108 864");
}

TEST_F(Indicateur, UneFrappeOuUnDeplacementFinitLeMessage) {
  const std::string piece = dir.ecrire("PIECE.CN", std::string(1500, 'X'));
  ASSERT_TRUE(shell::Ouvrir_fichier(app, etat, piece));
  prgm().remplacer_selection("Y", texte::Nature::frappe);
  shell::Sauvegarder_Click(app, etat);
  EXPECT_EQ(rangee(), c8("Programme enregistré : PIECE.CN (1 501 octets)"));
  prgm().fixer_sel_debut(0);
  EXPECT_EQ(rangee(), "L 1 C 1   1 501 / 67 108 864");
  shell::Sauvegarder_Click(app, etat);
  prgm().remplacer_selection("Z", texte::Nature::frappe);
  EXPECT_EQ(rangee(), "* L 1 C 2   1 502 / 67 108 864");
}

}  // namespace
