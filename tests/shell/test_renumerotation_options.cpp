// The dialog of "Renuméroter avec options..." in the main window, and its refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;
using ui::Reponse;

namespace {


// The titles the boxes are expected to bear. A scripted answer is given with the title of its box,
// so these texts must match the program's to the letter.
struct Txt {
  std::string titre = c8("Renuméroter avec options");
  std::string impossible = c8("Renumérotation impossible");
  std::string probleme = c8("Problème !");
};

// The main window is made directly, without shell::Demarrer, so the tests have no About or machine
// window to script. Each member is built from those above it (app on ecran, quelmarf on app and
// etat): keep their order, which also destroys the window before what it was given.
struct Commande_options : ::testing::Test {
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> quelmarf = shell::creer_Quelmarf(app, etat);
  Txt txt;
  int changements = 0;

  Commande_options() {
    // The window's own handler is copied before it is replaced, and still runs after the counter.
    // Read after the assignment, avant would be the counting function itself, calling itself
    // without end.
    auto avant = prgm().sur_changement;
    prgm().sur_changement = [this, avant] {
      ++changements;
      avant();
    };
  }
  ui::Controle& prgm() { return (*quelmarf)["Prgm_Iso"]; }
  void programme(const std::string& t) {
    // Assigned directly, the text does not go through sur_changement: the first test still expects
    // a count of 0 after this.
    prgm().texte = t;
    prgm().fixer_sel_debut(0);
  }
  // The dialog filled in, then OK.
  void dialogue(std::string premier, std::string pas, std::string largeur, bool selection = false,
                bool sans_numero = false) {
    // This only queues a script, played when the command opens the dialog, so it must come before
    // choisir_menu. The values are captured by copy because the function runs after dialogue() has
    // returned.
    ecran.fenetre("RenumOptions", [=](ui::Fenetre& f) {
      f["Premier"].fixer_texte(premier);
      f["Pas"].fixer_texte(pas);
      f["Largeur"].fixer_texte(largeur);
      if (selection) ui::cliquer(f, "Selection");
      if (sans_numero) ui::cliquer(f, "Sans_numero");
      ui::cliquer(f, "OK");
    });
  }
};

TEST_F(Commande_options, MajF4OuvreLeDialogueAnnulerNeChangeRien) {
  programme("N0010 G0\r\nN0020 G1");
  ecran.fenetre("RenumOptions", [this](ui::Fenetre& f) {
    EXPECT_EQ(f.legende, txt.titre);
    EXPECT_EQ(f["Premier"].texte, "10");
    EXPECT_EQ(f["Pas"].texte, "10");
    EXPECT_EQ(f["Largeur"].texte, "4");  // the program's own
    EXPECT_FALSE(f["Selection"].actif);  // nothing selected
    EXPECT_FALSE(f["Sans_numero"].coche);
    EXPECT_EQ(f.focus, "Premier");
    // Framed buttons, as every button of the program.
    EXPECT_EQ(f["OK"].hauteur, 3);
    EXPECT_EQ(f["Annuler"].hauteur, 3);
    ui::cliquer(f, "Annuler");
  });
  EXPECT_TRUE(ui::presser_raccourci(*quelmarf, ui::Touche::maj_f4));
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_TRUE(ecran.laissees_ouvertes().empty());
  EXPECT_EQ(prgm().texte, "N0010 G0\r\nN0020 G1");
  EXPECT_EQ(changements, 0);
  EXPECT_TRUE(ecran.messages().empty());
}

TEST_F(Commande_options, ToutLeProgramme) {
  // From 100 by 20, N5 becomes N100, the block without a number gets N120 because Sans_numero is
  // ticked, and N6 becomes N140, its GOTO5 following N5 to GOTO100. The % lines and the O1 line
  // take no number even so.
  programme("%\nO1 (CAME)\nN5 G0 X0\nG1 X5\nN6 IF [#1 EQ 1] GOTO5\n%");
  dialogue(" 100 ", "20", "0", false, true);
  choisir_menu(*quelmarf, "RenumOptions");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(prgm().texte, "%\nO1 (CAME)\nN100 G0 X0\nN120 G1 X5\nN140 IF [#1 EQ 1] GOTO100\n%");
  // One change for the whole program, not one for each line, after which it counts as not saved.
  EXPECT_EQ(changements, 1);
  EXPECT_EQ(etat.Prgm_Sauve, 0);
  EXPECT_TRUE(ecran.messages().empty());
}

// The lines of the selection, from that of its first character to that of its last; they
// stay selected.
TEST_F(Commande_options, LignesSelectionnees) {
  programme("N10 G0\r\nN20 G1\r\nN21 X1\r\nN22 X2\r\nN30 G77 N21 N22");
  const std::string& t = prgm().texte;
  prgm().fixer_selection(t.find("G1"), t.find("N22"));  // ends where line 4 starts
  dialogue("12", "2", "0", true);
  choisir_menu(*quelmarf, "RenumOptions");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(prgm().texte, "N10 G0\r\nN12 G1\r\nN14 X1\r\nN22 X2\r\nN30 G77 N14 N22");
  // The selection has grown to whole lines: it started at G1 and now starts at N12.
  EXPECT_EQ(prgm().texte_selectionne(), "N12 G1\r\nN14 X1");
}

TEST_F(Commande_options, ValeursRefuseesDansLeDialogue) {
  // The values sit on the limits: 123456789 has one digit more than 99999999, the step may not be
  // 0 although the first number may, and a width of 10 is one too many.
  const struct {
    const char* champ;
    const char* valeur;
    const char* message;
  } cas[] = {
      {"Premier", "abc", "Le premier numéro doit être un nombre entier de 0 à 99999999."},
      {"Premier", "-1", "Le premier numéro doit être un nombre entier de 0 à 99999999."},
      {"Premier", "123456789", "Le premier numéro doit être un nombre entier de 0 à 99999999."},
      {"Premier", "", "Le premier numéro doit être un nombre entier de 0 à 99999999."},
      {"Pas", "0", "Le pas doit être un nombre entier de 1 à 99999999."},
      {"Pas", "2.5", "Le pas doit être un nombre entier de 1 à 99999999."},
      {"Largeur", "10", "Le nombre de chiffres doit être un nombre entier de 0 à 9."},
  };
  programme("N5 G0\r\nN6 G1");
  ecran.fenetre("RenumOptions", [&](ui::Fenetre& f) {
    for (const auto& c : cas) {
      SCOPED_TRACE(std::string(c.champ) + " = " + c.valeur);
      // All three fields are made valid again at each turn, so that only the field of the case can
      // cause the refusal.
      f["Premier"].fixer_texte("1");
      f["Pas"].fixer_texte("1");
      f["Largeur"].fixer_texte("0");
      f[c.champ].fixer_texte(c.valeur);
      // The focus is moved away first: finding it on c.champ afterwards shows that the refusal put
      // it there.
      f.focus = "OK";
      ui::cliquer(f, "OK");
      EXPECT_FALSE(f.dechargee);
      EXPECT_EQ(f.focus, c.champ);
      EXPECT_EQ(ecran.messages().back().titre, txt.titre);
      EXPECT_EQ(ecran.messages().back().texte, c8(c.message));
    }
    // Enter in a field is OK.
    f["Premier"].fixer_texte("1");
    f["Pas"].fixer_texte("1");
    f["Largeur"].fixer_texte("3");
    f["Largeur"].sur_entree();
  });
  // One answer for each refused value, queued before the command runs. The boxes open while the
  // dialog's script is still being played.
  for (size_t i = 0; i < std::size(cas); ++i) ecran.repondre(txt.titre, Reponse::ok);
  choisir_menu(*quelmarf, "RenumOptions");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  // As many boxes as refused values: the last entry, accepted, raised none.
  EXPECT_EQ(ecran.messages().size(), std::size(cas));
  EXPECT_EQ(prgm().texte, "N001 G0\r\nN002 G1");
}

// Refused with a box that says why: nothing changes.
TEST_F(Commande_options, RefusSansChangement) {
  const struct {
    const char* programme;
    const char* premier;
    const char* largeur;
    bool selection;
    const char* message;
  } cas[] = {
      {"N1\r\nN2\r\nN3", "90", "2", false,
       "Le numéro N100, à la ligne 3, ne tient pas sur 2 chiffres.\r\nLe programme n'a pas été modifié."},
      {"N1\r\nN2", "5", "1", false,
       "Le numéro N10, à la ligne 2, ne tient pas sur 1 chiffre.\r\nLe programme n'a pas été modifié."},
      {"N10 G0\r\nN20 G1\r\nN21 X1\r\nN25 X3", "20", "0", true,
       "Le numéro N25, donné à la ligne 3, existe déjà à la ligne 4, hors des lignes sélectionnées.\r\n"
       "Le programme n'a pas été modifié."},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.programme);
    programme(c.programme);
    if (c.selection) prgm().fixer_selection(prgm().texte.find("N20"), prgm().texte.find("X1"));
    changements = 0;
    dialogue(c.premier, "5", c.largeur, c.selection);
    ecran.repondre(txt.impossible, Reponse::ok);
    choisir_menu(*quelmarf, "RenumOptions");
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
    EXPECT_EQ(prgm().texte, c.programme);
    EXPECT_EQ(changements, 0);
    EXPECT_EQ(ecran.messages().back().texte, c8(c.message));
  }
}

