// The window Apercu1, headless: opened by F7 from the main window and from Burinex, its
// drawing under the keys, its summary.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "apercu/fenetre/apercu.h"
#include "commun/cp850.h"
#include "gravure/fenetre/burinex.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;
using ui::Frappe;
using ui::Touche;

namespace {

// Checks the path preview by running it inside scripted windows: a test queues a handler for
// Apercu1, presses F7, and the handler inspects the drawing, sends keys and closes the window
// before the key press returns. What the user would see is judged from the captions and from the
// dots in the drawing's cells, counted by line style or by row. The square of side 50 gives
// figures that can be worked out by hand, and its block positions serve to check the caret after
// the window closes.
const std::string CARRE =
    "%\r\nN10 G0 X0 Y0\r\nN20 G1 X50 F500\r\nN30 Y50\r\nN40 X0\r\nN50 Y0\r\nN60 M30\r\n";

// Each cell holds its dots as bits, so the bit count summed over the cells of one style measures
// how much is drawn in that style.
int points(const ui::Controle& d, ui::Trait t) {
  int n = 0;
  for (const auto& c : d.cellules)
    if (c.trait == t) n += __builtin_popcount(c.points);
  return n;
}

// Rows of the drawing with dots in them.
int rangees(const ui::Controle& d) {
  int n = 0;
  for (const auto& l : ui::lignes_dessin(d)) n += l.find_first_not_of(' ') != std::string::npos;
  return n;
}

// Member order matters: app refers to ecran, and the main window is built from app and etat, so
// each must exist before the next.
struct Apercu : ::testing::Test {
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> quelmarf = shell::creer_Quelmarf(app, etat);

