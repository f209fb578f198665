// The Edition menu: cut, copy and paste on the program's clipboard, and find.
#include <gtest/gtest.h>

#include <array>

#include "commun/cp850.h"
#include "dialogues/dialogues.h"
#include "dialogues/remplacer.h"
#include "shell/edition.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;

namespace {

// The order of the members matters: the application is built on the screen, and the window on the
// application and the state. C++ builds them in this order and destroys them in reverse, so the
// window goes before what it was built from.
struct Edition : ::testing::Test {
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> f = shell::creer_Quelmarf(app, etat);

  ui::Controle& prgm() { return (*f)["Prgm_Iso"]; }
  // The program as just opened, with a selection.
  void texte(const std::string& t, size_t debut = 0, size_t longueur = 0) {
    // The text goes in before the selection, whose positions count in the new text. Prgm_Sauve
    // comes last, so that the program starts as saved (1) whatever the calls above did to it.
    prgm().fixer_texte(t);
    prgm().fixer_sel_debut(debut);
    prgm().fixer_sel_longueur(longueur);
    etat.Prgm_Sauve = 1;
  }
};

// Copying must leave both the text and Prgm_Sauve alone, so it is checked before the cut. The cut
// then takes the same selection, which the copy has to leave in place.
TEST_F(Edition, CouperEtCopier) {
  texte("N10 G0 X5\r\n", 4, 2);
  shell::Copier_Click(app);
  EXPECT_EQ(app.presse_papiers, "G0");
  EXPECT_EQ(prgm().texte, "N10 G0 X5\r\n");
  EXPECT_EQ(etat.Prgm_Sauve, 1);
  shell::Couper_Click(app);
  EXPECT_EQ(app.presse_papiers, "G0");
  // Only the two characters of G0 go. The blanks on either side stay, hence two in a row, and the
  // caret is left at 4 where the selection began.
  EXPECT_EQ(prgm().texte, "N10  X5\r\n");
  EXPECT_EQ(prgm().sel_debut(), 4u);
  EXPECT_EQ(etat.Prgm_Sauve, 0);
  // With nothing selected, the clipboard is emptied and the text stays.
  texte("N10\r\n", 2);
  shell::Copier_Click(app);
  EXPECT_EQ(app.presse_papiers, "");
  // The clipboard is filled again first. Otherwise the empty text left by the copy above would
  // hide a cut that did not touch it.
  app.presse_papiers = "G0";
  shell::Couper_Click(app);
  EXPECT_EQ(app.presse_papiers, "");
  EXPECT_EQ(prgm().texte, "N10\r\n");
  EXPECT_EQ(prgm().sel_debut(), 2u);
}

// The caret ends after the pasted text, at the start of the selection plus the pasted length: 5 +
// 10 = 15 in the first row, 4 + 9 = 13 in the last. With an empty clipboard it stays at 3, where
// the selection was.
TEST_F(Edition, Coller) {
  struct Cas {
    const char* nom;
    std::string texte;
    size_t debut, longueur;
    std::string presse_papiers, attendu;
    size_t curseur;
  } cas[] = {
      {"au curseur, plusieurs blocs", "N10\r\nN40\r\n", 5, 0, "N20\r\nN30\r\n", "N10\r\nN20\r\nN30\r\nN40\r\n", 15},
      {"à la place de la sélection", "N10 G0 X5", 4, 2, "G1", "N10 G1 X5", 6},
      {"presse-papiers vide: la sélection est effacée", "N10 G0 X5", 3, 3, "", "N10 X5", 3},
      // Pasted as it is, whatever line ends the program uses.
      {"fins de ligne gardées dans un programme LF", "N10\nN40\n", 4, 0, "N20\r\nN30\r", "N10\nN20\r\nN30\rN40\n", 13},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    texte(c.texte, c.debut, c.longueur);
    app.presse_papiers = c.presse_papiers;
    shell::Coller_Click(app);
    EXPECT_EQ(prgm().texte, c.attendu);
    EXPECT_EQ(prgm().sel_debut(), c.curseur);
    EXPECT_EQ(prgm().sel_longueur(), 0u);
    // Holds for the row with the empty clipboard too: erasing the selection is a change to the
    // program.
    EXPECT_EQ(etat.Prgm_Sauve, 0);
  }
  EXPECT_TRUE(ecran.vues().empty());
}

// The limit applies to the length after the paste, selection taken off: (max - 3) - 2 + 6 = max +
// 1 is refused, and with 5 characters the result is exactly max.
TEST_F(Edition, CollerAuDelaDeLaLimiteEstRefuse) {
  const std::string plein(ui::LONGUEUR_MAX_TEXTE - 3, 'N');
  texte(plein, 10, 2);
  app.presse_papiers = "123456";  // 6 in place of 2: one character too many
  // Answers are queued before the command runs, since the command shows its message and uses the
  // answer before it returns.
  ecran.repondre("Quelmar Coller", ui::Reponse::ok);
  shell::Coller_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_NE(ecran.messages()[0].texte.find(c8("coll")), std::string::npos);
  EXPECT_EQ(prgm().texte, plein);
  EXPECT_EQ(etat.Prgm_Sauve, 1);
  // Exactly up to the limit is accepted.
  app.presse_papiers = "12345";
  // Relies on the refused paste having kept the two characters selected. Without that selection, 5
  // more characters would give max + 2 and be refused.
  shell::Coller_Click(app);
  EXPECT_EQ(prgm().texte.size(), ui::LONGUEUR_MAX_TEXTE);
  // Still the one message of the refusal, since the screen keeps what it has shown: the accepted
  // paste added none.
  EXPECT_EQ(ecran.messages().size(), 1u);
}

// The search starts at the beginning of the selection, not after it, so a match still selected is
// found again at 4. From 5 the next one is at 16, as the first line takes 12 characters. An empty
// text matches at the caret with length 0, except at the end of the program.
TEST_F(Edition, Chercher) {
  const std::string prog = "N10 G01 X5\r\nN20 G01 Y5\r\n";
  struct Cas {
    const char* nom;
    std::string texte;
    size_t debut, longueur;
    std::string cherche;
    bool trouve;
    size_t sel_debut, sel_longueur;  // afterwards, when found
  } cas[] = {
      {"depuis le curseur", prog, 0, 0, "G01", true, 4, 3},
      {"la même concordance encore sélectionnée", prog, 4, 3, "G01", true, 4, 3},
      {"la suivante une fois le curseur passé", prog, 5, 0, "G01", true, 16, 3},
      {"la casse compte", prog, 0, 0, "g01", false, 0, 0},
      {"pas de retour au début", prog, 17, 0, "N10", false, 0, 0},
      {"curseur en fin de texte", prog, prog.size(), 0, "N", false, 0, 0},
      {"texte vide cherché: au curseur, rien de sélectionné", prog, 6, 0, "", true, 6, 0},
      {"texte vide cherché en fin de texte", prog, prog.size(), 0, "", false, 0, 0},
      {"programme vide", "", 0, 0, "N", false, 0, 0},
      {"jusqu'au dernier caractère", prog, 0, 0, "Y5\r\n", true, 20, 4},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each row gets a screen, state and window of its own, so no earlier search or queued answer
    // carries over. The fixture's own are not used here.
    ui::sans_ecran::Ecran_test e;
    ui::Application a{e};
    shell::Etat etat_a;
    auto fen = shell::creer_Quelmarf(a, etat_a);
    ui::Controle& p = (*fen)["Prgm_Iso"];
    p.fixer_texte(c.texte);
    p.fixer_sel_debut(c.debut);
    p.fixer_sel_longueur(c.longueur);
    etat_a.Prgm_Sauve = 1;
    e.fenetre(dialogues::FENETRE_CHERCHER, soutien::chercher(c.cherche));
    // The message is queued only for rows that expect it. If the search then finds something after
    // all, the answer stays unused and script_epuise() tells.
    if (!c.trouve) e.repondre("Cherche : sans concordance", ui::Reponse::ok);
    shell::chercher_Click(a, etat_a);
    EXPECT_TRUE(e.script_epuise()) << e.reste();
    if (c.trouve) {
      EXPECT_TRUE(e.messages().empty());
      EXPECT_EQ(p.sel_debut(), c.sel_debut);
      EXPECT_EQ(p.sel_longueur(), c.sel_longueur);
    } else {
      ASSERT_EQ(e.messages().size(), 1u);
      // The text looked for comes first, then a lone CR. With an empty text the message would
      // start with that CR.
      EXPECT_EQ(e.messages()[0].texte, c.cherche + "\r" + c8("Non trouvé !"));
      EXPECT_EQ(p.sel_debut(), c.debut);  // the selection stays
      EXPECT_EQ(p.sel_longueur(), c.longueur);
    }
    EXPECT_EQ(p.texte, c.texte);
    // Searching moves the selection but is no change to the program, whether or not something was
    // found.
    EXPECT_EQ(etat_a.Prgm_Sauve, 1);
  }
}

TEST_F(Edition, ChercherAnnuleNeFaitRien) {
  texte("N10\r\n", 2);
  ecran.fenetre(dialogues::FENETRE_CHERCHER, soutien::annuler());
  shell::chercher_Click(app, etat);
  EXPECT_TRUE(ecran.script_epuise());
  // The one view is the find dialog itself. After a cancel there is no search, hence no message
  // about a missing match.
  EXPECT_EQ(ecran.vues().size(), 1u);
  EXPECT_EQ(prgm().sel_debut(), 2u);
}

TEST_F(Edition, RaccourcisDuMenu) {
  texte("N10 G0\r\n", 4, 2);
  // Calls the handler of the item that owns the key directly. This checks which command the key is
  // tied to, not whether the item is enabled at that moment; presser_raccourci covers that in the
  // next test.
  f->element_raccourci(ui::Touche::ctrl_x)->sur_choix();
  EXPECT_EQ(prgm().texte, "N10 \r\n");
  f->element_raccourci(ui::Touche::ctrl_v)->sur_choix();
  EXPECT_EQ(prgm().texte, "N10 G0\r\n");
  ecran.fenetre(dialogues::FENETRE_CHERCHER, soutien::chercher("10"));
  prgm().fixer_sel_debut(0);
  f->element_raccourci(ui::Touche::f3)->sur_choix();
  EXPECT_EQ(prgm().texte_selectionne(), "10");
}

// A key acts on the program as it stands, not as it stood when its menu was last opened.
TEST_F(Edition, RaccourciSelonLEtatDuMoment) {
  texte("N10 G0\r\n", 2);
  // Opening the menu sets which items are enabled, here with nothing selected and an empty
  // clipboard. Both items stay marked as disabled, and the keys pressed below must work in spite
  // of that.
  ui::ouvrir_menu(*f, "Edition");
  ASSERT_FALSE(f->element_menu("Copier")->actif);  // nothing selected
  ASSERT_FALSE(f->element_menu("Coller")->actif);  // empty clipboard
  prgm().fixer_sel_debut(4);
  prgm().fixer_sel_longueur(2);
  EXPECT_TRUE(ui::presser_raccourci(*f, ui::Touche::ctrl_c));
  EXPECT_EQ(app.presse_papiers, "G0");
  // 8 is the end of the text, so nothing can be selected there and the paste adds to the program
  // instead of replacing.
  prgm().fixer_sel_debut(8);
  EXPECT_TRUE(ui::presser_raccourci(*f, ui::Touche::ctrl_v));
  EXPECT_EQ(prgm().texte, "N10 G0\r\nG0");
  // With nothing selected now, Ctrl+X leaves the clipboard alone: its item is disabled.
  prgm().fixer_sel_longueur(0);
  // True means that the key belongs to a menu item, not that the command ran. Couper_Click itself
  // would have emptied the clipboard here, as CouperEtCopier shows, so it is the disabled item
  // that protects it.
  EXPECT_TRUE(ui::presser_raccourci(*f, ui::Touche::ctrl_x));
  EXPECT_EQ(app.presse_papiers, "G0");
  EXPECT_FALSE(ui::presser_raccourci(*f, ui::Touche::aucune));
}

}  // namespace

