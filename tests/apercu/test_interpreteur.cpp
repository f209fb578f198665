// The toolpath read from programs: extents, lengths, time and what was not followed.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "apercu/parcours.h"

namespace {

using apercu::Interpreter;
using apercu::Parcours;
using apercu::Temps;

constexpr double PI = std::numbers::pi;

// Blocks joined by CR LF, as in a program box.
std::string programme(std::initializer_list<const char*> blocs) {
  std::string t;
  for (const char* b : blocs) t += std::string(b) + "\r\n";
  return t;
}

struct Cas {
  const char* nom;
  std::string texte;
  double xmin, xmax, ymin, ymax, zmin, zmax;
  double travail, rapide;
};

const double R3 = std::sqrt(3.0);

const Cas CAS[] = {
    {"carre_avec_approche_et_plongee",
     programme({"%", "N10 G90 G17 G0 X10 Y10 Z5", "N20 G1 Z-1 F100", "N30 X60", "N40 Y60", "N50 X10",
                "N60 Y10", "N70 G0 Z5", "N80 M30"}),
     0, 60, 0, 60, -1, 5, 6 + 200, 15 + 6},
    {"cercle_complet_G2_I_J",
     programme({"N10 G0 X10 Y0", "N20 G2 X10 Y0 I-10 J0 F200"}),
     -10, 10, -10, 10, 0, 0, 20 * PI, 10},
    {"cercle_complet_G3_sans_point_final",
     programme({"N10 G0 X10 Y0", "N20 G3 I-10 F200"}),
     -10, 10, -10, 10, 0, 0, 20 * PI, 0 + 10},
    {"arc_R_sous_180_degres",  // centre (10, -10 V3): 60 degrees over the top
     programme({"N10 G1 X0 Y0 F100", "N20 G2 X20 Y0 R20"}),
     0, 20, 0, 20 - 10 * R3, 0, 0, 20 * PI / 3, 0},
    {"arc_R_negatif_au_dela_de_180_degres",  // centre (10, 10 V3): 300 degrees below it
     programme({"N10 G1 X0 Y0 F100", "N20 G2 X20 Y0 R-20"}),
     -10, 30, 0, 20 + 10 * R3, 0, 0, 20 * 5 * PI / 3, 0},
    {"demi_cercle_R_exact",
     programme({"N10 G3 X20 Y0 R10 F100"}),
     0, 20, -10, 0, 0, 0, 10 * PI, 0},
    {"G91_puis_G90",
     programme({"N10 G91 G1 X10 Y5 F100", "N20 X10", "N30 Y-5", "N40 G90 X0 Y0"}),
     0, 20, 0, 5, 0, 0, std::sqrt(125.0) + 10 + 5 + 20, 0},
    {"mouvement_modal",
     programme({"N10 G0 X10", "N20 Y10", "N30 G1 X20 F100", "N40 Y20", "N50 G0 X0 Y0"}),
     0, 20, 0, 20, 0, 0, 20, 10 + 10 + std::sqrt(800.0)},
    {"cycle_de_percage_G98",  // back to the initial level Z10 after each hole
     programme({"N10 G0 Z10", "N20 G98 G81 X10 Y10 Z-5 R2 F100", "N30 X20", "N40 G80"}),
     0, 20, 0, 10, -5, 10, 7 + 7, 10 + std::sqrt(200.0) + 8 + 15 + 10 + 8 + 15},
    {"cycle_de_percage_G99",  // back to the R level between holes
     programme({"N10 G0 Z10", "N20 G99 G81 X10 Y10 Z-5 R2 F100", "N30 X20", "N40 G80", "N50 G0 Z10"}),
     0, 20, 0, 10, -5, 10, 7 + 7, 10 + std::sqrt(200.0) + 8 + 7 + 10 + 7 + 8},
    {"cycle_en_G91",  // R from the initial level, Z from the R level
     programme({"N10 G0 Z10", "N20 G91 G81 X5 R-8 Z-7 F100", "N30 X5", "N40 G80 G90"}),
     0, 10, 0, 0, -5, 10, 7 + 7, 10 + 5 + 8 + 15 + 5 + 8 + 15},
    {"cycle_d_alesage_G85_sort_en_travail",
     programme({"N10 G0 Z10", "N20 G98 G85 X10 Z-5 R2 F100", "N30 G80"}),
     0, 10, 0, 0, -5, 10, 7 + 7, 10 + 10 + 8 + 8},
    {"arc_douteux_trace_droit",  // the end is 7.07 from the centre, the start 5
     programme({"N10 G1 X10 Y0 F100", "N20 G2 X20 Y5 I5 J0"}),
     0, 20, 0, 5, 0, 0, 10 + std::sqrt(125.0), 0},
    {"arc_R_trop_court_trace_droit",
     programme({"N10 G3 X30 Y0 R5 F100"}),
     0, 30, 0, 0, 0, 0, 30, 0},
    {"profil_de_tour_G18",
     programme({"%", "N10 G18 G90 G95", "N20 G0 X60 Z5", "N30 G1 X20 Z0 F0.2", "N40 Z-20",
                "N50 G2 X30 Z-30 R10", "N60 G1 X60", "N70 G0 Z5", "N80 M30"}),
     0, 60, 0, 0, -30, 5, std::sqrt(1625.0) + 20 + 5 * PI + 30, std::sqrt(3625.0) + 35},
    {"helice_G17",
     programme({"N10 G0 X10", "N20 G3 X10 Y0 Z-6 I-10 F100"}),
     -10, 10, -10, 10, -6, 0, std::hypot(20 * PI, 6.0), 10},
};

class Extents : public ::testing::TestWithParam<Cas> {};

TEST_P(Extents, EtenduesEtLongueursExactes) {
  const Cas& c = GetParam();
  Parcours p = Interpreter(c.texte);
  const double e = 1e-9;
  EXPECT_NEAR(p.mini.x, c.xmin, e);
  EXPECT_NEAR(p.maxi.x, c.xmax, e);
  EXPECT_NEAR(p.mini.y, c.ymin, e);
  EXPECT_NEAR(p.maxi.y, c.ymax, e);
  EXPECT_NEAR(p.mini.z, c.zmin, e);
  EXPECT_NEAR(p.maxi.z, c.zmax, e);
  EXPECT_NEAR(p.longueur_travail, c.travail, e);
  EXPECT_NEAR(p.longueur_rapide, c.rapide, e);
  EXPECT_EQ(p.sautes.nombre, 0);
}

INSTANTIATE_TEST_SUITE_P(Programmes, Extents, ::testing::ValuesIn(CAS),
                         [](const auto& i) { return std::string(i.param.nom); });

TEST(Interpreteur, LesArcsSontDesArcsDansLeBonSens) {
  // Clockwise is a negative sweep in the plane's own axes: X Y in G17, Z X in G18.
  Parcours p = Interpreter(programme({"G2 X20 Y0 R10 F100", "G18 G3 X0 Z0 I-10"}));
  ASSERT_EQ(p.mouvements.size(), 2u);
  EXPECT_TRUE(p.mouvements[0].arc);
  EXPECT_NEAR(p.mouvements[0].balayage, -PI, 1e-12);
  EXPECT_NEAR(p.mouvements[0].point(0.5).y, 10, 1e-9);  // over the chord, clockwise from X0
  EXPECT_EQ(p.mouvements[1].a, 2);
  EXPECT_EQ(p.mouvements[1].b, 0);
  EXPECT_NEAR(p.mouvements[1].balayage, PI, 1e-12);
  EXPECT_FALSE(p.tour);  // the first move was in G17
}

// A centre whose two distances differ by less than the tolerance: the arc drawn meets both
// ends, and the extents hold every point of it.
TEST(Interpreteur, UnArcPresqueJusteRejointSesDeuxBouts) {
  for (const char* bloc : {"G2 X20.008 Y0 I10 J0 F100", "G18 G2 X60 K300000"}) {
    SCOPED_TRACE(bloc);
    Parcours p = Interpreter(programme({bloc}));
    ASSERT_EQ(p.mouvements.size(), 1u);
    const auto& m = p.mouvements[0];
    ASSERT_TRUE(m.arc);
    EXPECT_EQ(p.douteux.nombre, 0);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m.point(0)[k], m.debut[k], 1e-9);
      EXPECT_NEAR(m.point(0.999999)[k], m.fin[k], 1e-3);
    }
    for (double t = 0; t <= 1; t += 0.05) {
      apercu::Point q = m.point(t);
      for (int k = 0; k < 3; ++k) {
        EXPECT_GE(q[k], p.mini[k] - 1e-9);
        EXPECT_LE(q[k], p.maxi[k] + 1e-9);
      }
    }
  }
}

