// The window Apercu1 without the main window: from block to block with PgDn and PgUp, the
// block's line under the drawing, Enter back to the text; the machine's settings read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apercu/fenetre/apercu.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;
using ui::Frappe;
using ui::Touche;

namespace {

// Lines 1 to 9; line 4 and 7 make no move, line 6 makes the two moves of a drilling cycle's
// hole (and more).
const std::string PROGRAMME =
    "%\r\n"
    "N10 G0 X0 Y0 Z5\r\n"
    "N20 G1 Z-1 F200\r\n"
    "(POCHE)\r\n"
    "N30 X40\r\n"
    "N40 G81 X20 Y20 Z-5 R2\r\n"
    "N50 G80\r\n"
    "N60 G0 Z5\r\n"
    "N70 M30\r\n";

int accent(const ui::Controle& d) {
  int n = 0;
  for (const auto& c : d.cellules)
    if (c.trait == ui::Trait::accent) n += __builtin_popcount(c.points);
  return n;
}

struct Fenetre : ::testing::Test {
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  std::vector<int> allees;
  std::unique_ptr<ui::Fenetre> ouvrir(size_t curseur) {
    return apercu::fenetre::creer_Apercu1(app, PROGRAMME, curseur, {}, [this](int l) { allees.push_back(l); });
  }
};

TEST_F(Fenetre, PgSuivEtPgPrecVontDeBlocEnBloc) {
  auto f = ouvrir(PROGRAMME.find("(POCHE)"));
  ui::Controle& d = (*f)["Dessin"];
  // On the caret's block, which makes no move.
  EXPECT_EQ((*f)["Bloc"].legende, " Ligne 4 : (POCHE) (sans mouvement)");
  EXPECT_EQ(accent(d), 0);
  struct Pas {
    Touche touche;
    const char* ligne;
  } pas[] = {
      {Touche::page_bas, " Ligne 5 : N30 X40"},
      {Touche::page_bas, " Ligne 6 : N40 G81 X20 Y20 Z-5 R2"},
      {Touche::page_bas, " Ligne 8 : N60 G0 Z5"},  // line 7 makes no move
      {Touche::page_bas, " Ligne 8 : N60 G0 Z5"},  // the last: it stays
      {Touche::page_haut, " Ligne 6 : N40 G81 X20 Y20 Z-5 R2"},
      {Touche::page_haut, " Ligne 5 : N30 X40"},
      {Touche::page_haut, " Ligne 3 : N20 G1 Z-1 F200"},
      {Touche::page_haut, " Ligne 2 : N10 G0 X0 Y0 Z5"},
      {Touche::page_haut, " Ligne 2 : N10 G0 X0 Y0 Z5"},  // the first: it stays
  };
  for (const auto& p : pas) {
    ui::taper(*f, "Dessin", {p.touche});
    EXPECT_EQ((*f)["Bloc"].legende, p.ligne);
  }
  // The accent follows: N30's stroke across the pocket.
  ui::taper(*f, "Dessin", {Touche::page_bas});
  ui::taper(*f, "Dessin", {Touche::page_bas});
  EXPECT_EQ((*f)["Bloc"].legende, " Ligne 5 : N30 X40");
  EXPECT_GT(accent(d), 60);
  EXPECT_TRUE(allees.empty());
  // Enter: the window closes, the text is told the line.
  ui::taper(*f, "Dessin", {Touche::aucune, '\r'});
  EXPECT_TRUE(f->dechargee);
  EXPECT_EQ(allees, std::vector<int>{5});
}

TEST_F(Fenetre, PgPrecDepuisUnBlocSansMouvement) {
  auto f = ouvrir(PROGRAMME.find("N50"));
  EXPECT_EQ((*f)["Bloc"].legende, " Ligne 7 : N50 G80 (sans mouvement)");
  ui::taper(*f, "Dessin", {Touche::page_haut});
  EXPECT_EQ((*f)["Bloc"].legende, " Ligne 6 : N40 G81 X20 Y20 Z-5 R2");
  ui::taper(*f, "Dessin", {Touche::aucune, '\r'});
  EXPECT_EQ(allees, std::vector<int>{6});
}

TEST_F(Fenetre, LesReglagesDeLaMachineComptent) {
  reglages::Machine m;
  m.rapide = 5000;
  m.nombres_sans_point = reglages::Nombres_sans_point::microns;
  auto f = apercu::fenetre::creer_Apercu1(app, "G0 X50000 Y20000\r\nG1 X0 F100\r\n", 0, m);
  EXPECT_EQ((*f)["Etendue"].legende, c8(" Etendue   X 0 à 50   Y 0 à 20   Z 0 à 0"));
  EXPECT_EQ((*f)["Longueurs"].legende, " Travail 50 mm en 30 s   Rapide 53.9 mm");
  EXPECT_EQ((*f)["Notes"].legende, " Temps total 31 s (rapides)");
  // Without them, a number without a point is taken as written, and the summary asks.
  auto g = apercu::fenetre::creer_Apercu1(app, "G0 X50000 Y20000\r\nG1 X0 F100\r\n", 0);
  EXPECT_EQ((*g)["Notes"].legende, " (nombres sans point ? voir nombres_sans_point)");
}

}  // namespace

namespace {

// A loop of three passes: line 3 makes each pass's stroke, further each time.
TEST_F(Fenetre, PgSuivSuitLOrdreDeLExecution) {
  const std::string boucle =
      "#1=1\r\nWHILE[#1LE3]DO1\r\nG1 X[#1*30] Y[#1*10] F100\r\nG0 Y0\r\n#1=#1+1\r\nEND1\r\nM30\r\n";
  auto f = apercu::fenetre::creer_Apercu1(app, boucle, 0, {}, [this](int l) { allees.push_back(l); });
  ui::Controle& d = (*f)["Dessin"];
  const char* lignes[] = {" Ligne 3 : G1 X[#1*30] Y[#1*10] F100", " Ligne 4 : G0 Y0",
                          " Ligne 3 : G1 X[#1*30] Y[#1*10] F100", " Ligne 4 : G0 Y0",
                          " Ligne 3 : G1 X[#1*30] Y[#1*10] F100"};
  std::vector<int> accents;
  for (const char* l : lignes) {
    ui::taper(*f, "Dessin", {Touche::page_bas});
    EXPECT_EQ((*f)["Bloc"].legende, l);
    accents.push_back(accent(d));
  }
  // Only the pass reached is accented: the third stroke of line 3 is longer than the first,
  // and less than all three together.
  EXPECT_GT(accents[0], 0);
  EXPECT_GT(accents[4], accents[0]);
  ui::taper(*f, "Dessin", {Touche::page_haut});
  ui::taper(*f, "Dessin", {Touche::page_haut});
  EXPECT_EQ((*f)["Bloc"].legende, lignes[2]);
  EXPECT_EQ(accent(d), accents[2]);
  // Opened on line 3, every pass of it is accented.
  auto g = apercu::fenetre::creer_Apercu1(app, boucle, boucle.find("G1"), {}, {});
  EXPECT_GT(accent((*g)["Dessin"]), accents[0] + accents[2]);
  EXPECT_NE((*f)["Blocs"].legende.find(c8("exécutés")), std::string::npos);
}

}  // namespace
