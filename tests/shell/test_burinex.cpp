// The engraving window Burinex1, headless.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/nombres.h"
#include "dialogues/dialogues.h"
#include "gravure/fenetre/burinex.h"
#include "gravure/fenetre/gravure.h"
#include "gravure/police.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;
using soutien::Plus_de_canal;
using ui::Reponse;

namespace {

// Exercises the engraving window from font choice to saved or pasted program, without a screen.
// The usual path is to choose a font file, give the size of one unit in millimetres, type a text,
// generate, then save the program box or append it to the main window's program. The captions
// carry the state between these steps, so the tests read them after each click and sometimes set
// them by hand. Each dialog, input box and message is scripted before the click that opens it.
// Files go to a temporary directory, and failures are provoked there: bad fonts, a vanished
// folder, a protected file, no free channel.
const char* POLICE_57 =
    "5\r\n7\r\n2\r\n"
    "I X2Y0-X2Y7#\r\n"
    "L X0Y7-X0Y0-X4Y0#\r\n"
    " \r\n";

// Smaller than POLICE_57 in width and height but with the same gap of 2, so that a change of font
// shows in the width used by the generation.
const char* POLICE_46 =
    "4\r\n6\r\n2\r\n"
    "I X2Y0-X2Y6#\r\n"
    "L X0Y6-X0Y0-X4Y0#\r\n";

const std::string TITRE_TAILLE = "Modifier la taille de la police";
const std::string TITRE_ERREUR = "Erreur sur Burinex";
const std::string TITRE_SORTIE = "Sortie de Burinex";

// The main window is built even though the tests act on f: pasting appends to its Prgm_Iso and
// clears etat.Prgm_Sauve. f itself is built and loaded in SetUp, without being shown as a scripted
// window.
struct Burinex : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> quelmarf = shell::creer_Quelmarf(app, etat);
  ui::Fenetre f;

  void SetUp() override {
    gravure::fenetre::Construire_Burinex1(app, f);
    ASSERT_TRUE(ui::charger(f));
  }
  // An answer that was scripted but not asked for means a dialog or message failed to appear, so
  // it fails the test here even if the other checks passed.
  void TearDown() override { EXPECT_TRUE(ecran.script_epuise()) << ecran.reste(); }

  // The click runs the file dialog to its end, so the choice must be scripted before it. A font
  // that raises a warning needs its message answered too, and those tests script the dialog
  // themselves.
  void choisir_police(const std::string& nom) {
    ecran.fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, nom));
    ui::cliquer(f, "Choisir_Police");
  }
  // The answer is queued before the click that asks for it. An empty answer stands for Cancel.
  void taille(const std::string& reponse) {
    ecran.saisir(TITRE_TAILLE, reponse);
    ui::cliquer(f, "Modifier_Taille");
  }
  std::string legende(const char* nom) { return f[nom].legende; }
  // A reference to the text itself: a test that assigns to it sets the main program directly,
  // without going through fixer_texte.
  texte::Texte& principal() { return (*quelmarf)["Prgm_Iso"].texte; }
};