TEST(Interpreteur, ProfilDeTourVuEnXZ) {
  Parcours p = Interpreter(CAS[14].texte);
  EXPECT_TRUE(p.tour);
  ASSERT_EQ(p.mouvements.size(), 6u);
  const auto& arc = p.mouvements[3];
  ASSERT_TRUE(arc.arc);
  EXPECT_EQ(arc.ligne, 6);
  EXPECT_NEAR(arc.centre_a, -20, 1e-9);  // Z
  EXPECT_NEAR(arc.centre_b, 30, 1e-9);   // X
  EXPECT_NEAR(arc.balayage, -PI / 2, 1e-12);
  // Feed per revolution: no time; the path is the same, nothing left unfollowed.
  EXPECT_EQ(p.temps, Temps::g95);
  EXPECT_EQ(p.non_suivis.nombre, 0);
}

TEST(Interpreteur, LeCycleDessineUnTrouParPosition) {
  Parcours p = Interpreter(CAS[8].texte);
  int trous = 0;
  for (const auto& m : p.mouvements)
    if (m.trou) {
      ++trous;
      EXPECT_FALSE(m.rapide);
      EXPECT_NEAR(m.debut.z, 2, 1e-12);
      EXPECT_NEAR(m.fin.z, -5, 1e-12);
    }
  EXPECT_EQ(trous, 2);
  // After G80, a block with coordinates goes on with the motion before the cycle.
  Parcours q = Interpreter(programme({"G1 F100", "G81 X10 Z-5 R2", "G80", "X30"}));
  EXPECT_FALSE(q.mouvements.back().rapide);
  EXPECT_NEAR(q.mouvements.back().fin.x, 30, 1e-12);
}

