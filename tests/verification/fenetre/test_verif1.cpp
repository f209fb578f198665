// The window Verif1 on the headless twin: its layout, its load and its four buttons.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "impression/impression.h"
#include "soutien/principale.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"
#include "verification/fenetre/verification.h"
#include "verification/exemple.h"

using soutien::c8;
using ui::Fenetre;
using ui::Genre;
using ui::Reponse;

namespace {

// Drives the Verif1 window on a scripted headless screen and checks its texts, message boxes,
// prints and the place it leaves in the main window. Banc holds what outlives one opening: the
// scratch directory, the program box, the machine and the kept report. A test writes its rule
// file, scripts answers in the order the boxes will appear, then calls montrer, during which the
// Verif1 callbacks click the buttons. An answer must be scripted before the call that needs it,
// and script_epuise afterwards shows whether each one was used.
const std::string AVERTISSEMENT = c8(
    "Attention, cette fonction de vérification du programme ISO est en cours de développement. "
    "La vérification n'est que partielle et peut être parfois défaillante. Il faudra de toute "
    "façon tester votre programme sur le directeur de commande numérique.");

// The shared example: two rules, and a program that breaks both. The positions and line numbers
// expected below depend on these two texts.
const std::string& REGLES = exemple::regles();
const std::string& PROGRAMME = exemple::programme();

const std::string RAPPORT = c8(
    " Erreur trouvée dans le programme ISO :\r\n\r\n Il doit y avoir avant la fonction G41 "
    "(correction à gauche) située au bloc N50 (ligne 6) une fonction G00,G01 (déplacement) placée après la "
    "fonction G40 qui précède le G41.\r\n\r\n Erreur trouvée dans le programme ISO :\r\n\r\n Il "
    "doit y avoir avant la fonction M06 située au bloc N20 (ligne 3) une fonction T");

// One print request as the window hands it over: heading, body and the question to be asked before
// printing.
struct Impression {
  std::string entete, corps, confirmation;
  // Lets whole vectors of requests be compared, so their number and order are checked as well as
  // their texts.
  bool operator==(const Impression&) const = default;
};

// A scratch directory, a main window holding the program, the machine chosen, a print
// operation that records.
struct Banc {
  // Members are built in this order and destroyed in reverse: ecran must come before app, which is
  // built on it, and the directory outlasts everything that follows.
  soutien::Repertoire_temporaire rep;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  Fenetre quelmarf;
  // The rule file is found from this name: QUEL_01.DAT leads to QUEL_01.VER, whatever the case of
  // the letters on disk.
  std::string Fichier_machine = "QUEL_01.DAT";
  reglages::Machine reglages;  // no travel unless a test gives one
  // Passed to each opening, so it carries the report from one montrer to the next. Two openings on
  // the same bench are therefore not independent.
  verification::fenetre::Rapport_garde garde;
  std::vector<Impression> impressions;

