// The standard dialogs: file open and save, find, About.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "dialogues/dialogues.h"
#include "dialogues/reglages.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;

namespace {

// Checks the dialog functions through a scripted screen: ecran holds the queued window handlers
// and message replies, and a dialog call consumes them in order. enregistrer and ouvrir fix the
// arguments, so a test varies only the script and the state of the disk. The folder in
// app.repertoire_dialogues is shared state: the dialog opens there, and moving inside the dialog
// changes it for the next call. Afterwards the tests look at the returned value, at the messages
// shown, and at whether the script was used up. About has its own helper, which copies the
// window's content before closing it.
struct Dialogues : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};

  dialogues::Choix_fichier enregistrer() {
    return dialogues::FileSave(app, "", "", "*.CN", "Enregistrer", 0, 7);
  }
  dialogues::Choix_fichier ouvrir(const char* motif = "*.CN") {
    return dialogues::FileOpen(app, "", "", motif, "Ouvrir", 0, 7);
  }
};

TEST_F(Dialogues, EnregistrerMetLeNomEnMajusculesEtAjouteLExtension) {
  std::filesystem::create_directory(dir.chemin("sous dossier"));
  // "prog.cn" must not gain a second extension, and the blanks around "  espace  " are dropped, so
  // they never reach the returned name.
  struct Cas {
    std::string tape, attendu;
  } cas[] = {
      {"PIECE", "PIECE.CN"},
      {"piece", "PIECE.CN"},
      {"longname12", "LONGNAME.CN"},          // first 8 characters, then the extension
      {"a.b", "A.B"},                          // a name with a point keeps its own
      {"prog.cn", "PROG.CN"},
      {c8("pièce"), c8("PIÈCE.CN")},           // the accented letters too
      {"  espace  ", "ESPACE.CN"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.tape);
    ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(dir.chemin("sous dossier"), c.tape));
    dialogues::Choix_fichier r = enregistrer();
    // Stops the test at once, since a step left in the script would be picked up by the next turn
    // and blur the cause.
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
    EXPECT_FALSE(r.annule);
    EXPECT_EQ(r.nom, c.attendu);
    // The directory keeps its case: on this host an upper-cased one is another directory.
    EXPECT_EQ(r.repertoire, dir.chemin("sous dossier"));
  }
  // Cutting a name to eight characters or changing its case happens without telling the user.
  EXPECT_TRUE(ecran.messages().empty());
}

TEST_F(Dialogues, EnregistrerTapeDansLeChampSansRepertoire) {
  // A bare name lands in the directory shown, the current one the first time.
  ecran.fenetre(dialogues::FENETRE_ENREGISTRER, [](ui::Fenetre& f) {
    f["Nom"].fixer_texte("essai");
    ui::cliquer(f, "OK");
  });
  dialogues::Choix_fichier r = enregistrer();
  EXPECT_FALSE(r.annule);
  EXPECT_EQ(r.nom, "ESSAI.CN");
  // Compared as paths, element by element, so a doubled separator would make no difference.
  EXPECT_EQ(std::filesystem::path(r.repertoire), std::filesystem::current_path());
  EXPECT_EQ(ecran.vues().at(0).texte, "Enregistrer");  // the caption is the caller's title
}

TEST_F(Dialogues, AnnulerRendLeDrapeau) {
  // The chained calls form one script, so the save dialog must be called before the open dialog
  // below.
  ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::annuler())
      .fenetre(dialogues::FENETRE_OUVRIR, soutien::annuler());
  EXPECT_TRUE(enregistrer().annule);
  EXPECT_TRUE(ouvrir().annule);
  EXPECT_TRUE(ecran.script_epuise());
  EXPECT_TRUE(ecran.laissees_ouvertes().empty());
}