TEST(Interpreteur, TempsDesMouvementsDeTravail) {
  // F is modal; rapid moves take no part.
  Parcours p = Interpreter(programme({"G0 X100", "G1 X200 F500", "X300 F100", "Y100"}));
  EXPECT_EQ(p.temps, Temps::connu);
  EXPECT_NEAR(p.minutes, 100.0 / 500 + 100.0 / 100 + 100.0 / 100, 1e-12);
  EXPECT_EQ(Interpreter(programme({"G1 X10"})).temps, Temps::sans_avance);
  EXPECT_EQ(Interpreter(programme({"G95 G1 X10 F0.1"})).temps, Temps::g95);
  EXPECT_EQ(Interpreter(programme({"G95 F0.1", "G94 G1 X10 F100"})).temps, Temps::connu);
  // A lathe's G99 and G98 (plane G18, no drilling cycle) are the feed per revolution and per
  // minute; a mill's choose the return level of its cycles, and the time stays known.
  const struct {
    std::string texte;
    Temps temps;
    int non_suivis;
  } feeds[] = {
      {programme({"G18 G99", "G1 X10 F0.2"}), Temps::g95, 0},
      {programme({"G99 G18", "G1 X10 F0.2"}), Temps::g95, 0},
      {programme({"G18 G99 F0.2", "G98 G1 X10 F100"}), Temps::connu, 0},
      {programme({"G99 G81 X10 Y10 Z-5 R2 F100", "X20", "G80"}), Temps::connu, 0},
      {programme({"G99", "G81 X10 Y10 Z-5 R2 F100", "G98 X20", "G80"}), Temps::connu, 0},
      {programme({"G18", "G99 G81 X0 Z-5 R2 F100", "G80"}), Temps::connu, 0},
  };
  for (const auto& k : feeds) {
    SCOPED_TRACE(k.texte);
    Parcours q = Interpreter(k.texte);
    EXPECT_EQ(q.temps, k.temps);
    EXPECT_EQ(q.non_suivis.nombre, k.non_suivis);
    if (k.temps == Temps::g95) {
      EXPECT_EQ(q.code_par_tour, 99);
    }
  }
}

TEST(Interpreteur, CommentairesNumerosEtMotsIgnores) {
  Parcours p = Interpreter(
      "%100\r\nO0012 (ESSAI)\r\n:12\r\nN10 G1 X10 (X99 Y99) Y0 F100 ; X77\r\n"
      "/N20 X20 M8 S1200 T1 M6\r\n\r\n   \r\n(seul)\r\nn30 g1 x30\r\nN40 G1 X 40\x1a");
  EXPECT_EQ(p.sautes.nombre, 0);
  EXPECT_EQ(p.non_suivis.nombre, 0);
  ASSERT_EQ(p.mouvements.size(), 4u);
  EXPECT_NEAR(p.maxi.x, 40, 1e-12);
  EXPECT_NEAR(p.maxi.y, 0, 1e-12);
  EXPECT_EQ(p.mouvements[1].ligne, 5);
  EXPECT_EQ(p.mouvements[2].ligne, 9);
}