  Banc() {
    quelmarf.nom = "Quelmarf";
    // Verif1 works from the text of this box, and going to an entry moves its cursor and
    // selection.
    quelmarf.ajouter(Genre::zone_texte, "Prgm_Iso", 0, 0, 20, 80, 1, 15).fixer_texte(PROGRAMME);
    soutien::brancher_principale(app, quelmarf);
    // The hook is global and the lambda keeps a pointer to this bench, so a bench must stay where
    // it was built and only one can record at a time.
    impression::Imprimer_a_la_place = [this](const std::string& e, const std::string& c, const std::string& q) {
      impressions.push_back({e, c, q});
    };
  }
  // Cleared so that no later print calls a lambda whose bench is gone.
  ~Banc() { impression::Imprimer_a_la_place = nullptr; }
  // Takes the machine, the settings and the text as they stand at the time of the call; a test
  // changes these members between two calls to act as the main window would.
  void montrer() { verification::fenetre::Montrer_Verif1(app, Fichier_machine, reglages, quelmarf["Prgm_Iso"].texte, garde); }
  // Titles of the message boxes alone, in order of appearance; the openings of Verif1 itself
  // aren't among them.
  std::vector<std::string> titres() const {
    std::vector<std::string> t;
    for (const auto& v : ecran.messages()) t.push_back(v.titre);
    return t;
  }
};

// What a click on Imprimer should hand over: no heading, the text of the report box as it is, and
// always the same question.
Impression compte_rendu(const std::string& corps) {
  return {"", corps, c8("Imprimer le compte rendu ?")};
}

TEST(Verif1, Disposition) {
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app(ecran);
  const std::string machine;
  const texte::Texte programme;
  verification::fenetre::Rapport_garde garde;
  // The window is built and not shown, so its first state can be read without any script. Action
  // still holds its design caption here; the opened window is seen with an empty one in the other
  // tests.
  auto f = verification::fenetre::creer_Verif1(app, machine, {}, programme, garde);
  EXPECT_EQ(f->nom, "Verif1");
  EXPECT_EQ(f->legende, c8("Vérification du programme"));
  // Top, left, height, width, background, foreground, the same order as place_couleurs below.
  EXPECT_EQ((std::array{f->haut, f->gauche, f->hauteur, f->largeur, f->fond, f->encre}),
            (std::array{2, 0, 25, 80, 7, 0}));
  struct Attendu {
    const char* nom;
    Genre genre;
    const char* legende;
    std::array<int, 6> place_couleurs;  // top, left, height, width, back, fore
    bool arret_tab;
  } attendus[] = {
      {"Etiquette1", Genre::etiquette, " Fichier de vérification :", {1, 0, 1, 27, 2, 15}, false},
      {"Fichier", Genre::etiquette, "", {1, 28, 1, 19, 7, 15}, false},
      {"Lancer", Genre::bouton, "Lancer la vérification", {2, 0, 3, 26, 7, 0}, true},
      {"Action", Genre::etiquette, "Vérification en cours...", {5, 0, 1, 77, 7, 4}, false},
      {"Sortir", Genre::bouton, "Sortir", {2, 67, 3, 10, 7, 0}, true},
      {"Etiquette3", Genre::etiquette, " Nombre de règles :", {1, 48, 1, 20, 2, 15}, false},
      {"Nombre_regles", Genre::etiquette, "", {1, 68, 1, 9, 7, 15}, false},
      // A tab stop, so that Enter can go from an entry to its block.
      {"Texte_erreur", Genre::zone_texte, "", {6, 0, 17, 78, 3, 15}, true},
      {"Montrer_regles", Genre::bouton, "Montrer les règles", {2, 44, 3, 22, 7, 0}, true},
      {"Imprimer", Genre::bouton, "Imprimer", {2, 27, 3, 16, 7, 0}, true},
  };
  // Fatal, because the loop indexes both lists by the same i.
  ASSERT_EQ(f->controles.size(), std::size(attendus));
  for (size_t i = 0; i < std::size(attendus); ++i) {
    const auto& a = attendus[i];
    const ui::Controle& c = f->controles[i];
    SCOPED_TRACE(a.nom);
    EXPECT_EQ(c.nom, a.nom);
    EXPECT_EQ(c.genre, a.genre);
    EXPECT_EQ(c.legende, c8(a.legende));
    EXPECT_EQ((std::array{c.haut, c.gauche, c.hauteur, c.largeur, c.fond, c.encre}),
              a.place_couleurs);
    // The place in the list is also the tab order: Sortir is 4 and Texte_erreur 7, so inserting a
    // control shifts all those after it.
    EXPECT_EQ(c.ordre_tab, static_cast<int>(i));
    EXPECT_EQ(c.arret_tab, a.arret_tab);
    EXPECT_TRUE(c.visible);
    EXPECT_TRUE(c.actif);
  }
  const ui::Controle& t = (*f)["Texte_erreur"];
  EXPECT_TRUE(t.barre_verticale);
  EXPECT_FALSE(t.barre_horizontale);
  EXPECT_TRUE(t.lecture_seule);
  EXPECT_EQ(t.longueur_max, 0u);
  EXPECT_EQ(t.texte, "");
}

TEST(Verif1, SansFichierDeRegles) {
  // Two ways to have no rules: a machine whose file isn't there, and no machine chosen at all.
  // Both must behave alike, even with another machine's rules in the directory.
  for (const char* machine : {"QUEL_01.DAT", ""}) {
    SCOPED_TRACE(machine);
    Banc b;
    b.Fichier_machine = machine;
    b.rep.ecrire("QUEL_02.VER", REGLES);  // another machine's rules
    // The first answer is for the box at the opening. The two after the window are used while its
    // callback runs, by Lancer and Montrer_regles, so they stand after it in the script.
    b.ecran.repondre("Erreur", Reponse::ok)
        .fenetre("Verif1",
                 [&](Fenetre& f) {
                   EXPECT_TRUE(f.maximisee);
                   EXPECT_EQ(f["Fichier"].legende, "");
                   EXPECT_EQ(f["Action"].legende, "");
                   EXPECT_EQ(f["Nombre_regles"].legende, "");
                   ui::cliquer(f, "Lancer");
                   ui::cliquer(f, "Montrer_regles");
                   ui::cliquer(f, "Imprimer");
                   EXPECT_EQ(f["Texte_erreur"].texte, "");
                   ui::cliquer(f, "Sortir");
                 })
        .repondre("Erreur", Reponse::ok)
        .repondre("Erreur", Reponse::ok);
    b.montrer();
    auto m = b.ecran.messages();
    // One box at the opening and one for each of the two buttons that need rules; Imprimer and
    // Sortir raise none.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].texte, c8("Pas de fichier de vérification disponible pour cette machine !"));
    EXPECT_EQ(m[1].texte, c8("Impossible de vérifier le programme\r\nIl n'y a pas de fichier de "
                             "vérification\r\nassocié à cette machine !"));
    EXPECT_EQ(m[2].texte, c8("Impossible d'afficher les règles.\r\nIl n'y a pas de fichier de "
                             "vérification\r\nassocié à cette machine !"));
    for (const auto& v : m) EXPECT_EQ(v.boutons, ui::Boutons::ok);
    // Imprimer doesn't judge the text: an empty report is handed over too, and the print operation
    // decides what to do with it.
    EXPECT_EQ(b.impressions, std::vector<Impression>{compte_rendu("")});
    // An answer left over means that an expected box never appeared; reste then tells which.
    EXPECT_TRUE(b.ecran.script_epuise()) << b.ecran.reste();
    EXPECT_TRUE(b.ecran.laissees_ouvertes().empty());
  }
}

TEST(Verif1, ReglesLancerImprimerSortir) {
  Banc b;
  // Written in lower case while the machine is QUEL_01.DAT: the search ignores case, and the
  // caption must show the name as it is on disk.
  b.rep.ecrire("quel_01.ver", REGLES);
  b.ecran.repondre(c8("Avertissement !"), Reponse::ok)
      .fenetre("Verif1", [&](Fenetre& f) {
        EXPECT_EQ(f["Fichier"].legende, "quel_01.ver") << "the name as found";
        EXPECT_EQ(f["Action"].legende, "");

        // Rules and report share one text box, so each button replaces what the other left there,
        // and Imprimer sends whichever is shown.
        ui::cliquer(f, "Montrer_regles");
        EXPECT_EQ(f["Texte_erreur"].texte, REGLES);
        EXPECT_EQ(f["Action"].legende,
                  c8("Affichage des règles contenues dans le fichier quel_01.ver"));
        EXPECT_EQ(f["Nombre_regles"].legende, "") << "showing the rules counts nothing";
        ui::cliquer(f, "Imprimer");

        // Only a run fills Nombre_regles: " 2", with a leading blank, for the two rules of the
        // example.
        ui::cliquer(f, "Lancer");
        EXPECT_EQ(f["Texte_erreur"].texte, RAPPORT);
        EXPECT_EQ(f["Action"].legende, c8("Vérification terminée : 2 erreurs détectées."));
        EXPECT_EQ(f["Nombre_regles"].legende, " 2");
        ui::cliquer(f, "Imprimer");

        // The program is read afresh at each click.
        b.quelmarf["Prgm_Iso"].fixer_texte("%\r\nN10 G0 X0\r\n");
        ui::cliquer(f, "Lancer");
        EXPECT_EQ(f["Texte_erreur"].texte, "");
        EXPECT_EQ(f["Action"].legende, c8("Vérification terminée : pas d'erreur détectée."));
        ui::cliquer(f, "Imprimer");
        ui::cliquer(f, "Sortir");
      });
  b.montrer();
  // vues holds both boxes and windows: the warning first, then Verif1. A third view would mean
  // that a button raised a box.
  ASSERT_EQ(b.ecran.vues().size(), 2u);
  EXPECT_EQ(b.ecran.vues()[0].texte, AVERTISSEMENT);
  EXPECT_EQ(b.ecran.vues()[1].genre, ui::sans_ecran::Boite_vue::Genre::fenetre);
  // One request for each click, in order: the rules, the report, then the empty text of the clean
  // program.
  EXPECT_EQ(b.impressions, (std::vector<Impression>{compte_rendu(REGLES), compte_rendu(RAPPORT),
                                                    compte_rendu("")}));
  EXPECT_TRUE(b.ecran.laissees_ouvertes().empty());
}

TEST(Verif1, ImprimerParLOperationDImpression) {
  Banc b;
  impression::Imprimer_a_la_place = nullptr;  // the operation itself, as the program has it
  b.rep.ecrire("QUEL_01.VER", REGLES);
  // The first click on Imprimer finds an empty box and only gets a notice. The second, after a
  // run, gets the question, and the answer non keeps anything from being printed.
  b.ecran.repondre(c8("Avertissement !"), Reponse::ok)
      .fenetre("Verif1",
               [](Fenetre& f) {
                 ui::cliquer(f, "Imprimer");
                 ui::cliquer(f, "Lancer");
                 ui::cliquer(f, "Imprimer");
                 EXPECT_EQ(f["Texte_erreur"].texte, RAPPORT) << "the window stays as it was";
                 ui::cliquer(f, "Sortir");
               })
      .repondre("Quelmar Imprimer", Reponse::ok)
      .repondre("Quelmar Imprimer", Reponse::non);
  b.montrer();
  auto m = b.ecran.messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[1].texte, c8("Il n'y a rien à imprimer !"));
  EXPECT_EQ(m[1].boutons, ui::Boutons::ok);
  EXPECT_EQ(m[2].texte, c8("Imprimer le compte rendu ?"));
  // The question given by the window must come with a yes/no choice, unlike the notice before it,
  // which has OK alone.
  EXPECT_EQ(m[2].boutons, ui::Boutons::oui_non);
  EXPECT_TRUE(b.ecran.script_epuise()) << b.ecran.reste();
}

