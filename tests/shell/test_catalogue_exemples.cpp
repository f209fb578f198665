// The machine files bundled in exemples/: every function of their catalogues can be reached,
// expanded and inserted.
#include <filesystem>
#include <map>

#include "commun/fichiers.h"
#include "commun/lignes.h"
#include "outils_catalogue.h"

using namespace essai;

namespace {

// A user who answers every input box with the lower bound it shows, or a word when it
// shows none. Any other box or window is recorded, never answered.
struct Ecran_bornes : ui::Ecran {
  int saisies = 0;
  std::vector<std::string> autres;

  ui::Reponse message(std::string_view titre, std::string_view, ui::Boutons) override {
    autres.emplace_back(titre);
    return ui::Reponse::ok;
  }
  std::string saisie(std::string_view, std::string_view invite) override {
    // A bound that no answer satisfies would ask for ever: give up after a while.
    if (++saisies > 1000) return "";
    size_t d = invite.find("( ");
    size_t f = invite.find(" <= valeur <= ");
    if (d == std::string_view::npos || f == std::string_view::npos) return "A1";
    return std::string(invite.substr(d + 2, f - d - 2));
  }
  void modal(ui::Fenetre& f) override { autres.push_back(f.nom); }
  void executer(ui::Fenetre& f) override { autres.push_back(f.nom); }
  void couleurs_interface(const std::array<int, 18>&) override {}
  void sonnerie() override {}
};

struct Exemple : ::testing::TestWithParam<const char*> {
  soutien::Repertoire_temporaire rep;
  Ecran_bornes ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> fenetre = shell::creer_Quelmarf(app, etat);
  ui::Fenetre& f = *fenetre;
  std::string contenu;
  int profondeur = 0;
  int fonctions = 0;

  void SetUp() override {
    std::filesystem::copy_file(std::string(QUELMAR_EXEMPLES) + "/" + GetParam(), rep.chemin(GetParam()));
    ASSERT_TRUE(commun::lire_fichier(GetParam(), contenu).ok());
    etat.Fichier_machine = GetParam();
  }

  // The first line of the file that holds titre: a function must be found on its own line,
  // or its code would be taken from an earlier one.
  std::string premiere_ligne_avec(const std::string& titre) {
    for (std::string_view l : commun::decouper_lignes(contenu))
      if (l.find(titre) != std::string_view::npos) return std::string(l);
    return "";
  }

  void parcourir(int niveau, const std::string& titre) {
    SCOPED_TRACE(commun::utf8(titre));
    profondeur = std::max(profondeur, niveau);
    int r = niveau < 4 ? catalogue::fenetre::Charger_sous_fonctions(app, etat.Fichier_machine, niveau + 1, titre) : 0;
    ASSERT_GE(r, 0);
    if (r > 0) {
      Textes entrees = f["Liste_Fct" + std::to_string(niveau + 1)].entrees;
      for (const auto& e : entrees) parcourir(niveau + 1, e);
      return;
    }
    ++fonctions;
    EXPECT_EQ(premiere_ligne_avec(titre), std::string(niveau - 1, '|') + titre);
    std::string modele = catalogue::fenetre::Lire_code_fonction(app, etat.Fichier_machine, titre);
    ASSERT_FALSE(modele.empty());
    size_t dieses = std::count(modele.begin(), modele.end(), '#');
    EXPECT_EQ(dieses % 2, 0u) << commun::utf8(modele);
    int avant = ecran.saisies;
    std::string texte = catalogue::fenetre::Developper_modele(app, modele);
    // One box per field: each lower bound shown is accepted at once.
    EXPECT_EQ(static_cast<size_t>(ecran.saisies - avant), dieses / 2);
    EXPECT_EQ(texte.find('#'), std::string::npos) << commun::utf8(texte);
    size_t taille = f["Prgm_Iso"].texte.size();
    catalogue::fenetre::Inserer_blocs(app, texte);
    EXPECT_GT(f["Prgm_Iso"].texte.size(), taille + 2);
  }
};

TEST_P(Exemple, ChaqueLigneEstBienFormee) {
  auto lignes = commun::decouper_lignes(contenu);
  ASSERT_GT(lignes.size(), 2u);
  EXPECT_EQ(lignes[0].substr(0, 2), "' ");
  // CR LF everywhere, no blank lines, nothing indented, no trailing blanks.
  size_t crlf = 0;
  for (size_t i = contenu.find("\r\n"); i != std::string::npos; i = contenu.find("\r\n", i + 2)) ++crlf;
  EXPECT_EQ(crlf, lignes.size());
  EXPECT_EQ(std::count(contenu.begin(), contenu.end(), '\n'), static_cast<long>(crlf));
  for (std::string_view l : lignes) {
    ASSERT_FALSE(l.empty());
    EXPECT_NE(l.front(), ' ') << commun::utf8(l);
    EXPECT_NE(l.back(), ' ') << commun::utf8(l);
  }
}

TEST_P(Exemple, ToutesLesFonctionsSeDeveloppentEtSInserent) {
  int n = catalogue::fenetre::Charger_fonctions(app, etat.Fichier_machine);
  ASSERT_GT(n, 0);
  Textes titres = f["Liste_Fct1"].entrees;
  for (const auto& t : titres) {
    ASSERT_FALSE(t.empty());
    parcourir(1, t);
  }
  EXPECT_TRUE(ecran.autres.empty());
  EXPECT_GE(fonctions, 15);
  EXPECT_GE(profondeur, std::string(GetParam()) == "QUEL_01.DAT" ? 4 : 3);
  // The numbered blocks follow one another by 10 across all the insertions.
  long attendu = 10;
  const std::string programme = f["Prgm_Iso"].texte;
  for (std::string_view l : commun::decouper_lignes(programme)) {
    if (l.empty() || l[0] != 'N') continue;
    EXPECT_EQ(l.substr(0, l.find(' ')), "N" + std::to_string(attendu));
    attendu += 10;
  }
  EXPECT_GT(attendu, 100);
}

INSTANTIATE_TEST_SUITE_P(Machines, Exemple, ::testing::Values("QUEL_01.DAT", "QUEL_02.DAT"),
                         [](const auto& i) { return std::string(i.param).substr(0, 7); });

TEST(Exemples, LesMachinesLesListe) {
  soutien::Repertoire_temporaire rep;
  for (const char* nom : {"QUEL_01.DAT", "QUEL_02.DAT"})
    std::filesystem::copy_file(std::string(QUELMAR_EXEMPLES) + "/" + nom, rep.chemin(nom));
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  auto quelmarf = shell::creer_Quelmarf(app, etat);
  Textes machines;
  ecran.fenetre("LesMachines", [&](ui::Fenetre& m) {
    machines = m["ListeMachines"].entrees;
    ui::double_cliquer(m, "ListeMachines", 1);
  });
  catalogue::fenetre::Montrer_LesMachines(app, etat.Fichier_machine);
  EXPECT_EQ(machines, (Textes{" Fraiseuse 3 axes", " Tour 2 axes"}));
  EXPECT_EQ(quelmarf->legende, "Quelmar  (Tour 2 axes)");
}

}  // namespace