TEST(Interpreteur, BlocsSautesDouteuxEtNonSuivis) {
  struct Attendu {
    const char* texte;
    int sautes, ligne_saute, douteux, ligne_douteux, non_suivis, ligne_non_suivi;
  } cas[] = {
      {"G1 X10 F100\r\nG1 X\r\n#1=5\r\nG1 X20", 1, 2, 0, 0, 0, 0},  // the setting is run
      {"G1 X10 F100\r\nG1 X-.\r\n", 1, 2, 0, 0, 0, 0},
      {"G1 X10 F100 é", 1, 1, 0, 0, 0, 0},
      {"G1 X1234567890 F100\r\nG1 X999999999", 1, 1, 0, 0, 0, 0},  // ten digits: no control's
      // G92's offset, G41 with a radius, a subprogram, a rotary axis; G54 (already in force),
      // G43 and G20 change nothing of the path drawn.
      {"G92 X0 Y0\r\nG54\r\nG1 G41 D1 X10 F100\r\nG43 H1 Z5\r\nG20\r\nM98 P100\r\nG1 A90", 0, 0, 0, 0,
       4, 1},
      {"G1 X10 F100\r\nG2 X20 Y0 R3\r\nG2 X20 Y0 R3\r\nG3 Y5 R2", 0, 0, 3, 2, 0, 0},
      {"G2 X0 Y0 R5 F100", 0, 0, 1, 1, 0, 0},    // an R arc back to its start cannot be
      {"G2 I0 J0 X5 F100", 0, 0, 1, 1, 0, 0},    // a centre on the start
      {"G4 X2\r\nG28 X0 Y0\r\nG1 X5 F100", 0, 0, 0, 0, 0, 0},  // dwell and reference: no move
      {"G81 X5 Z-2 R1 K3 F100\r\nG80", 0, 0, 0, 0, 0, 0},      // repeats, followed
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    Parcours p = Interpreter(c.texte);
    EXPECT_EQ(p.sautes.nombre, c.sautes);
    EXPECT_EQ(p.sautes.premiere_ligne, c.ligne_saute);
    EXPECT_EQ(p.douteux.nombre, c.douteux);
    EXPECT_EQ(p.douteux.premiere_ligne, c.ligne_douteux);
    EXPECT_EQ(p.non_suivis.nombre, c.non_suivis);
    EXPECT_EQ(p.non_suivis.premiere_ligne, c.ligne_non_suivi);
  }
  // A block not read moves nothing; a dwell's X is a time, not a position.
  EXPECT_NEAR(Interpreter("G1 X10 F100\r\nG1 X50 #\r\n").maxi.x, 10, 1e-12);
  EXPECT_TRUE(Interpreter("G4 X2\r\n").mouvements.empty());
}

TEST(Interpreteur, LeDecalageG59DesProgrammesDeGravure) {
  // Each letter in its own origin: G59 with axes moves it, and moves no tool.
  Parcours p = Interpreter(programme({"%1", "( Texte : IL )", "( I )", "N10 G59 X0 Y0", "N20 G1 X2 Y0",
                                      "N30 G1 Z0", "N40 G1 X2 Y7", "N50 G1 Z1", "( L )", "N60 G59 X7 Y0",
                                      "N70 G1 X0 Y7", "N80 G1 Z0", "N90 G1 X0 Y0", "N100 G1 X4 Y0",
                                      "N110 G1 Z1"}));
  EXPECT_EQ(p.non_suivis.nombre, 0);
  EXPECT_NEAR(p.mini.x, 0, 1e-12);
  EXPECT_NEAR(p.maxi.x, 11, 1e-12);
  EXPECT_NEAR(p.maxi.y, 7, 1e-12);
  EXPECT_NEAR(p.maxi.z, 1, 1e-12);
  EXPECT_NEAR(p.mouvements.back().fin.x, 11, 1e-12);
  // The I: 2, down at Z0 already, 7, up 1; to (7, 7): 5; the L: down 1, 7, 4, up 1.
  EXPECT_NEAR(p.longueur_travail, 2 + 7 + 1 + 5 + 1 + 7 + 4 + 1, 1e-12);
}

TEST(Interpreteur, LigneDuCurseur) {
  struct {
    const char* texte;
    size_t position;
    int ligne;
  } cas[] = {
      {"N10\r\nN20\r\nN30", 0, 1},  {"N10\r\nN20\r\nN30", 3, 1}, {"N10\r\nN20\r\nN30", 5, 2},
      {"N10\r\nN20\r\nN30", 12, 3}, {"N10\nN20\rN30", 8, 3},     {"N10\r\n", 99, 2},
  };
  for (const auto& c : cas) EXPECT_EQ(apercu::Ligne_de(c.texte, c.position), c.ligne) << c.position;
}

TEST(Interpreteur, UnProgrammeSansMouvementResteALOrigine) {
  Parcours p = Interpreter("(rien)\r\nM30\r\n");
  EXPECT_TRUE(p.mouvements.empty());
  EXPECT_EQ(p.mini.x, 0);
  EXPECT_EQ(p.maxi.z, 0);
  EXPECT_EQ(p.longueur_travail, 0);
}

}  // namespace
