// The F4 command in the main window, and the box of references naming no block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renumerotation/fenetre/renumerotation.h"
#include "soutien/renumerotation_fenetre.h"
#include "soutien/principale.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;
using ui::Reponse;

namespace {

// The box that lists them, with their lines, one of them too.
TEST(Renumerotation, TexteDesReferencesPerdues) {
  const std::string message = c8("Correspondance de blocs non trouvée. La renumérotation ne sera pas complète");
  using renumerotation::Reference_perdue;
  using soutien::Texte_references_perdues;
  EXPECT_EQ(Texte_references_perdues({{3, "N99"}}), message + "\r\n\r\nLigne 3 : N99");
  EXPECT_EQ(Texte_references_perdues({{3, "N99"}, {12, "GOTO 7"}}),
            message + "\r\n\r\nLigne 3 : N99\r\nLigne 12 : GOTO 7");
  std::vector<Reference_perdue> onze;
  for (size_t i = 1; i <= 11; ++i) onze.push_back({i * 100, "P" + std::to_string(i)});
  std::string attendu = message + "\r\n";
  for (size_t i = 1; i <= 10; ++i) attendu += "\r\nLigne " + std::to_string(i * 100) + " : P" + std::to_string(i);
  EXPECT_EQ(Texte_references_perdues(onze), attendu + "\r\n... et 1 autre.");
  onze.push_back({1300, "Q1"});
  EXPECT_EQ(Texte_references_perdues(onze), attendu + "\r\n... et 2 autres.");
  // A huge reference is cut, so that the box still fits the screen.
  std::string longue = "N" + std::string(500, '9');
  std::string texte = Texte_references_perdues({{1, longue}, {2, "N8"}});
  EXPECT_EQ(texte, message + "\r\n\r\nLigne 1 : N" + std::string(36, '9') + "...\r\nLigne 2 : N8");
}

// ---- The F4 command in the main window

// Built on use: globals would depend on the order of initialisation across files.
struct Textes_commande {
  std::string titre = c8("Renumérotation des blocs");
  std::string question = c8(
      "Cette fonction va renuméroter les blocs par pas de 10.\r\n"
      "Ctrl+Z annule cette opération.\r\n"
      "Souhaitez-vous continuer ?");
  std::string probleme = c8("Problème !");
  std::string non_trouvee =
      c8("Correspondance de blocs non trouvée. La renumérotation ne sera pas complète");
  std::string impossible = c8("Renumérotation impossible");
};

struct Commande : ::testing::Test {
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  ui::Fenetre quelmarf;
  int changements = 0;
  Textes_commande txt;

  Commande() {
    quelmarf.nom = "Quelmarf";
    ui::Controle& p = quelmarf.ajouter(ui::Genre::zone_texte, "Prgm_Iso", 0, 42, 22, 37, 1, 15);
    p.longueur_max = ui::LONGUEUR_MAX_TEXTE;
    p.sur_changement = [this] { ++changements; };
    soutien::brancher_principale(app, quelmarf);
  }
  texte::Texte& texte() { return quelmarf["Prgm_Iso"].texte; }
  void programme(const std::string& t) { quelmarf["Prgm_Iso"].texte = t; }
};

TEST_F(Commande, OuiRemplaceToutLeTexte) {
  programme("N5 G0 X0\r\n  n7 G1 X5\r\nN15 G77 N5 N7\r\n");
  ecran.repondre(txt.titre, Reponse::oui);
  renumerotation::fenetre::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(texte(), "N10 G0 X0\r\nN20 G1 X5\r\nN30 G77 N10 N20\r\n");
  EXPECT_EQ(changements, 1);
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].titre, txt.titre);
  EXPECT_EQ(m[0].texte, txt.question);
  EXPECT_EQ(m[0].boutons, ui::Boutons::oui_non);
}

TEST_F(Commande, NonLaisseLeTexteIntact) {
  const std::string avant = "N5 G0\r\nG77 N5 N99";
  programme(avant);
  ecran.repondre(txt.titre, Reponse::non);
  renumerotation::fenetre::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(texte(), avant);
  EXPECT_EQ(changements, 0);
  EXPECT_EQ(ecran.messages().size(), 1u);  // no box about N99
}

