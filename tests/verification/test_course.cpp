// The machine's travel checked along the program: which moves leave it, how the report says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commun/cp850.h"
#include "reglages/reglages.h"
#include "soutien/soutien.h"
#include "verification/course.h"

using soutien::c8;
using verification::Entree;
using verification::Regle;
using verification::Verification;
using verification::Verifier_avec_course;

namespace {

// The [machine] section of a settings file, read as the program reads it.
reglages::Machine machine(const std::string& lignes) {
  const reglages::Reglages r = reglages::lire_reglages("[machine]\n" + lignes, "QUEL_01.CFG");
  EXPECT_TRUE(r.messages.empty()) << lignes;
  return r.machine;
}

const std::string FRAISEUSE = "course_x = -10 800\ncourse_y = -30 30\ncourse_z = -200 100\n";
const std::string TOUR_DIAMETRE = "type = tour\nx = diametre\ncourse_x = 0 200\ncourse_z = -400 50\n";

const std::string ENTETE = " Erreur trouvée dans le programme ISO :\r\n\r\n";

struct Cas_course {
  const char* nom;
  std::string reglages;
  const char* programme;
  std::vector<std::string> entrees;  // the text of each entry, after its heading
};

void PrintTo(const Cas_course& c, std::ostream* os) { *os << c.nom; }

class Course : public ::testing::TestWithParam<Cas_course> {};

TEST_P(Course, EntreesDuRapport) {
  const Cas_course& c = GetParam();
  const texte::Texte programme(std::string(c.programme));
  const std::vector<Regle> aucune_regle;
  const Verification v = Verifier_avec_course(programme, &aucune_regle, machine(c.reglages), commun::sans_avancement());
  EXPECT_EQ(v.erreurs, static_cast<int>(c.entrees.size())) << v.rapport;
  ASSERT_EQ(v.entrees.size(), c.entrees.size()) << v.rapport;
  // Each entry from its start to the blank line before the next.
  for (size_t i = 0; i < c.entrees.size(); ++i) {
    const size_t debut = v.entrees[i].debut;
    const size_t fin = i + 1 < c.entrees.size() ? v.entrees[i + 1].debut - 4 : v.rapport.size();
    EXPECT_EQ(v.rapport.substr(debut, fin - debut), c8((ENTETE + c.entrees[i]).c_str()));
  }
  if (c.reglages.empty()) {
    EXPECT_EQ(v.rapport, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Course,
    ::testing::Values(
        Cas_course{"DroitAuDelaDeXMax", FRAISEUSE, "%\r\nO0001\r\nN10 G0 X0 Y0\r\nN20 G1 X812 F500\r\nN30 M30\r\n",
                   {" Le déplacement du bloc N20 (ligne 4) sort de la course en X : X 812 au-delà de 800."}},
        Cas_course{"EnDecaDeXMinSansNumero", FRAISEUSE, "G0 X5 Y0\nG1 X-12.5 F300\n",
                   {" Le déplacement de la ligne 2 sort de la course en X : X -12.5 en deçà de -10."}},
        // The block number of the nearest line above that has one.
        Cas_course{"NumeroAuDessus", FRAISEUSE, "N10 G0 X0 Y0\nG1 X900 F300\n",
                   {" Le déplacement du bloc N10 (ligne 2) sort de la course en X : X 900 au-delà de 800."}},
        // Both ends at Y0: the arc goes down to Y-40 on its way.
        Cas_course{"ArcParSonExtreme", FRAISEUSE, "N10 G0 X100 Y0\nN20 G3 X180 Y0 R40 F200\n",
                   {" Le déplacement du bloc N20 (ligne 2) sort de la course en Y : Y -40 en deçà de -30."}},
        Cas_course{"ArcParIJ", FRAISEUSE, "N10 G0 X100 Y0\nN20 G2 X180 Y0 I40 J0 F200\n",
                   {" Le déplacement du bloc N20 (ligne 2) sort de la course en Y : Y 40 au-delà de 30."}},
        // A full circle about X100 Y0 of radius 20 stays within Y -30 to 30.
        Cas_course{"CercleDedans", FRAISEUSE, "G0 X80 Y0\nG2 X80 Y0 I20 J0 F200\n", {}},
        // In machine coordinates the move is not checked (the tool change position).
        Cas_course{"G53NonVerifie", FRAISEUSE, "N10 G0 X0 Y0 Z50\nN20 G53 G0 Z-5\nN30 G53 X-400 Y300\n", {}},
        // Under a tool length the Z is the tool tip's: checked again after G49.
        Cas_course{"ZSousG43", FRAISEUSE,
                   "N10 G43 H1 Z150\nN20 G0 X10 Y10 Z120\nN30 G49\nN40 G0 Z130\nN50 G43 Z160 H2\n",
                   {" Le déplacement du bloc N40 (ligne 4) sort de la course en Z : Z 130 au-delà de 100."}},
        // X in diameter: X180 is within 200; X260 is not, though its radius 130 would be.
        Cas_course{"TourDiametre", TOUR_DIAMETRE, "N10 G0 X180 Z2\nN20 G1 Z-30 F0.2\nN30 X260\nN40 G0 Z60\n",
                   {" Le déplacement du bloc N30 (ligne 3) sort de la course en X : X 260 au-delà de 200.",
                    " Le déplacement du bloc N40 (ligne 4) sort de la course en Z : Z 60 au-delà de 50."}},
        // Once per axis and direction, the first move that leaves it.
        Cas_course{"UneFoisParAxeEtSens", FRAISEUSE,
                   "N10 G0 X900 Y0\nN20 X950\nN30 X-50\nN40 X-60 Y40\nN50 Y50\nN60 Y-35\nN70 Z-250\n",
                   {" Le déplacement du bloc N10 (ligne 1) sort de la course en X : X 900 au-delà de 800.",
                    " Le déplacement du bloc N30 (ligne 3) sort de la course en X : X -50 en deçà de -10.",
                    " Le déplacement du bloc N40 (ligne 4) sort de la course en Y : Y 40 au-delà de 30.",
                    " Le déplacement du bloc N60 (ligne 6) sort de la course en Y : Y -35 en deçà de -30.",
                    " Le déplacement du bloc N70 (ligne 7) sort de la course en Z : Z -250 en deçà de -200."}},
        // Only the axes given are checked.
        Cas_course{"AxeSansCourse", "course_z = -200 100\n", "G0 X5000 Y-5000 Z20\n", {}},
        // A program with parameters is run by the evaluator: the travel of the values computed.
        Cas_course{"Parametres", FRAISEUSE, "#1=400\nN10 G0 X0 Y0\nN20 G1 X[#1*2+12] F300\nM30\n",
                   {" Le déplacement du bloc N20 (ligne 3) sort de la course en X : X 812 au-delà de 800."}},
        // Inches: the figures in mm, as the settings give the travel.
        Cas_course{"Pouces", FRAISEUSE, "G20\nN10 G0 X32 Y0\n",
                   {" Le déplacement du bloc N10 (ligne 2) sort de la course en X : X 812.8 au-delà de 800."}},
        // No travel in the settings: nothing of it.
        Cas_course{"SansReglages", "", "N10 G0 X5000 Y-5000 Z900\nN20 G68 X0 Y0 R30\n", {}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Course, EntreeMeneALaLigneEtAuMot) {
  const texte::Texte programme(std::string("N10 G0 X0 Y0 (depart)\r\nN20 G1 Y10 X812 F500\r\nN30 G3 X732 Y10 I-40 J0\r\n"));
  const std::vector<Regle> aucune_regle;
  const Verification v = Verifier_avec_course(programme, &aucune_regle, machine("course_x = -10 800\ncourse_y = -30 45\n"),
                                              commun::sans_avancement());
  ASSERT_EQ(v.entrees.size(), 2u) << v.rapport;
  // The axis word of the line, X812.
  EXPECT_EQ(v.entrees[0], (Entree{0, 2, 34, 4}));
  EXPECT_EQ(programme.substr(v.entrees[0].position, v.entrees[0].longueur), "X812");
  // An arc's extreme in Y: its line has Y10, the farthest it goes is Y 50.
  EXPECT_NE(v.rapport.find(c8("du bloc N30 (ligne 3) sort de la course en Y : Y 50 au-delà de 45.")), std::string::npos)
      << v.rapport;
  EXPECT_EQ(v.entrees[1].ligne, 3u);
  EXPECT_EQ(programme.substr(v.entrees[1].position, v.entrees[1].longueur), "Y10");
}

TEST(Course, NotesDevantLesEntrees) {
  const texte::Texte programme(std::string("N10 G0 X0 Y0\nN20 G68 X0 Y0 R30\nN30 G1 X900 F300\nN40 G51 I2\n"));
  const Verification v = Verifier_avec_course(programme, nullptr, machine(FRAISEUSE), commun::sans_avancement());
  const std::string notes =
      c8(" Pas de fichier de vérification pour cette machine : seule la course est vérifiée.\r\n\r\n"
         " Déplacements non suivis : 2 blocs, le premier ligne 2 : la course n'y est pas vérifiée.\r\n\r\n");
  EXPECT_EQ(v.rapport, notes + c8((ENTETE + " Le déplacement du bloc N30 (ligne 3) sort de la course en X : X 900 au-delà de 800.").c_str()));
  ASSERT_EQ(v.entrees.size(), 1u);
  EXPECT_EQ(v.entrees[0].debut, notes.size());
  EXPECT_EQ(v.erreurs, 1);

  // One block not followed; no entry at all.
  const Verification w = Verifier_avec_course(texte::Texte(std::string("G0 X0\nG53 Z0\n")), nullptr, machine(FRAISEUSE),
                                              commun::sans_avancement());
  EXPECT_EQ(w.rapport, c8(" Pas de fichier de vérification pour cette machine : seule la course est vérifiée.\r\n\r\n"
                          " Déplacements non suivis : 1 bloc, ligne 2 : la course n'y est pas vérifiée."));
  EXPECT_TRUE(w.entrees.empty());
  EXPECT_EQ(w.erreurs, 0);
}

TEST(Course, AvecLesReglesApresElles) {
  const texte::Texte programme(std::string("%\nN10 G0 X0 Y0\nN20 M06\nN30 G1 X-20 F100\n"));
  const std::vector<Regle> table = {{"M06", "", "AV", "T#", "", "", ""}};
  const Verification v = Verifier_avec_course(programme, &table, machine(FRAISEUSE), commun::sans_avancement());
  EXPECT_EQ(v.erreurs, 2);
  ASSERT_EQ(v.entrees.size(), 2u);
  EXPECT_EQ(v.entrees[0].ligne, 3u);
  EXPECT_EQ(v.entrees[1].ligne, 4u);
  EXPECT_EQ(v.rapport.substr(v.entrees[1].debut),
            c8((ENTETE + " Le déplacement du bloc N30 (ligne 4) sort de la course en X : X -20 en deçà de -10.").c_str()));
  EXPECT_EQ(v.rapport.find(c8("Pas de fichier")), std::string::npos);
}

// A stop while the path is followed: nothing is reported.
TEST(Course, ArretNeDonneRien) {
  struct Arret : commun::Avancement {
    bool continuer(size_t, size_t) override { return false; }
  } arret;
  const Verification v = Verifier_avec_course(texte::Texte(std::string("G0 X900\n")), nullptr, machine(FRAISEUSE), arret);
  EXPECT_TRUE(v.arrete);
  EXPECT_TRUE(v.rapport.empty());
  EXPECT_TRUE(v.entrees.empty());
}

}  // namespace
