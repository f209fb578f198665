// What the machine's reading gives beyond plain moves: dwells with axes, inverse time, peck
// drilling, inches, the machine's settings, numbers without a point, what is not followed,
// the summary within 80 columns, and the drawing of paths made of many short moves.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "apercu/parcours.h"
#include "apercu/resume.h"
#include "apercu/trace.h"
#include "soutien/soutien.h"

namespace {

using apercu::Interpreter;
using apercu::Options;
using apercu::Parcours;
using apercu::Temps;
using soutien::c8;

constexpr double PI = std::numbers::pi;

std::string programme(std::initializer_list<const char*> blocs) {
  std::string t;
  for (const char* b : blocs) t += std::string(b) + "\r\n";
  return t;
}

// ---- the drawing: inked cells

constexpr int COLONNES = 60, RANGEES = 20;

struct Dessin {
  Parcours p;
  apercu::Cadrage c;
  std::vector<commun::Cellule> cellules;
  // The cell under a point of the XY plane.
  const commun::Cellule& sous(double x, double y) const {
    const double px = (COLONNES * 2 - 1) / 2.0 + (x - c.centre_u) * c.echelle;
    const double py = (RANGEES * 4 - 1) / 2.0 - (y - c.centre_v) * c.echelle;
    const long col = std::lround(px) / 2, rang = std::lround(py) / 4;
    return cellules[static_cast<size_t>(rang * COLONNES + col)];
  }
  int encrees() const {
    int n = 0;
    for (const auto& k : cellules) n += k.points != 0;
    return n;
  }
};

Dessin dessiner(const std::string& texte) {
  Dessin d;
  d.p = Interpreter(texte);
  d.c = apercu::Ajuster(d.p, apercu::Vue::xy, COLONNES, RANGEES);
  d.cellules = apercu::Tracer(d.p, d.c, COLONNES, RANGEES, 0);
  return d;
}

std::string cercle_en_segments(int n, double r) {
  std::string t = "G0 X" + std::to_string(r) + " Y0\r\nG1 F600\r\n";
  for (int i = 1; i <= n; ++i) {
    const double a = 2 * PI * i / n;
    t += "X" + apercu::Nombre(r * std::cos(a), 4) + " Y" + apercu::Nombre(r * std::sin(a), 4) + "\r\n";
  }
  return t;
}

TEST(Dessin, UnCercleDeMilleSegmentsEstUnCercle) {
  Dessin d = dessiner(cercle_en_segments(1000, 10));
  ASSERT_EQ(d.p.mouvements.size(), 1001u);
  // Each segment is shorter than half a dot at this scale: drawn all the same.
  EXPECT_LT(d.p.mouvements[500].longueur * d.c.echelle, 0.5);
  // Every cell the circle crosses is inked, the middle stays empty.
  for (int k = 0; k < 72; ++k) {
    const double a = 2 * PI * k / 72;
    EXPECT_NE(d.sous(10 * std::cos(a), 10 * std::sin(a)).points, 0) << k;
    // Near X10 Y0 the cell of the end's mark.
    if (k > 1 && k < 71) {
      EXPECT_EQ(d.sous(10 * std::cos(a), 10 * std::sin(a)).trait, commun::Trait::plein) << k;
    }
  }
  // (The rapid move from the origin crosses the middle along Y0.)
  EXPECT_EQ(d.sous(0, 5).points, 0);
  EXPECT_EQ(d.sous(-5, 0).points, 0);
  EXPECT_EQ(d.sous(0, -5).points, 0);
  // A ring: about the perimeter in cells, far from the whole square.
  EXPECT_GT(d.encrees(), 60);
  EXPECT_LT(d.encrees(), 300);
}

TEST(Dessin, UneSpiraleDenseRemplitLesCellulesQuElleTraverse) {
  // A CAM spiral: 20,000 moves of a few hundredths, 40 turns out to a radius of 20.
  std::string t = "G0 X0 Y0\r\nG1 F1000\r\n";
  const int n = 20000;
  for (int i = 1; i <= n; ++i) {
    const double a = 80 * PI * i / n, r = 20.0 * i / n;
    t += "X" + apercu::Nombre(r * std::cos(a), 4) + " Y" + apercu::Nombre(r * std::sin(a), 4) + "\r\n";
  }
  Dessin d = dessiner(t);
  // Its turns are half a mm apart: closer than a cell, so that every cell of its disc is inked.
  int vides = 0, vues = 0;
  for (double x = -18; x <= 18; x += 0.7)
    for (double y = -18; y <= 18; y += 0.7)
      if (std::hypot(x, y) < 18) {
        ++vues;
        vides += d.sous(x, y).points == 0;
      }
  EXPECT_GT(vues, 1500);
  EXPECT_EQ(vides, 0);
}

TEST(Dessin, DesRapidesCourtsRestentPointilles) {
  // Rapid moves of a tenth of a dot each: as a whole, every other dot.
  std::string t = "G0 X0 Y0\r\n";
  for (int i = 1; i <= 400; ++i) t += "X" + apercu::Nombre(i * 0.25, 2) + "\r\n";
  t += "G1 Y1 F100\r\n";
  Dessin d = dessiner(t);
  int points = 0, cellules = 0;
  for (const auto& k : d.cellules)
    if (k.trait == commun::Trait::leger) {
      points += __builtin_popcount(k.points);
      ++cellules;
    }
  ASSERT_GT(cellules, 30);
  EXPECT_LT(points, cellules * 2);  // a solid line would ink 2 dots a cell
}

// ---- figures

TEST(Figures, PauseAvecDesAxes) {
  struct {
    const char* texte;
    size_t mouvements;
    double x_fin;
  } cas[] = {
      {"G4 P0.5 G0 X10 Y5", 1, 10},  // LinuxCNC: the dwell, then the move
      {"G1 F100\r\nG4 P1 X30", 1, 30},  // the axes of the modal move
      {"G4 P500", 0, 0},
      {"G4 X2", 0, 0},   // Fanuc: X is the time, in seconds
      {"G4 U1.5", 0, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    Parcours p = Interpreter(c.texte);
    ASSERT_EQ(p.mouvements.size(), c.mouvements);
    if (c.mouvements) {
      EXPECT_NEAR(p.mouvements.back().fin.x, c.x_fin, 1e-12);
    }
  }
  EXPECT_TRUE(Interpreter("G4 P0.5 G0 X10 Y5").mouvements[0].rapide);
}

TEST(Figures, TempsInverse) {
  // 1/F minute each: 0.5 + 0.25 + 2; then back to mm/min.
  Parcours p = Interpreter(programme({"G93 G1 X50 F2", "G2 X50 Y-20 I0 J-10 F4", "G1 X0 F0.5", "G94 G1 Y0 F500"}));
  EXPECT_EQ(p.temps, Temps::connu);
  EXPECT_TRUE(p.temps_inverse);
  EXPECT_NEAR(p.minutes, 0.5 + 0.25 + 2 + 20.0 / 500, 1e-12);
  EXPECT_NE(apercu::Texte_notes(p).find("Temps inverse G93"), std::string::npos);
  // A block without F under G93 has no time.
  EXPECT_EQ(Interpreter(programme({"G93 G1 X10 F2", "X20"})).temps, Temps::sans_avance);
}

TEST(Figures, DebourrageG83EtG73) {
  // From R2 down to Z-12 by Q3: pecks to -1, -4, -7, -10, then the bottom.
  Parcours g83 = Interpreter(programme({"G0 Z10", "G98 G83 X10 Y0 Z-12 R2 Q3 F120", "G80"}));
  int plongees = 0;
  for (const auto& m : g83.mouvements) plongees += m.trou;
  EXPECT_EQ(plongees, 5);
  EXPECT_NEAR(g83.mini.z, -12, 1e-12);
  // Fed: 3 down to the first depth, then from 0.254 above the last one to the next.
  const double d = 0.254;
  EXPECT_NEAR(g83.longueur_travail, 3 + 3 * (3 + d) + (2 + d), 1e-9);
  // Up to Z10, to the hole, down to R; out to R after each peck, back down in rapid; out
  // to the initial level.
  EXPECT_NEAR(g83.longueur_rapide, 10 + 10 + 8 + (3 + 6 + 9 + 12) + (3 + 6 + 9 + 12 - 4 * d) + 22, 1e-9);
  // G73 only breaks the chip: back by 0.254, no way out between pecks.
  Parcours g73 = Interpreter(programme({"G0 Z10", "G99 G73 X0 Y0 Z-7 R1 Q2 F200", "G80"}));
  plongees = 0;
  for (const auto& m : g73.mouvements) plongees += m.trou;
  EXPECT_EQ(plongees, 4);  // -1, -3, -5, then -7
  EXPECT_NEAR(g73.longueur_travail, 2 + 3 * (2 + d), 1e-9);
  EXPECT_NEAR(g73.longueur_rapide, 10 + 9 + 3 * d + 8, 1e-9);
  // Without Q, one plunge; on a Fanuc lathe's codes, the face drill pecks along Z too.
  Options tour_a;
  tour_a.iso = false;
  tour_a.codes_donnes = true;
  const struct {
    Parcours p;
    int plongees;
  } cas[] = {{Interpreter(programme({"G0 Z10", "G83 X0 Z-12 R2 F120", "G80"})), 1},
             {Interpreter(programme({"G0 Z10", "G83 X0 Z-12 R2 Q3 F120", "G80"}), tour_a), 5}};
  for (const auto& k : cas) {
    plongees = 0;
    for (const auto& m : k.p.mouvements) plongees += m.trou;
    EXPECT_EQ(plongees, k.plongees);
  }
}

TEST(Figures, RepetitionsDesCycles) {
  // L3 in G91: three holes 10 apart; in G90 the same hole three times.
  Parcours p = Interpreter(programme({"G0 Z10", "G91 G98 G81 X10 Y0 R-8 Z-5 L3 F100", "G90 G80"}));
  int trous = 0;
  for (const auto& m : p.mouvements) trous += m.trou;
  EXPECT_EQ(trous, 3);
  EXPECT_NEAR(p.maxi.x, 30, 1e-12);
  EXPECT_EQ(p.non_suivis.nombre, 0);
}

TEST(Figures, ProgrammeEnPouces) {
  Parcours p = Interpreter(programme({"G20 G0 X1 Y0.5", "G1 X3 F10", "G0 X0 Y0"}));
  EXPECT_TRUE(p.pouces);
  EXPECT_NEAR(p.maxi.x, 3 * 25.4, 1e-9);  // inside, in mm
  EXPECT_NEAR(p.minutes, 2.0 / 10, 1e-12);
  EXPECT_EQ(apercu::Texte_longueurs(p), " Travail 2 po en 12 s   Rapide 4.16 po");
  EXPECT_EQ(apercu::Texte_etendue(p), c8(" Etendue (po)   X 0 à 3   Y 0 à 0.5   Z 0 à 0"));
  EXPECT_EQ(apercu::Texte_notes(p), c8(" Unités : pouces (G20)"));
  // unites = pouce: inches until G21; F on the G21 block is still in inches a minute.
  Options o;
  o.pouces = true;
  Parcours q = Interpreter(programme({"G1 X1 F10", "G21 X50.8 F10"}), o);
  EXPECT_NEAR(q.maxi.x, 50.8, 1e-9);
  EXPECT_NEAR(q.minutes, 25.4 / 254 + 25.4 / 254, 1e-12);
}

TEST(Figures, TempsAvecRapidesEtChangementsDOutil) {
  reglages::Machine m;
  m.rapide = 6000;
  m.changement_outil = 12;
  const std::string t = programme({"T1 M6", "G0 X600", "G1 X1100 F500", "T2 M6", "G0 X0"});
  Parcours p = Interpreter(t, apercu::Options_de(m));
  EXPECT_NEAR(p.minutes, 1, 1e-12);  // the feed time, what rs274 is compared on
  EXPECT_NEAR(p.minutes_rapide, 600.0 / 6000 + 1100.0 / 6000, 1e-12);
  EXPECT_EQ(p.changements_outil, 2);
  EXPECT_EQ(apercu::Texte_longueurs(p), " Travail 500 mm en 1 min 0 s   Rapide 1700 mm");
  EXPECT_EQ(apercu::Texte_notes(p), " Temps total 1 min 41 s (rapides, 2 changements d'outil)");
  // Without the settings, no total.
  EXPECT_EQ(apercu::Texte_notes(Interpreter(t)), "");
}

TEST(Figures, NombresSansPoint) {
  Options o;
  o.microns = true;
  o.sans_point_donne = true;
  const std::string t = programme({"G0 X10000 Y-5000 Z+0035000", "G1 X12.5 F100", "G2 X2500 Y-15000 R10000"});
  Parcours p = Interpreter(t, o);
  EXPECT_NEAR(p.maxi.z, 35, 1e-9);
  EXPECT_NEAR(p.maxi.x, 12.5, 1e-9);  // with its point: as written
  EXPECT_NEAR(p.mouvements.back().fin.y, -15, 1e-9);
  EXPECT_NEAR(p.mouvements.back().rayon, 10, 1e-9);
  EXPECT_EQ(apercu::Texte_notes(p), "");
  // In inches, tenths of a thou.
  Options po = o;
  po.pouces = true;
  EXPECT_NEAR(Interpreter("G1 X10000 F10", po).maxi.x, 25.4, 1e-9);
  // Without the setting, half a kilometre says why it may be.
  Parcours q = Interpreter(t);
  EXPECT_NEAR(q.maxi.z, 35000, 1e-9);
  EXPECT_EQ(apercu::Texte_notes(q), " (nombres sans point ? voir nombres_sans_point)");
  // With the setting saying units, nothing to hint.
  Options unites;
  unites.sans_point_donne = true;
  EXPECT_EQ(apercu::Texte_notes(Interpreter(t, unites)), "");
}

TEST(Figures, NonSuivisSeulementCeQuiChangeLeChemin) {
  struct {
    const char* texte;
    int non_suivis, ligne;
  } cas[] = {
      // Followed, or ignored on purpose: nothing counted.
      {"G54 G17 G21 G40 G49 G80 G90 G94\r\nG43 H1 Z5\r\nG1 X10 F100\r\nG95 F0.1\r\nG28 Z0\r\nT2 M6\r\n"
       "G54 X20\r\nG61 G64 G96 S200 G97 M3 M8\r\nG4 P2",
       0, 0},
      {"G1 X10 F100\r\nG55\r\nX20", 1, 2},           // a work offset changed between moves
      {"G55\r\nG1 X10 F100", 0, 0},                   // chosen before the first move
      {"G1 X10 F100\r\nG92 X0\r\nX20", 1, 2},        // G92 as an offset
      {"G41 D1 G1 X10 F100\r\nG40 X20", 1, 1},       // compensation with a radius
      {"G41 D0 G1 X10 F100\r\nG40 X20", 0, 0},       // and without
      {"G1 X10 F100\r\nA90\r\nB45 C10", 2, 2},       // rotary axes
      {"G1 X10 F100\r\nG10 L2 P1 X5\r\nX20", 1, 2},  // an offset set by data
      {"G1 X10 F100\r\nG10 L1 P1 R2\r\nX20", 0, 0},  // a tool table's data
      {"M98 P100\r\nG65 P9010 A1", 2, 1},            // what a subprogram draws
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    Parcours p = Interpreter(c.texte);
    EXPECT_EQ(p.non_suivis.nombre, c.non_suivis);
    EXPECT_EQ(p.non_suivis.premiere_ligne, c.ligne);
  }
}

TEST(Figures, LeResumeTientEnQuatreVingtColonnes) {
  // 12 km of feed, 360 km of rapid, figures of nine digits.
  std::string t = "G1 F100\r\n";
  for (int i = 0; i < 12; ++i) t += std::string(i % 2 ? "X0" : "X999999") + "\r\n";
  t += "G0 Y-999999999 Z999999999\r\nG95 G1 X-999999999 Y999999999 Z-999999999\r\n";
  Parcours p = Interpreter(t);
  for (const std::string& l : {apercu::Texte_etendue(p), apercu::Texte_longueurs(p), apercu::Texte_notes(p),
                               apercu::Texte_blocs(p)}) {
    SCOPED_TRACE(l);
    EXPECT_LE(l.size(), 80u);
  }
  EXPECT_NE(apercu::Texte_longueurs(p).find(" km"), std::string::npos);
  EXPECT_EQ(apercu::Texte_longueurs(Interpreter("G1 X25000 F100")), " Travail 25 m en 4 h 10 min   Rapide 0 mm");
  EXPECT_EQ(apercu::Texte_longueurs(Interpreter("G1 X9999 F100")), " Travail 9999 mm en 1 h 40 min   Rapide 0 mm");
}

// ---- the seam: blocks executed one after the other, whatever read them

TEST(Interpretation, DesBlocsCalculesSontExecutesCommeLeTexte) {
  apercu::Interpretation machine;
  apercu::Bloc b;
  b.ligne = 7;
  b.mots = {{'G', 0, false}, {'X', 10, false}, {'Y', 0, false}};
  machine.executer(b);
  b.ligne = 8;
  b.mots = {{'G', 3, false}, {'X', -10, false}, {'I', -10, false}, {'F', 200, false}};
  machine.executer(b);
  EXPECT_NEAR(machine.position().x, -10, 1e-12);
  machine.sauter(9);
  Parcours p = machine.terminer();
  Parcours q = Interpreter("\r\n\r\n\r\n\r\n\r\n\r\nG0 X10 Y0\r\nG3 X-10 I-10 F200\r\nG1 X-.\r\n");
  EXPECT_NEAR(p.longueur_travail, 10 * PI, 1e-12);
  EXPECT_NEAR(p.longueur_travail, q.longueur_travail, 1e-12);
  EXPECT_NEAR(p.minutes, q.minutes, 1e-12);
  EXPECT_EQ(p.mouvements.back().ligne, 8);
  EXPECT_EQ(p.sautes.nombre, 1);
  EXPECT_EQ(p.sautes.premiere_ligne, 9);
  EXPECT_EQ(q.sautes.premiere_ligne, 9);
}

TEST(Interpretation, LesMotsDUneLigne) {
  apercu::Bloc b;
  ASSERT_EQ(apercu::Lire_bloc("N10 G33.1 X-1.5 z+0035000 (X9) F100 ; Y7", 4, b), apercu::Lecture::mots);
  EXPECT_EQ(b.ligne, 4);
  ASSERT_EQ(b.mots.size(), 4u);
  EXPECT_EQ(b.mots[0].lettre, 'G');
  EXPECT_NEAR(b.mots[0].valeur, 33.1, 1e-12);
  EXPECT_TRUE(b.mots[1].avec_point);
  EXPECT_EQ(b.mots[2].lettre, 'Z');
  EXPECT_EQ(b.mots[2].valeur, 35000);
  EXPECT_FALSE(b.mots[2].avec_point);
  EXPECT_EQ(apercu::Lire_bloc("  (seul)", 5, b), apercu::Lecture::vide);
  EXPECT_TRUE(b.mots.empty());
  EXPECT_EQ(apercu::Lire_bloc("G1 X#1", 6, b), apercu::Lecture::illisible);
}

}  // namespace