TEST_F(Burinex, Disposition) {
  EXPECT_EQ(f.nom, "Burinex1");
  EXPECT_EQ(f.legende, c8("Burinex : Gravure en commande numérique"));
  EXPECT_EQ(f.haut, 2);
  EXPECT_EQ(f.gauche, 0);
  EXPECT_EQ(f.hauteur, 25);
  EXPECT_EQ(f.largeur, 80);
  EXPECT_EQ(f.fond, 7);
  EXPECT_EQ(f.encre, 0);
  EXPECT_TRUE(f.maximisee);
  EXPECT_EQ(f.focus, "Choisir_Police");

  struct Attendu {
    const char* nom;
    ui::Genre genre;
    const char* legende;
    int haut, gauche, hauteur, largeur, fond, encre, ordre;
  };
  // An ordre of -1 marks a control that is no tab stop; the others are numbered from 0 in tab
  // order. The numbers after the caption are top, left, height, width, background and foreground.
  const Attendu attendus[] = {
      {"Choisir_Police", ui::Genre::bouton, "Choisir la police", 0, 56, 3, 21, 7, 0, 0},
      {"Modifier_Taille", ui::Genre::bouton, "Modifier la taille", 4, 56, 3, 21, 7, 0, 1},
      {"Texte_a_graver", ui::Genre::ligne_texte, "", 11, 18, 1, 37, 3, 0, 2},
      {"Graver", ui::Genre::bouton, "Graver le texte", 11, 56, 3, 21, 7, 0, 3},
      {"Programme", ui::Genre::zone_texte, "", 13, 16, 9, 39, 3, 9, 4},
      {"Sauver", ui::Genre::bouton, "Sauver le programme", 14, 56, 3, 21, 7, 0, 5},
      {"Quitter", ui::Genre::bouton, "Quitter", 20, 56, 3, 21, 7, 0, 6},
      {"coller", ui::Genre::bouton, "&Coller dans Quelmar", 17, 56, 3, 21, 7, 0, 7},
      {"Etiquette4", ui::Genre::etiquette, " Police :", 1, 0, 1, 10, 2, 15, -1},
      {"nom_police", ui::Genre::etiquette, "", 0, 11, 3, 45, 7, 0, -1},
      {"Etiquette2", ui::Genre::etiquette, "Echelle : 1 unité =", 3, 25, 1, 20, 7, 10, -1},
      {"Echelle", ui::Genre::etiquette, "", 3, 44, 1, 6, 7, 10, -1},
      {"Etiquette13", ui::Genre::etiquette, "mm.", 3, 50, 1, 4, 7, 10, -1},
      {"Largeur_unit", ui::Genre::etiquette, "", 4, 31, 1, 4, 7, 0, -1},
      {"Etiquette9", ui::Genre::etiquette, " unités =", 4, 35, 1, 10, 7, 15, -1},
      {"Largeur_mm", ui::Genre::etiquette, "", 4, 44, 1, 6, 7, 10, -1},
      {"Hauteur_mm", ui::Genre::etiquette, "", 5, 44, 1, 6, 7, 10, -1},
      {"Etiquette8", ui::Genre::etiquette, "Intervalle entre les lettres :", 6, 0, 1, 30, 7, 15, -1},
      {"Intervalle_unit", ui::Genre::etiquette, "", 6, 31, 1, 4, 7, 0, -1},
      {"Liste_car", ui::Genre::etiquette, "", 7, 16, 4, 61, 7, 0, -1},
      {"Etiquette3", ui::Genre::etiquette, " Texte à graver :", 11, 0, 1, 18, 2, 15, -1},
      {"Etiquette18", ui::Genre::etiquette, "Vous pouvez", 14, 2, 1, 14, 7, 9, -1},
      {"Etiquette25", ui::Genre::etiquette, "sauver ----->", 20, 2, 1, 14, 7, 9, -1},
      {"Etiquette19", ui::Genre::etiquette, " Fichier CN :", 22, 0, 1, 14, 2, 15, -1},
      {"nom_fichier", ui::Genre::etiquette, "", 22, 14, 1, 41, 7, 0, -1},
  };
  for (const Attendu& a : attendus) {
    SCOPED_TRACE(a.nom);
    const ui::Controle& c = f[a.nom];
    EXPECT_EQ(c.nom, a.nom);
    EXPECT_EQ(c.genre, a.genre);
    // The two text controls keep their content in texte, so their empty caption in the table is
    // not compared.
    if (a.genre != ui::Genre::zone_texte && a.genre != ui::Genre::ligne_texte) {
      EXPECT_EQ(c.legende, c8(a.legende));
    }
    // Compared as one array, so that a failure prints the six values together instead of stopping
    // at one coordinate.
    EXPECT_EQ((std::array<int, 6>{c.haut, c.gauche, c.hauteur, c.largeur, c.fond, c.encre}),
              (std::array<int, 6>{a.haut, a.gauche, a.hauteur, a.largeur, a.fond, a.encre}));
    EXPECT_EQ(c.arret_tab, a.ordre >= 0);
    if (a.ordre >= 0) {
      EXPECT_EQ(c.ordre_tab, a.ordre);
    }
    EXPECT_TRUE(c.visible);
    EXPECT_TRUE(c.actif);
  }
  EXPECT_EQ(f["Programme"].texte, "%1(GRAVURE DE TEXTE)");
  EXPECT_TRUE(f["Programme"].barre_verticale);
  EXPECT_FALSE(f["Programme"].barre_horizontale);
  EXPECT_FALSE(f["Programme"].lecture_seule);
  // The seven lines of the note, top to bottom.
  const char* note[] = {"Etiquette18", "Etiquette20", "Etiquette21", "Etiquette22",
                        "Etiquette23", "Etiquette24", "Etiquette25"};
  // One note line per row, from row 14 for Etiquette18 to row 20 for Etiquette25; the table above
  // holds just these two ends.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(f[note[i]].haut, 14 + i);
  EXPECT_EQ(legende("Etiquette22"), "manuellement");
}

TEST_F(Burinex, ChoixDeLaPolice) {
  dir.ecrire("P.GRV", POLICE_57);
  choisir_police("P.GRV");
  EXPECT_EQ(legende("nom_police"), commun::nom_complet(dir.repertoire, "P.GRV"));
  EXPECT_EQ(legende("Largeur_unit"), "5");
  EXPECT_EQ(legende("Hauteur_unit"), "7");
  EXPECT_EQ(legende("Intervalle_unit"), "2");
  EXPECT_EQ(legende("Liste_car"), "IL ");
  EXPECT_TRUE(ecran.messages().empty());

  // Cancelling changes nothing.
  ecran.fenetre(dialogues::FENETRE_OUVRIR, soutien::annuler());
  ui::cliquer(f, "Choisir_Police");
  EXPECT_EQ(legende("nom_police"), commun::nom_complet(dir.repertoire, "P.GRV"));
  EXPECT_EQ(legende("Liste_car"), "IL ");
}

TEST_F(Burinex, DialoguesDeFichiers) {
  // Each button opens its dialog with its own title and pattern, black on grey, name empty.
  struct Cas {
    const char* bouton;
    const char* fenetre;
    const char* titre;
    const char* type;
  };
  const Cas cas_dialogues[] = {
      {"Choisir_Police", dialogues::FENETRE_OUVRIR, "Ouvrir", "Type : *.GRV"},
      {"Sauver", dialogues::FENETRE_ENREGISTRER, "Enregistrer", "Type : *.CN"},
  };
  for (const Cas& c : cas_dialogues) {
    SCOPED_TRACE(c.bouton);
    // The starting values "?" and -1 cannot come from the dialog, so a handler that did not run
    // would fail the checks after the click.
    std::string titre, type, nom = "?";
    int encre = -1, fond = -1;
    ecran.fenetre(c.fenetre, [&](ui::Fenetre& w) {
      titre = w.legende;
      encre = w.encre;
      fond = w.fond;
      type = w["Type"].legende;
      nom = w["Nom"].texte;
      // The values are read before the dialog is cancelled, and the strings are copies, so they
      // can still be compared once the window is gone.
      soutien::annuler()(w);
    });
    ui::cliquer(f, c.bouton);
    EXPECT_EQ(titre, c.titre);
    EXPECT_EQ(type, c8(c.type));
    EXPECT_EQ(nom, "");
    EXPECT_EQ(encre, 0);
    EXPECT_EQ(fond, 7);
  }
  EXPECT_EQ(legende("nom_police"), "");
  EXPECT_EQ(legende("nom_fichier"), "");
  EXPECT_TRUE(ecran.messages().empty());
}

