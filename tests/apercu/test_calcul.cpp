// Programs that compute, through the preview: Fanuc macros (which LinuxCNC does not read)
// against figures worked out from their geometry, the summary of a run, and the moves that
// the LinuxCNC programs that compute also use (polar words, splines, rigid tapping).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "apercu/parcours.h"
#include "apercu/resume.h"
#include "commun/avancement.h"
#include "commun/cp850.h"
#include "texte/texte.h"

using apercu::Interpreter;
using apercu::Parcours;

namespace {

constexpr double PI = std::numbers::pi;

struct Attendu {
  const char* nom;
  const char* texte;
  double x0, x1, y0, y1, z0, z1;
  double travail, rapide;  // < 0: not checked
};

// Chord between two holes of a circle of 8 on a radius of 40.
const double CORDE_8_40 = 2 * 40 * std::sin(PI / 8);

const Attendu FANUC[] = {
    {"cercle de 8 trous sur un rayon de 40",
     "%\r\nO1000 (CERCLE DE PERCAGE)\r\nG21 G17 G90 G94\r\nG0 X0 Y0 Z10\r\n"
     "#1=40 (RAYON)\r\n#2=0\r\n#3=8 (TROUS)\r\n"
     "WHILE[#2LT360]DO1\r\nG98 G81 X[#1*COS[#2]] Y[#1*SIN[#2]] Z-5 R2 F100\r\n#2=#2+360/#3\r\nEND1\r\n"
     "G80\r\nG0 X0 Y0\r\nM30\r\n%\r\n",
     // Each hole: 8 down to R, 7 fed, 15 back up; the tool goes out 40 and back 40.
     -40, 40, -40, 40, -5, 10, 8 * 7, 10 + 40 + 8 * (8 + 15) + 7 * CORDE_8_40 + 40},
    {"grille de 3 x 4 trous au pas de 20 x 15",
     "O1001\r\nG0 Z20\r\n#10=0\r\nWHILE[#10LT4]DO1\r\n#11=0\r\nWHILE[#11LT3]DO2\r\n"
     "G99 G81 X[10+#11*20] Y[10+#10*15] Z-3 R1 F80\r\n#11=#11+1\r\nEND2\r\n#10=#10+1\r\nEND1\r\n"
     "G80 G0 Z20\r\nM30\r\n",
     // Back to R after each hole (G99): along each row 2 x 20, three returns across.
     0, 50, 0, 55, -3, 20, 12 * 4,
     20 + std::hypot(10, 10) + 19 + 12 * 4 + 4 * 2 * 20 + 3 * std::hypot(40, 15) + 19},
    {"gravure de 5 traits par une boucle GOTO",
     "O1002\r\nG0 Z1\r\n#1=0\r\nN10 G0 X0 Y[#1*2]\r\nG1 Z-0.2 F50\r\nG1 X30 F200\r\nG0 Z1\r\n#1=#1+1\r\n"
     "IF[#1LT5]GOTO10\r\nM30\r\n",
     0, 30, 0, 8, -0.2, 1, 5 * (1.2 + 30), 1 + 4 * std::hypot(30, 2) + 5 * 1.2},
    {"poche de 40 x 20 en 3 passes par un sous-programme M98 L3",
     "O2000\r\nG21 G90 G0 X0 Y0 Z1\r\nG1 Z0 F100\r\nM98 P2100 L3\r\nG90 G0 Z10\r\nM30\r\n"
     "O2100 (PASSE DE 1 MM)\r\nG91 G1 Z-1 F100\r\nG1 X40 F300\r\nY20\r\nX-40\r\nY-20\r\nG90\r\nM99\r\n",
     0, 40, 0, 20, -3, 10, 1 + 3 * (1 + 120), 1 + 13},
    {"macro G65 d'un trou circulaire, la profondeur D absente prise par défaut",
     "O3000\r\nG21 G90 G0 X0 Y0 Z5\r\nG65 P9010 X10 Y10 R12 (SANS D)\r\nG65 P9010 X50 Y10 R5 D4\r\nG0 Z20\r\nM30\r\n"
     "O9010 (X Y CENTRE, R RAYON, D PROFONDEUR)\r\nIF[#7NE#0]GOTO10\r\n#7=2\r\n"
     "N10 G0 X[#24+#18] Y#25\r\nG1 Z-#7 F100\r\nG3 I-#18 F200\r\nG0 Z5\r\nM99\r\n",
     // The circles of radius 12 about (10, 10), 2 deep, and 5 about (50, 10), 4 deep.
     -2, 55, -2, 22, -4, 20, 7 + 2 * PI * 12 + 9 + 2 * PI * 5, 5 + std::hypot(22, 10) + 7 + 33 + 9 + 15},
};

TEST(Calcul, ProgrammesFanucSelonLeurGeometrie) {
  for (const Attendu& a : FANUC) {
    SCOPED_TRACE(a.nom);
    const Parcours p = Interpreter(a.texte);
    EXPECT_NEAR(p.mini.x, a.x0, 1e-9);
    EXPECT_NEAR(p.maxi.x, a.x1, 1e-9);
    EXPECT_NEAR(p.mini.y, a.y0, 1e-9);
    EXPECT_NEAR(p.maxi.y, a.y1, 1e-9);
    EXPECT_NEAR(p.mini.z, a.z0, 1e-9);
    EXPECT_NEAR(p.maxi.z, a.z1, 1e-9);
    EXPECT_NEAR(p.longueur_travail, a.travail, 1e-6);
    EXPECT_NEAR(p.longueur_rapide, a.rapide, 1e-6);
    EXPECT_EQ(p.sautes.nombre, 0);
    EXPECT_EQ(p.non_suivis.nombre, 0);
    EXPECT_TRUE(p.execution.calculee);
    EXPECT_TRUE(p.execution.arret.empty()) << p.execution.arret;
    EXPECT_NE(apercu::Texte_blocs(p).find(commun::cp850("exécutés")), std::string::npos);
  }
}

// The path of a computed program is made in the order of the run: each pass's moves carry
// the line that made them.
TEST(Calcul, LesMouvementsDansLOrdreDeLExecution) {
  const Parcours p = Interpreter("#1=1\r\nWHILE[#1LE3]DO1\r\nG1 X[#1*10] F100\r\nG0 Y#1\r\n#1=#1+1\r\nEND1\r\nM30\r\n");
  ASSERT_EQ(p.mouvements.size(), 6u);
  const int lignes[] = {3, 4, 3, 4, 3, 4};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(p.mouvements[i].ligne, lignes[i]) << i;
  EXPECT_NEAR(p.mouvements[4].fin.x, 30, 1e-12);
  EXPECT_EQ(apercu::Texte_blocs(p), commun::cp850(" Blocs exécutés 18   sautés 0   douteux 0   non suivis 0"));
}

TEST(Calcul, CeQueDitLeResume) {
  struct Cas {
    const char* texte;
    const char* note;  // part of the notes
  } cas[] = {
      {"#1=0\r\nWHILE[1EQ1]DO1\r\n#1=#1+1\r\nEND1\r\n", "arrêté : boucle trop longue ? (ligne 2)"},
      {"#1=0\r\nG1 X[10/#1] F100\r\n", "arrêté ligne 2 : division par zéro"},
      {"G1 X#101 Y#100 F100\r\n#100=5\r\nG1 X#100\r\n", "#100 #101 lus avant d'être donnés"},
      {"#1=5\r\nG1 X#1 F100\r\nM99\r\n", "M99 en fin de programme : un seul passage"},
      {"G1 X10 F100\r\nM98 P1234\r\nM30\r\n", "O1234 absent (ligne 2)"},
      {"#5=2\r\nG1 X#5221 F100\r\n", "arrêté ligne 2 : variable système #5221 non suivie"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    const Parcours p = Interpreter(c.texte);
    EXPECT_NE(apercu::Texte_notes(p).find(commun::cp850(c.note)), std::string::npos) << apercu::Texte_notes(p);
    EXPECT_LE(apercu::Texte_notes(p).size(), 80u);
  }
  // A program without anything to compute keeps its summary as it was.
  const Parcours simple = Interpreter("G1 X10 F100\r\n");
  EXPECT_FALSE(simple.execution.calculee);
  EXPECT_EQ(apercu::Texte_blocs(simple), commun::cp850(" Blocs sautés 0   douteux 0   non suivis 0"));
}

TEST(Calcul, LesVariablesSystemeSuiventLaMachine) {
  // #5001 and #5002: where the last block left the tool; #4001 its motion, #4120 its tool.
  const Parcours p = Interpreter(
      "G0 X12 Y7\r\nT3 M6\r\nG1 X[#5001+10] Y[#5002*2] F100\r\nG0 X[#4001*100] Y#4120\r\nM30\r\n");
  ASSERT_EQ(p.mouvements.size(), 3u);
  EXPECT_NEAR(p.mouvements[1].fin.x, 22, 1e-12);
  EXPECT_NEAR(p.mouvements[1].fin.y, 14, 1e-12);
  EXPECT_NEAR(p.mouvements[2].fin.x, 100, 1e-12);
  EXPECT_NEAR(p.mouvements[2].fin.y, 3, 1e-12);
}

TEST(Calcul, LeTexteDUneZoneDeTexteLuPareil) {
  const std::string t = FANUC[0].texte;
  texte::Texte zone(t);
  Parcours p;
  ASSERT_TRUE(Interpreter(zone, p, commun::sans_avancement()));
  EXPECT_NEAR(p.longueur_rapide, FANUC[0].rapide, 1e-6);
  EXPECT_EQ(p.execution.blocs_executes, Interpreter(t).execution.blocs_executes);
}

// Polar words: LinuxCNC's X and Y from a radius and an angle about the origin.
TEST(Mouvements, MotsPolaires) {
  const Parcours p = Interpreter("G0 @20 ^90\r\nG1 ^180 F100\r\nG91 G1 @-10 ^-90\r\nG90 @5\r\n");
  ASSERT_EQ(p.mouvements.size(), 4u);
  EXPECT_NEAR(p.mouvements[0].fin.x, 0, 1e-12);
  EXPECT_NEAR(p.mouvements[0].fin.y, 20, 1e-12);
  EXPECT_NEAR(p.mouvements[1].fin.x, -20, 1e-12);  // the radius stays
  EXPECT_NEAR(p.mouvements[2].fin.y, 10, 1e-12);   // radius 10 at 90 degrees
  EXPECT_NEAR(p.mouvements[3].fin.y, 5, 1e-12);    // the angle stays
  EXPECT_EQ(p.sautes.nombre, 0);
}

// Splines against the lengths of their curves: a quadratic whose control point stands on
// its chord's bisector is a parabola's arc; a cubic with its control points on the chord is
// the chord.
TEST(Mouvements, Splines) {
  // y = x(20 - x)/20 from 0 to 20: its length 2 * integral of sqrt(1 + (1 - x/10)^2).
  const Parcours q = Interpreter("G1 F100\r\nG5.1 X20 Y0 I10 J10\r\n");
  const double a = 1;  // slope at the start
  const double longueur = 10 * (a * std::sqrt(1 + a * a) + std::asinh(a));
  EXPECT_NEAR(q.longueur_travail, longueur, longueur * 1e-3);
  EXPECT_NEAR(q.maxi.y, 5, 5e-3);  // 45 steps: the top falls between two
  EXPECT_EQ(q.non_suivis.nombre, 0);
  const Parcours c = Interpreter("G1 F100\r\nG5 X30 Y0 I10 J0 P-10 Q0\r\nG5 X60 P-10 Q0\r\n");
  EXPECT_NEAR(c.longueur_travail, 60, 1e-9);
  EXPECT_NEAR(c.mouvements.back().fin.x, 60, 1e-12);
  // The second G5 takes its I J from the first's P Q reversed.
  const Parcours s = Interpreter("G1 F100\r\nG5 X20 Y0 I0 J10 P0 Q-10\r\nG5 X40 Y0 P0 Q10\r\n");
  // The first: y = 30 t (1 - t) (1 - 2 t), down to -30 sqrt(3) / 18; the second, its
  // control points 10 above its ends: y = 30 t (1 - t), up to 7.5.
  EXPECT_NEAR(s.mini.y, -30 * std::sqrt(3) / 18, 5e-3);
  EXPECT_NEAR(s.maxi.y, 7.5, 1e-9);
  // NURBS are not followed, counted at their line.
  const Parcours n = Interpreter("G1 F100 X1\r\nG5.2 X0 Y1 P1 L3\r\nX2 Y2 P1\r\nG5.3\r\n");
  EXPECT_EQ(n.non_suivis.nombre, 1);
  EXPECT_EQ(n.non_suivis.premiere_ligne, 2);
}

TEST(Mouvements, TaraudageRigide) {
  const Parcours p = Interpreter("G0 X10 Y5 Z2\r\nS500 M3\r\nG33.1 Z-10 K1.25\r\nG0 Z5\r\n");
  EXPECT_NEAR(p.longueur_travail, 24, 1e-12);  // down 12 and back
  EXPECT_NEAR(p.mini.z, -10, 1e-12);
  EXPECT_NEAR(p.mouvements.back().debut.z, 2, 1e-12);
  // The feed tied to the spindle: its lead at the spindle's speed, 1.25 mm x 500 a minute.
  EXPECT_EQ(p.temps, apercu::Temps::connu);
  EXPECT_NEAR(p.minutes, 24 / (1.25 * 500), 1e-12);
}

}  // namespace

namespace {

// A loop that moves without end is stopped by its moves before its blocks fill the memory.
TEST(Borne_calcul, LesMouvementsDUneBoucleSontBornes) {
  apercu::Options o;
  o.borne_mouvements = 1000;
  const apercu::Parcours p =
      apercu::Interpreter("o1 while [1]\r\nG1 X1 F100\r\nG1 X0\r\no1 endwhile\r\nM2\r\n", o);
  EXPECT_EQ(p.mouvements.size(), 1000u);
  EXPECT_EQ(p.execution.arret, commun::cp850("arrêté : boucle trop longue ?"));
  EXPECT_EQ(p.execution.ligne_arret, 2);
}

}  // namespace