// The report is kept: the next opening shows it again without the warning and without
// running; a change of machine drops it, and the warning comes back.
TEST(Verif1, RapportGardeEntreDeuxOuvertures) {
  Banc b;
  b.rep.ecrire("QUEL_01.VER", REGLES);
  b.rep.ecrire("QUEL_02.VER", REGLES);
  // The four windows match the four calls to montrer below. The warning is scripted before the
  // first and the fourth only, so one at the second or third opening would upset the script.
  b.ecran.repondre(c8("Avertissement !"), Reponse::ok)
      .fenetre("Verif1",
               [](Fenetre& f) {
                 ui::cliquer(f, "Lancer");
                 ui::cliquer(f, "Sortir");
               })
      .fenetre("Verif1",
               [&](Fenetre& f) {
                 EXPECT_EQ(f["Texte_erreur"].texte, RAPPORT) << "the report is kept";
                 EXPECT_EQ(f["Action"].legende, c8("Vérification terminée : 2 erreurs détectées."));
                 EXPECT_EQ(f["Nombre_regles"].legende, " 2");
                 EXPECT_EQ(f["Fichier"].legende, "QUEL_01.VER");
                 // Lancer runs afresh, on the program as it is now.
                 b.quelmarf["Prgm_Iso"].fixer_texte("%\r\nN10 G0 X0\r\n");
                 ui::cliquer(f, "Lancer");
                 EXPECT_EQ(f["Texte_erreur"].texte, "");
                 ui::cliquer(f, "Sortir");
               })
      .fenetre("Verif1",
               [&](Fenetre& f) {
                 EXPECT_EQ(f["Texte_erreur"].texte, "") << "the last report is the one kept";
                 EXPECT_EQ(f["Action"].legende, c8("Vérification terminée : pas d'erreur détectée."));
                 ui::cliquer(f, "Sortir");
               })
      .repondre(c8("Avertissement !"), Reponse::ok)
      .fenetre("Verif1", [](Fenetre& f) {
        EXPECT_EQ(f["Texte_erreur"].texte, "");
        EXPECT_EQ(f["Action"].legende, "");
        EXPECT_EQ(f["Nombre_regles"].legende, "");
        EXPECT_EQ(f["Fichier"].legende, "QUEL_02.VER");
        ui::cliquer(f, "Sortir");
      });
  b.montrer();
  b.montrer();
  b.montrer();
  // The only change before the fourth opening. QUEL_02.VER holds the same rules, so it is the name
  // of the machine, not the content, that makes the report stale.
  b.Fichier_machine = "QUEL_02.DAT";
  b.montrer();
  // Four openings, two warnings: the first and the one after the change of machine.
  EXPECT_EQ(b.titres(), (std::vector<std::string>{c8("Avertissement !"), c8("Avertissement !")}));
  EXPECT_TRUE(b.ecran.script_epuise()) << b.ecran.reste();
  // The last opening dropped the old report and ran nothing, so nothing is kept.
  EXPECT_FALSE(b.garde.present);
}