TEST_F(Burinex, ListeDesCaracteresEntiere) {
  // The caption holds every character, with no break of its own: the label wraps it.
  auto police_de = [](int n) {
    std::string p = "4\r\n6\r\n2\r\n";
    // One glyph line per character, from code 33 upwards: n = 130 ends at code 162, in the upper
    // half of CP850. The run includes the comma, # and -, which also serve as punctuation in a
    // font file and must still be read as character names.
    for (int i = 0; i < n; ++i) p += std::string(1, static_cast<char>(33 + i)) + " X1Y1-X2Y2#\r\n";
    return p;
  };
  auto premiers = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(33 + i);
    return s;
  };
  // The label is 61 columns wide: 59 and 60 characters stay below that width, while 118 and 130 go
  // past it and would show a break inserted into the caption.
  for (int n : {59, 60, 118, 130}) {
    SCOPED_TRACE(n);
    dir.ecrire("P.GRV", police_de(n));
    choisir_police("P.GRV");
    EXPECT_EQ(legende("Liste_car"), premiers(n));
  }
}

TEST_F(Burinex, TailleEtLibellesEnMillimetres) {
  dir.ecrire("P.GRV", POLICE_57);
  choisir_police("P.GRV");
  taille("0.5");
  EXPECT_EQ(ecran.vues().back().texte,
            c8("La police de caractères a été définie à l'aide d'unités. Pour dimensionner la "
               "police, vous devez donner la dimension de cette unité en millimètres."));
  // The font's 5, 7 and 2 units times 0.5 give 2.5, 3.5 and 1. A positive number is written with a
  // leading space and without the zero before the point.
  EXPECT_EQ(legende("Echelle"), " .5");
  EXPECT_EQ(legende("Largeur_mm"), " 2.5");
  EXPECT_EQ(legende("Hauteur_mm"), " 3.5");
  EXPECT_EQ(legende("Intervalle_mm"), " 1");

  // Each answer after the scale 0.5: a comma is the decimal point; an answer that is not a
  // number above 0 is refused with a message naming it; cancelling keeps the scale.
  struct Cas {
    const char* reponse;
    bool refusee;
    const char* echelle;
    const char* largeur;
  };
  // The size 0.1 shows that the scale is kept in single precision: it is really 0.100000001490116,
  // and five times that gives the .500000007450581 of the width. The blanks and the "mm" around
  // 2.5 are accepted.
  const Cas cas_tailles[] = {
      {"1,5", false, " 1.5", " 7.5"},
      {"0,125", false, " .125", " .625"},
      {"  2.5mm", false, " 2.5", " 12.5"},
      {"0.1", false, " .1", " .500000007450581"},
      {"0", true, " .5", " 2.5"},
      {"0,0", true, " .5", " 2.5"},
      {"-2", true, " .5", " 2.5"},
      {"abc", true, " .5", " 2.5"},
      {",", true, " .5", " 2.5"},
      {"   ", true, " .5", " 2.5"},
      // Below the smallest single-precision value, and beyond the largest.
      {"0,0000000000000000000000000000000000000000000001", true, " .5", " 2.5"},
      {"10000000000000000000000000000000000000000", true, " .5", " 2.5"},
      {"", false, " .5", " 2.5"},      // Annuler or Escape
  };
  for (const Cas& c : cas_tailles) {
    SCOPED_TRACE(c.reponse);
    // Sets the scale back to 0.5 so that each case starts alike; a refused or cancelled answer
    // must then still show .5 and 2.5.
    taille("0.5");
    // Messages pile up over the whole loop, so the count is taken just before the answer under
    // test and compared with one more, or none.
    const size_t messages = ecran.messages().size();
    ecran.saisir(TITRE_TAILLE, c.reponse);
    if (c.refusee) ecran.repondre(TITRE_ERREUR, Reponse::ok);
    ui::cliquer(f, "Modifier_Taille");
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
    ASSERT_EQ(ecran.messages().size(), messages + (c.refusee ? 1 : 0));
    if (c.refusee) {
      EXPECT_EQ(ecran.messages().back().texte, gravure::fenetre::Message_taille_refusee(c.reponse));
      // Checked apart from the exact text, so that a message builder that dropped the answer would
      // not agree with itself here.
      EXPECT_NE(ecran.messages().back().texte.find(std::string(c.reponse)), std::string::npos);
    }
    EXPECT_EQ(legende("Echelle"), c.echelle);
    EXPECT_EQ(legende("Largeur_mm"), c.largeur);
  }
  // The comma is read so in the size box only: the value of a text still stops at it.
  EXPECT_EQ(commun::valeur("1,5"), 1);
}

TEST_F(Burinex, TailleAnnuleeAvantToute) {
  // Nothing typed yet: cancelling leaves Echelle empty, and Graver still asks for a scale.
  taille("");
  EXPECT_EQ(legende("Echelle"), "");
  EXPECT_EQ(legende("Largeur_mm"), "");
  // A refused first answer must leave the scale empty as well, and not write a 0 into it.
  ecran.saisir(TITRE_TAILLE, "0");
  ecran.repondre(TITRE_ERREUR, Reponse::ok);
  ui::cliquer(f, "Modifier_Taille");
  EXPECT_EQ(legende("Echelle"), "");
}