namespace {

// Positions are offsets in the text, npos when there is no match. A start past the end (4 in
// "N10") gives npos and no error. A whole word needs a break on both sides: G1 in "G1X10 G1" is
// found at 6, and a decimal point is no break, so X1.5 does not count as X1.
TEST(Trouver, CasseEtMotEntier) {
  struct Cas {
    const char* texte;
    const char* motif;
    size_t depuis;
    bool casse, mot;
    size_t attendu;
  } cas[] = {
      {"N10 g01 G01", "G01", 0, true, false, 8},
      {"N10 g01 G01", "G01", 0, false, false, 4},
      {"N10 G01 G01", "G01", 5, true, false, 8},
      {"X10 X1.5 X1 Y1", "X1", 0, true, true, 9},     // X10 and X1.5 are other words
      {"G1X10 G1", "G1", 0, false, true, 6},
      {"(\x82tape) \x90TAPE", "\x90TAPE", 0, false, false, 1},  // é and É
      {"N10", "N", 4, true, false, std::string::npos},
      {"N10", "", 1, true, false, 1},
      {"N10", "", 3, true, false, std::string::npos},
      {"N10", "N100", 0, false, false, std::string::npos},
  };
  for (const auto& k : cas)
    EXPECT_EQ(shell::Trouver(k.texte, k.motif, k.depuis, k.casse, k.mot), k.attendu)
        << k.texte << " / " << k.motif << " depuis " << k.depuis;
}

// Each line is 12 characters long, which puts the matches at 4, 16 and 28. The last one is in
// lower case, so a search that respects case sees two matches and one that ignores it sees three.
struct Suite : Edition {
  const std::string prog = "N10 G01 X5\r\nN20 G01 Y5\r\nN30 g01 Z5\r\n";
};

TEST_F(Suite, ChercherLaSuiteTrouveLaSecondeConcordancePuisRepartDuDebut) {
  texte(prog);
  ecran.fenetre(dialogues::FENETRE_CHERCHER, soutien::chercher("G01"));
  shell::chercher_Click(app, etat);
  ASSERT_EQ(prgm().sel_debut(), 4u);
  // Unlike F3, find again starts past the selected match: it goes to 16 instead of finding 4
  // again.
  EXPECT_TRUE(ui::presser_raccourci(*f, ui::Touche::maj_f3));
  EXPECT_EQ(prgm().sel_debut(), 16u);
  EXPECT_EQ(prgm().texte_selectionne(), "G01");
  // F3's exact case: g01 is not found; at the end, the user is offered the start.
  ecran.repondre("Chercher la suite", ui::Reponse::non);
  EXPECT_TRUE(ui::presser_raccourci(*f, ui::Touche::ctrl_g));
  EXPECT_EQ(prgm().sel_debut(), 16u);
  ecran.repondre("Chercher la suite", ui::Reponse::oui);
  EXPECT_TRUE(ui::presser_raccourci(*f, ui::Touche::ctrl_g));
  EXPECT_EQ(prgm().sel_debut(), 4u);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].texte, "G01\r\n" + c8("Fin du programme atteinte. Continuer depuis le début ?"));
  EXPECT_EQ(m[0].boutons, ui::Boutons::oui_non);
  EXPECT_EQ(etat.Prgm_Sauve, 1);
}