TEST_F(Dialogues, OuvrirRefuseUnFichierAbsent) {
  dir.ecrire("LA.CN", "N10\r\n");
  ecran.fenetre(dialogues::FENETRE_OUVRIR, [&](ui::Fenetre& f) {
         // choisir_fichier returns a handler; calling it on f here lets its steps be followed by
         // more within the same window.
         soutien::choisir_fichier(dir.repertoire, "ABSENT.CN")(f);
         // The dialog stays open after the message; the user then cancels.
         EXPECT_FALSE(f.dechargee);
         ui::cliquer(f, "Annuler");
       })
      .repondre("Ouvrir", ui::Reponse::ok);
  dialogues::Choix_fichier r = ouvrir();
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_TRUE(r.annule);
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].texte, "Fichier introuvable");
}

TEST_F(Dialogues, OuvrirAccepteToutFichierExistantEtIgnoreLaCasse) {
  // NOTES.TXT does not match *.CN yet is accepted when typed: the pattern limits the list, not the
  // names. "PIECE.CN" finds Piece.cn and returns the spelling on disk, not the one typed.
  dir.ecrire("NOTES.TXT", "x");
  dir.ecrire("Piece.cn", "y");
  struct Cas {
    const char* tape;
    const char* nom;
  } cas[] = {{"NOTES.TXT", "NOTES.TXT"}, {"PIECE.CN", "Piece.cn"}, {"Piece.cn", "Piece.cn"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.tape);
    ecran.fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, c.tape));
    dialogues::Choix_fichier r = ouvrir();
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
    EXPECT_FALSE(r.annule);
    EXPECT_EQ(r.nom, c.nom);
    EXPECT_EQ(r.repertoire, dir.repertoire);
  }
}

TEST_F(Dialogues, OuvrirListeLesFichiersDuMotifEtLesDossiers) {
  // In plain byte order B (66) would come before a (97), so this pair tells a sort that ignores
  // case from one that does not.
  dir.ecrire("B.CN", "");
  dir.ecrire("a.cn", "");
  dir.ecrire("C.GRV", "");
  std::filesystem::create_directory(dir.chemin("progs"));
  // Lies one level down and must not show: the list covers the open folder only.
  dir.ecrire("progs/D.CN", "");
  std::vector<std::string> fichiers, dossiers;
  ecran.fenetre(dialogues::FENETRE_OUVRIR, [&](ui::Fenetre& f) {
    fichiers = f["Fichiers"].entrees;
    dossiers = f["Dossiers"].entrees;
    ui::cliquer(f, "Annuler");
  });
  app.repertoire_dialogues = dir.repertoire;
  ouvrir();
  EXPECT_EQ(fichiers, (std::vector<std::string>{"a.cn", "B.CN"}));  // by name, case ignored
  EXPECT_EQ(dossiers, (std::vector<std::string>{"../", "progs/"}));
}