TEST_F(Commande_options, TexteTropLongEtReferencesPerdues) {
  // One character short of the limit: two blocks N1 that would become N10000 and N10001.
  std::string long_ = "N1 X\r\nN1 X\r\n(";
  // The filling stops two characters short of the limit and the closing bracket brings the text to
  // one short. Going from N1 to N10000 or N10001 adds four characters, twice, so the result would
  // be seven over.
  long_ += std::string(ui::LONGUEUR_MAX_TEXTE - 1 - long_.size() - 1, 'X');
  long_ += ")";
  programme(long_);
  dialogue("10000", "1", "0");
  ecran.repondre(txt.impossible, Reponse::ok);
  choisir_menu(*quelmarf, "RenumOptions");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(prgm().texte, long_);
  EXPECT_NE(ecran.messages().back().texte.find(c8("plus que les 67 108 864 que le texte peut contenir")),
            std::string::npos);

  // N5, N6 and N7 become N1, N2 and N3. References are looked up among the old numbers, where
  // neither 4 nor 3 exists, so both stay as written and are listed. This box only informs: the
  // program is renumbered all the same.
  programme("N5 G0\r\nN6 GOTO 4\r\nN7 G77 N3");
  dialogue("1", "1", "0");
  ecran.repondre(txt.probleme, Reponse::ok);
  choisir_menu(*quelmarf, "RenumOptions");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(prgm().texte, "N1 G0\r\nN2 GOTO 4\r\nN3 G77 N3");
  EXPECT_EQ(ecran.messages().back().texte,
            c8("Correspondance de blocs non trouvée. La renumérotation ne sera pas complète\r\n\r\n"
               "Ligne 2 : GOTO 4\r\nLigne 3 : N3"));
}

}  // namespace