TEST_F(Suite, SansRechercheChercherLaSuiteOuvreLaRechercheEtF3ResteVide) {
  texte(prog);
  // Starts as "?" so that an empty text afterwards proves that the dialog was opened and its field
  // read.
  std::string champ = "?";
  ecran.fenetre(dialogues::FENETRE_CHERCHER, [&](ui::Fenetre& d) {
    champ = d["Texte"].texte;
    soutien::chercher("N20")(d);
  });
  // With no earlier search there is nothing to repeat, so the command opens the find dialog and
  // then searches for what is typed there.
  shell::Chercher_suite_Click(app, etat);
  EXPECT_EQ(champ, "");
  EXPECT_EQ(prgm().sel_debut(), 12u);
  // The find dialog opens empty after a search too.
  ecran.fenetre(dialogues::FENETRE_CHERCHER, [&](ui::Fenetre& d) {
    champ = d["Texte"].texte;
    soutien::annuler()(d);
  });
  shell::chercher_Click(app, etat);
  EXPECT_EQ(champ, "");
  // Found nowhere, even from the start.
  texte("N10\r\n", 5);
  ecran.repondre("Chercher la suite", ui::Reponse::oui).repondre("Cherche : sans concordance", ui::Reponse::ok);
  // No dialog is queued here: the command still has N20 from the first search, which the cancelled
  // dialog did not wipe. The caret is at the end, so it offers the start first and reports the
  // failure only after that.
  shell::Chercher_suite_Click(app, etat);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(prgm().sel_debut(), 5u);
}