// Every name the list shows can be chosen: one with blanks at its ends or with "*" and "?"
// is taken as it is, where the same text typed would be trimmed or make a pattern.
TEST_F(Dialogues, ToutNomDeLaListeSeChoisit) {
  // The last name holds the byte E9 followed by t, which is not valid UTF-8, so names must survive
  // as raw bytes. The escape ends at t because t is not a hexadecimal digit.
  const std::vector<std::string> noms = {" blanc .CN", "a*b.CN", "q?.CN", "\xE9t\xE9.CN"};
  // Each file contains its own name, so its content later proves that the returned name leads to a
  // real file of this set.
  for (const auto& n : noms) dir.ecrire(n, n);
  std::vector<std::string> liste;
  ecran.fenetre(dialogues::FENETRE_OUVRIR, [&](ui::Fenetre& f) {
    liste = f["Fichiers"].entrees;
    ui::cliquer(f, "Annuler");
  });
  app.repertoire_dialogues = dir.repertoire;
  ouvrir();
  // The loop below runs over the list, so a name missing from it would go unnoticed without this
  // check.
  ASSERT_EQ(liste.size(), noms.size());
  for (size_t i = 0; i < liste.size(); ++i) {
    SCOPED_TRACE(i);
    // Capturing i by reference is sound because the handler runs inside the ouvrir call of the
    // same turn.
    ecran.fenetre(dialogues::FENETRE_OUVRIR, [&](ui::Fenetre& f) { ui::double_cliquer(f, "Fichiers", static_cast<int>(i)); });
    dialogues::Choix_fichier r = ouvrir();
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
    ASSERT_FALSE(r.annule);
    EXPECT_EQ(r.nom, liste[i]);
    std::string contenu;
    ASSERT_TRUE(commun::lire_fichier(commun::nom_complet(r.repertoire, r.nom), contenu).ok());
    // Only membership is tested, so the check does not depend on the order of the list.
    EXPECT_NE(std::find(noms.begin(), noms.end(), contenu), noms.end());
  }
  // Typed, "*" still makes a pattern; an entry the user then edits is typed text too.
  std::string type_apres;
  ecran.fenetre(dialogues::FENETRE_OUVRIR, [&](ui::Fenetre& f) {
    // Entry 1 is chosen first and then overwritten: the dialog must forget the choice, or OK would
    // return that file instead of applying "a*" as a pattern.
    ui::choisir(f, "Fichiers", 1);
    f["Nom"].fixer_texte("a*");
    ui::cliquer(f, "OK");
    // Read between OK and Annuler, while the window is still open with its new pattern.
    type_apres = f["Type"].legende;
    ui::cliquer(f, "Annuler");
  });
  EXPECT_TRUE(ouvrir().annule);
  EXPECT_EQ(type_apres, "Type : a*");
  EXPECT_TRUE(ecran.messages().empty());
}

TEST_F(Dialogues, LeRepertoireChoisiResteAuProchainAppel) {
  std::filesystem::create_directory(dir.chemin("progs"));
  dir.ecrire("progs/D.CN", "");
  dir.ecrire("HAUT.CN", "");
  std::vector<std::string> vus;
  // First call: the user goes into the folder, then cancels.
  ecran.fenetre(dialogues::FENETRE_OUVRIR, [&](ui::Fenetre& f) {
         ui::Controle& d = f["Dossiers"];
         auto it = std::find(d.entrees.begin(), d.entrees.end(), "progs/");
         // A failed ASSERT leaves only this handler, not the test, but it keeps the end iterator
         // from becoming an index.
         ASSERT_NE(it, d.entrees.end());
         ui::choisir(f, "Dossiers", static_cast<int>(it - d.entrees.begin()));
         vus = f["Fichiers"].entrees;
         ui::cliquer(f, "Annuler");
       })
      // Second call: it opens there; the user types a path to go back up.
      .fenetre(dialogues::FENETRE_OUVRIR, [&](ui::Fenetre& f) {
        EXPECT_EQ(f["Fichiers"].entrees, std::vector<std::string>{"D.CN"});
        // OK on a folder name moves there instead of accepting: the window stays open, the list is
        // refilled and the name field is emptied for the next entry.
        f["Nom"].fixer_texte("..");
        ui::cliquer(f, "OK");
        EXPECT_FALSE(f.dechargee);
        EXPECT_EQ(f["Fichiers"].entrees, std::vector<std::string>{"HAUT.CN"});
        EXPECT_EQ(f["Nom"].texte, "");
        f["Nom"].fixer_texte("haut.cn");
        ui::cliquer(f, "OK");
      });
  app.repertoire_dialogues = dir.repertoire;
  EXPECT_TRUE(ouvrir().annule);
  EXPECT_EQ(vus, std::vector<std::string>{"D.CN"});
  // The folder entered is kept even though the call was cancelled.
  EXPECT_EQ(app.repertoire_dialogues, dir.chemin("progs"));
  dialogues::Choix_fichier r = ouvrir();
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(r.nom, "HAUT.CN");
  EXPECT_EQ(r.repertoire, dir.repertoire);
  EXPECT_EQ(app.repertoire_dialogues, dir.repertoire);
}

