// The maximised windows laid out for the screen's size: at 80 x 25 as designed, larger
// screens taken by the program box, the report box, the engraving boxes and the drawing.
#include <gtest/gtest.h>

#include <array>

#include "apercu/fenetre/apercu.h"
#include "commun/cp850.h"
#include "gravure/fenetre/burinex.h"
#include "gravure/fenetre/gravure.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"
#include "verification/fenetre/verification.h"

using soutien::c8;

namespace {

using Place = std::array<int, 4>;  // top, left, height, width

// The order must be that of Place: top, left, height, width. The expected values are written in
// that order throughout.
Place place(const ui::Controle& c) { return {c.haut, c.gauche, c.hauteur, c.largeur}; }

// A screen's size in characters, columns first, as in 80 x 25.
struct Taille {
  int colonnes, lignes;
};
// 80 x 25 as designed, two larger screens, and one below the minimum, drawn as 80 x 25.
constexpr Taille TAILLES[] = {{80, 25}, {120, 40}, {100, 30}, {70, 20}};

// The columns beyond the 80 of the design, never negative: 120 gives 40, and 70 gives 0, which is
// how a screen too small is expected to be laid out as 80 x 25.
int plus_large(Taille t) { return std::max(t.colonnes, 80) - 80; }
// The same for the rows beyond 25: 40 gives 15, 30 gives 5, and 20 gives 0.
int plus_haut(Taille t) { return std::max(t.lignes, 25) - 25; }

const char* MACHINE =
    "' Fraiseuse 3 axes\r\n"
    "Broche\r\n"
    "||||N M3 S#Vitesse[100,8000]#\r\n";

// The main window loaded once at its default size; the tests then resize it. As app refers to
// ecran and the window to app and etat, the members must stay in this order.
struct Principale : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> f;
  void SetUp() override {
    dir.ecrire("QUEL_01.DAT", c8(MACHINE));
    etat.Fichier_machine = "QUEL_01.DAT";
    f = shell::creer_Quelmarf(app, etat);
    ASSERT_TRUE(ui::charger(*f));
  }
  ui::Controle& c(const char* nom) { return (*f)[nom]; }
};

TEST_F(Principale, LaBoiteDuProgrammePrendLeResteDeLEcran) {
  // The same window goes through every size in turn, growing and then shrinking, so a layout that
  // added to the previous places instead of starting from the design would fail. At 120 x 40 the
  // program box is 37 high and 77 wide.
  for (Taille t : TAILLES) {
    SCOPED_TRACE(std::to_string(t.colonnes) + " x " + std::to_string(t.lignes));
    f->redimensionner(t.colonnes, t.lignes);
    int dx = plus_large(t), dy = plus_haut(t);
    EXPECT_EQ(place(c("Prgm_Iso")), (Place{0, 42, 22 + dy, 37 + dx}));
    // The indicator row stays right under it, its text ending under the box's scroll bar.
    EXPECT_EQ(place(c("Position")), (Place{22 + dy, 0, 1, 79 + dx}));
    // The catalogue column keeps its width and its places.
    EXPECT_EQ(place(c("Liste_Fct1")), (Place{5, 0, 15, 42}));
    EXPECT_EQ(place(c("Titre_3")), (Place{2, 0, 1, 42}));
  }
}

TEST_F(Principale, LeModeEditeurPrendToutLEcranEtSuitSesChangements) {
  // The command is a toggle: this first choice enters the editor mode, which must hold through all
  // the sizes, and the second one further down leaves it.
  ui::choisir_menu(*f, "Editeur");
  for (Taille t : TAILLES) {
    SCOPED_TRACE(std::to_string(t.colonnes) + " x " + std::to_string(t.lignes));
    f->redimensionner(t.colonnes, t.lignes);
    EXPECT_EQ(place(c("Prgm_Iso")), (Place{0, 0, 22 + plus_haut(t), 78 + plus_large(t)}));
  }
  // Back from the editor mode at 120 x 40: the box 40 columns wide at 80 x 25, three more
  // than designed, at every size.
  f->redimensionner(120, 40);
  ui::choisir_menu(*f, "Editeur");
  // 40 columns plus the 40 that the screen has beyond 80, and 22 rows plus 15.
  EXPECT_EQ(place(c("Prgm_Iso")), (Place{0, 42, 37, 80}));
  f->redimensionner(80, 25);
  EXPECT_EQ(place(c("Prgm_Iso")), (Place{0, 42, 22, 40}));
}

TEST_F(Principale, LaTailleDonneeAvantLeChargementSertAuChargement) {
  auto g = shell::creer_Quelmarf(app, etat);
  // Resized before ui::charger, the window must not fall back to 80 x 25 when it loads. The place
  // expected is the one the first test finds at 120 x 40.
  g->redimensionner(120, 40);
  ASSERT_TRUE(ui::charger(*g));
  EXPECT_EQ(place((*g)["Prgm_Iso"]), (Place{0, 42, 37, 77}));
}