// The user's work in Remplacer: fields typed, choices, then buttons.
std::function<void(ui::Fenetre&)> remplacer(std::string cherche, std::string par, bool casse, bool mot,
                                            std::vector<const char*> boutons) {
  // Everything is captured by value, because the returned function runs later, when the dialog
  // opens, and the arguments are gone by then.
  return [=](ui::Fenetre& d) {
    d["Cherche"].fixer_texte(cherche);
    d["Remplace"].fixer_texte(par);
    // A click toggles the box, and the dialog comes back with the choices of the last time.
    // Clicking only when the two differ gives the wanted state from either start.
    if (d["Casse"].coche != casse) ui::cliquer(d, "Casse");
    if (d["Mot_entier"].coche != mot) ui::cliquer(d, "Mot_entier");
    for (const char* b : boutons) ui::cliquer(d, b);
    // Closing is added here, so the list of buttons must not contain Fermer.
    ui::cliquer(d, "Fermer");
  };
}

// The presses in turn: find the match at 4; replace it and find the second; skip to the third;
// replace that one, g01, since case is ignored, and reach the end. The middle line therefore keeps
// its G01.
TEST_F(Suite, RemplacerCelleCiOuLIgnorer) {
  texte(prog);
  // The first press finds, the next replaces and finds the next; Ignorer skips it.
  ecran.fenetre(dialogues::FENETRE_REMPLACER,
                remplacer("G01", "G1", false, false, {"Remplacer", "Remplacer", "Ignorer", "Remplacer"}));
  // After the last one, the end of the program: the user stops there.
  ecran.repondre("Remplacer", ui::Reponse::non);
  shell::Remplacer_Click(app, etat);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(prgm().texte, "N10 G1 X5\r\nN20 G01 Y5\r\nN30 G1 Z5\r\n");
  EXPECT_EQ(etat.Prgm_Sauve, 0);
  // Two replacements, two steps.
  ASSERT_TRUE(prgm().annuler());
  ASSERT_TRUE(prgm().annuler());
  EXPECT_EQ(prgm().texte, prog);
  // Find again goes on with Remplacer's text and choices (any case here).
  prgm().fixer_sel_debut(20);
  // From 20 the only match left is g01 at 28. With F3's exact case it would not be found and the
  // command would offer to start again.
  shell::Chercher_suite_Click(app, etat);
  EXPECT_EQ(prgm().sel_debut(), 28u);
}

