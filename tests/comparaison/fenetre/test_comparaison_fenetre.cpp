// The window Comparaison on the headless twin: a changed program against its file, the
// differences one after the other, back to a line, the manner remembered, the list printed;
// and the toolpath's comparison, where an arc written with R equals its I J form.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "commun/fichiers.h"
#include "comparaison/fenetre/comparaison.h"
#include "impression/impression.h"
#include "soutien/principale.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

namespace cf = comparaison::fenetre;
using soutien::c8;
using ui::Touche;

namespace {

// On disk: a contour with an arc. In the box: the same, changed by hand and not saved.
const std::string DISQUE =
    "%\r\n"
    "O0200 (CONTOUR)\r\n"
    "N10 G90 G54 G00 X0 Y0\r\n"
    "N20 M03 S2000\r\n"
    "N30 G01 Z-2. F100\r\n"
    "N40 X10. F300\r\n"
    "N50 G02 X20. Y10. R10.\r\n"
    "N60 G01 Y30.\r\n"
    "N70 M09\r\n"
    "N80 G00 Z50.\r\n"
    "N90 M30\r\n"
    "%\r\n";
const std::string ECRAN =
    "%\r\n"
    "O0200 (CONTOUR)\r\n"
    "N10 G90 G54 G00 X0 Y0\r\n"
    "N30 G01 Z-2. F100\r\n"
    "N40 X10.5 F300\r\n"
    "N50 G02 X20. Y10. R10.\r\n"
    "N60 G01 Y30.\r\n"
    "N65 X40.\r\n"
    "N70 M09\r\n"
    "N80 G00 Z50.\r\n"
    "N90 M30\r\n"
    "%\r\n";

struct Impression {
  std::string entete, corps, confirmation;
};

// The grid's rows as plain characters.
std::vector<std::string> rangs(const ui::Controle& g) {
  std::vector<std::string> r;
  const std::size_t l = static_cast<std::size_t>(g.largeur);
  for (std::size_t y = 0; y < static_cast<std::size_t>(g.hauteur); ++y) {
    std::string s;
    for (std::size_t x = 0; x < l && y * l + x < g.cases.size(); ++x) s += g.cases[y * l + x].caractere;
    r.push_back(s);
  }
  return r;
}

struct Banc {
  soutien::Repertoire_temporaire rep;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  ui::Fenetre quelmarf;
  cf::Demande demande;
  std::vector<Impression> impressions;

