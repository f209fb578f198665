// The Graver button of Burinex1: the inputs read from the window, the program generated into it.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "commun/fichiers.h"
#include "gravure/exemple_rapport.h"
#include "gravure/fenetre/burinex.h"
#include "gravure/police.h"
#include "gravure/police_exemple.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using exemple::generer;
using exemple::POLICE_EXEMPLE;
using soutien::c8;

namespace {

// Exercises the Graver button on a window built and loaded afresh for each test. preparer fills
// the inputs, a click generates, and the result is read from the Programme control and from the
// messages recorded by ecran. A test that expects a message must queue its reply before the click.
struct Graver : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  ui::Fenetre f;

  // Loading comes after building, and the window is then ready for clicks.
  void SetUp() override {
    gravure::fenetre::Construire_Burinex1(app, f);
    ui::charger(f);
  }
  // The three sizes repeat the 5, 7, 2 that open the fonts written out in these tests. Programme
  // is not reset, so it shows what the last click left.
  void preparer(const std::string& nom_police, const std::string& echelle,
                const std::string& texte) {
    f["nom_police"].fixer_legende(nom_police);
    f["Largeur_unit"].fixer_legende("5");
    f["Hauteur_unit"].fixer_legende("7");
    f["Intervalle_unit"].fixer_legende("2");
    f["Echelle"].fixer_legende(echelle);
    f["Texte_a_graver"].fixer_texte(texte);
  }
};

TEST_F(Graver, ConditionsDansLOrdre) {
  const std::string police = dir.ecrire("P.GRV", POLICE_EXEMPLE);
  struct Cas {
    std::string police, echelle, texte;
    const char* message;
  };
  // The first row lacks everything and the third lacks both scale and text, yet each gives one
  // message: the font is checked first, then the scale, then the text.
  const Cas cas_conditions[] = {
      {"", "", "", "Il faut choisir une police !"},
      {"", " 1", "IL", "Il faut choisir une police !"},
      {police, "", "", "Il faut saisir une échelle !"},
      {police, " 1", "", "Il faut saisir un texte à graver !"},
  };
  for (const Cas& c : cas_conditions) {
    ecran.repondre("Erreur sur Burinex", ui::Reponse::ok);
    preparer(c.police, c.echelle, c.texte);
    ui::cliquer(f, "Graver");
    ASSERT_TRUE(ecran.script_epuise());
    // Messages pile up over the turns of the loop, so the latest one is taken.
    EXPECT_EQ(ecran.messages().back().texte, c8(c.message));
    EXPECT_EQ(ecran.messages().back().titre, "Erreur sur Burinex");
    // A refused click leaves the program as it was after loading.
    EXPECT_EQ(f["Programme"].texte, "%1(GRAVURE DE TEXTE)");
  }
}

TEST_F(Graver, LireLaPoliceAChaqueGeneration) {
  const std::string police = dir.ecrire("P.GRV", POLICE_EXEMPLE);
  preparer(police, " 1", "IL");
  ui::cliquer(f, "Graver");
  EXPECT_TRUE(ecran.vues().empty());
  // The window must give the same program as a direct generation from the same font, with the
  // caption " 1" read as scale 1.
  EXPECT_EQ(f["Programme"].texte, generer(POLICE_EXEMPLE, 1, "IL").programme);
  // The font is read afresh: a changed file changes the next program.
  dir.ecrire("P.GRV", "5\r\n7\r\n2\r\nI X1Y0-X1Y7#\r\nL X0Y7-X0Y0-X4Y0#\r\n");
  ui::cliquer(f, "Graver");
  EXPECT_NE(f["Programme"].texte.find("N20 G1 X1 Y0\r\n"), std::string::npos);
}

TEST_F(Graver, RapportDErreurEtProgrammePartiel) {
  // The fault lies in the third point, X4Y0R2, which has an R but neither H nor T.
  const std::string police = dir.ecrire("P.GRV", "5\r\n7\r\n2\r\nA X0Y0-X2Y7-X4Y0R2-X1Y3#\r\n");
  preparer(police, " 1", "AA");
  ecran.repondre("", ui::Reponse::ok);
  ui::cliquer(f, "Graver");
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(ecran.messages()[0].titre, "");
  EXPECT_EQ(ecran.messages()[0].boutons, ui::Boutons::ok);
  EXPECT_EQ(ecran.messages()[0].texte,
            exemple::rapport_A());
  // Blocks written before the fault are kept: the program ends at N40, the second point, and the
  // second A of the text adds neither blocks nor another report.
  EXPECT_EQ(f["Programme"].texte,
            "%1\r\n( Texte : AA )\r\n( A )\r\nN10 G59 X0 Y0\r\nN20 G1 X0 Y0\r\nN30 G1 Z0\r\n"
            "N40 G1 X2 Y7\r\n");
}

TEST_F(Graver, CaractereInconnuMontreUneLigneVide) {
  const std::string police = dir.ecrire("P.GRV", POLICE_EXEMPLE);
  preparer(police, " 1", "Q");
  ecran.repondre("", ui::Reponse::ok);
  ui::cliquer(f, "Graver");
  ASSERT_EQ(ecran.messages().size(), 1u);
  const std::string texte = ecran.messages()[0].texte;
  // rfind limited to position 0 is a "starts with" test.
  EXPECT_EQ(texte.rfind(c8("Erreur [0] ligne < Q >  : Caractère inconnu.\r\n\r\n"), 0), 0u);
  // An unknown character has no font line to quote, so the report shows an empty pair of quotes.
  EXPECT_NE(texte.find("\r\n               \"\"\r\n"), std::string::npos);
}

TEST_F(Graver, PoliceDisparueApresLeChoix) {
  // chemin only makes the path and no file is written there, so reading fails with ENOENT.
  const std::string police = dir.chemin("PARTIE.GRV");
  preparer(police, " 1", "IL");
  ecran.repondre("Erreur sur Burinex", ui::Reponse::ok);
  ui::cliquer(f, "Graver");
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(ecran.messages()[0].texte, commun::message_lecture(police, commun::Echec{ENOENT}));
  EXPECT_NE(ecran.messages()[0].texte.find(police), std::string::npos);
  EXPECT_EQ(f["Programme"].texte, "%1(GRAVURE DE TEXTE)");
}

TEST_F(Graver, PoliceIncomplete) {
  struct Cas {
    const char* contenu;
    gravure::Etat_police etat;
  };
  // The first content stops after two of the three header lines; the second has the whole header
  // but only an empty line after it.
  for (const Cas& c : {Cas{"5\r\n7\r\n", gravure::Etat_police::entete_incomplete},
                       Cas{"5\r\n7\r\n2\r\n\r\n", gravure::Etat_police::sans_caractere}}) {
    const std::string police = dir.ecrire("P.GRV", c.contenu);
    preparer(police, " 1", "IL");
    ecran.repondre("Erreur sur Burinex", ui::Reponse::ok);
    ui::cliquer(f, "Graver");
    ASSERT_TRUE(ecran.script_epuise());
    const std::string texte = ecran.messages().back().texte;
    EXPECT_EQ(texte, gravure::Message_police(c.etat, police));
    EXPECT_NE(texte.find(police), std::string::npos);
    EXPECT_EQ(f["Programme"].texte, "%1(GRAVURE DE TEXTE)");
  }
  // If both states gave the same message, the loop above could not tell one from the other.
  EXPECT_NE(gravure::Message_police(gravure::Etat_police::entete_incomplete, "X"),
            gravure::Message_police(gravure::Etat_police::sans_caractere, "X"));
}

}  // namespace