TEST_F(Burinex, TailleAvantLaPolice) {
  taille("0.5");
  EXPECT_EQ(legende("Echelle"), " .5");
  // Without a font the unit captions are empty and count as 0, so the products are 0.
  for (const char* nom : {"Largeur_mm", "Hauteur_mm", "Intervalle_mm"}) EXPECT_EQ(legende(nom), " 0");
  dir.ecrire("P.GRV", POLICE_57);
  choisir_police("P.GRV");
  // Choosing the font does not recompute the millimetre captions: they follow the size button, and
  // stay at 0 until a size is given again.
  for (const char* nom : {"Largeur_mm", "Hauteur_mm", "Intervalle_mm"}) EXPECT_EQ(legende(nom), " 0");
}

TEST_F(Burinex, UneAutrePoliceGardeLEchelle) {
  dir.ecrire("A.GRV", POLICE_57);
  dir.ecrire("B.GRV", POLICE_46);
  choisir_police("A.GRV");
  taille("0.5");
  choisir_police("B.GRV");
  EXPECT_EQ(legende("Largeur_unit"), "4");
  EXPECT_EQ(legende("Echelle"), " .5");
  // These are still the first font's figures, 5, 7 and 2 units at 0.5. Only the unit captions have
  // changed to those of the second font.
  EXPECT_EQ(legende("Largeur_mm"), " 2.5");
  EXPECT_EQ(legende("Hauteur_mm"), " 3.5");
  EXPECT_EQ(legende("Intervalle_mm"), " 1");
  // The generation takes the new font's width with the kept scale: (4 + 2) * 0.5.
  f["Texte_a_graver"].fixer_texte("IL");
  ui::cliquer(f, "Graver");
  EXPECT_NE(f["Programme"].texte.find("( L )\r\nN60 G59 X3 Y0\r\nN70 G1 X0 Y3\r\n"),
            std::string::npos)
      << f["Programme"].texte;
}

TEST_F(Burinex, FichierQuiNEstPasUnePolice) {
  // A file that is plainly not a font: one warning naming it, then the captions as read.
  dir.ecrire("NOTES.GRV", "Liste des outils\r\nfraise 2 tailles\r\n\r\nforet 6,8\r\n");
  ecran.fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, "NOTES.GRV"))
      .repondre(TITRE_ERREUR, Reponse::ok);
  ui::cliquer(f, "Choisir_Police");
  const std::string nom = commun::nom_complet(dir.repertoire, "NOTES.GRV");
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(ecran.messages()[0].titre, TITRE_ERREUR);
  EXPECT_EQ(ecran.messages()[0].texte, gravure::Message_entete_non_numerique(nom));
  EXPECT_NE(ecran.messages()[0].texte.find(nom), std::string::npos);
  EXPECT_EQ(legende("nom_police"), nom);
  // The header is shown as read, even where it is no number: the first three lines go to width,
  // height and gap. The next line starts with the f of "foret", which becomes the only character
  // listed.
  EXPECT_EQ(legende("Largeur_unit"), "Liste des outils");
  EXPECT_EQ(legende("Hauteur_unit"), "fraise 2 tailles");
  EXPECT_EQ(legende("Intervalle_unit"), "");
  EXPECT_EQ(legende("Liste_car"), "f");

  // A real font says nothing, whatever the layout of its header.
  dir.ecrire("P.GRV", " 5 ,7.5\r\n2\r\nI X2Y0-X2Y7#\r\n");
  choisir_police("P.GRV");
  EXPECT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(legende("Hauteur_unit"), "7.5");

  struct Cas {
    std::array<std::string, 3> entete;
    bool numerique;
  };
  // Accepted is an optional sign, digits and at most one point, with blanks around them. One value
  // that is empty, blank, a lone sign or point, or followed by letters is enough to refuse the
  // header.
  const Cas cas_entetes[] = {
      {{"4", "6", "2"}, true},      {{" 22 ", "32", "8"}, true}, {{"4.5", ".5", "2."}, true},
      {{"-4", "+6", "2"}, true},    {{"", "6", "2"}, false},     {{"4", "6", " "}, false},
      {{"4a", "6", "2"}, false},    {{"4", "6.0.1", "2"}, false}, {{"4", "-", "2"}, false},
      {{"4", "6", "2 mm"}, false},  {{"4", ".", "2"}, false},
  };
  for (const Cas& c : cas_entetes) {
    SCOPED_TRACE(c.entete[0] + "|" + c.entete[1] + "|" + c.entete[2]);
    EXPECT_EQ(gravure::Entete_numerique(c.entete), c.numerique);
  }
}

TEST_F(Burinex, PoliceFautiveSignaleeAuChoix) {
  // Two values where the header needs three. The file is reported, yet its name is still shown as
  // the chosen font.
  dir.ecrire("P.GRV", "5\r\n7\r\n");
  ecran.fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, "P.GRV"))
      .repondre(TITRE_ERREUR, Reponse::ok);
  ui::cliquer(f, "Choisir_Police");
  const std::string nom = commun::nom_complet(dir.repertoire, "P.GRV");
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(ecran.messages()[0].texte,
            gravure::Message_police(gravure::Etat_police::entete_incomplete, nom));
  EXPECT_EQ(legende("nom_police"), nom);

  // Here the header is complete but no character follows it, which is a different state with its
  // own message.
  dir.ecrire("Q.GRV", "5\r\n7\r\n2\r\n");
  ecran.fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, "Q.GRV"))
      .repondre(TITRE_ERREUR, Reponse::ok);
  ui::cliquer(f, "Choisir_Police");
  EXPECT_EQ(ecran.messages().back().texte,
            gravure::Message_police(gravure::Etat_police::sans_caractere,
                                      commun::nom_complet(dir.repertoire, "Q.GRV")));
  EXPECT_EQ(legende("Liste_car"), "");
}