  Banc(const std::string& ecran_ = ECRAN, const std::string& disque = DISQUE) {
    ::setenv("XDG_STATE_HOME", rep.chemin("etat").c_str(), 1);
    quelmarf.nom = "Quelmarf";
    quelmarf.ajouter(ui::Genre::zone_texte, "Prgm_Iso", 0, 0, 20, 80, 1, 15).fixer_texte(ecran_);
    soutien::brancher_principale(app, quelmarf);
    demande.nom_gauche = "CONTOUR.CN";
    demande.nom_droite = "/atelier/CONTOUR.CN";
    demande.droite = disque;
    impression::Imprimer_a_la_place = [this](const std::string& e, const std::string& c, const std::string& q) {
      impressions.push_back({e, c, q});
    };
  }
  ~Banc() {
    impression::Imprimer_a_la_place = nullptr;
    ::unsetenv("XDG_STATE_HOME");
  }
  void montrer(std::function<void(ui::Fenetre&)> actions) {
    ecran.fenetre("Comparaison", std::move(actions));
    cf::Montrer_Comparaison(app, demande);
    EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
    EXPECT_TRUE(ecran.laissees_ouvertes().empty());
  }
  ui::Controle& prgm() { return app.Prgm_Iso(); }
};

TEST(Comparaison_fenetre, Cote_a_cote_puis_F8_et_Entree_sur_la_ligne) {
  Banc b;
  b.montrer([&](ui::Fenetre& f) {
    EXPECT_EQ(f.legende, "Comparaison");
    EXPECT_TRUE(f.maximisee);
    EXPECT_EQ(f["Titre_droite"].legende, " /atelier/CONTOUR.CN");
    const ui::Controle& g = f["Lignes"];
    EXPECT_EQ(g.largeur, 80);
    EXPECT_EQ(g.hauteur, 18);
    std::vector<std::string> r = rangs(g);
    // Left from column 0, right from column 40; the numbers in 4 columns.
    EXPECT_EQ(r[5].substr(0, 20), "  5 N40 X10.5 F300  ");
    EXPECT_EQ(r[5].substr(40, 20), "  6 N40 X10. F300   ");
    EXPECT_EQ(static_cast<unsigned char>(r[5][39]), 0xB3);
    // The differing word in the colours of its side, the rest of the line not.
    const std::size_t l = 80;
    EXPECT_EQ(g.cases[5 * l + 8].fond, 4) << "X10.5 on the left";
    EXPECT_EQ(g.cases[5 * l + 40 + 8].fond, 2) << "X10. on the right";
    EXPECT_EQ(g.cases[5 * l + 4].fond, 1) << "N40 is the same";
    // A line on one side only has nothing beside it.
    EXPECT_EQ(r[3].substr(0, 20), std::string(20, ' '));
    EXPECT_EQ(r[3].substr(40, 20), "  4 N20 M03 S2000   ");
    EXPECT_EQ(g.cases[3 * l + 40 + 6].fond, 2) << "added";
    EXPECT_EQ(r[8].substr(0, 12), "  8 N65 X40.");
    EXPECT_EQ(r[8].substr(40, 12), std::string(12, ' '));
    EXPECT_EQ(g.cases[8 * l + 6].fond, 4) << "removed";
    EXPECT_EQ(r[9].substr(0, 12), "  9 N70 M09 ");
    EXPECT_EQ(r[9].substr(40, 12), "  9 N70 M09 ");
    // The row in sight: its numbers stand out.
    EXPECT_EQ(g.cases[3 * l + 40 + 1].fond, 7);
    EXPECT_EQ(g.cases[4 * l + 40 + 1].fond, 1);
    const std::string totaux = c8(" 3 différences : 1 modifiée, 1 ajoutée, 1 retirée ; différence ");
    EXPECT_EQ(f["Totaux"].legende, totaux + "1 sur 3");
    EXPECT_EQ(f.focus, "Lignes");

    ui::presser_raccourci(f, Touche::f8);
    EXPECT_EQ(f["Totaux"].legende, totaux + "2 sur 3");
    ui::presser_raccourci(f, Touche::f8);
    EXPECT_EQ(f["Totaux"].legende, totaux + "3 sur 3");
    ui::presser_raccourci(f, Touche::f8);
    EXPECT_EQ(b.ecran.sonneries(), 1) << "no difference after the last";
    ui::presser_raccourci(f, Touche::maj_f8);
    EXPECT_EQ(f["Totaux"].legende, totaux + "2 sur 3");
    ui::presser_raccourci(f, Touche::maj_f8);
    EXPECT_EQ(f["Totaux"].legende, totaux + "1 sur 3");
    // On N20 M03 S2000, only on the right: the nearest line on the left, before it (line 3).
    f["Lignes"].sur_entree();
  });
  EXPECT_EQ(b.prgm().ligne_colonne().ligne, 3u);
  EXPECT_EQ(b.prgm().texte.chaine(), ECRAN) << "the program is not touched";
}

TEST(Comparaison_fenetre, Les_fleches_font_defiler_les_deux_cotes) {
  std::string long_g, long_d;
  for (int i = 1; i <= 100; ++i) {
    long_g += "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i) + ".\r\n";
    long_d += "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i == 50 ? 99 : i) + ".\r\n";
  }
  Banc b(long_g, long_d);
  b.montrer([&](ui::Fenetre& f) {
    // The only difference, line 50, in sight a third from the top.
    std::vector<std::string> r = rangs(f["Lignes"]);
    EXPECT_EQ(r[6].substr(0, 16), " 50 N500 G01 X50");
    EXPECT_EQ(r[6].substr(40, 16), " 50 N500 G01 X99");
    ui::taper(f, "Lignes", {Touche::debut, 0});
    EXPECT_EQ(rangs(f["Lignes"])[0].substr(0, 8), "  1 N10 ");
    for (int i = 0; i < 20; ++i) ui::taper(f, "Lignes", {Touche::bas, 0});
    r = rangs(f["Lignes"]);
    EXPECT_EQ(r[0].substr(0, 8), "  4 N40 ");
    EXPECT_EQ(r[0].substr(40, 8), "  4 N40 ");
    ui::taper(f, "Lignes", {Touche::page_bas, 0});
    EXPECT_EQ(rangs(f["Lignes"])[0].substr(40, 8), " 21 N210");
    ui::taper(f, "Lignes", {Touche::droite, 0});
    EXPECT_EQ(rangs(f["Lignes"])[0].substr(0, 8), " 21  X21") << "the text from column 8";
    f["Lignes"].sur_entree();
  });
  EXPECT_EQ(b.prgm().ligne_colonne().ligne, 38u);
}

TEST(Comparaison_fenetre, Le_mode_choisi_est_retenu) {
  Banc b;
  const std::string memoire = b.rep.chemin("etat") + "/quelmar/comparaison.conf";
  b.montrer([&](ui::Fenetre& f) {
    EXPECT_EQ(f["Mode"].legende, "&Mode : mots");
    ui::cliquer(f, "Mode");
    EXPECT_EQ(f["Mode"].legende, c8("&Mode : tolérance"));
    ui::cliquer(f, "Mode");
    EXPECT_EQ(f["Mode"].legende, "&Mode : parcours");
    // N20 M03 moves nothing; N40 X10.5 moves the tool elsewhere, and so the arc after it
    // (same end, its centre found from another start); N65 X40. is a move of its own, and
    // the rapid after it goes up from another place.
    EXPECT_EQ(f["Totaux"].legende.substr(0, 14), c8(" 4 différences"));
    // Within these, the arc's centre and N40 are the same.
    f["Tolerances"].fixer_texte("X=0.6,Y=0.1");
    f["Tolerances"].sur_entree();
    EXPECT_EQ(f["Totaux"].legende.substr(0, 14), c8(" 2 différences"));
    ui::cliquer(f, "Fermer");
  });
  EXPECT_EQ(b.rep.lire("etat/quelmar/comparaison.conf"), "mode = parcours\ntolerances = X=0.6,Y=0.1\n");
  b.montrer([&](ui::Fenetre& f) {
    EXPECT_EQ(f["Mode"].legende, "&Mode : parcours");
    EXPECT_EQ(f["Tolerances"].texte.chaine(), "X=0.6,Y=0.1");
    ui::cliquer(f, "Fermer");
  });
  // A file that is not the window's own is ignored, whole.
  b.rep.ecrire("etat/quelmar/comparaison.conf", "mode = parcours\ncouleur = rouge\n");
  b.montrer([&](ui::Fenetre& f) {
    EXPECT_EQ(f["Mode"].legende, "&Mode : mots");
    EXPECT_EQ(f["Tolerances"].texte.chaine(), "F=1,X=0.001,Y=0.001,Z=0.001");
    ui::cliquer(f, "Fermer");
  });
  EXPECT_EQ(b.prgm().ligne_colonne().ligne, 1u) << "Fermer leaves the caret";
}

TEST(Comparaison_fenetre, Une_tolerance_illisible_est_dite) {
  Banc b;
  b.ecran.fenetre("Comparaison", [&](ui::Fenetre& f) {
    f["Tolerances"].fixer_texte("X=abc");
    f["Tolerances"].sur_entree();
    EXPECT_EQ(f["Totaux"].legende.substr(0, 14), c8(" 3 différences"));
    EXPECT_EQ(f["Tolerances"].texte.chaine(), "X=abc") << "left for the user to mend";
    ui::cliquer(f, "Fermer");
  });
  b.ecran.repondre("Comparaison", ui::Reponse::ok);
  cf::Montrer_Comparaison(b.app, b.demande);
  EXPECT_TRUE(b.ecran.script_epuise());
  ASSERT_EQ(b.ecran.messages().size(), 1u);
  EXPECT_EQ(b.ecran.messages()[0].texte, c8("Tolérance illisible : X=abc"));
}

TEST(Comparaison_fenetre, Imprimer_la_liste_des_differences) {
  Banc b;
  b.montrer([&](ui::Fenetre& f) {
    ui::cliquer(f, "Imprimer");
    ui::cliquer(f, "Fermer");
  });
  ASSERT_EQ(b.impressions.size(), 1u);
  EXPECT_EQ(b.impressions[0].entete, "Comparaison de CONTOUR.CN et /atelier/CONTOUR.CN (mots)");
  EXPECT_EQ(b.impressions[0].corps, c8("3 différences : 1 modifiée, 1 ajoutée, 1 retirée\r\n\r\n"
                                       "après ligne 3 / ligne 4 : + N20 M03 S2000\r\n"
                                       "ligne 5 / ligne 6 : X10.5 -> X10.\r\n"
                                       "ligne 8 / après ligne 8 : - N65 X40.\r\n"));
  EXPECT_EQ(b.impressions[0].confirmation, c8("Imprimer la liste des différences ?"));
}

TEST(Comparaison_fenetre, Arretee_a_l_ouverture_pas_de_fenetre) {
  Banc b;
  b.ecran.arreter_travail(c8("Comparaison des programmes"), 0);
  cf::Montrer_Comparaison(b.app, b.demande);
  ASSERT_EQ(b.ecran.vues().size(), 1u);
  EXPECT_TRUE(b.ecran.laissees_ouvertes().empty());
  EXPECT_TRUE(b.ecran.script_epuise());
}

// ---- The toolpath's comparison

struct Cas_parcours {
  const char* nom;
  std::string gauche, droite;
  std::size_t differences_parcours, differences_mots;
};

const std::string DEBUT = "G90 G17 G00 X0 Y0\nG01 X10. Y0 F300\n";

class Parcours : public ::testing::TestWithParam<Cas_parcours> {};

TEST_P(Parcours, Egal_ou_non) {
  const Cas_parcours& c = GetParam();
  comparaison::Options o;
  const auto p = cf::comparer_selon(c.gauche, c.droite, cf::Maniere::parcours, o, commun::sans_avancement());
  const auto m = cf::comparer_selon(c.gauche, c.droite, cf::Maniere::mots, o, commun::sans_avancement());
  EXPECT_EQ(p.differences(), c.differences_parcours);
  EXPECT_EQ(m.differences(), c.differences_mots);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Parcours,
    ::testing::Values(
        // The same quarter circle, centre X10 Y10.
        Cas_parcours{"arc_R_contre_IJ", DEBUT + "G03 X20. Y10. R10.\n", DEBUT + "G03 X20. Y10. I0 J10.\n", 0, 1},
        // The other way round the same ends.
        Cas_parcours{"sens_contraire", DEBUT + "G03 X20. Y10. R10.\n", DEBUT + "G02 X20. Y10. R10.\n", 1, 1},
        // The long way: same ends, another centre.
        Cas_parcours{"grand_arc", DEBUT + "G03 X20. Y10. R10.\n", DEBUT + "G03 X20. Y10. R-10.\n", 1, 1},
        // A feed and a rapid to the same point.
        Cas_parcours{"avance_contre_rapide", DEBUT + "G01 X30.\n", DEBUT + "G00 X30.\n", 1, 1},
        // Comments, a spindle and a coolant word move nothing.
        Cas_parcours{"rien_ne_bouge", DEBUT + "M08\nX30.\n", DEBUT + "(ARROSAGE)\nM09\nX30.\n", 0, 1},
        // Within 0.001, and 0.0011 beyond it.
        Cas_parcours{"tolerance", DEBUT + "X30.\nY5.\n", DEBUT + "X30.0009\nY5.0011\n", 1, 2},
        // Split in two blocks: one move more, the other the same.
        Cas_parcours{"coupe_en_deux", DEBUT + "X30. Y5.\n", DEBUT + "X30.\nY5.\n", 1, 2}),
    [](const auto& i) { return std::string(i.param.nom); });

TEST(Parcours, Les_lignes_qui_ne_bougent_rien_restent_cote_a_cote) {
  const std::string g = DEBUT + "(A)\nX30.\n", d = DEBUT + "(B)\nX31.\n";
  const auto r = cf::comparer_parcours(g, d, comparaison::tolerances_par_defaut(), commun::sans_avancement());
  ASSERT_EQ(r.rangees.size(), 4u);
  EXPECT_EQ(r.rangees[2].genre, comparaison::Genre::egal);
  EXPECT_EQ(r.rangees[2].gauche, 2u);
  EXPECT_EQ(r.rangees[2].droite, 2u);
  EXPECT_EQ(r.rangees[3].genre, comparaison::Genre::modifiee);
  EXPECT_EQ(comparaison::liste_differences(r, g, d), std::vector<std::string>{"ligne 4 / ligne 4 : X30. -> X31."});
}

TEST(Parcours, Arret) {
  struct Stop : commun::Avancement {
    bool continuer(std::size_t, std::size_t) override { return false; }
  } stop;
  EXPECT_TRUE(cf::comparer_parcours(DEBUT, DEBUT, {}, stop).arrete);
}

TEST(Maniere, Noms) {
  for (cf::Maniere m : {cf::Maniere::texte, cf::Maniere::mots, cf::Maniere::tolerance, cf::Maniere::parcours}) {
    cf::Maniere lue = cf::Maniere::texte;
    EXPECT_TRUE(cf::lire_maniere(cf::nom_maniere(m), lue));
    EXPECT_EQ(lue, m);
  }
  cf::Maniere m;
  EXPECT_TRUE(cf::lire_maniere(c8("tolérance"), m));
  EXPECT_EQ(m, cf::Maniere::tolerance);
  EXPECT_FALSE(cf::lire_maniere("dessin", m));
}

}  // namespace