// A result that would pass the box's limit is never built: the search stops there.
TEST_F(Suite, ToutRemplacerSArreteAvantLaLimite) {
  ui::sans_ecran::Ecran_test e;
  ui::Application a{e};
  shell::Etat etat_a;
  auto fen = shell::creer_Quelmarf(a, etat_a);
  ui::Controle& p = (*fen)["Prgm_Iso"];
  // Each blank replaced by 255 characters adds 254: three give 1762, the fourth 2016, over 2000.
  // The search can stop at the fourth of 1000 blanks, which is why the progress stays below 0.1.
  // The replacement is all or nothing, so the first three are not kept either.
  p.longueur_max = 2000;
  p.fixer_texte(std::string(1000, ' '));
  e.fenetre(dialogues::FENETRE_REMPLACER, remplacer(" ", std::string(255, 'x'), false, false, {"Tout"}));
  e.repondre("Remplacer", ui::Reponse::ok);
  shell::Remplacer_Click(a, etat_a);
  ASSERT_TRUE(e.script_epuise()) << e.reste();
  EXPECT_EQ(p.texte, std::string(1000, ' '));
  EXPECT_NE(e.messages()[0].texte.find(c8("Rien n'a été remplacé.")), std::string::npos);
  ASSERT_FALSE(e.travaux().empty());
  EXPECT_LT(e.travaux().back().atteint, 0.1);  // stopped near the start
}

// In the row G0 to G00 the new text contains the old one: the search has to go on after what it
// put in, or it would never end. The whole-word row counts (X1), since a bracket is a break, and
// leaves X10 and X1.5.
TEST_F(Suite, ToutRemplacerEstUnPasEtDonneLeCompte) {
  struct Cas {
    const char* nom;
    std::string texte, cherche, par;
    bool casse, mot;
    std::string attendu, message;
  } cas[] = {
      {"toutes, la casse ignorée", prog, "g01", "G1", false, false,
       "N10 G1 X5\r\nN20 G1 Y5\r\nN30 G1 Z5\r\n", "3 remplacements effectués."},
      {"mot entier et casse", "X1 X10 x1 X1.5 (X1)\r\n", "X1", "X2", true, true, "X2 X10 x1 X1.5 (X2)\r\n",
       "2 remplacements effectués."},
      {"une seule", "N10 M3\r\n", "M3", "M4", false, false, "N10 M4\r\n", "1 remplacement effectué."},
      {"un texte qui contient ce qu'il remplace", "G0 G0\r\n", "G0", "G00", false, false, "G00 G00\r\n",
       "2 remplacements effectués."},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    ui::sans_ecran::Ecran_test e;
    ui::Application a{e};
    shell::Etat etat_a;
    auto fen = shell::creer_Quelmarf(a, etat_a);
    ui::Controle& p = (*fen)["Prgm_Iso"];
    p.fixer_texte(k.texte);
    // Loading the text must not count as a step. With the history emptied, one Ctrl+Z and then
    // nothing left to undo proves that all the replacements made a single step.
    p.historique.vider();
    // Anchor 2 and caret 4, so that undoing has a selection to bring back and not just the text.
    p.fixer_selection(2, 4);
    e.fenetre(dialogues::FENETRE_REMPLACER, remplacer(k.cherche, k.par, k.casse, k.mot, {"Tout"}));
    e.repondre("Remplacer", ui::Reponse::ok);
    shell::Remplacer_Click(a, etat_a);
    ASSERT_TRUE(e.script_epuise()) << e.reste();
    EXPECT_EQ(p.texte, k.attendu);
    EXPECT_EQ(e.messages()[0].texte, c8(k.message.c_str()));
    ASSERT_TRUE(ui::presser_raccourci(*fen, ui::Touche::ctrl_z));
    EXPECT_EQ(p.texte, k.texte);
    EXPECT_EQ((std::array<size_t, 2>{p.ancre, p.curseur}), (std::array<size_t, 2>{2, 4}));
    EXPECT_FALSE(p.historique.peut_annuler());
  }
}