TEST_F(Burinex, GraverPuisSauverOctetPourOctet) {
  dir.ecrire("P.GRV", POLICE_57);
  choisir_police("P.GRV");
  taille("1");
  f["Texte_a_graver"].fixer_texte("IL");
  ui::cliquer(f, "Graver");
  const std::string programme = f["Programme"].texte;
  // rfind with position 0 can match only at the start, so this checks a prefix.
  ASSERT_EQ(programme.rfind("%1\r\n( Texte : IL )\r\n", 0), 0u);
  // The user edits the program before saving it.
  f["Programme"].fixer_texte(programme + "M30");
  // The old file is longer than the new program, so anything left of it after the save would show
  // in the byte comparison. The added M30 has no line end, and none may be added by the save.
  dir.ecrire("GRAVURE.CN", "ancien contenu plus long que le nouveau, tout entier remplacé ....."
                           "...............................................................");
  ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(dir.repertoire, "GRAVURE.CN"));
  ui::cliquer(f, "Sauver");
  EXPECT_EQ(dir.lire("GRAVURE.CN"), programme + "M30");
  EXPECT_EQ(legende("nom_fichier"), commun::nom_complet(dir.repertoire, "GRAVURE.CN"));
  // The main program is not touched, and the saved file is not its file.
  EXPECT_EQ(principal(), "");
  // 1 means unchanged: generating and saving in Burinex must not mark the main program as
  // modified.
  EXPECT_EQ(etat.Prgm_Sauve, 1);

  // An empty program gives an empty file.
  f["Programme"].fixer_texte("");
  ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(dir.repertoire, "VIDE.CN"));
  ui::cliquer(f, "Sauver");
  EXPECT_TRUE(commun::existe(dir.chemin("VIDE.CN")));
  EXPECT_EQ(dir.lire("VIDE.CN"), "");

  // A cancelled save keeps the name of the last file written.
  ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::annuler());
  ui::cliquer(f, "Sauver");
  EXPECT_EQ(legende("nom_fichier"), commun::nom_complet(dir.repertoire, "VIDE.CN"));
}

TEST_F(Burinex, SauvegardeImpossible) {
  // The chosen directory vanishes before the write: it fails even for a privileged user.
  const std::string sous = dir.chemin("PARTI");
  std::filesystem::create_directory(sous);
  // A marker put in the caption by hand: it must survive, since the name of a file may appear only
  // after a successful write.
  f["nom_fichier"].fixer_legende("avant");
  ecran
      .fenetre(dialogues::FENETRE_ENREGISTRER,
               [&](ui::Fenetre& w) {
                 // The choice comes first, because the dialog needs the folder to list it; the
                 // folder is removed only after that, so the write that follows finds no directory
                 // and fails with ENOENT.
                 soutien::choisir_fichier(sous, "GRAVURE.CN")(w);
                 std::filesystem::remove_all(sous);
               })
      .repondre(TITRE_ERREUR, Reponse::ok);
  ui::cliquer(f, "Sauver");
  ASSERT_EQ(ecran.messages().size(), 1u);
  const std::string nom = commun::nom_complet(sous, "GRAVURE.CN");
  EXPECT_EQ(ecran.messages()[0].texte, commun::message_ecriture(nom, commun::Echec{ENOENT}));
  EXPECT_NE(ecran.messages()[0].texte.find(nom), std::string::npos);
  EXPECT_EQ(legende("nom_fichier"), "avant");
  EXPECT_FALSE(std::filesystem::exists(sous));
}

TEST_F(Burinex, SansCanalLibre) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "le contrôle des sanitizers ouvre des fichiers lui aussi";
#endif
  const std::string police = dir.ecrire("P.GRV", POLICE_57);
  // The channels stay taken for as long as this optional holds a value: emplace takes them and
  // reset gives them back.
  std::optional<Plus_de_canal> plein;
  // The channels are taken once the dialog has listed its folder and the file is chosen.
  auto puis_plus_de_canal = [&](const char* nom) {
    // The name is captured by value because it is a parameter of the outer lambda, which has
    // returned by the time the dialog runs this one.
    return [&, nom](ui::Fenetre& w) {
      soutien::choisir_fichier(dir.repertoire, nom)(w);
      plein.emplace();
    };
  };

  // Font choice: the message, and the window keeps what it had.
  ecran.fenetre(dialogues::FENETRE_OUVRIR, puis_plus_de_canal("P.GRV")).repondre(TITRE_ERREUR, Reponse::ok);
  ui::cliquer(f, "Choisir_Police");
  // Given back before the checks, so that the rest of the test can open files again; the next step
  // takes them anew.
  plein.reset();
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(ecran.messages()[0].texte, c8("Accès disque impossible!"));
  EXPECT_EQ(legende("nom_police"), "");
  EXPECT_EQ(legende("Liste_car"), "");

  // Save: the message, no file, no name shown.
  ecran.fenetre(dialogues::FENETRE_ENREGISTRER, puis_plus_de_canal("GRAVURE.CN"))
      .repondre(TITRE_ERREUR, Reponse::ok);
  ui::cliquer(f, "Sauver");
  plein.reset();
  ASSERT_EQ(ecran.messages().size(), 2u);
  EXPECT_EQ(ecran.messages()[1].texte, "Sauvegarde Impossible!");
  EXPECT_FALSE(commun::existe(dir.chemin("GRAVURE.CN")));
  EXPECT_EQ(legende("nom_fichier"), "");

  // Generation: the message, then an empty font, so the first character is unknown.
  f["nom_police"].fixer_legende(police);
  f["Largeur_unit"].fixer_legende("5");
  f["Intervalle_unit"].fixer_legende("2");
  f["Echelle"].fixer_legende(" 1");
  f["Texte_a_graver"].fixer_texte("IL");
  // Two boxes follow one another, the disk error under Burinex's error title, then the unknown
  // character in a box with an empty title. The script must list them in that order.
  ecran.repondre(TITRE_ERREUR, Reponse::ok).repondre("", Reponse::ok);
  // No dialog opens in this step, so the channels can be taken right before the click.
  plein.emplace();
  ui::cliquer(f, "Graver");
  plein.reset();
  ASSERT_EQ(ecran.messages().size(), 4u);
  EXPECT_EQ(ecran.messages()[2].texte, c8("Accès disque impossible!"));
  EXPECT_EQ(ecran.messages()[3].texte.rfind(c8("Erreur [0] ligne < I >  : Caractère inconnu.\r\n"), 0), 0u);
  // The generation stops at the first character: its comment and its origin block are already
  // written, but no stroke follows, and the L is not begun.
  EXPECT_EQ(f["Programme"].texte, "%1\r\n( Texte : IL )\r\n( I )\r\nN10 G59 X0 Y0\r\n");
}

