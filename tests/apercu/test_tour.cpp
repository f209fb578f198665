// A lathe's programs: what a lathe is, X as a diameter, the feed per revolution and its
// time, the Fanuc lathe's cycles and threads. Figures computed by hand from the geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

#include "apercu/parcours.h"
#include "apercu/resume.h"
#include "commun/cp850.h"
#include "reglages/reglages.h"

namespace {

using apercu::Interpreter;
using apercu::Options;
using apercu::Parcours;
using apercu::Temps;

constexpr double PI = std::numbers::pi;

std::string programme(std::initializer_list<const char*> blocs) {
  std::string t;
  for (const char* b : blocs) t += std::string(b) + "\r\n";
  return t;
}

// The bundled lathe's settings: tour_a, X as a diameter, feed per revolution.
Options tour_a() {
  reglages::Machine m;
  m.type = reglages::Type_machine::tour;
  m.x = reglages::Mode_x::diametre;
  return apercu::Options_de(m);
}

// The least X a feed move reaches (the extents hold the start at X0 too).
double x_mini_travail(const Parcours& p) {
  double x = 1e9;
  for (const auto& m : p.mouvements)
    if (!m.rapide) x = std::min({x, m.debut.x, m.fin.x});
  return x;
}

std::string fichier(const std::string& nom) {
  std::ifstream f(std::string(QUELMAR_EXEMPLES) + "/" + nom, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

struct Cas {
  const char* nom;
  std::string texte;
  double travail, rapide, minutes;
  double x_max, z_min, z_max;  // X as written (a diameter)
};

const double T30 = std::tan(PI / 6);
double g76_rapide() {
  // Depths 0.5, 0.5 sqrt 2, 0.5 sqrt 3, then 0.9 (height 1 less 0.1 left), then 1: each pass
  // in at 30 degrees, out, home; the start and the end moves.
  double r = 13 + 38;
  for (double d : {0.5, 0.5 * std::sqrt(2.0), 0.5 * std::sqrt(3.0), 0.9, 1.0})
    r += std::hypot(2 + d, d * T30) + (2 + d) + 25 - (1 - d) * T30;
  return r;
}

const Cas CAS[] = {
    // Two passes of the turning cycle from X50 Z2: in, along to Z-30, out, home.
    {"g90_chariotage",
     programme({"G97 S1000 M3", "G0 X50 Z2", "G90 X40 Z-30 F0.2", "X30", "G0 X100 Z50"}),
     32 + 5 + 32 + 10, std::hypot(25, 2) + 5 + 32 + 10 + 32 + std::hypot(25, 48), 79 / (0.2 * 1000), 100, -30,
     50},
    // Facing from X60 Z5 to X20, at Z-2 then Z-4 (X kept from the block before).
    {"g94_dressage", programme({"G97 S500 M3", "G0 X60 Z5", "G94 X20 Z-2 F0.1", "Z-4"}), 56,
     std::hypot(30, 5) + 7 + 20 + 9 + 20, 56 / (0.1 * 500), 60, -4, 5},
    // Roughing by 2 mm from X42 down to the profile, the profile, then G70 along it again.
    {"g71_g70_profil",
     programme({"G97 S1000 M3", "G0 X42 Z2", "G71 U2 R0.5", "G71 P10 Q20 U0 W0 F0.25", "N10 G0 X20",
                "G1 Z-20 F0.1", "X40 Z-30", "N20 Z-40", "G70 P10 Q20", "G0 X100 Z100"}),
     135 + 5 * 0.5 * std::sqrt(2.0) + 2 * (22 + std::hypot(10, 10) + 10),
     std::hypot(21, 2) + 12 + 132.5 + 1.5 + 11 + 2 * std::hypot(1, 42) + std::hypot(29, 98),
     (135 + 5 * 0.5 * std::sqrt(2.0) + 22 + std::hypot(10, 10) + 10) / 250 + (22 + std::hypot(10, 10) + 10) / 100,
     100, -40, 100},
    // The same profile computed: its blocks found by their N once the evaluator runs them.
    {"g71_g70_parametres",
     programme({"#1=20", "#2=40", "G97 S1000 M3", "G0 X[#1+22] Z2", "G71 U2 R0.5", "G71 P10 Q20 U0 W0 F0.25",
                "N10 G0 X#1", "G1 Z-20 F0.1", "X#2 Z[-#1-10]", "N20 Z-40", "G70 P10 Q20", "G0 X100 Z100"}),
     135 + 5 * 0.5 * std::sqrt(2.0) + 2 * (22 + std::hypot(10, 10) + 10),
     std::hypot(21, 2) + 12 + 132.5 + 1.5 + 11 + 2 * std::hypot(1, 42) + std::hypot(29, 98),
     (135 + 5 * 0.5 * std::sqrt(2.0) + 22 + std::hypot(10, 10) + 10) / 250 + (22 + std::hypot(10, 10) + 10) / 100,
     100, -40, 100},
    // A thread of pitch 2, height 1, from X24 Z5 to the root X18 Z-20.
    {"g76_filetage",
     programme({"G97 S500 M3", "G0 X24 Z5", "G76 P010060 Q100 R0.1", "G76 X18 Z-20 P1000 Q500 F2", "G0 X100"}),
     5 * (25 - T30), g76_rapide(), 5 * (25 - T30) / (2 * 500), 100, -20, 5},
    // U and W: incremental X (a diameter) and Z; a quarter arc of R5 in XZ without G18.
    {"u_w", programme({"G97 S1000 M3", "G0 X20 Z2", "G1 W-2 F0.2", "U10 W-10", "W-20", "G2 U10 W-5 R5", "G0 U20 W35"}),
     2 + std::hypot(5, 10) + 20 + PI / 2 * 5, std::hypot(10, 2) + std::hypot(10, 35),
     (2 + std::hypot(5, 10) + 20 + PI / 2 * 5) / 200, 60, -35, 2},
};

class Figures_tour : public ::testing::TestWithParam<Cas> {};

TEST_P(Figures_tour, CommeLaGeometrie) {
  const Cas& c = GetParam();
  const Parcours p = Interpreter(c.texte, tour_a());
  EXPECT_TRUE(p.tour);
  EXPECT_TRUE(p.diametre);
  EXPECT_NEAR(p.longueur_travail, c.travail, 1e-6);
  EXPECT_NEAR(p.longueur_rapide, c.rapide, 1e-6);
  ASSERT_EQ(p.temps, Temps::connu);
  EXPECT_NEAR(p.minutes, c.minutes, 1e-6);
  EXPECT_NEAR(p.maxi.x * 2, c.x_max, 1e-6);
  EXPECT_NEAR(p.mini.z, c.z_min, 1e-6);
  EXPECT_NEAR(p.maxi.z, c.z_max, 1e-6);
  EXPECT_EQ(p.douteux.nombre, 0);
  EXPECT_EQ(p.non_suivis.nombre, 0);
  EXPECT_EQ(p.sautes.nombre, 0);
}

INSTANTIATE_TEST_SUITE_P(Programmes, Figures_tour, ::testing::ValuesIn(CAS),
                         [](const auto& i) { return std::string(i.param.nom); });

TEST(Tour, LesPassesDesCyclesSontDesMouvementsDeTravail) {
  // G90's cut and G92's thread are feed moves; the way in and home are rapid.
  const Parcours p = Interpreter(programme({"G97 S600 M3", "G0 X30 Z3", "G92 X19 Z-20 F1.5"}), tour_a());
  ASSERT_EQ(p.mouvements.size(), 5u);
  EXPECT_TRUE(p.mouvements[1].rapide);
  EXPECT_FALSE(p.mouvements[2].rapide);
  EXPECT_NEAR(p.mouvements[2].fin.x, 9.5, 1e-12);
  EXPECT_NEAR(p.mouvements[2].fin.z, -20, 1e-12);
  EXPECT_TRUE(p.mouvements[3].rapide);
  // The thread at its lead: 23 mm at 1.5 mm a revolution, 600 a minute.
  EXPECT_NEAR(p.minutes, 23 / (1.5 * 600), 1e-12);
}

TEST(Tour, VitesseDeCoupeConstanteBorneeParG50) {
  // Facing from D40 to D20 at 100 m/min, then to the centre, the rotation held to 2000.
  const Parcours p =
      Interpreter(programme({"G50 S2000", "G96 S100 M3", "G0 X40 Z0", "G1 X20 F0.1", "X0"}), tour_a());
  const double a = 2 * PI / 1e5, x0 = 1e5 / (2 * PI * 2000);
  ASSERT_EQ(p.temps, Temps::connu);
  EXPECT_NEAR(p.minutes, a * (400 - 100) / 2 / 0.1 + a * (100 - x0 * x0) / 2 / 0.1 + x0 / (0.1 * 2000), 1e-5);
  // G50 with axes sets where the tool stands: X100 Z50 here, the moves after from there.
  const Parcours q = Interpreter(programme({"G50 X100 Z50", "G0 X40 Z0"}), tour_a());
  EXPECT_NEAR(q.mouvements.back().fin.x, -30, 1e-12);
  EXPECT_NEAR(q.mouvements.back().fin.z, -50, 1e-12);
}

TEST(Tour, SansVitesseLeTempsNEstPasCalcule) {
  const Parcours p = Interpreter(programme({"G0 X40 Z2", "G1 Z-20 F0.2"}), tour_a());
  EXPECT_EQ(p.temps, Temps::g95);
  EXPECT_EQ(p.code_par_tour, 99);
  EXPECT_NE(apercu::Texte_longueurs(p).find(commun::cp850("temps non calculé")), std::string::npos);
  // G98: per minute, F in mm/min.
  const Parcours q = Interpreter(programme({"G98 G0 X40 Z2", "G1 Z-20 F200"}), tour_a());
  EXPECT_EQ(q.temps, Temps::connu);
  EXPECT_NEAR(q.minutes, 22.0 / 200, 1e-12);
}

TEST(Tour, CeQuiFaitUnTour) {
  // Without settings: G18 and no Y word; with them, the type said.
  EXPECT_TRUE(Interpreter(programme({"G18 G0 X10 Z2", "G1 Z-10 F100"})).tour);
  EXPECT_FALSE(Interpreter(programme({"G18 G0 X10 Y0 Z2", "G1 Z-10 F100"})).tour);
  EXPECT_FALSE(Interpreter(programme({"G0 X10 Z2", "G1 Z-10 F100"})).tour);
  const Parcours p = Interpreter(programme({"G0 X10 Z2", "G3 X20 Z-3 R5 F0.1"}), tour_a());
  EXPECT_TRUE(p.tour);
  ASSERT_TRUE(p.mouvements.back().arc);  // in XZ without G18
  EXPECT_EQ(p.mouvements.back().a, 2);
  EXPECT_EQ(p.mouvements.back().b, 0);
  reglages::Machine fraiseuse;
  fraiseuse.type = reglages::Type_machine::fraiseuse;
  EXPECT_FALSE(Interpreter(programme({"G18 G0 X10 Z2"}), apercu::Options_de(fraiseuse)).tour);
}

TEST(Tour, DiametreDansLeResume) {
  const Parcours p = Interpreter(programme({"G0 X47 Z2", "G1 X40 Z-10 F0.2"}), tour_a());
  EXPECT_NEAR(p.maxi.x, 23.5, 1e-12);  // the path in radius
  const std::string etendue = apercu::Texte_etendue(p);
  EXPECT_NE(etendue.find(commun::cp850("X 0 à 47")), std::string::npos) << etendue;
  EXPECT_NE(apercu::Texte_notes(p).find(commun::cp850("X au diamètre")), std::string::npos);
  // LinuxCNC's G7 and G8 choose over the settings.
  reglages::Machine iso;
  iso.type = reglages::Type_machine::tour;
  iso.codes_g = reglages::Codes_g::iso;
  iso.avance = reglages::Mode_avance::minute;
  const Parcours q = Interpreter(programme({"G7 G0 X40 Z0", "G8 G1 X40 F100"}), apercu::Options_de(iso));
  ASSERT_EQ(q.mouvements.size(), 2u);
  EXPECT_NEAR(q.mouvements[0].fin.x, 20, 1e-12);
  EXPECT_NEAR(q.mouvements[1].fin.x, 40, 1e-12);
}

TEST(Tour, G71EtG70DeLinuxCNCSurLeProfilDuSousProgramme) {
  // The profile o100 from X10 Z0 (radii): along Z to -20, a chamfer out to X20 Z-30. G71 from
  // X20 Z2 by 5: passes at X20 (to Z-30) and X15 (to Z-25) from the line joining the start to
  // the profile's start, each out by 0.5 at 45 degrees; then the profile. G70 follows it once.
  reglages::Machine iso;
  iso.type = reglages::Type_machine::tour;
  iso.codes_g = reglages::Codes_g::iso;
  iso.avance = reglages::Mode_avance::minute;
  const Parcours p = Interpreter(programme({"G18 G21 G94 F100", "o100 sub", "G0 X10 Z0", "G1 Z-20", "X20 Z-30",
                                            "o100 endsub", "G0 X20 Z2", "G71 Q100 X20 Z2 D0 I5 R0.5",
                                            "G70 Q100 X20 Z2", "M2"}),
                                 apercu::Options_de(iso));
  const double r2 = std::sqrt(2.0);
  EXPECT_NEAR(p.longueur_travail, 32 + 26 + 2 * (20 + 10 * r2), 1e-9);
  EXPECT_NEAR(p.longueur_rapide, std::sqrt(404.0) + 2 * r2 + 31 + 25 + 2 * std::sqrt(26.0) + 32 + std::sqrt(104.0),
              1e-9);
  ASSERT_EQ(p.temps, Temps::connu);
  EXPECT_NEAR(p.minutes, (32 + 26 + 2 * (20 + 10 * r2)) / 100, 1e-9);
  EXPECT_NEAR(p.maxi.x, 20.5, 1e-9);
  EXPECT_NEAR(p.mini.z, -30, 1e-9);
  EXPECT_EQ(p.non_suivis.nombre, 0);
  // Without its sub, the cycle is not followed.
  const Parcours q = Interpreter(programme({"G18 G21 G94 F100", "G0 X20 Z2", "G71 Q100 X20 Z2 D0 I5 R0.5", "M2"}),
                                 apercu::Options_de(iso));
  EXPECT_EQ(q.non_suivis.nombre, 1);
  EXPECT_NEAR(q.longueur_travail, 0, 1e-12);
}

TEST(Tour, PecksDesCyclesG74EtG75) {
  // G74: pecks of 5 along Z with 1 back, down to Z-12, at X0 only.
  const Parcours p = Interpreter(programme({"G97 S500 M3", "G0 X0 Z2", "G74 R1", "G74 Z-12 Q5000 F0.1"}), tour_a());
  EXPECT_NEAR(p.mini.z, -12, 1e-12);
  // Fed 5, then 6 (from 1 back), then 5 (from -7 to -12).
  EXPECT_NEAR(p.longueur_travail, 5 + 6 + 5, 1e-9);
  // G75: grooving by 2 (a radius) along X from D30 to D20, 2 mm wide in steps of 1: three
  // grooves of 2, 2.5 and 1.5 fed.
  const Parcours q =
      Interpreter(programme({"G97 S500 M3", "G0 X30 Z-10", "G75 R0.5", "G75 X20 W-2 P2000 Q1000 F0.05"}), tour_a());
  EXPECT_NEAR(x_mini_travail(q), 10, 1e-12);
  EXPECT_NEAR(q.mini.z, -12, 1e-12);
  EXPECT_NEAR(q.longueur_travail, 3 * (2 + 2.5 + 1.5), 1e-9);
}

TEST(Tour, G73RepeteLeProfil) {
  // Three passes of the profile, shifted by 4 (radius 2) and 0, then 1 and 0, then 0.
  const Parcours p = Interpreter(programme({"G97 S1000 M3", "G0 X50 Z2", "G73 U2 W0 R3", "G73 P1 Q2 U0 W0 F0.2",
                                            "N1 G0 X20", "N2 G1 Z-10"}),
                                 tour_a());
  EXPECT_NEAR(p.longueur_travail, 3 * 12, 1e-9);
  EXPECT_NEAR(x_mini_travail(p), 10, 1e-12);
}

TEST(Tour, ArbreDuTourLivre) {
  // The bundled lathe's example with its settings: computed by hand from its blocks (facing,
  // seven turning passes, the profile with its fillet, the thread's seven passes), G96 at
  // 200 m/min held to 3000 a minute.
  std::string cfg = fichier("QUEL_02.CFG");
  const reglages::Machine m = reglages::lire_reglages(cfg, "QUEL_02.CFG").machine;
  const Parcours p = Interpreter(fichier("ARBRE.CN"), apercu::Options_de(m));
  EXPECT_TRUE(p.tour);
  EXPECT_EQ(p.douteux.nombre, 0);
  EXPECT_EQ(p.sautes.nombre, 0);
  EXPECT_NEAR(p.longueur_travail, 617.1661, 1e-3);
  EXPECT_NEAR(p.longueur_rapide, 989.8856, 1e-3);
  ASSERT_EQ(p.temps, Temps::connu);
  EXPECT_NEAR(p.minutes, 1.23283, 1e-4);
  EXPECT_NEAR(p.maxi.x * 2, 100, 1e-9);
  EXPECT_NEAR(p.mini.z, -50, 1e-9);
  // The roughing passes along Z are feed moves at their diameters.
  int passes = 0;
  for (const auto& mv : p.mouvements)
    if (!mv.rapide && mv.debut.x == mv.fin.x && mv.fin.z == -29.8) ++passes;
  EXPECT_EQ(passes, 5);
}

TEST(Tour, ProgrammeDeProductionEnFiletages) {
  // 7,000 threading passes: each one a feed move at its lead; the summary within 80 columns.
  std::string t = "G50 S2500\r\nG97 S1200 M3\r\nG0 X40 Z5\r\n";
  for (int i = 0; i < 7000; ++i) {
    const double x = 39.9 - (i % 20) * 0.05;
    t += "G0 X" + std::to_string(x) + "\r\nG32 Z-60 F2\r\nG0 X42\r\nZ5\r\n";
  }
  const Parcours p = Interpreter(t, tour_a());
  int filets = 0;
  for (const auto& mv : p.mouvements)
    if (!mv.rapide && mv.fin.z == -60) ++filets;
  EXPECT_EQ(filets, 7000);
  EXPECT_NEAR(p.longueur_travail, 7000 * 65.0, 1e-6);
  ASSERT_EQ(p.temps, Temps::connu);
  EXPECT_NEAR(p.minutes, 7000 * 65.0 / (2 * 1200), 1e-6);
  for (const std::string& l : {apercu::Texte_etendue(p), apercu::Texte_longueurs(p), apercu::Texte_notes(p),
                               apercu::Texte_blocs(p)})
    EXPECT_LE(l.size(), 80u) << l;
}

}  // namespace