namespace {

// Numbers past 99999 with options: asked before the text changes.
TEST_F(Commande_options, LesNumerosAuDelaDeCinqChiffresSontDemandes) {
  programme("N1 G0\r\nN2 G1\r\nN3 M30\r\n");
  // No comes first, because it leaves the program as it was and Yes can then start from the same
  // text. From 99990 by 5, the third block reaches N100000.
  for (Reponse r : {Reponse::non, Reponse::oui}) {
    dialogue("99990", "5", "0");
    ecran.repondre(c8("Renuméroter avec options"), r);
    choisir_menu(*quelmarf, "RenumOptions");
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
    EXPECT_EQ(ecran.messages().back().texte,
              c8("Les numéros iront jusqu'à N100000 : beaucoup de commandes ne lisent que 5 chiffres après N.\r\n"
                 "Souhaitez-vous continuer ?"));
    EXPECT_EQ(prgm().texte, r == Reponse::oui ? "N99990 G0\r\nN99995 G1\r\nN100000 M30\r\n" : "N1 G0\r\nN2 G1\r\nN3 M30\r\n");
  }
  // Up to 99999, nothing is asked.
  dialogue("99989", "5", "0");
  choisir_menu(*quelmarf, "RenumOptions");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  // 99989 plus twice 5 is exactly 99999. No answer was queued for this run.
  EXPECT_EQ(prgm().texte, "N99989 G0\r\nN99994 G1\r\nN99999 M30\r\n");
}

}  // namespace
