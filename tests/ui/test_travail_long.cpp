// A long operation's work: what it may be given, the thread it runs on, and the forms' thread
// that every setter of a control checks.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "commun/avancement.h"
#include "texte/texte.h"
#include "ui/application.h"
#include "ui/sans_ecran/ecran_test.h"

namespace {

// What the types let through, checked as the program is built.
auto compte = [](commun::Avancement&, const texte::Texte& t) { return t.size(); };
using Compte = decltype(compte);
static_assert(ui::Travail<Compte, texte::Texte>);
static_assert(ui::Travail<size_t (*)(commun::Avancement&, const texte::Texte&), texte::Texte>);
// Inputs through which nothing is written are taken: a pointer to const, a view.
auto lit = [](commun::Avancement&, const char* const& s, const std::string_view& v) { return *s + v.size(); };
static_assert(ui::Travail<decltype(lit), const char*, std::string_view>);

// A control, a window or the application is no input, nor a way to write to anything.
auto controle = [](commun::Avancement&, const ui::Controle& c) { return c.texte.size(); };
static_assert(!ui::Travail<decltype(controle), ui::Controle>);
auto fenetre = [](commun::Avancement&, const ui::Fenetre& f) { return f.controles.size(); };
static_assert(!ui::Travail<decltype(fenetre), ui::Fenetre>);
auto application = [](commun::Avancement&, const ui::Application& a) { return a.presse_papiers.size(); };
static_assert(!ui::Travail<decltype(application), ui::Application>);
auto pointeur = [](commun::Avancement&, texte::Texte* const& t) { return t->size(); };
static_assert(!ui::Travail<decltype(pointeur), texte::Texte*>);
auto partage = [](commun::Avancement&, const std::shared_ptr<texte::Texte>& t) { return t->size(); };
static_assert(!ui::Travail<decltype(partage), std::shared_ptr<texte::Texte>>);
auto vers_controle = [](commun::Avancement&, const ui::Controle* const& c) { return c->texte.size(); };
static_assert(!ui::Travail<decltype(vers_controle), const ui::Controle*>);
// A work returns its result.
auto rien = [](commun::Avancement&) {};
static_assert(!ui::Travail<decltype(rien)>);

// A capture, of a reference above all, is what a work may not have.
TEST(Travail, UneCaptureNEstPasUnTravail) {
  texte::Texte t("N10 G0 X5\r\n");
  size_t n = 0;
  auto tout = [&](commun::Avancement&) { return t.size() + n; };
  auto par_reference = [&t](commun::Avancement&) { return t.size(); };
  auto par_valeur = [n](commun::Avancement&) { return n; };
  static_assert(!ui::Travail<decltype(tout)>);
  static_assert(!ui::Travail<decltype(par_reference)>);
  static_assert(!ui::Travail<decltype(par_valeur)>);
  // The same work, its text given as its input, is one.
  auto donne = [](commun::Avancement&, const texte::Texte& texte) { return texte.size(); };
  static_assert(ui::Travail<decltype(donne), texte::Texte>);
  EXPECT_EQ(donne(commun::sans_avancement(), t), tout(commun::sans_avancement()));
}

struct Travail_long : ::testing::Test {
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
};

TEST_F(Travail_long, LeTravailTourneSurUnFilASoiEtRendSonResultat) {
  const texte::Texte t("N10 G0 X5\r\nN20 M30\r\n");
  struct Vu {
    std::thread::id fil;
    bool sur_les_formes = true;
    size_t taille = 0;
  };
  auto fin = app.ecran.travail_long(
      "Essai",
      [](commun::Avancement& a, const texte::Texte& texte) {
        a.continuer(1, 2);
        return Vu{std::this_thread::get_id(), ui::sur_le_fil_des_formes(), texte.size()};
      },
      t);
  ASSERT_TRUE(fin);
  EXPECT_NE(fin->fil, std::this_thread::get_id());
  EXPECT_FALSE(fin->sur_les_formes);
  EXPECT_EQ(fin->taille, t.size());
  EXPECT_TRUE(ui::sur_le_fil_des_formes());
}

TEST_F(Travail_long, ArreteLeResultatResteMaisLaFinLeDit) {
  ecran.arreter_travail("Essai", 0.5);
  auto fin = app.ecran.travail_long("Essai", [](commun::Avancement& a) {
    int vus = 0;
    for (size_t i = 0; i < 10 && a.continuer(i, 10); ++i) ++vus;
    return vus;
  });
  EXPECT_FALSE(fin);
  EXPECT_TRUE(fin.arrete);
  ASSERT_TRUE(fin.resultat.has_value());
  EXPECT_EQ(*fin, 5);
}

TEST_F(Travail_long, LesEtapesSontEntenduesSurLeFilDesFormes) {
  std::vector<size_t> etapes;
  bool toujours_sur_les_formes = true;
  auto fin = app.ecran.travail_long_par_etapes(
      "Essai",
      [&](size_t n) {
        etapes.push_back(n);
        toujours_sur_les_formes = toujours_sur_les_formes && ui::sur_le_fil_des_formes();
      },
      [](commun::Avancement& a) {
        for (size_t n = 1; n <= 3; ++n) a.etape(n);
        return 0;
      });
  EXPECT_TRUE(fin);
  EXPECT_EQ(etapes, (std::vector<size_t>{1, 2, 3}));
  EXPECT_TRUE(toujours_sur_les_formes);
}

TEST_F(Travail_long, UneErreurDuTravailRevientALAppelant) {
  EXPECT_THROW(app.ecran.travail_long("Essai", [](commun::Avancement&) -> int { throw std::runtime_error("disque"); }),
               std::runtime_error);
}

// Reached only through a global: the types leave no other way to a control.
[[maybe_unused]] ui::Controle* cible = nullptr;

TEST_F(Travail_long, UnControleToucheParLeTravailArreteLeProgramme) {
#ifdef NDEBUG
  GTEST_SKIP() << "la vérification du fil des formes n'existe qu'en mise au point";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ui::Fenetre f;
  cible = &f.ajouter(ui::Genre::etiquette, "Action", 0, 0, 1, 20, 7, 0);
  // On the forms' thread the setters act.
  cible->fixer_legende("avant");
  EXPECT_DEATH(app.ecran.travail_long("Essai",
                                      [](commun::Avancement&) {
                                        cible->fixer_legende("pendant");
                                        return 0;
                                      }),
               "fil");
  EXPECT_DEATH(app.ecran.travail_long("Essai",
                                      [](commun::Avancement&) {
                                        cible->montrer(false);
                                        return 0;
                                      }),
               "fil");
  EXPECT_EQ(cible->legende, "avant");
#endif
}

}  // namespace