// F8 and Shift+F8 in the window go from entry to entry in the report; Enter on one closes
// the window with the program box on its trigger.
TEST(Verif1, DeLEntreeAuBloc) {
  Banc b;
  b.rep.ecrire("QUEL_01.VER", REGLES);
  // Offsets in the program, to be compared with the cursor of the main window's box once an entry
  // is chosen.
  const size_t g41 = PROGRAMME.find("G41"), m06 = PROGRAMME.find("M06");
  b.ecran.repondre(c8("Avertissement !"), Reponse::ok).fenetre("Verif1", [&](Fenetre& f) {
    ui::cliquer(f, "Lancer");
    ui::Controle& t = f["Texte_erreur"];
    // The search starts at 10 to pass the heading at offset 0, so it finds the start of the second
    // entry.
    const size_t seconde = RAPPORT.find(c8(" Erreur"), 10);
    ASSERT_TRUE(ui::presser_raccourci(f, ui::Touche::f8));
    EXPECT_EQ(f.focus, "Texte_erreur");
    EXPECT_EQ(t.curseur, 0u);
    // The 4 characters left out are the CR LF CR LF between the entries, which belong to neither.
    EXPECT_EQ(t.texte_selectionne(), RAPPORT.substr(0, seconde - 4)) << "the first entry, whole";
    ASSERT_TRUE(ui::presser_raccourci(f, ui::Touche::f8));
    EXPECT_EQ(t.curseur, seconde);
    // The last entry has no separator after it, so its selection runs to the end of the report.
    EXPECT_EQ(t.sel_longueur(), RAPPORT.size() - seconde);
    ASSERT_TRUE(ui::presser_raccourci(f, ui::Touche::f8));
    EXPECT_EQ(t.curseur, seconde) << "the last entry stays";
    ASSERT_TRUE(ui::presser_raccourci(f, ui::Touche::maj_f8));
    EXPECT_EQ(t.curseur, 0u);
    // A click in the second entry, then Enter.
    t.fixer_sel_debut(seconde + 30);
    // Checked before the direct call, since calling an empty std::function throws.
    ASSERT_TRUE(t.sur_entree);
    t.sur_entree();
    EXPECT_TRUE(f.dechargee);
  });
  b.montrer();
  const ui::Controle& prgm = b.quelmarf["Prgm_Iso"];
  EXPECT_EQ(b.quelmarf.focus, "Prgm_Iso");
  EXPECT_EQ(prgm.curseur, m06);
  EXPECT_EQ(prgm.texte_selectionne(), "M06");
  EXPECT_EQ(prgm.ligne_colonne().ligne, 3u);

  // From the main window: F8 goes on from the entry gone to, Shift+F8 back.
  verification::fenetre::Aller_entree(b.app, b.Fichier_machine, b.garde, 1);
  EXPECT_EQ(prgm.curseur, m06) << "the last entry stays";
  verification::fenetre::Aller_entree(b.app, b.Fichier_machine, b.garde, -1);
  EXPECT_EQ(prgm.curseur, g41);
  EXPECT_EQ(prgm.texte_selectionne(), "G41");
  EXPECT_EQ(prgm.ligne_colonne().ligne, 6u);

  // A double click on the first entry of the kept report, shown again.
  b.ecran.fenetre("Verif1", [&](Fenetre& f) {
    ui::Controle& t = f["Texte_erreur"];
    EXPECT_EQ(t.texte, RAPPORT);
    // The kept report remembers the place reached from the main window as well, not only from
    // Verif1.
    EXPECT_EQ(t.curseur, 0u) << "on the entry gone to last";
    t.fixer_sel_debut(5);
    t.sur_double_clic();
    EXPECT_TRUE(f.dechargee);
  });
  // Moves the cursor away first, so that finding it on G41 afterwards proves that the double click
  // put it there.
  b.quelmarf["Prgm_Iso"].fixer_sel_debut(0);
  b.montrer();
  EXPECT_EQ(prgm.curseur, g41);

  // The rules shown in the box have no entries: Enter and F8 do nothing there.
  b.ecran.fenetre("Verif1", [&](Fenetre& f) {
    // Replaces the report in the box although one is still kept: the keys must look at what is
    // shown, not at what is remembered.
    ui::cliquer(f, "Montrer_regles");
    f["Texte_erreur"].sur_entree();
    EXPECT_FALSE(f.dechargee);
    ui::presser_raccourci(f, ui::Touche::f8);
    EXPECT_EQ(f["Texte_erreur"].sel_longueur(), 0u);
    ui::cliquer(f, "Sortir");
  });
  b.montrer();

  // Another machine: the report is dropped, F8 does nothing.
  b.quelmarf["Prgm_Iso"].fixer_sel_debut(0);
  b.Fichier_machine = "QUEL_02.DAT";
  // The machine is compared here too, without Verif1 being opened: the kept report belongs to
  // QUEL_01.DAT and is dropped at this call.
  verification::fenetre::Aller_entree(b.app, b.Fichier_machine, b.garde, 1);
  EXPECT_EQ(prgm.curseur, 0u);
  EXPECT_FALSE(b.garde.present);
  EXPECT_TRUE(b.ecran.script_epuise()) << b.ecran.reste();
}

