// The standard dialogs: file names of FileSave, FileOpen's refusal, the folder kept, About.
#include <gtest/gtest.h>

#include <filesystem>

#include "commun/cp850.h"
#include "dialogs/dialogues.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;

namespace {

// Runs the dialog functions against a scripted screen. A test queues a handler for a window with
// ecran.fenetre, then calls the dialog function, and the handler plays the user while that window
// is open. Handlers must be queued before the call that opens their window, in the order the
// windows appear. Results are checked on the returned structure, and what a handler sees inside
// the window comes out through captured locals. The application holds on to ecran, so ecran is
// declared before app.
struct Dialogues : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  ui::Ecran_test ecran;
  ui::Application app{ecran};
};

TEST_F(Dialogues, FileSaveMetEnMajusculesEtAjouteLExtension) {
  std::filesystem::create_directory(dir.chemin("sous dossier"));
  // "longnomdepiece" has no point: its first eight letters are kept and .CN is added. "a.b"
  // already has an extension, so only its case changes.
  struct Cas {
    std::string tape;
    std::string nom;
  } cas[] = {
      {"piece", "PIECE.CN"},
      {"longnomdepiece", "LONGNOMD.CN"},
      {"a.b", "A.B"},
      {c8("é"), c8("É.CN")},
  };
  for (const auto& c : cas) {
    std::string tape = c.tape;
    ecran.fenetre(dialogs::FENETRE_ENREGISTRER, soutien::choisir_fichier(dir.chemin("sous dossier"), tape));
    auto r = dialogs::FileSave(app, "", "", "*.CN", "Enregistrer", 0, 7);
    EXPECT_FALSE(r.annule);
    EXPECT_EQ(r.nom, c.nom) << tape;
    // The directory keeps its case.
    EXPECT_EQ(r.repertoire, dir.chemin("sous dossier"));
  }
}

TEST_F(Dialogues, FileOpenRefuseUnFichierAbsentPuisAccepteUnFichierExistant) {
  dir.ecrire("piece.cn", "N10\r\n");
  dir.ecrire("AUTRE.TXT", "");
  std::vector<std::string> listes;
  ecran.fenetre(dialogs::FENETRE_OUVRIR, [&](ui::Fenetre& f) {
    listes = f["Fichiers"].entrees;
    f["Nom"].fixer_texte("absent.cn");
    ui::cliquer(f, "OK");
    // The refusal must leave the window loaded, because the same handler goes on to choose an
    // entry and click OK again.
    EXPECT_FALSE(f.dechargee);
    ui::choisir(f, "Fichiers", 0);
    ui::cliquer(f, "OK");
  });
  // One reply is queued for the message raised by absent.cn; the second OK must raise none, as the
  // count of one below checks.
  ecran.repondre("Ouvrir", ui::Reponse::ok);
  auto r = dialogs::FileOpen(app, "", "", "*.CN", "Ouvrir", 0, 7);
  EXPECT_EQ(listes, std::vector<std::string>{"piece.cn"});  // the pattern ignores case
  ASSERT_FALSE(r.annule);
  // The name comes back as it is on disk, not upper-cased as FileSave does.
  EXPECT_EQ(r.nom, "piece.cn");
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(ecran.messages()[0].texte, "Fichier introuvable");
}

TEST_F(Dialogues, LeDossierEstGardeDUnAppelALAutre) {
  std::filesystem::create_directory(dir.chemin("prog"));
  dir.ecrire("prog/A.CN", "");
  ecran.fenetre(dialogs::FENETRE_OUVRIR, [](ui::Fenetre& f) {
    auto& d = f["Dossiers"];
    auto it = std::find(d.entrees.begin(), d.entrees.end(), "prog/");
    ASSERT_NE(it, d.entrees.end());
    ui::choisir(f, "Dossiers", static_cast<int>(it - d.entrees.begin()));
    EXPECT_EQ(f["Fichiers"].entrees, std::vector<std::string>{"A.CN"});
    ui::cliquer(f, "Annuler");
  });
  std::vector<std::string> vus;
  ecran.fenetre(dialogs::FENETRE_OUVRIR, [&](ui::Fenetre& f) {
    vus = f["Fichiers"].entrees;
    // Closing by the window's box counts as a cancel too: the second call below must also return
    // annule.
    f.fermer_par_boite();
  });
  EXPECT_TRUE(dialogs::FileOpen(app, "", "", "*.CN", "Ouvrir", 0, 7).annule);
  EXPECT_TRUE(dialogs::FileOpen(app, "", "", "*.CN", "Ouvrir", 0, 7).annule);
  EXPECT_EQ(vus, std::vector<std::string>{"A.CN"});
}

TEST_F(Dialogues, ChercherRendLeTexte) {
  ecran.fenetre(dialogs::FENETRE_CHERCHER, soutien::chercher("G01"));
  auto r = dialogs::FindText(app, "", 0, 7);
  EXPECT_FALSE(r.annule);
  EXPECT_EQ(r.texte, "G01");
  ecran.fenetre(dialogs::FENETRE_CHERCHER, soutien::annuler());
  EXPECT_TRUE(dialogs::FindText(app, "", 0, 7).annule);
}

TEST_F(Dialogues, AProposAvecEtSansImage) {
  std::string texte, image;
  // Starts true, so the final check fails if the second handler never runs.
  bool a_image = true;
  ecran.fenetre(dialogs::FENETRE_A_PROPOS, [&](ui::Fenetre& f) {
    texte = f["Texte"].legende;
    image = f["Image"].legende;
    EXPECT_EQ(f.legende, "A propos de");
    EXPECT_EQ(f["Texte"].gauche, f["Image"].gauche + 15 + 2);
    ui::cliquer(f, "OK");
  });
  ecran.fenetre(dialogs::FENETRE_A_PROPOS, [&](ui::Fenetre& f) {
    a_image = f.chercher("Image") != nullptr;
    ui::cliquer(f, "OK");
  });
  dialogs::About(app, true);
  dialogs::About(app, false);
  EXPECT_FALSE(a_image);
  // Position 0 pins the start of the text; the next check accepts its passage at any position.
  EXPECT_EQ(texte.find(c8("Quelmar V1.08F\r\rCréation de programmes ISO\r")), 0u);
  EXPECT_NE(texte.find(c8("\rVersion du 01/06/1999\r\rMises à jour disponibles sur Internet :\r")), std::string::npos);
  EXPECT_NE(image.find(c8("│ à commande  │")), std::string::npos);
  EXPECT_NE(image.find(c8("│  Quelmar =  │")), std::string::npos);
}

}  // namespace