TEST_F(Commande, UneReferencePerdueSaLigneEtOKYAmeneLeCurseur) {
  programme("N5 G0\r\nN6 G77 N5 N98");
  ecran.repondre(txt.titre, Reponse::oui).repondre(txt.probleme, Reponse::ok);
  renumerotation::fenetre::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(texte(), "N10 G0\r\nN20 G77 N10 N98");
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].titre, txt.probleme);
  EXPECT_EQ(m[1].texte, txt.non_trouvee + "\r\n\r\nLigne 2 : N98");
  EXPECT_EQ(m[1].boutons, ui::Boutons::ok_echap);
  const ui::Controle& p = quelmarf["Prgm_Iso"];
  EXPECT_EQ(p.curseur, texte().find("N98"));
  EXPECT_EQ(p.sel_longueur(), 0u);
  EXPECT_EQ(quelmarf.focus, "Prgm_Iso");
}

TEST_F(Commande, EchapSurLesReferencesPerduesLaisseLeCurseur) {
  programme("N5 G0\r\nN6 G77 N5 N98\r\n(VOIR N97)");
  ecran.repondre(txt.titre, Reponse::oui).repondre(txt.probleme, Reponse::abandon);
  renumerotation::fenetre::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  // Replaced all the same; the caret where a new text puts it.
  EXPECT_EQ(texte(), "N10 G0\r\nN20 G77 N10 N98\r\n(VOIR N97)");
  EXPECT_EQ(quelmarf["Prgm_Iso"].curseur, 0u);
}

// Every reference naming no block, in one box that lists them, then the text replaced.
TEST_F(Commande, UneSeuleBoitePourPlusieursReferencesPerdues) {
  programme("N5 G0\r\nN6 G77 N5 N98\n(VOIR N97)\r\nN7 IF [#1 EQ 0] GOTO 96");
  ecran.repondre(txt.titre, Reponse::oui).repondre(txt.probleme, Reponse::ok);
  renumerotation::fenetre::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(texte(), "N10 G0\r\nN20 G77 N10 N98\n(VOIR N97)\r\nN30 IF [#1 EQ 0] GOTO 96");
  EXPECT_EQ(changements, 1);
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].titre, txt.probleme);
  EXPECT_EQ(m[1].texte, txt.non_trouvee + "\r\n\r\nLigne 2 : N98\r\nLigne 3 : N97\r\nLigne 4 : GOTO 96");
  EXPECT_EQ(m[1].boutons, ui::Boutons::ok_echap);
}

// Without a block, F4 says so at once, asks nothing, and changes nothing: not even the
// leading blanks and tabs of a subroutine's lines.
TEST_F(Commande, SansBlocNumeroteRienNeChange) {
  const std::string aucun = c8("Aucun bloc numéroté : rien à renuméroter. Shift+F4 numérote aussi les lignes sans numéro.");
  for (const char* avant : {"", "o100 sub\r\n\tG1 X10\r\n    G0 Z5\r\no100 endsub\r\n", "\r\n  \r\n(N10 EN COMMENTAIRE)"}) {
    SCOPED_TRACE(avant);
    ui::sans_ecran::Ecran_test e;
    ui::Application a{e};
    ui::Fenetre q;
    q.nom = "Quelmarf";
    q.ajouter(ui::Genre::zone_texte, "Prgm_Iso", 0, 42, 22, 37, 1, 15).texte = avant;
    soutien::brancher_principale(a, q);
    e.repondre(txt.titre, Reponse::ok);
    renumerotation::fenetre::RenumLignes_Click(a);
    ASSERT_TRUE(e.script_epuise()) << e.reste();
    EXPECT_EQ(q["Prgm_Iso"].texte, avant);
    auto m = e.messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].texte, aucun);
    EXPECT_EQ(m[0].boutons, ui::Boutons::ok);
  }
}