TEST(Verif1, ErreurDeSyntaxeGardeLeContenu) {
  Banc b;
  b.rep.ecrire("QUEL_01.VER", REGLES);
  b.ecran.repondre(c8("Avertissement !"), Reponse::ok)
      .fenetre("Verif1",
               [&](Fenetre& f) {
                 // Fills the box first; a failed run that cleared it would otherwise go unnoticed.
                 ui::cliquer(f, "Montrer_regles");
                 // Edited while the window is open: the next click sees it.
                 b.rep.ecrire("QUEL_01.VER", "SI G41\r\nCHERCHER AV\r\nTROUVER G0\r\n-\r\n");
                 ui::cliquer(f, "Lancer");
                 EXPECT_EQ(f["Texte_erreur"].texte, REGLES);
                 EXPECT_EQ(f["Action"].legende,
                           c8("Erreur de syntaxe dans le fichier QUEL_01.VER ."));
                 // The count already shows 1, the rule where reading stopped, while the box keeps
                 // the rules read before the edit.
                 EXPECT_EQ(f["Nombre_regles"].legende, " 1");
                 ui::cliquer(f, "Imprimer");
                 ui::cliquer(f, "Sortir");
               })
      .repondre(c8("Erreur de syntaxe"), Reponse::ok);
  b.montrer();
  // What is printed is what is shown, hence the old rules and not the new file.
  EXPECT_EQ(b.impressions, std::vector<Impression>{compte_rendu(REGLES)});
  EXPECT_TRUE(b.ecran.script_epuise()) << b.ecran.reste();
}