TEST_F(Dialogues, UnMotifTapeChangeLeFiltreEtUnDoubleClicChoisit) {
  dir.ecrire("A.CN", "");
  dir.ecrire("F.GRV", "");
  ecran.fenetre(dialogues::FENETRE_OUVRIR, [&](ui::Fenetre& f) {
    f["Nom"].fixer_texte("*.grv");
    ui::cliquer(f, "OK");
    // ASSERT rather than EXPECT, so that the double click on entry 0 is not tried on a wrong list.
    ASSERT_EQ(f["Fichiers"].entrees, std::vector<std::string>{"F.GRV"});
    // The double click both chooses and accepts; no OK follows.
    ui::double_cliquer(f, "Fichiers", 0);
  });
  app.repertoire_dialogues = dir.repertoire;
  dialogues::Choix_fichier r = ouvrir();
  EXPECT_FALSE(r.annule);
  EXPECT_EQ(r.nom, "F.GRV");
}

TEST_F(Dialogues, EnregistrerDansUnRepertoireAbsentLeDit) {
  // The folder "absent" is never created. The refusal leaves the window open, so the handler has
  // to cancel it for the call to return.
  ecran.fenetre(dialogues::FENETRE_ENREGISTRER, [&](ui::Fenetre& f) {
         soutien::choisir_fichier(dir.chemin("absent"), "PIECE")(f);
         ui::cliquer(f, "Annuler");
       })
      .repondre("Enregistrer", ui::Reponse::ok);
  EXPECT_TRUE(enregistrer().annule);
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(ecran.messages()[0].texte, c8("Répertoire introuvable"));
}

TEST_F(Dialogues, ChercherRendLeTexteTape) {
  std::string legende, bouton;
  ecran.fenetre(dialogues::FENETRE_CHERCHER, [&](ui::Fenetre& f) {
         legende = f.legende;
         bouton = f["Suivant"].legende;
         EXPECT_EQ(f["Texte"].texte, "");
         soutien::chercher("G01")(f);
       })
      .fenetre(dialogues::FENETRE_CHERCHER, soutien::annuler())
      .fenetre(dialogues::FENETRE_CHERCHER, soutien::chercher(""));
  // The three calls use up the three handlers in order: a text, a cancel, an empty text. Since an
  // empty text is a valid result, only annule tells a cancel apart.
  dialogues::Recherche r = dialogues::FindText(app, "", 0, 7);
  EXPECT_EQ(legende, "Chercher");
  EXPECT_EQ(bouton, "&Suivant");
  EXPECT_FALSE(r.annule);
  EXPECT_EQ(r.texte, "G01");
  EXPECT_TRUE(dialogues::FindText(app, "", 0, 7).annule);
  r = dialogues::FindText(app, "", 0, 7);  // an empty text is a search too
  EXPECT_FALSE(r.annule);
  EXPECT_EQ(r.texte, "");
}

// Copy of what the About window showed, taken while it was open, so that the checks can run after
// it has closed. a_image stays false when there is no image control.
struct Vue_a_propos {
  std::string legende, texte, image;
  bool a_image = false;
  ui::Controle ok;
  int largeur = 0, hauteur = 0, haut = 0, gauche = 0;
};

// Queues one handler, shows the box and returns what the handler copied. Capturing v by reference
// works because the handler runs before About returns.
Vue_a_propos montrer_a_propos(ui::Application& app, ui::sans_ecran::Ecran_test& ecran, bool image) {
  Vue_a_propos v;
  ecran.fenetre(dialogues::FENETRE_A_PROPOS, [&](ui::Fenetre& f) {
    v.legende = f.legende;
    v.texte = f["Texte"].legende;
    // The image control may be missing, so it is looked up by pointer; one that is present but
    // hidden also counts as no image.
    if (ui::Controle* i = f.chercher("Image")) {
      v.a_image = i->visible;
      v.image = i->legende;
      EXPECT_EQ(i->largeur, 15);
      EXPECT_EQ(i->hauteur, 8);
      // The text starts three columns after the image's right edge: an image at 1, 15 wide, puts
      // it at 19.
      EXPECT_EQ(f["Texte"].gauche, i->gauche + i->largeur + 3);
    }
    v.ok = f["OK"];
    v.largeur = f.largeur;
    v.hauteur = f.hauteur;
    v.haut = f.haut;
    v.gauche = f.gauche;
    // Must come last, as it closes the window the lines above read from.
    soutien::fermer_a_propos()(f);
  });
  dialogues::About(app, image);
  EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_TRUE(ecran.laissees_ouvertes().empty());
  return v;
}