  // Beyond the unused script, this catches a handler that returned without closing its window.
  void TearDown() override {
    EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
    EXPECT_TRUE(ecran.laissees_ouvertes().empty());
  }
};

TEST_F(Apercu, F7OuvreLaFenetreSurLeProgramme) {
  ui::Controle& prgm = (*quelmarf)["Prgm_Iso"];
  prgm.fixer_texte(CARRE);
  prgm.fixer_sel_debut(CARRE.find("N30"));
  // Set by the handler, so that the test fails if F7 returns without having opened the window, in
  // which case none of the inner checks would run.
  bool vue = false;
  ecran.fenetre("Apercu1", [&](ui::Fenetre& f) {
    vue = true;
    EXPECT_EQ(f.legende, c8("Aperçu du parcours"));
    EXPECT_TRUE(f.maximisee);
    EXPECT_EQ(f.focus, "Dessin");
    const ui::Controle& d = f["Dessin"];
    EXPECT_EQ(d.genre, ui::Genre::dessin);
    ASSERT_EQ(d.cellules.size(), static_cast<size_t>(d.largeur * d.hauteur));
    EXPECT_GT(points(d, ui::Trait::plein), 100);
    EXPECT_GT(points(d, ui::Trait::accent), 30);  // N30, where the caret stands
    EXPECT_EQ(f["Vue"].legende, " Vue XY : X vers la droite, Y vers le haut");
    EXPECT_EQ(f["Etendue"].legende, c8(" Etendue   X 0 à 50   Y 0 à 50   Z 0 à 0"));
    // Four sides of 50 mm are 200 mm; at F500 that is 0.4 min, or 24 s. The rapid length is 0
    // because N10 goes to the origin, where the path already starts.
    EXPECT_EQ(f["Longueurs"].legende, " Travail 200 mm en 24 s   Rapide 0 mm");
    EXPECT_EQ(f["Blocs"].legende, c8(" Blocs sautés 0   douteux 0   non suivis 0"));
    f.fermer_par_boite();  // Escape
  });
  EXPECT_TRUE(ui::presser_raccourci(*quelmarf, Touche::f7));
  EXPECT_TRUE(vue);
  // The program is not touched.
  EXPECT_EQ(prgm.texte, CARRE);
  EXPECT_EQ(etat.Prgm_Sauve, 0);  // from the fixer_texte above, not from the preview
  // The menu item does the same.
  ecran.fenetre("Apercu1", [](ui::Fenetre& f) { f.decharger(); });
  ui::choisir_menu(*quelmarf, "Apercu");
}

TEST_F(Apercu, EntreeRemetLeProgrammeSurLeBlocChoisi) {
  ui::Controle& prgm = (*quelmarf)["Prgm_Iso"];
  prgm.fixer_texte(CARRE);
  prgm.fixer_sel_debut(CARRE.find("N30"));
  ecran.fenetre("Apercu1", [&](ui::Fenetre& f) {
    EXPECT_EQ(f["Bloc"].legende, " Ligne 4 : N30 Y50");
    ui::taper(f, "Dessin", {Touche::page_bas});
    ui::taper(f, "Dessin", {Touche::page_bas});
    EXPECT_EQ(f["Bloc"].legende, " Ligne 6 : N50 Y0");
    ui::taper(f, "Dessin", {Touche::aucune, '\r'});
    EXPECT_TRUE(f.dechargee);
  });
  ui::presser_raccourci(*quelmarf, Touche::f7);
  EXPECT_EQ(prgm.curseur, CARRE.find("N50"));
  EXPECT_EQ(prgm.sel_longueur(), 0u);
  EXPECT_EQ(prgm.texte, CARRE);
  // Escape leaves the caret where it was.
  ecran.fenetre("Apercu1", [&](ui::Fenetre& f) {
    ui::taper(f, "Dessin", {Touche::page_haut});
    f.fermer_par_boite();
  });
  ui::presser_raccourci(*quelmarf, Touche::f7);
  EXPECT_EQ(prgm.curseur, CARRE.find("N50"));
}

TEST_F(Apercu, LesTouchesZoomentDeplacentEtChangentDeVue) {
  (*quelmarf)["Prgm_Iso"].fixer_texte(CARRE);
  ecran.fenetre("Apercu1", [&](ui::Fenetre& f) {
    const ui::Controle& d = f["Dessin"];
    // The cells of the first fitted view serve as the reference. The later comparisons are exact,
    // so a zoom or a move that is undone must give back the same dots, not merely a similar
    // picture.
    const auto depart = d.cellules;
    auto taper = [&](Frappe k) { ui::taper(f, "Dessin", k); };
    taper({Touche::aucune, '+'});
    EXPECT_NE(d.cellules, depart);
    EXPECT_LT(points(d, ui::Trait::plein), 200);  // partly out of the drawing
    taper({Touche::aucune, '-'});
    EXPECT_EQ(d.cellules, depart);
    taper({Touche::gauche});
    EXPECT_NE(d.cellules, depart);
    taper({Touche::droite});
    EXPECT_EQ(d.cellules, depart);
    taper({Touche::haut});
    taper({Touche::aucune, '-'});
    taper({Touche::debut});  // fits again
    EXPECT_EQ(d.cellules, depart);
    taper({Touche::bas});
    taper({Touche::aucune, '0'});
    EXPECT_EQ(d.cellules, depart);
    taper({Touche::aucune, 'q'});  // no key of the drawing
    EXPECT_EQ(d.cellules, depart);
    // The views in turn; a square in the plane is a line seen from the side.
    taper({Touche::tab});
    EXPECT_EQ(f["Vue"].legende, " Vue XZ : X vers la droite, Z vers le haut");
    // Z stays 0 in the whole program, so the square seen from the side fills a single row.
    EXPECT_EQ(rangees(d), 1);
    taper({Touche::aucune, 'v'});
    EXPECT_EQ(f["Vue"].legende, " Vue YZ : Y vers la droite, Z vers le haut");
    taper({Touche::tab});
    EXPECT_EQ(d.cellules, depart);
    taper({Touche::maj_tab});
    EXPECT_EQ(f["Vue"].legende, " Vue YZ : Y vers la droite, Z vers le haut");
    f.fermer_par_boite();
  });
  ui::presser_raccourci(*quelmarf, Touche::f7);
}

TEST_F(Apercu, UnProgrammeDeTourSOuvreEnXZ) {
  (*quelmarf)["Prgm_Iso"].fixer_texte(
      "%\r\nN10 G18 G90 G95\r\nN20 G0 X60 Z5\r\nN30 G1 X20 Z0 F0.2\r\nN40 Z-20\r\nN50 X40\r\n");
  ecran.fenetre("Apercu1", [&](ui::Fenetre& f) {
    EXPECT_EQ(f["Vue"].legende, " Vue XZ : Z vers la droite, X vers le haut");
    // The programmed X values are 60, 20 and 40; the 0 in the extent is the origin, from which the
    // path starts.
    EXPECT_EQ(f["Etendue"].legende, c8(" Etendue   X 0 à 60   Y 0 à 0   Z -20 à 5"));
    EXPECT_EQ(f["Blocs"].legende, c8(" Blocs sautés 0   douteux 0   non suivis 0"));
    // The cuts measure 40.3 (40 in X and 5 in Z), 20 and 20, hence 80.3 mm. G95 gives the feed per
    // revolution, so no time follows from it. Just the first 41 characters are compared.
    EXPECT_EQ(f["Longueurs"].legende.substr(0, 41), c8(" Travail 80.3 mm (temps non calculé : ava"));
    f.decharger();
  });
  ui::presser_raccourci(*quelmarf, Touche::f7);
}

TEST_F(Apercu, F7DansBurinexMontreLeProgrammeDeGravure) {
  ui::Fenetre b;
  gravure::fenetre::Construire_Burinex1(app, b);
  ASSERT_TRUE(ui::charger(b));
  (*quelmarf)["Prgm_Iso"].fixer_texte(CARRE);
  // The main window holds the square of side 50 at the same time, so an extent of 2 by 7 shows
  // that the preview took its text and caret from Burinex's own box.
  ui::Controle& programme = b["Programme"];
  programme.fixer_texte(
      "%1\r\n( Texte : I )\r\n( I )\r\nN10 G59 X0 Y0\r\nN20 G1 X2 Y0\r\nN30 G1 Z0\r\n"
      "N40 G1 X2 Y7\r\nN50 G1 Z1\r\n");
  programme.fixer_sel_debut(programme.texte.find("N40"));
  ecran.fenetre("Apercu1", [&](ui::Fenetre& f) {
    EXPECT_EQ(f["Etendue"].legende, c8(" Etendue   X 0 à 2   Y 0 à 7   Z 0 à 1"));
    EXPECT_GT(points(f["Dessin"], ui::Trait::accent), 30);  // the stroke of N40
    f.fermer_par_boite();
  });
  EXPECT_TRUE(ui::presser_raccourci(b, Touche::f7));
  EXPECT_FALSE(b.dechargee);  // back in Burinex
}

}  // namespace
