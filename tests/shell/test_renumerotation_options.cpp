// Renumbering with options: first number, step, digits, a range of lines, the lines without
// a number; then the dialog of "Renuméroter avec options..." and its refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "renumerotation/renumerotation.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using renumerotation::Options;
using renumerotation::Renumeroter_avec;
using renumerotation::Resultat;
using soutien::c8;
using ui::Reponse;

namespace {

Options options(long long premier, long long pas, int largeur = 0, size_t de = 1,
                size_t a = static_cast<size_t>(-1), bool sans_numero = false) {
  Options o;
  o.premier = premier;
  o.pas = pas;
  o.largeur = largeur;
  o.premiere_ligne = de;
  o.derniere_ligne = a;
  o.sans_numero = sans_numero;
  return o;
}

struct Cas {
  const char* nom;
  std::string avant;
  Options o;
  std::string apres;
  size_t perdues = 0;
};

void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

class Avec_options : public ::testing::TestWithParam<Cas> {};

TEST_P(Avec_options, Resultat) {
  const Cas& c = GetParam();
  Resultat r = Renumeroter_avec(c.avant, c.o);
  EXPECT_EQ(r.refus, Resultat::Refus::aucun);
  EXPECT_EQ(r.texte, c.apres);
  EXPECT_EQ(r.perdues.size(), c.perdues);
}

INSTANTIATE_TEST_SUITE_P(
    Textes, Avec_options,
    ::testing::Values(
        // Leading blanks stay; a reference to a line that is no block stays as written.
        Cas{"premier_numero_et_pas",
            "N10 G0\r\n  N20 G1\r\nG77 N10 N20\r\nN30 GOTO10\r\n(X)\r\nG77 N00",
            options(100, 5),
            "N100 G0\r\n  N105 G1\r\nG77 N100 N105\r\nN110 GOTO100\r\n(X)\r\nG77 N00"},
        Cas{"largeur", "N10 G0\nN20 G1\nN30 G77 N10 N20\nN40 IF [#1 EQ 1] GOTO20\nN50 M99 P010",
            options(10, 10, 4),
            "N0010 G0\nN0020 G1\nN0030 G77 N0010 N0020\nN0040 IF [#1 EQ 1] GOTO0020\nN0050 M99 P0010"},
        Cas{"largeur_juste_assez", "N1\r\nN2\r\nG77 N2", options(9990, 5, 4), "N9990\r\nN9995\r\nG77 N9995"},
        // Only lines 3 and 4; references anywhere follow them, the other blocks keep theirs.
        Cas{"lignes_choisies",
            "N10 G0\r\nN20 G1\r\nN21 X1\r\n  N22 X2\r\nN30 G77 N21 N22 N30\r\nN40 GOTO22\r\nN50 GOTO10",
            options(22, 2, 0, 3, 4),
            "N10 G0\r\nN20 G1\r\nN22 X1\r\n  N24 X2\r\nN30 G77 N22 N24 N30\r\nN40 GOTO24\r\nN50 GOTO10"},
        // Lines without a number get one, in front of their first word; comments, "%",
        // program starts, sequence names and empty lines do not.
        Cas{"lignes_sans_numero",
            "%\r\nO1000 (PIECE)\r\n(ENTREE)\r\nG90 G54\r\n\r\n  G0 X0\r\n/M01\r\n/ M00\r\nN55 G1 X5\r\n"
            "NPG1 CALL OSUB\r\n; FIN\r\n:20\r\no100 sub\r\nM30\r\n%",
            options(10, 10, 0, 1, static_cast<size_t>(-1), true),
            "%\r\nO1000 (PIECE)\r\n(ENTREE)\r\nN10 G90 G54\r\n\r\n  N20 G0 X0\r\n/N30 M01\r\n/N40 M00\r\nN50 G1 X5\r\n"
            "NPG1 CALL OSUB\r\n; FIN\r\n:20\r\no100 sub\r\nN60 M30\r\n%"},
        Cas{"lignes_sans_numero_dans_les_lignes_choisies", "G0\nN7 G1\nG2\nG3 GOTO7",
            options(8, 1, 0, 2, 3, true), "G0\nN8 G1\nN9 G2\nG3 GOTO8"},
        Cas{"references_perdues", "N10 G77 N99\r\nN20 GOTO 98", options(1, 1), "N1 G77 N99\r\nN2 GOTO 98", 2}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Avec_options, LaPlageRenumeroteeDansLeNouveauTexte) {
  Resultat r = Renumeroter_avec("N1\r\nN2 X\nN3 Y\rN4", options(100, 100, 0, 2, 3));
  ASSERT_EQ(r.refus, Resultat::Refus::aucun);
  EXPECT_EQ(r.texte, "N1\r\nN100 X\nN200 Y\rN4");
  EXPECT_EQ(r.texte.substr(r.debut_plage, r.fin_plage - r.debut_plage), "N100 X\nN200 Y");
  // A range past the last line ends with the text.
  r = Renumeroter_avec("N1\r\nN2\r\n", options(5, 5, 0, 2, 9));
  EXPECT_EQ(r.texte, "N1\r\nN5\r\n");
  EXPECT_EQ(r.texte.substr(r.debut_plage, r.fin_plage - r.debut_plage), "N5\r\n");
}

TEST(Avec_options, Refus) {
  // N100 needs three digits.
  Resultat r = Renumeroter_avec("N1\r\nN2\r\nN3", options(90, 5, 2));
  EXPECT_EQ(r.refus, Resultat::Refus::largeur);
  EXPECT_EQ(r.numero, 100);
  EXPECT_EQ(r.ligne, 3u);
  EXPECT_EQ(r.texte, "");

  // Lines 3 and 4 would get 25 and 30; line 5 keeps 30, written N0030.
  r = Renumeroter_avec("N10 G0\r\nN20 G1\r\nN21 X1\r\nN22 X2\r\nN0030 X3", options(25, 5, 0, 3, 4));
  EXPECT_EQ(r.refus, Resultat::Refus::doublon);
  EXPECT_EQ(r.numero, 30);
  EXPECT_EQ(r.ligne, 4u);
  EXPECT_EQ(r.ligne_existante, 5u);

  // A number the range already had is no clash; a line without number outside is none either.
  r = Renumeroter_avec("G0\r\nN21 X1\r\nN22 X2\r\nN0 X3", options(22, 1, 0, 2, 3));
  EXPECT_EQ(r.refus, Resultat::Refus::aucun);
  EXPECT_EQ(r.texte, "G0\r\nN22 X1\r\nN23 X2\r\nN0 X3");
}

// ---- The command and its dialog

struct Txt {
  std::string titre = c8("Renuméroter avec options");
  std::string impossible = c8("Renumérotation impossible");
  std::string probleme = c8("Problème !");
};

struct Commande_options : ::testing::Test {
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> quelmarf = shell::creer_Quelmarf(app, etat);
  Txt txt;
  int changements = 0;

  Commande_options() {
    auto avant = prgm().sur_changement;
    prgm().sur_changement = [this, avant] {
      ++changements;
      avant();
    };
  }
  ui::Controle& prgm() { return (*quelmarf)["Prgm_Iso"]; }
  void programme(const std::string& t) {
    prgm().texte = t;
    prgm().fixer_sel_debut(0);
  }
  // The dialog filled in, then OK.
  void dialogue(std::string premier, std::string pas, std::string largeur, bool selection = false,
                bool sans_numero = false) {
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
  programme("%\nO1 (CAME)\nN5 G0 X0\nG1 X5\nN6 IF [#1 EQ 1] GOTO5\n%");
  dialogue(" 100 ", "20", "0", false, true);
  choisir_menu(*quelmarf, "RenumOptions");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(prgm().texte, "%\nO1 (CAME)\nN100 G0 X0\nN120 G1 X5\nN140 IF [#1 EQ 1] GOTO100\n%");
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
  EXPECT_EQ(prgm().texte_selectionne(), "N12 G1\r\nN14 X1");
}

TEST_F(Commande_options, ValeursRefuseesDansLeDialogue) {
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
      f["Premier"].fixer_texte("1");
      f["Pas"].fixer_texte("1");
      f["Largeur"].fixer_texte("0");
      f[c.champ].fixer_texte(c.valeur);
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
  for (size_t i = 0; i < std::size(cas); ++i) ecran.repondre(txt.titre, Reponse::ok);
  choisir_menu(*quelmarf, "RenumOptions");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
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
  EXPECT_EQ(prgm().texte, "N99989 G0\r\nN99994 G1\r\nN99999 M30\r\n");
}

}  // namespace