TEST_F(Dialogues, AProposMontreLeTexteEtLImageSeulementAvecLeDrapeau) {
  // Rights, authors and address come from the dialog's own constants, so the test follows a change
  // to them; the other lines are fixed here. Lines are separated by \r alone.
  const std::string attendu = c8("Quelmar V1.08F\r\rCréation de programmes ISO\r") + c8(dialogues::DROITS) +
                              "\r" + c8(dialogues::AUTEURS) + "\rVersion du 01/06/1999\r\r" +
                              c8("Mises à jour disponibles sur Internet :\r") +
                              c8(dialogues::ADRESSE_MISES_A_JOUR);
  for (bool image : {true, false}) {
    SCOPED_TRACE(image);
    Vue_a_propos v = montrer_a_propos(app, ecran, image);
    EXPECT_EQ(v.legende, "A propos de");
    EXPECT_EQ(v.texte, attendu);
    EXPECT_EQ(v.a_image, image);
    if (image) {
      for (const char* l : {"  Quelmar =  ", " Système de  ", "programmation", " de machines ",
                            " à commande  ", "  numérique  "})
        EXPECT_NE(v.image.find(c8(l)), std::string::npos) << l;
    }
    // The OK button is centred, below the text; the box fits the screen, centred.
    int interieur = v.largeur - 2;
    // The interior is the width less two. With an interior of 51, a button 10 wide at 20 leaves 20
    // on the left and 21 on the right; the tolerance of 1 allows for such an odd remainder.
    EXPECT_LE(std::abs((v.ok.gauche) - (interieur - (v.ok.gauche + v.ok.largeur))), 1);
    EXPECT_GT(v.ok.haut, 8);
    EXPECT_LE(v.largeur, 80);
    EXPECT_LE(std::abs(v.gauche - (80 - v.gauche - v.largeur)), 1);
  }
}

TEST_F(Dialogues, InitialisationReussit) {
  // Initialisation must succeed without opening a window.
  EXPECT_TRUE(dialogues::Initialiser_dialogues(app));
  EXPECT_TRUE(ecran.vues().empty());
}

}  // namespace

namespace {

// Enter in the name field is the OK button; in the find field, Suivant.
TEST(Dialogues_entree, EntreeDansLeChampValide) {
  // There is no fixture here, so the test declares the same objects itself, the screen before the
  // application that uses it. googletest does not let TEST and TEST_F share a suite, hence the
  // separate suite name.
  soutien::Repertoire_temporaire dir;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  ecran.fenetre(dialogues::FENETRE_ENREGISTRER, [&](ui::Fenetre& f) {
    f["Nom"].fixer_texte("piece");
    // Calls the field's Enter handler directly, with no click on OK; FileSave can return PIECE.CN
    // only if that handler accepts the entry.
    f["Nom"].sur_entree();
  });
  ecran.fenetre(dialogues::FENETRE_CHERCHER, [](ui::Fenetre& f) {
    f["Texte"].fixer_texte("G1");
    f["Texte"].sur_entree();
  });
  EXPECT_EQ(dialogues::FileSave(app, "", "", "*.CN", "Enregistrer", 0, 7).nom, "PIECE.CN");
  EXPECT_EQ(dialogues::FindText(app, "", 0, 7).texte, "G1");
}

}  // namespace