// Longer numbers can make the text outgrow its box: refused whole, with one clear box,
// and no "Problème !" box for a renumbering that does not happen.
TEST_F(Commande, TexteTropLongRefuse) {
  // One character short of the limit; N10 and N20 in place of N1 make it one too many.
  std::string avant = "N1\r\nN1\r\nG77 N99\r\n(";
  avant += std::string(ui::LONGUEUR_MAX_TEXTE - 1 - avant.size() - 1, 'X');
  avant += ")";
  ASSERT_EQ(avant.size(), ui::LONGUEUR_MAX_TEXTE - 1);
  programme(avant);
  ecran.repondre(txt.titre, Reponse::oui).repondre("", Reponse::ok);
  renumerotation::fenetre::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(texte(), avant);
  EXPECT_EQ(changements, 0);
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].titre, txt.impossible);
  EXPECT_NE(m[1].texte.find("67 108 864"), std::string::npos) << m[1].texte.substr(0, 200);
  EXPECT_EQ(m[1].boutons, ui::Boutons::ok);
}

TEST_F(Commande, LaLimiteEstLaLongueurMaxDuTexte) {
  // "N1\r\nN2" (6 characters) becomes "N10\r\nN20" (8 characters).
  for (size_t limite : {size_t{7}, size_t{8}}) {
    SCOPED_TRACE(limite);
    ui::sans_ecran::Ecran_test e;
    ui::Application a{e};
    soutien::brancher_principale(a, quelmarf);
    quelmarf["Prgm_Iso"].longueur_max = limite;
    programme("N1\r\nN2");
    changements = 0;
    e.repondre(txt.titre, Reponse::oui);
    if (limite < 8) e.repondre(txt.impossible, Reponse::ok);
    renumerotation::fenetre::RenumLignes_Click(a);
    ASSERT_TRUE(e.script_epuise()) << e.reste();
    EXPECT_EQ(texte(), limite < 8 ? "N1\r\nN2" : "N10\r\nN20");
    EXPECT_EQ(changements, limite < 8 ? 0 : 1);
  }
}

}  // namespace

namespace {

// Numbers past 99999, which many controls do not read: the confirmation says so, from the
// 10,000th block on; a text of fewer lines is not even counted.
TEST_F(Commande, LaQuestionDitQuandLesNumerosPassentCinqChiffres) {
  const std::string avertissement =
      c8("Les numéros iront jusqu'à N100000 : beaucoup de commandes ne lisent que 5 chiffres après N.\r\n");
  struct Cas {
    int blocs, autres_lignes;
    bool averti;
  } cas[] = {{9999, 0, false}, {9999, 5000, false}, {10000, 0, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.blocs) + " blocs, " + std::to_string(c.autres_lignes) + " autres lignes");
    std::string t;
    for (int k = 0; k < c.blocs; ++k) t += "N" + std::to_string(k + 1) + " X1\r\n";
    for (int k = 0; k < c.autres_lignes; ++k) t += "(PASSE)\r\n";
    programme(t);
    ecran = ui::sans_ecran::Ecran_test();
    ecran.repondre(txt.titre, Reponse::non);
    renumerotation::fenetre::RenumLignes_Click(app);
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
    std::string question = txt.question;
    if (c.averti) question.insert(question.rfind("Souhaitez"), avertissement);
    EXPECT_EQ(ecran.messages().at(0).texte, question);
    EXPECT_EQ(texte(), t);
  }
}

// More references naming no block than the box lists: the first ten, and the count of the
// others.
TEST_F(Commande, LesReferencesPerduesAuDelaDeDixSontComptees) {
  std::string t = "N1 G0\r\n";
  for (int k = 0; k < 25; ++k) t += "G77 N" + std::to_string(900 + k) + "\r\n";
  programme(t);
  ecran.repondre(txt.titre, Reponse::oui).repondre(txt.probleme, Reponse::ok);
  renumerotation::fenetre::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  const std::string boite = ecran.messages().back().texte;
  EXPECT_NE(boite.find("Ligne 11 : N909"), std::string::npos) << boite;
  EXPECT_EQ(boite.find("N910"), std::string::npos) << boite;
  EXPECT_NE(boite.find("... et 15 autres."), std::string::npos) << boite;
}

}  // namespace
