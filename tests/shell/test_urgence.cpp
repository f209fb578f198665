// The emergency file written when the terminal dies with unsaved changes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/quelmarf.h"
#include "shell/urgence.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

namespace {

struct Urgence : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  ui::Ecran_test ecran;
  ui::Application app{ecran};
  std::unique_ptr<ui::Fenetre> f;
  void SetUp() override {
    dir.ecrire("QUEL_01.DAT", "' Essai\r\nBroche\r\n||||N M3\r\n");
    app.Fichier_machine = "QUEL_01.DAT";
    f = shell::creer_Quelmarf(app);
    ASSERT_TRUE(ui::charger(*f));
  }
};

TEST_F(Urgence, RienANePasPerdre) {
  std::string erreur;
  EXPECT_EQ(shell::Sauvegarde_urgence(app, erreur), "");  // unchanged
  app.Prgm_Iso().fixer_texte("");
  EXPECT_EQ(shell::Sauvegarde_urgence(app, erreur), "");  // changed, but empty
  EXPECT_FALSE(dir.lire("QUELMAR.SAV").size());
}

TEST_F(Urgence, SansFichierCourantDansQUELMAR_SAV) {
  std::string octets = "N10 G0 X\x82\r\nN20";
  app.Prgm_Iso().fixer_texte(octets);
  std::string erreur;
  EXPECT_EQ(shell::Sauvegarde_urgence(app, erreur), "QUELMAR.SAV");
  EXPECT_EQ(dir.lire("QUELMAR.SAV"), octets);
}

TEST_F(Urgence, ABoteDuFichierCourantSansToucherLOriginal) {
  std::string original = dir.ecrire("PIECE.CN", "N10 G0\r\n");
  (*f)["Titre_3"].fixer_legende(original);
  app.Prgm_Iso().fixer_texte("N10 G1\r\n");
  std::string erreur;
  EXPECT_EQ(shell::Sauvegarde_urgence(app, erreur), original + ".SAV");
  EXPECT_EQ(dir.lire("PIECE.CN"), "N10 G0\r\n");
  EXPECT_EQ(dir.lire("PIECE.CN.SAV"), "N10 G1\r\n");
}

TEST_F(Urgence, RepertoireDuFichierDisparuDansQUELMAR_SAV) {
  (*f)["Titre_3"].fixer_legende(dir.chemin("disparu/PIECE.CN"));
  app.Prgm_Iso().fixer_texte("N10\r\n");
  std::string erreur;
  EXPECT_EQ(shell::Sauvegarde_urgence(app, erreur), "QUELMAR.SAV");
  EXPECT_EQ(erreur, "");
  EXPECT_EQ(dir.lire("QUELMAR.SAV"), "N10\r\n");
}

TEST_F(Urgence, NullePartOuEcrireDonneLesRaisons) {
  (*f)["Titre_3"].fixer_legende(dir.chemin("disparu/PIECE.CN"));
  app.Prgm_Iso().fixer_texte("N10\r\n");
  // The current directory removed under the program.
  std::string sous = dir.chemin("sous");
  ASSERT_EQ(::mkdir(sous.c_str(), 0700), 0);
  ASSERT_EQ(::chdir(sous.c_str()), 0);
  ASSERT_EQ(::rmdir(sous.c_str()), 0);
  std::string erreur;
  std::string nom = shell::Sauvegarde_urgence(app, erreur);
  ASSERT_EQ(::chdir(dir.repertoire.c_str()), 0);
  EXPECT_EQ(nom, "");
  EXPECT_NE(erreur.find("PIECE.CN.SAV"), std::string::npos);
  EXPECT_NE(erreur.find("QUELMAR.SAV"), std::string::npos);
}

}  // namespace