TEST(Verif1, FichierDisparuOuCreeApresLOuverture) {
  {
    Banc b;
    b.rep.ecrire("QUEL_01.VER", REGLES);
    b.ecran.repondre(c8("Avertissement !"), Reponse::ok)
        .fenetre("Verif1",
                 [&](Fenetre& f) {
                   ui::cliquer(f, "Lancer");
                   // Removed after a first successful run: each click reads the file again and
                   // doesn't rely on the rules loaded earlier.
                   std::remove(b.rep.chemin("QUEL_01.VER").c_str());
                   ui::cliquer(f, "Lancer");
                   ui::cliquer(f, "Montrer_regles");
                   // A failed read changes nothing in the box, so the report of the first run is
                   // still there after both clicks.
                   EXPECT_EQ(f["Texte_erreur"].texte, RAPPORT) << "left as it was";
                   ui::cliquer(f, "Sortir");
                 })
        .repondre("Erreur sur Verif", Reponse::ok)
        .repondre("Erreur sur Verif", Reponse::ok);
    b.montrer();
    // The file is named with the reason; "Accès disque impossible!" is for no free channel.
    auto m = b.ecran.messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1].texte, c8("Le fichier QUEL_01.VER n'a pas pu être lu : fichier ou répertoire introuvable."));
    // Lancer and Montrer_regles meet the same error and must word it alike.
    EXPECT_EQ(m[2].texte, m[1].texte);
  }
  {
    Banc b;
    // Here the file is absent at the opening and written only once the window is up. Lancer still
    // answers that there is none, and the second "Erreur" is for that click.
    b.ecran.repondre("Erreur", Reponse::ok)
        .fenetre("Verif1",
                 [&](Fenetre& f) {
                   // The name is looked up at load only.
                   b.rep.ecrire("QUEL_01.VER", REGLES);
                   ui::cliquer(f, "Lancer");
                   EXPECT_EQ(f["Fichier"].legende, "");
                   ui::cliquer(f, "Sortir");
                 })
        .repondre("Erreur", Reponse::ok);
    b.montrer();
    EXPECT_TRUE(b.ecran.script_epuise()) << b.ecran.reste();
  }
}

TEST(Verif1, CommentaireNonFermeDansLeProgramme) {
  Banc b;
  b.rep.ecrire("QUEL_01.VER", REGLES);
  // The parenthesis opened on N10 is never closed, so the program can't be cut into functions and
  // the run ends in a box instead of a report.
  b.quelmarf["Prgm_Iso"].fixer_texte("%\r\nN10 M06 (outil\r\nN20 M30\r\n");
  b.ecran.repondre(c8("Avertissement !"), Reponse::ok)
      .fenetre("Verif1",
               [&](Fenetre& f) {
                 ui::cliquer(f, "Montrer_regles");
                 ui::cliquer(f, "Lancer");
                 EXPECT_EQ(f["Texte_erreur"].texte, REGLES);
                 // The caption stays at the step reached before the program was read, and the
                 // rules shown earlier are left in place.
                 EXPECT_EQ(f["Action"].legende,
                           c8("Vérification de la syntaxe du fichier QUEL_01.VER ..."));
                 ui::cliquer(f, "Sortir");
               })
      .repondre(c8("Erreur sur le programme ISO"), Reponse::ok);
  b.montrer();
  EXPECT_TRUE(b.ecran.script_epuise()) << b.ecran.reste();
}

