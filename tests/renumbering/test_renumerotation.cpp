// Block renumbering: the line helpers, Renumeroter on texts, and the F4 command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renumbering/renumerotation.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using renumbering::Bornes_ligne;
using renumbering::Compter_lignes;
using renumbering::Lire_ligne;
using renumbering::Renumeroter;
using soutien::c8;
using ui::Reponse;

namespace {

// ---- Line helpers

struct Cas_lignes {
  // Becomes the end of the test's name through the lambda at the instantiation, so gtest needs it
  // unique in the suite and made of ASCII letters, digits and underscores.
  const char* nom;
  std::string texte;
  // Expected lines without their CR LF. An empty text has none, while a text ending in CR LF has
  // one more, empty, line.
  std::vector<std::string> lignes;
};

// The cases run as Textes/Lignes, so the plain TEST below can use the bare suite name Lignes
// without mixing two fixtures in one suite.
class Lignes : public ::testing::TestWithParam<Cas_lignes> {};

TEST_P(Lignes, CompteBornesEtTexte) {
  const Cas_lignes& c = GetParam();
  const std::string& t = c.texte;
  ASSERT_EQ(Compter_lignes(t), c.lignes.size());
  for (size_t i = 1; i <= c.lignes.size(); ++i) {
    SCOPED_TRACE("ligne " + std::to_string(i));
    EXPECT_EQ(Lire_ligne(t, i), c.lignes[i - 1]);
    auto b = Bornes_ligne(t, i);
    // Positions count from 1. A premier of 0 would make premier - 1 useless as a length for
    // substr, so the test stops here.
    ASSERT_GE(b.premier, 1u);
    // An empty line has dernier equal to premier - 1, which gives a length of 0.
    EXPECT_EQ(b.dernier + 1 - b.premier, c.lignes[i - 1].size());
    // Replacing a line keeps what stands before its first and after its last position.
    std::string remise = t.substr(0, b.premier - 1) + "<>" + t.substr(b.dernier);
    std::string attendu;
    for (size_t j = 1; j <= c.lignes.size(); ++j) {
      if (j > 1) attendu += "\r\n";
      attendu += j == i ? "<>" : c.lignes[j - 1];
    }
    EXPECT_EQ(remise, attendu);
  }
  // No line 0, no line past the last.
  for (size_t i : {size_t{0}, c.lignes.size() + 1}) {
    auto b = Bornes_ligne(t, i);
    // premier tells a missing line from an empty one: an empty first line also has dernier 0, but
    // its premier is 1.
    EXPECT_EQ(b.premier, 0u);
    EXPECT_EQ(b.dernier, 0u);
    EXPECT_EQ(Lire_ligne(t, i), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Textes, Lignes,
    ::testing::Values(
        Cas_lignes{"vide", "", {}},
        Cas_lignes{"une_ligne", "N10 G0", {"N10 G0"}},
        Cas_lignes{"fin_de_ligne_finale", "N10\r\n", {"N10", ""}},
        Cas_lignes{"seulement_CR_LF", "\r\n", {"", ""}},
        Cas_lignes{"ligne_vide_au_milieu", "A\r\n\r\nBC", {"A", "", "BC"}},
        Cas_lignes{"CR_et_LF_seuls_restent_dans_la_ligne", "A\nB\rC\r\nD", {"A\nB\rC", "D"}},
        Cas_lignes{"CR_final_sans_LF", "A\r", {"A\r"}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Lignes, BornesEnPositionsDepuisUn) {
  // CR and LF take up positions too: AB is 1 and 2, its CR LF 3 and 4, the empty line's CR LF 5
  // and 6, CDE 7 to 9.
  const std::string t = "AB\r\n\r\nCDE";
  auto b1 = Bornes_ligne(t, 1), b2 = Bornes_ligne(t, 2), b3 = Bornes_ligne(t, 3);
  EXPECT_EQ(b1.premier, 1u);
  EXPECT_EQ(b1.dernier, 2u);
  EXPECT_EQ(b2.premier, 5u);  // an empty line: the positions cross
  EXPECT_EQ(b2.dernier, 4u);
  EXPECT_EQ(b3.premier, 7u);
  EXPECT_EQ(b3.dernier, 9u);
}

// ---- Renumeroter on texts

struct Cas {
  const char* nom;
  std::string avant;
  std::string apres;
  // Expected number of calls of the callback, one for each lost reference and not one for each
  // distinct number.
  int non_trouvees = 0;
  int pas = 10;
};

class Renumerotation : public ::testing::TestWithParam<Cas> {};

TEST_P(Renumerotation, Resultat) {
  const Cas& c = GetParam();
  std::string t = c.avant;
  int vues = 0;
  // The result is 0 even in the cases with lost references; those show only through the callback.
  EXPECT_EQ(Renumeroter(t, c.pas, [&] { ++vues; }), 0);
  EXPECT_EQ(t, c.apres);
  EXPECT_EQ(vues, c.non_trouvees);
}

// Old numbers are compared as numbers, and the first line holding one wins. A line that is not a
// block holds 0 and stays 0: in "N5 G0, (X), N0 G1, G77 N0 N00" both references find (X) first and
// become N0, although the block N0 becomes N20. An N without digits opening a line is a block 0 as
// well, so "NN5" gives N20 for the first N, then N10 for the reference N5. 4294967306 is 2^32 + 10
// and would be confused with N10 if cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Textes, Renumerotation,
    ::testing::Values(
        Cas{"programme_avec_appel_et_ligne_vide",
            "N5 G0 X0\r\nN10 G1 X5\r\n\r\nN15 G77 N5 N10\r\n",
            "N10 G0 X0\r\nN20 G1 X5\r\n\r\nN30 G77 N10 N20\r\n"},
        Cas{"n_minuscule_et_blancs_en_tete", "n7 G0\r\n   N20 G1", "N10 G0\r\nN20 G1"},
        Cas{"blancs_en_tete_des_lignes_qui_ne_sont_pas_des_blocs",
            "  (DEBUT)\r\n   \r\nN3  G0   X1", "(DEBUT)\r\n\r\nN10  G0   X1"},
        Cas{"tabulation_n_est_pas_un_blanc", "\tN5\r\nN5", "\tN10\r\nN10"},
        Cas{"reference_dans_un_commentaire",
            "N15 G0\r\n(REPRENDRE EN N15)\r\nN20 G1", "N10 G0\r\n(REPRENDRE EN N10)\r\nN20 G1"},
        Cas{"reference_sans_correspondance", "N10 G0\r\nN20 G77 N99", "N10 G0\r\nN20 G77 N99", 1},
        Cas{"un_message_par_reference_perdue", "G77 N1 N2 N1\r\nN3 G0", "G77 N1 N2 N1\r\nN10 G0", 3},
        Cas{"numero_partage_va_au_premier", "N5 G0\r\nN5 G1\r\nG77 N5", "N10 G0\r\nN20 G1\r\nG77 N10"},
        Cas{"zeros_en_tete_compares_en_nombre", "N30 X\r\nN10 Y\r\nM N010", "N10 X\r\nN20 Y\r\nM N20"},
        Cas{"N0_va_a_la_premiere_ligne_qui_n_est_pas_un_bloc",
            "N5 G0\r\n(X)\r\nN0 G1\r\nG77 N0 N00", "N10 G0\r\n(X)\r\nN20 G1\r\nG77 N0 N0"},
        Cas{"N0_va_au_bloc_0_qui_vient_avant", "N0 G0\r\n(X)\r\nG77 N0", "N10 G0\r\n(X)\r\nG77 N10"},
        Cas{"bloc_sans_chiffres_a_le_numero_0", "N G0\r\nN7\r\nG77 N000 N7",
            "N10 G0\r\nN20\r\nG77 N10 N20"},
        Cas{"references_collees", "N20\r\nN10\r\nG77 N10N20", "N10\r\nN20\r\nG77 N20N10"},
        Cas{"reference_dans_un_mot_et_dans_le_bloc", "N5 G0\r\nNN5 XN5Y", "N10 G0\r\nN20N10 XN10Y"},
        Cas{"n_minuscule_et_N_sans_chiffres_ne_sont_pas_des_references",
            "N5\r\nG77 n5 N N\r\nGN", "N10\r\nG77 n5 N N\r\nGN"},
        Cas{"la_fin_de_ligne_est_CR_LF_seulement", "N5 X\nN6\r\nN6\r\nG77 N6",
            "N10 X\nN20\r\nN20\r\nG77 N20"},
        Cas{"programme_vide", "", ""},
        Cas{"lignes_vides_seulement", "\r\n\r\n", "\r\n\r\n"},
        Cas{"autre_pas", "N1\r\nN2\r\nG77 N2", "N5\r\nN10\r\nG77 N10", 0, 5},
        // Numbers past 16 and 32 bits.
        Cas{"anciens_numeros_au_dela_de_32767", "N40000\r\nN70000\r\nG77 N70000 N40000",
            "N10\r\nN20\r\nG77 N20 N10"},
        Cas{"anciens_numeros_au_dela_de_32_bits", "N10 A\r\nN4294967306 B\r\nG77 N4294967306 N10",
            "N10 A\r\nN20 B\r\nG77 N20 N10"},
        Cas{"suite_de_chiffres_enorme",
            "N123456789012345678901234567890 X\r\nG77 N0123456789012345678901234567890 "
            "N99999999999999999999999999999999",
            "N10 X\r\nG77 N10 N99999999999999999999999999999999", 1}),
    [](const auto& info) { return std::string(info.param.nom); });

// The callback may be left out; N8, which names no block, then stays as it was.
TEST(Renumerotation, SansRappelLesReferencesPerduesRestent) {
  std::string t = "N4\r\nG77 N4 N8";
  Renumeroter(t, 10);
  EXPECT_EQ(t, "N10\r\nG77 N10 N8");
}

TEST(Renumerotation, PlusDe3276BlocsSansRetourAuNegatif) {
  // 5000 blocks numbered 1..5000 backwards, then a call of the first and last.
  const int n = 5000;
  std::string t;
  // The old numbers run down, so N5000 is the first block and becomes N10, and N1 is the last and
  // becomes N50000.
  for (int k = 1; k <= n; ++k) t += "N" + std::to_string(n + 1 - k) + " X\r\n";
  t += "G77 N5000 N1";
  Renumeroter(t, 10);
  std::vector<std::string> lignes;
  for (size_t i = 1; i <= Compter_lignes(t); ++i) lignes.push_back(Lire_ligne(t, i));
  // The call has no CR LF after it, so it is the only line beyond the n blocks. n must remain a
  // compile-time constant, or the braces would reject the conversion from int as narrowing.
  ASSERT_EQ(lignes.size(), size_t{n + 1});
  // Index 3275 is block 3276, the last whose number fits in 16 signed bits; the next, 32770,
  // passes 32767.
  EXPECT_EQ(lignes[3275], "N32760 X");
  EXPECT_EQ(lignes[3276], "N32770 X");
  EXPECT_EQ(lignes[n - 1], "N50000 X");
  EXPECT_EQ(lignes[n], "G77 N10 N50000");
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
  // Declared before app, which is built from it: members are initialised in order of declaration.
  ui::Ecran_test ecran;
  ui::Application app{ecran};
  ui::Fenetre quelmarf;
  // Counts the calls of sur_changement, to show whether the command replaced the text and how
  // often.
  int changements = 0;
  Textes_commande txt;

  Commande() {
    quelmarf.nom = "Quelmarf";
    ui::Controle& p = quelmarf.ajouter(ui::Genre::zone_texte, "Prgm_Iso", 0, 42, 22, 37, 1, 15);
    p.longueur_max = ui::LONGUEUR_MAX_TEXTE;
    p.sur_changement = [this] { ++changements; };
    app.quelmarf = &quelmarf;
  }
  std::string& texte() { return quelmarf["Prgm_Iso"].texte; }
  // Writes the field directly; the tests rely on this not counting as a change, since they expect
  // 0 after a refusal.
  void programme(const std::string& t) { quelmarf["Prgm_Iso"].texte = t; }
};

TEST_F(Commande, OuiRemplaceToutLeTexte) {
  programme("N5 G0 X0\r\n  n7 G1 X5\r\nN15 G77 N5 N7\r\n");
  // Answers are queued by box title before the command runs; script_epuise then checks that each
  // was used.
  ecran.repondre(txt.titre, Reponse::oui);
  renumbering::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(texte(), "N10 G0 X0\r\nN20 G1 X5\r\nN30 G77 N10 N20\r\n");
  // The whole text is replaced in one go, so three renumbered lines make a single change.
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
  renumbering::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(texte(), avant);
  EXPECT_EQ(changements, 0);
  EXPECT_EQ(ecran.messages().size(), 1u);  // no box about N99
}

TEST_F(Commande, UneBoiteProblemeParReferencePerdue) {
  // N97 is lost although it stands in a comment, so two boxes follow the question.
  programme("N5 G0\r\nN6 G77 N5 N98\r\n(VOIR N97)");
  ecran.repondre(txt.titre, Reponse::oui).repondre(txt.probleme, Reponse::ok).repondre(txt.probleme, Reponse::ok);
  renumbering::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(texte(), "N10 G0\r\nN20 G77 N10 N98\r\n(VOIR N97)");
  EXPECT_EQ(changements, 1);
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 3u);
  // Message 0 is the question.
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(m[i].titre, txt.probleme);
    EXPECT_EQ(m[i].texte, txt.non_trouvee);
    EXPECT_EQ(m[i].boutons, ui::Boutons::ok);
  }
}

TEST_F(Commande, ProgrammeVide) {
  ecran.repondre(txt.titre, Reponse::oui);
  renumbering::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(texte(), "");
  EXPECT_EQ(ecran.messages().size(), 1u);
}

// Longer numbers can make the text outgrow its box: refused whole, with one clear box,
// and no "Problème !" box for a renumbering that does not happen.
TEST_F(Commande, TexteTropLongRefuse) {
  std::string avant;
  // All the old numbers are 1, so N99 is lost. The text has 8000 x 4 + 7 = 32007 characters;
  // numbers up to N80000 would bring it to 62900.
  for (int k = 0; k < 8000; ++k) avant += "N1\r\n";
  avant += "G77 N99";
  ASSERT_LE(avant.size(), ui::LONGUEUR_MAX_TEXTE);
  programme(avant);
  ecran.repondre(txt.titre, Reponse::oui).repondre("", Reponse::ok);
  renumbering::RenumLignes_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(texte(), avant);
  EXPECT_EQ(changements, 0);
  auto m = ecran.messages();
  // The question and the refusal; a box about N99 would be a third.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].titre, txt.impossible);
  EXPECT_NE(m[1].texte.find("32767"), std::string::npos) << m[1].texte;
  EXPECT_EQ(m[1].boutons, ui::Boutons::ok);
}

TEST_F(Commande, LaLimiteEstLaLongueurMaxDuTexte) {
  // "N1\r\nN2" (6 characters) becomes "N10\r\nN20" (8 characters).
  for (size_t limite : {size_t{7}, size_t{8}}) {
    SCOPED_TRACE(limite);
    // A new screen and application for each round, but the window is the fixture's, so its limit,
    // its text and the counter are set again.
    ui::Ecran_test e;
    ui::Application a{e};
    a.quelmarf = &quelmarf;
    quelmarf["Prgm_Iso"].longueur_max = limite;
    programme("N1\r\nN2");
    changements = 0;
    e.repondre(txt.titre, Reponse::oui);
    // A result exactly as long as the limit is accepted: 8 passes at 8 and is refused at 7.
    if (limite < 8) e.repondre(txt.impossible, Reponse::ok);
    renumbering::RenumLignes_Click(a);
    ASSERT_TRUE(e.script_epuise()) << e.reste();
    EXPECT_EQ(texte(), limite < 8 ? "N1\r\nN2" : "N10\r\nN20");
    EXPECT_EQ(changements, limite < 8 ? 0 : 1);
  }
}

}  // namespace