TEST(Verif1_taille, LeCompteRenduPrendLeResteDeLEcran) {
  for (Taille t : TAILLES) {
    SCOPED_TRACE(std::to_string(t.colonnes) + " x " + std::to_string(t.lignes));
    ui::sans_ecran::Ecran_test ecran;
    ui::Application app(ecran);
    const std::string machine;
    const texte::Texte programme;
    // The size is fixed on the screen before the window exists, since Montrer_Verif1 returns only
    // when it is closed. The Erreur box comes before the window, so its answer is queued first.
    ecran.fixer_taille(t.colonnes, t.lignes)
        .repondre("Erreur", ui::Reponse::ok)
        .fenetre("Verif1", [&](ui::Fenetre& f) {
          // The places are checked while the window is open. If it never opened, these checks
          // would not run, and script_epuise would tell.
          int dx = plus_large(t), dy = plus_haut(t);
          EXPECT_TRUE(f.maximisee);
          EXPECT_EQ(place(f["Texte_erreur"]), (Place{6, 0, 17 + dy, 78 + dx}));
          EXPECT_EQ(place(f["Action"]), (Place{5, 0, 1, 77 + dx}));
          // Sortir follows the right edge, 10 columns ending at 77 + dx like Action above the
          // report, while Lancer stays at the left.
          EXPECT_EQ(place(f["Sortir"]), (Place{2, 67 + dx, 3, 10}));
          EXPECT_EQ(place(f["Lancer"]), (Place{2, 0, 3, 26}));
          ui::cliquer(f, "Sortir");
        });
    verification::fenetre::Rapport_garde garde;
    verification::fenetre::Montrer_Verif1(app, machine, {}, programme, garde);
    EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
  }
}

TEST(Burinex_taille, LesBoitesSAgrandissentLesBoutonsRestentADroite) {
  for (Taille t : TAILLES) {
    SCOPED_TRACE(std::to_string(t.colonnes) + " x " + std::to_string(t.lignes));
    ui::sans_ecran::Ecran_test ecran;
    ui::Application app(ecran);
    shell::Etat etat;
    auto quelmarf = shell::creer_Quelmarf(app, etat);
    ui::Fenetre f;
    gravure::fenetre::Construire_Burinex1(app, f);
    ASSERT_TRUE(ui::charger(f));
    f.redimensionner(t.colonnes, t.lignes);
    int dx = plus_large(t), dy = plus_haut(t);
    // Programme ends at column 16 + 39 = 55 and the text to engrave at 18 + 37 = 55, one column
    // short of the buttons at 56. The same dx is added on both sides, so the gap holds at every
    // size.
    EXPECT_EQ(place(f["Programme"]), (Place{13, 16, 9 + dy, 39 + dx}));
    EXPECT_EQ(place(f["Texte_a_graver"]), (Place{11, 18, 1, 37 + dx}));
    for (const char* b : {"Choisir_Police", "Modifier_Taille", "Graver", "Sauver", "coller", "Quitter"})
      EXPECT_EQ(f[b].gauche, 56 + dx) << b;
    EXPECT_EQ(f["Quitter"].haut, 20);
    // The file name stays right under the program box: 13 + 9 = 22, to which both add dy.
    EXPECT_EQ(place(f["nom_fichier"]), (Place{22 + dy, 14, 1, 41 + dx}));
    EXPECT_EQ(place(f["Etiquette19"]), (Place{22 + dy, 0, 1, 14}));
  }
}

TEST(Apercu_taille, LeDessinPrendLEcranMoinsLeResume) {
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app(ecran);
  auto f = apercu::fenetre::creer_Apercu1(app, "G0 X0 Y0\r\nG1 X100 Y50\r\n", 0);
  ASSERT_TRUE(ui::charger(*f));
  for (Taille t : TAILLES) {
    SCOPED_TRACE(std::to_string(t.colonnes) + " x " + std::to_string(t.lignes));
    f->redimensionner(t.colonnes, t.lignes);
    int dx = plus_large(t), dy = plus_haut(t);
    const ui::Controle& d = (*f)["Dessin"];
    EXPECT_EQ(place(d), (Place{0, 0, 17 + dy, 80 + dx}));
    // The cells are drawn anew for the drawing's size.
    EXPECT_EQ(d.cellules.size(), static_cast<size_t>((17 + dy) * (80 + dx)));
    // Set against the right edge: 46 + 34 is 80, and dx moves it without widening it. The rows of
    // the summary all go down by dy, right below the drawing.
    EXPECT_EQ(place((*f)["Touches"]), (Place{17 + dy, 46 + dx, 1, 34}));
    EXPECT_EQ(place((*f)["Bloc"]), (Place{18 + dy, 0, 1, 56 + dx}));
    EXPECT_EQ(place((*f)["Blocs"]), (Place{22 + dy, 0, 1, 80 + dx}));
  }
}

}  // namespace