TEST(Verif1, LongRapportEtFichierVideMontresEntiers) {
  Banc b;
  // M06 bounds its own search: each block is a fault of its own.
  b.rep.ecrire("QUEL_01.VER", "SI M06\r\nCHERCHER AVANT\r\nTROUVER T#\r\nAPRES M06\r\n-\r\n");
  // A full program box of blocks that all violate the rule.
  std::string programme = "%\r\n";
  int blocs = 0;
  // The margin of 16 is longer than any line added here, for instance the 12 characters of "N99990
  // M06" with its CR LF, so the program stays within what the box accepts.
  while (programme.size() + 16 < ui::LONGUEUR_MAX_TEXTE) {
    ++blocs;
    programme += "N" + std::to_string(blocs * 10) + " M06\r\n";
  }
  b.quelmarf["Prgm_Iso"].fixer_texte(programme);
  b.ecran.repondre(c8("Avertissement !"), Reponse::ok).fenetre("Verif1", [&](Fenetre& f) {
    ui::cliquer(f, "Lancer");
    const std::string& r = f["Texte_erreur"].texte;
    // Each short block yields a whole sentence, so the report outgrows the usual limit of a text
    // box; it must not be cut.
    EXPECT_GT(r.size(), ui::LONGUEUR_MAX_TEXTE);
    EXPECT_EQ(f["Action"].legende, c8("Vérification terminée : ") + std::to_string(blocs) +
                                       c8(" erreurs détectées."));
    const std::string derniere =
        "N" + std::to_string(blocs * 10) + " (ligne " + std::to_string(blocs + 1) + ") une fonction T" +
        commun::cp850(" placée après la fonction M06 qui précède le M06.");
    EXPECT_EQ(r.substr(r.size() - derniere.size()), derniere);
    // An empty file counts as readable: the box is emptied, and no answer is scripted for a
    // message.
    b.rep.ecrire("QUEL_01.VER", "");
    ui::cliquer(f, "Montrer_regles");
    EXPECT_EQ(f["Texte_erreur"].texte, "");
    ui::cliquer(f, "Sortir");
  });
  b.montrer();
}

// ---- the machine's travel

// The example's X60 at N70 is past a travel of 55 in X.
reglages::Machine course_x_55() {
  reglages::Machine m;
  // X alone gets a travel, from -10 to 55; of the example's moves, only the one to X60 gives an
  // entry.
  m.course_x = reglages::Course{-10, 55};
  return m;
}

// Same heading as an entry of the rules, which lets F8, the count and the separators treat both
// kinds alike.
const std::string ENTREE_COURSE =
    c8(" Erreur trouvée dans le programme ISO :\r\n\r\n Le déplacement du bloc N70 (ligne 8) sort de la course en X "
       ": X 60 au-delà de 55.");

// The example's G41 at N50 offsets the path by the tool's radius, which the reading does not know.
const std::string NON_SUIVI = c8(" Déplacements non suivis : 1 bloc, ligne 6 : la course n'y est pas vérifiée.\r\n\r\n");

// The travel's entry comes after the rules', counted with them; F8 goes to it and Enter on
// it puts the program box on its axis word.
TEST(Verif1, CourseApresLesRegles) {
  Banc b;
  b.rep.ecrire("QUEL_01.VER", REGLES);
  b.reglages = course_x_55();
  const size_t x60 = PROGRAMME.find("X60");
  b.ecran.repondre(c8("Avertissement !"), Reponse::ok).fenetre("Verif1", [&](Fenetre& f) {
    ui::cliquer(f, "Lancer");
    ui::Controle& t = f["Texte_erreur"];
    // Order of the report: the note on blocks not followed, the rules' entries, then the travel's.
    // The note carries its own blank line, while entries are joined by CR LF CR LF.
    EXPECT_EQ(t.texte, NON_SUIVI + RAPPORT + "\r\n\r\n" + ENTREE_COURSE);
    // 2 entries from the rules and 1 from the travel. The note isn't an error and isn't counted,
    // and Nombre_regles below stays at the 2 rules.
    EXPECT_EQ(f["Action"].legende, c8("Vérification terminée : 3 erreurs détectées."));
    EXPECT_EQ(f["Nombre_regles"].legende, " 2");
    // Three presses reach the third entry, because the note at the head isn't one: the first press
    // goes to G41.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(ui::presser_raccourci(f, ui::Touche::f8));
    EXPECT_EQ(t.texte_selectionne(), ENTREE_COURSE);
    t.sur_entree();
    EXPECT_TRUE(f.dechargee);
  });
  b.montrer();
  const ui::Controle& prgm = b.quelmarf["Prgm_Iso"];
  EXPECT_EQ(b.quelmarf.focus, "Prgm_Iso");
  EXPECT_EQ(prgm.curseur, x60);
  EXPECT_EQ(prgm.texte_selectionne(), "X60");
  EXPECT_EQ(prgm.ligne_colonne().ligne, 8u);
  // From the main window, Shift+F8 goes back to the rules' last entry.
  verification::fenetre::Aller_entree(b.app, b.Fichier_machine, b.garde, -1);
  EXPECT_EQ(prgm.texte_selectionne(), "M06");
  verification::fenetre::Aller_entree(b.app, b.Fichier_machine, b.garde, 1);
  EXPECT_EQ(prgm.texte_selectionne(), "X60");
  EXPECT_TRUE(b.ecran.script_epuise()) << b.ecran.reste();
}