TEST_F(Burinex, CollerAvantToutePolice) {
  principal() = "%1\r\nN10 G0 X0\r\n";
  ecran.repondre(TITRE_SORTIE, Reponse::oui);
  ui::cliquer(f, "coller");
  // Pasting appends the box's text and one line end to the end of the main program. With no font
  // chosen, that text is the line the window starts with.
  EXPECT_EQ(principal(), "%1\r\nN10 G0 X0\r\n%1(GRAVURE DE TEXTE)\r\n");
  // The paste marks the main program as changed.
  EXPECT_EQ(etat.Prgm_Sauve, 0);
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(ecran.messages()[0].texte, c8("Etes-vous sûr de vouloir quitter Burinex ?"));
  EXPECT_EQ(ecran.messages()[0].boutons, ui::Boutons::oui_non);
  EXPECT_TRUE(f.dechargee);
}

TEST_F(Burinex, CollerDeuxFoisEnRestant) {
  dir.ecrire("P.GRV", POLICE_57);
  choisir_police("P.GRV");
  taille("1");
  f["Texte_a_graver"].fixer_texte("I");
  ui::cliquer(f, "Graver");
  const std::string programme = f["Programme"].texte;
  principal() = "N10 G0 X0";  // no line end: the first pasted line is joined to it
  // Each paste asks the quit question. Answering no twice keeps the window open, so the second
  // paste adds the same program again.
  ecran.repondre(TITRE_SORTIE, Reponse::non).repondre(TITRE_SORTIE, Reponse::non);
  ui::cliquer(f, "coller");
  ui::cliquer(f, "coller");
  EXPECT_FALSE(f.dechargee);
  EXPECT_EQ(principal(), "N10 G0 X0" + programme + "\r\n" + programme + "\r\n");
  // The generated program ends with CR LF: the main program now ends with an empty line.
  EXPECT_EQ(principal().substr(principal().size() - 4), "\r\n\r\n");
  EXPECT_EQ(f["Programme"].texte, programme);

  // An empty program still brings its line end: "X" becomes "X" and CR LF, nothing more.
  f["Programme"].fixer_texte("");
  principal() = "X";
  ecran.repondre(TITRE_SORTIE, Reponse::non);
  ui::cliquer(f, "coller");
  EXPECT_EQ(principal(), "X\r\n");
}

// The program box of Burinex holds a program as the main window's does, up to the same limit.
TEST_F(Burinex, LeProgrammeTientDansLaLimiteDUnProgramme) {
  ui::Controle& p = f["Programme"];
  // Starts one character below the limit, so the first typed character fills the box exactly and
  // the second must be refused without changing the text.
  p.fixer_texte(std::string(ui::LONGUEUR_MAX_TEXTE - 1, 'X'));
  p.fixer_sel_debut(p.texte.size());
  EXPECT_TRUE(p.remplacer_selection("Y", texte::Nature::frappe));
  EXPECT_FALSE(p.remplacer_selection("Z", texte::Nature::frappe));
  EXPECT_EQ(p.texte.size(), ui::LONGUEUR_MAX_TEXTE);
  EXPECT_EQ(p.texte.substr(p.texte.size() - 2), "XY");
}

TEST_F(Burinex, CollerRefuseAuDelaDeLaLimite) {
  const std::string programme = "%1\r\nN10 G1 X1 Y1\r\n";
  // The engraving has 18 characters and the paste adds CR LF, 20 in all. A main program of the
  // limit minus 20 is therefore exactly full afterwards, and with one more character it would go
  // past the limit by one.
  f["Programme"].fixer_texte(programme);
  // Exactly full once pasted: accepted.
  principal() = std::string(ui::LONGUEUR_MAX_TEXTE - programme.size() - 2, 'A');
  ecran.repondre(TITRE_SORTIE, Reponse::non);
  ui::cliquer(f, "coller");
  EXPECT_EQ(principal().size(), ui::LONGUEUR_MAX_TEXTE);

  // One character more: refused, and nothing changes.
  principal() = std::string(ui::LONGUEUR_MAX_TEXTE - programme.size() - 1, 'A');
  const std::string avant = principal();
  // The flag is set by hand to 1, so that a refused paste that still marked the program as changed
  // would be seen.
  etat.Prgm_Sauve = 1;
  // Just the error box is scripted: after a refusal the quit question is not asked.
  ecran.repondre(TITRE_ERREUR, Reponse::ok);
  ui::cliquer(f, "coller");
  EXPECT_EQ(principal(), avant);
  EXPECT_EQ(etat.Prgm_Sauve, 1);
  EXPECT_FALSE(f.dechargee);
  EXPECT_EQ(f["Programme"].texte, programme);
  EXPECT_EQ(ecran.messages().back().titre, TITRE_ERREUR);
  // The message takes the two lengths as they stand, here 18 for the engraving, without the line
  // end that the paste would have added.
  EXPECT_EQ(ecran.messages().back().texte,
            gravure::fenetre::Message_collage_refuse(avant.size(), programme.size()));
  EXPECT_NE(ecran.messages().back().texte.find("67 108 864"), std::string::npos);
}