// Framed buttons as everywhere, and never over the program: over the catalogue column,
// at the right in editor mode, inside the 80 columns.
TEST_F(Suite, RemplacerBoutonsEncadresEtPlaceACoteDuProgramme) {
  texte(prog);
  std::vector<int> gauches;
  auto regarder = [&](ui::Fenetre& d) {
    gauches.push_back(d.gauche);
    // With the left edge at 38 in editor mode, this leaves the dialog at most 42 columns. In
    // normal mode it sits at 0, and 42 is where the program starts.
    EXPECT_LE(d.gauche + d.largeur, 80);
    for (const char* b : {"Remplacer", "Ignorer", "Tout", "Fermer"}) EXPECT_EQ(d[b].hauteur, 3) << b;
    ui::cliquer(d, "Fermer");
  };
  ecran.fenetre(dialogues::FENETRE_REMPLACER, regarder);
  shell::Remplacer_Click(app, etat);
  ui::choisir_menu(*f, "Editeur");
  ecran.fenetre(dialogues::FENETRE_REMPLACER, regarder);
  shell::Remplacer_Click(app, etat);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  ASSERT_EQ(gauches.size(), 2u);
  EXPECT_EQ(gauches[0], 0);   // normal mode: the program starts at 42
  EXPECT_EQ(gauches[1], 38);  // editor mode: the program starts at 0
}

TEST_F(Suite, RemplacerSeSouvientDeSesChampsEtRefuseSansRienAbimer) {
  texte("N10 G0\r\n");
  // No button but Fermer: what was typed must be remembered even though nothing was searched or
  // replaced.
  ecran.fenetre(dialogues::FENETRE_REMPLACER, remplacer("G0", "G1", true, true, {}));
  shell::Remplacer_Click(app, etat);
  ecran.fenetre(dialogues::FENETRE_REMPLACER, [](ui::Fenetre& d) {
    EXPECT_EQ(d["Cherche"].texte, "G0");
    EXPECT_EQ(d["Remplace"].texte, "G1");
    // Selected, so that what is typed replaces them.
    EXPECT_EQ(d["Cherche"].sel_longueur(), 2u);
    EXPECT_EQ(d["Remplace"].sel_longueur(), 2u);
    EXPECT_TRUE(d["Casse"].coche);
    EXPECT_TRUE(d["Mot_entier"].coche);
    // Nothing to find: the bell, and nothing else.
    d["Cherche"].fixer_texte("");
    ui::cliquer(d, "Tout");
    // Closed by its box this time, not by Fermer. The emptied field is remembered all the same, as
    // etat.remplacer.cherche shows below.
    d.fermer_par_boite();
  });
  shell::Remplacer_Click(app, etat);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(ecran.sonneries(), 1);
  EXPECT_EQ(etat.remplacer.cherche, "");

  // A replacement that would pass the limit changes nothing.
  texte(std::string(ui::LONGUEUR_MAX_TEXTE - 2, 'X') + "G0");
  ecran.fenetre(dialogues::FENETRE_REMPLACER, remplacer("G0", "G01", false, false, {"Tout"}));
  ecran.repondre("Remplacer", ui::Reponse::ok);
  shell::Remplacer_Click(app, etat);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(prgm().texte.size(), ui::LONGUEUR_MAX_TEXTE);
  EXPECT_NE(ecran.messages().back().texte.find(c8("Rien n'a été remplacé.")), std::string::npos);
  EXPECT_EQ(etat.Prgm_Sauve, 1);
}

}  // namespace