// A machine without a rule file whose settings give a travel: no box at the opening, the
// travel alone, said at the head of the report; the rules still cannot be shown.
TEST(Verif1, CourseSansFichierDeRegles) {
  Banc b;
  b.reglages = course_x_55();
  // Two notes can stand at the head, the one on the rules first, each followed by a blank line.
  const std::string note =
      c8(" Pas de fichier de vérification pour cette machine : seule la course est vérifiée.\r\n\r\n") + NON_SUIVI;
  // With a travel there is something to verify, so the opening gives the ordinary warning and not
  // the "Erreur" of SansFichierDeRegles.
  b.ecran.repondre(c8("Avertissement !"), Reponse::ok)
      .fenetre("Verif1",
               [&](Fenetre& f) {
                 EXPECT_EQ(f["Fichier"].legende, "");
                 ui::cliquer(f, "Lancer");
                 ui::Controle& t = f["Texte_erreur"];
                 EXPECT_EQ(t.texte, note + ENTREE_COURSE);
                 EXPECT_EQ(f["Action"].legende, c8("Vérification terminée : 1 erreur détectée."));
                 // Left empty and not " 0": no rule file was read.
                 EXPECT_EQ(f["Nombre_regles"].legende, "");
                 // Enter on the note goes nowhere; F8 goes to the entry.
                 t.fixer_sel_debut(3);
                 t.sur_entree();
                 EXPECT_FALSE(f.dechargee);
                 ASSERT_TRUE(ui::presser_raccourci(f, ui::Touche::f8));
                 // The entry starts right after the notes, so their length is its offset.
                 EXPECT_EQ(t.curseur, note.size());
                 EXPECT_EQ(t.texte_selectionne(), ENTREE_COURSE);
                 ui::cliquer(f, "Montrer_regles");
                 ui::cliquer(f, "Sortir");
               })
      .repondre("Erreur", Reponse::ok)
      // Kept: shown again without the warning.
      .fenetre("Verif1", [&](Fenetre& f) {
        EXPECT_EQ(f["Texte_erreur"].texte, note + ENTREE_COURSE);
        ui::cliquer(f, "Sortir");
      });
  b.montrer();
  b.montrer();
  // The only "Erreur" comes from Montrer_regles; neither of the two openings raised one.
  EXPECT_EQ(b.titres(), (std::vector<std::string>{c8("Avertissement !"), "Erreur"}));
  EXPECT_EQ(b.ecran.messages()[1].texte, c8("Impossible d'afficher les règles.\r\nIl n'y a pas de fichier de "
                                            "vérification\r\nassocié à cette machine !"));
  EXPECT_TRUE(b.ecran.script_epuise()) << b.ecran.reste();

  // Other settings: the report is dropped, the warning comes back.
  b.reglages.course_x->max = 80;
  b.ecran.repondre(c8("Avertissement !"), Reponse::ok).fenetre("Verif1", [&](Fenetre& f) {
    EXPECT_EQ(f["Texte_erreur"].texte, "");
    ui::cliquer(f, "Lancer");
    // Without an entry after them, the notes end the report, and the last CR LF CR LF is dropped:
    // hence the 4 characters taken off.
    EXPECT_EQ(f["Texte_erreur"].texte, c8(" Pas de fichier de vérification pour cette machine : seule la course est "
                                          "vérifiée.\r\n\r\n") + NON_SUIVI.substr(0, NON_SUIVI.size() - 4));
    // The block that isn't followed is still mentioned in the text but doesn't make an error, so
    // the caption announces none.
    EXPECT_EQ(f["Action"].legende, c8("Vérification terminée : pas d'erreur détectée."));
    ui::cliquer(f, "Sortir");
  });
  b.montrer();
  EXPECT_TRUE(b.ecran.script_epuise()) << b.ecran.reste();
}

}  // namespace