// Pasted into a program whose lines end with LF, or CR, the engraving's lines end the same
// way, and the limit counts them so.
TEST_F(Burinex, CollerAvecLaFinDeLigneDuProgramme) {
  f["Programme"].fixer_texte("%1\r\n( Texte : I )\r\nN10 G59 X0 Y0\r\n");
  // The line end added after the engraving follows the same rule as those inside it. In the second
  // case the main program does not end with a line end, so %1 joins its last line. In the third,
  // which has both CR LF and LF, the pasted lines get CR LF.
  const struct {
    const char* principal;
    const char* attendu;
  } cas[] = {
      {"N10 G0 X0\n", "N10 G0 X0\n%1\n( Texte : I )\nN10 G59 X0 Y0\n\n"},
      {"N10 G0 X0\rN20 M5", "N10 G0 X0\rN20 M5%1\r( Texte : I )\rN10 G59 X0 Y0\r\r"},
      {"N10 G0 X0\r\nN20 G1\n", "N10 G0 X0\r\nN20 G1\n%1\r\n( Texte : I )\r\nN10 G59 X0 Y0\r\n\r\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.principal);
    principal() = c.principal;
    ecran.repondre(TITRE_SORTIE, Reponse::non);
    ui::cliquer(f, "coller");
    EXPECT_EQ(principal(), c.attendu);
  }

  // "%1", "N10 G1 X1 Y1" and three LF make 17 characters: exactly full.
  f["Programme"].fixer_texte("%1\r\nN10 G1 X1 Y1\r\n");
  // "A" and LF make 2 characters, and the run of A brings the main program to the limit minus 17.
  // The LF in it is what makes the engraving count as 17 here; with CR LF it would count as 20 and
  // be refused.
  principal() = "A\n" + std::string(ui::LONGUEUR_MAX_TEXTE - 17 - 2, 'A');
  ecran.repondre(TITRE_SORTIE, Reponse::non);
  ui::cliquer(f, "coller");
  EXPECT_EQ(principal().size(), ui::LONGUEUR_MAX_TEXTE);
  // One character more: refused, the engraving's length counted with LF.
  principal() = "A\n" + std::string(ui::LONGUEUR_MAX_TEXTE - 17 - 1, 'A');
  const std::string avant = principal();
  ecran.repondre(TITRE_ERREUR, Reponse::ok);
  ui::cliquer(f, "coller");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(principal(), avant);
  // 16 is the engraving with its two line ends counted as LF, without the one the paste adds; with
  // CR LF it would be 18.
  EXPECT_EQ(ecran.messages().back().texte, gravure::fenetre::Message_collage_refuse(avant.size(), 16));
}

TEST_F(Burinex, QuitterEtFermer) {
  // The Quitter button asks even though nothing has been typed or generated, unlike the close
  // command tested below.
  ecran.repondre(TITRE_SORTIE, Reponse::non);
  ui::cliquer(f, "Quitter");
  EXPECT_FALSE(f.dechargee);
  ecran.repondre(TITRE_SORTIE, Reponse::oui);
  ui::cliquer(f, "Quitter");
  EXPECT_TRUE(f.dechargee);

  // The toolkit's close command asks nothing of a window whose program is untouched.
  ui::Fenetre g;
  gravure::fenetre::Construire_Burinex1(app, g);
  ui::charger(g);
  g.fermer_par_boite();
  EXPECT_TRUE(g.dechargee);
  // The two messages are the questions of the two Quitter clicks, so closing g added none.
  EXPECT_EQ(ecran.messages().size(), 2u);
}

// The toolkit's close (close box, Ctrl+F4, Escape) asks the quit question when the program
// box holds work that is neither saved nor pasted; otherwise it closes at once.
TEST_F(Burinex, FermerDemandeSiLeProgrammeSeraitPerdu) {
  dir.ecrire("P.GRV", POLICE_57);
  struct Cas {
    const char* nom;
    std::function<void(ui::Fenetre&)> avant;
    // Empty when no question is expected. Otherwise the answer also decides, with fermee, whether
    // the window may go.
    std::optional<Reponse> reponse;  // the quit question, when it is asked
    bool fermee;
  };
  // Sets the box's text directly in place of a real generation, which is enough for the window to
  // count it as work to keep.
  auto graver = [&](ui::Fenetre& g) { g["Programme"].fixer_texte("%1\r\nN10 G0 X0 Y0\r\n"); };
  auto sauver = [&](ui::Fenetre& g) {
    ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(dir.repertoire, "G.CN"));
    ui::cliquer(g, "Sauver");
  };
  // The answer no keeps the window open after the paste, so that the close command can still be
  // tried on it.
  auto coller_non = [&](ui::Fenetre& g) {
    ecran.repondre(TITRE_SORTIE, Reponse::non);
    ui::cliquer(g, "coller");
  };
  // What counts is a change since the last save or paste, not the content: "sauvé puis modifié"
  // puts back the very text that was saved, and the question is still asked. Escape on the
  // question counts as no, and choosing a font or a size is not work to lose.
  std::vector<Cas> cas = {
      {"rien fait", [](ui::Fenetre&) {}, std::nullopt, true},
      {"police et taille seulement",
       [&](ui::Fenetre& g) {
         ecran.fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, "P.GRV"))
             .saisir(TITRE_TAILLE, "1");
         ui::cliquer(g, "Choisir_Police");
         ui::cliquer(g, "Modifier_Taille");
       },
       std::nullopt, true},
      {"généré, oui", graver, Reponse::oui, true},
      {"généré, non", graver, Reponse::non, false},
      {"généré, Echap", graver, Reponse::abandon, false},
      {"modifié à la main", [](ui::Fenetre& g) { g["Programme"].fixer_texte("%1(GRAVURE)"); }, Reponse::non, false},
      {"généré puis sauvé", [&](ui::Fenetre& g) { graver(g); sauver(g); }, std::nullopt, true},
      {"généré puis collé", [&](ui::Fenetre& g) { graver(g); coller_non(g); }, std::nullopt, true},
      {"sauvé puis modifié", [&](ui::Fenetre& g) { graver(g); sauver(g); graver(g); }, Reponse::non, false},
      {"sauvegarde ratée", [&](ui::Fenetre& g) {
         // The save fails on a read-only file, so the program still counts as unsaved and closing
         // has to ask.
         graver(g);
         ::chmod(dir.ecrire("RO.CN", "").c_str(), 0444);
         ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(dir.repertoire, "RO.CN"))
             .repondre(TITRE_ERREUR, Reponse::ok);
         ui::cliquer(g, "Sauver");
       }, Reponse::non, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A fresh window for each case, so that no text or saved state passes from one to the next;
    // the main window, however, is shared.
    ui::Fenetre g;
    gravure::fenetre::Construire_Burinex1(app, g);
    ASSERT_TRUE(ui::charger(g));
    c.avant(g);
    // Counted after the preparation, because a paste or a failed save has already shown a message
    // of its own.
    size_t avant = ecran.messages().size();
    // Queued only now, so that it answers the question raised by the close command and not one
    // raised during the preparation.
    if (c.reponse) ecran.repondre(TITRE_SORTIE, *c.reponse);
    g.fermer_par_boite();
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
    EXPECT_EQ(ecran.messages().size() - avant, c.reponse ? 1u : 0u);
    if (c.reponse) {
      EXPECT_EQ(ecran.messages().back().texte, c8("Etes-vous sûr de vouloir quitter Burinex ?"));
    }
    EXPECT_EQ(g.dechargee, c.fermee);
  }
}

// Burinex's save: a file differing only in case is replaced under its own name; a
// write-protected one is refused with nothing written.
TEST_F(Burinex, SauverCasseEtFichierProtege) {
  f["Programme"].fixer_texte("%1\r\nN10 G0\r\n");
  dir.ecrire("gravure.cn", "ancien\r\n");
  // The name is given without its extension and the file found is gravure.cn. On a file system
  // that tells case apart, a second file GRAVURE.CN would betray a save under a new name.
  ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(dir.repertoire, "gravure"));
  ui::cliquer(f, "Sauver");
  EXPECT_EQ(dir.lire("gravure.cn"), "%1\r\nN10 G0\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.chemin("GRAVURE.CN")));
  EXPECT_EQ(legende("nom_fichier"), dir.chemin("gravure.cn"));

  const std::string ro = dir.ecrire("RO.CN", "ancien\r\n");
  ::chmod(ro.c_str(), 0444);
  ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(dir.repertoire, "RO"))
      .repondre(TITRE_ERREUR, Reponse::ok);
  ui::cliquer(f, "Sauver");
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(ecran.messages()[0].texte, c8("Sauvegarde Impossible!\r\nLe fichier ") + ro + c8(" est protégé en écriture."));
  EXPECT_EQ(dir.lire("RO.CN"), "ancien\r\n");
  // The caption still names the file of the first save, the last one that succeeded.
  EXPECT_EQ(legende("nom_fichier"), dir.chemin("gravure.cn"));
  ::chmod(ro.c_str(), 0644);
}

TEST(Burinex1, OuvertParF2EtRemisAZeroAChaqueOuverture) {
  soutien::Repertoire_temporaire dir;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> quelmarf = shell::creer_Quelmarf(app, etat);
  dir.ecrire("P.GRV", POLICE_57);
  std::string programme;
  // This handler runs later, when the menu opens the window. The clicks in it then use up the
  // answers queued after it: the font dialog, the size, and the quit question raised by the paste.
  ecran.fenetre("Burinex1", [&](ui::Fenetre& f) {
    EXPECT_TRUE(f.maximisee);
    ui::cliquer(f, "Choisir_Police");
    ui::cliquer(f, "Modifier_Taille");
    f["Texte_a_graver"].fixer_texte("LI");
    ui::cliquer(f, "Graver");
    programme = f["Programme"].texte;
    ui::cliquer(f, "coller");
  });
  ecran.fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, "P.GRV"))
      .saisir(TITRE_TAILLE, "2")
      .repondre(TITRE_SORTIE, Reponse::oui);
  ui::choisir_menu(*quelmarf, "Burinex");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_TRUE(ecran.laissees_ouvertes().empty());
  EXPECT_NE(programme.find("( I )\r\nN70 G59 X14 Y0\r\n"), std::string::npos) << programme;
  EXPECT_EQ((*quelmarf)["Prgm_Iso"].texte, programme + "\r\n");

  // A new opening starts from the window as designed.
  ecran.fenetre("Burinex1", [&](ui::Fenetre& f) {
    EXPECT_EQ(f["nom_police"].legende, "");
    EXPECT_EQ(f["Echelle"].legende, "");
    EXPECT_EQ(f["Programme"].texte, "%1(GRAVURE DE TEXTE)");
    f.fermer_par_boite();
  });
  // Opened directly this time, without the menu. The handler checks that the font, the scale and
  // the program of the first opening are gone.
  gravure::fenetre::Montrer_Burinex1(app);
  EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_TRUE(ecran.laissees_ouvertes().empty());
}

}  // namespace
