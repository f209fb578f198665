// Verifier_programme: the verification as a long operation, its report and status in the
// window's controls.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"
#include "verification/exemple.h"
#include "verification/fenetre/verification.h"
#include "verification/regles.h"

using soutien::c8;
using verification::Regle;
using verification::fenetre::Verifier_programme;

namespace {

// ---- Whole verifications

struct Sortie {
  std::string rapport, action;
  std::vector<std::string> actions;  // every caption Action took
};

Sortie verifier(const std::vector<Regle>& table, const std::string& programme) {
  ui::sans_ecran::Ecran_test ecran;
  ui::Controle texte, action;
  texte.genre = ui::Genre::zone_texte;
  texte.fixer_texte("ancien rapport");
  Sortie s;
  action.vue.proprietes = [&s](ui::Controle& c) { s.actions.push_back(c.legende); };
  Verifier_programme(ecran, table, programme, texte, action);
  EXPECT_TRUE(ecran.vues().empty());
  s.rapport = texte.texte;
  s.action = action.legende;
  return s;
}

std::vector<std::string> etiquettes(const std::string& rapport) {
  // "N10 (ligne 2)" in a block, "ligne 2" without a block number.
  static const std::regex entree(c8(" située (?:au bloc )?([^\r]*?) une fonction "));
  std::vector<std::string> v;
  for (auto it = std::sregex_iterator(rapport.begin(), rapport.end(), entree);
       it != std::sregex_iterator(); ++it)
    v.push_back((*it)[1]);
  return v;
}

std::string statut(int erreurs) {
  if (erreurs == 0) return c8("Vérification terminée : pas d'erreur détectée.");
  if (erreurs == 1) return c8("Vérification terminée : 1 erreur détectée.");
  return c8("Vérification terminée : ") + std::to_string(erreurs) + c8(" erreurs détectées.");
}

struct Cas_moteur {
  const char* nom;
  std::vector<Regle> regles;
  std::string programme;
  std::vector<std::string> etiquettes;  // of the entries, in order
};

class Moteur : public ::testing::TestWithParam<Cas_moteur> {};

TEST_P(Moteur, Violations) {
  const Cas_moteur& c = GetParam();
  Sortie s = verifier(c.regles, c.programme);
  EXPECT_EQ(etiquettes(s.rapport), c.etiquettes) << commun::utf8(s.rapport);
  EXPECT_EQ(s.action, statut(static_cast<int>(c.etiquettes.size())));
  if (c.etiquettes.empty()) {
    EXPECT_EQ(s.rapport, "");
  }
  // Once per rule, then the status.
  ASSERT_EQ(s.actions.size(), c.regles.size() + 1);
  for (size_t n = 0; n < c.regles.size(); ++n)
    EXPECT_EQ(s.actions[n], c8("Vérification du programme ISO : Règle n°") + std::to_string(n + 1));
}

Regle r(const char* si, const char* sens, const char* trouver, const char* sens_limite = "",
        const char* limite = "") {
  return Regle{si, "", sens, trouver, "", sens_limite, limite};
}

// The same rule, a required function in the trigger's own block counting too.
Regle dans_le_bloc(Regle regle) {
  regle.Dans_le_bloc = true;
  return regle;
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Moteur,
    ::testing::Values(
        Cas_moteur{"aucune_occurrence", {r("G41", "AV", "G0")}, "%\r\nN10 G0 X0\r\n", {}},
        // A trigger is a whole word: G4 is not found in G40, nor M3 in M30.
        Cas_moteur{"g4_pas_dans_g40", {r("G4", "AV", "G0")}, "%\r\nN10 G40\r\nN20 G41\r\nN30 G42\r\nN40 G4 P1\r\n",
                   {"N40 (ligne 5)"}},
        Cas_moteur{"m3_pas_dans_m30", {r("M3", "AP", "M5")}, "%\r\nN10 M3 S100\r\nN20 M5\r\nN30 M30\r\n", {}},
        Cas_moteur{"position_1_examinee", {r("G41", "AV", "G0", "AP", "G41")}, "G41 X0\r\nN20 G41 X1\r\n",
                   {"ligne 1", "N20 (ligne 2)"}},
        Cas_moteur{"position_2_examinee", {r("G41", "AV", "G0")}, " G41 X0", {"ligne 1"}},
        Cas_moteur{"requis_egal_au_declencheur", {r("G41", "AV", "G41")}, "%\r\nN10 G41 X0\r\n", {}},
        Cas_moteur{"declencheur_suivi_d_un_chiffre", {r("G41", "AV", "G41")}, "%\r\nN10 G410 X0\r\n", {}},
        Cas_moteur{"prefixe_du_declencheur", {r("G81", "AP", "G8#")}, "%\r\nN10 G81 Z-5\r\n", {}},
        Cas_moteur{"prefixe_suivi_d_une_lettre", {r("M3", "AV", "G8#")}, "%\r\nN10 G8X\r\nN20 M3\r\n",
                   {}},
        Cas_moteur{"prefixe_absent", {r("M3", "AV", "G8#")}, "%\r\nN10 G9\r\nN20 M3\r\n", {"N20 (ligne 3)"}},
        Cas_moteur{"prefixe_t", {r("M06", "AV", "T#")}, "%\r\nN10 M06\r\nN20 T2 M06\r\n", {"N10 (ligne 2)"}},
        Cas_moteur{"fonction_en_fin_de_texte", {r("M06", "AP", "M30")}, "%\r\nN10 T1 M06\r\nN20 M30",
                   {}},
        Cas_moteur{"fonction_plus_longue_en_fin", {r("M06", "AP", "M30")},
                   "%\r\nN10 T1 M06\r\nN20 M300", {"N10 (ligne 2)"}},
        // A trigger ending with "#" is a prefix: G# stands for G1 and for G#1.
        Cas_moteur{"prefixe_dans_le_declencheur", {r("G#", "AV", "T1", "AP", "G1,G#1")}, "%\r\nN10 G1 G#1\r\n",
                   {"N10 (ligne 2)", "N10 (ligne 2)"}},
        Cas_moteur{"diese_ordinaire_dans_la_limite", {r("G41", "AV", "G0", "AP", "G4#")},
                   "%\r\nN10 G0\r\nN20 G40\r\nN30 G41\r\n", {}},
        Cas_moteur{"limite_apres_g40_entre", {r("G41", "AV", "G0", "AP", "G40")},
                   "%\r\nN10 G40\r\nN20 G0\r\nN30 G41\r\n", {}},
        Cas_moteur{"limite_apres_g40_avant", {r("G41", "AV", "G0", "AP", "G40")},
                   "%\r\nN10 G0\r\nN20 G40\r\nN30 G41\r\n", {"N30 (ligne 4)"}},
        Cas_moteur{"limite_absente", {r("G41", "AV", "G0", "AP", "G40")},
                   "%\r\nN10 G0\r\nN30 G41\r\nN40 G40\r\n", {}},
        Cas_moteur{"apres_avant_m30_conforme", {r("M8", "AP", "M9", "AV", "M30")},
                   "%\r\nN10 M8\r\nN20 M9\r\nN30 M30", {}},
        Cas_moteur{"apres_avant_m30_viole", {r("M8", "AP", "M9", "AV", "M30")},
                   "%\r\nN10 M8\r\nN20 M30\r\nN30 M9", {"N10 (ligne 2)"}},
        Cas_moteur{"apres_avant_sans_m30", {r("M8", "AP", "M9", "AV", "M30")}, "%\r\nN10 M8\r\nN20 M9",
                   {}},
        Cas_moteur{"limite_au_declencheur_sens_differents", {r("G41", "AV", "G0", "AP", "G41")},
                   "%\r\nN10 G0\r\nN20 G41 X\r\n", {"N20 (ligne 3)"}},
        Cas_moteur{"limite_au_declencheur_memes_sens", {r("G41", "AV", "G0", "AV", "G41")},
                   "%\r\nN10 G0\r\nN20 G41 X\r\n", {}},
        // Several limit items: the nearest one bounds the search.
        Cas_moteur{"plusieurs_limites_la_plus_proche", {r("G41", "AV", "G0", "AP", "G40,G49")},
                   "%\r\nN10 G49\r\nN20 G0\r\nN30 G40\r\nN40 G41\r\n", {"N40 (ligne 5)"}},
        Cas_moteur{"plusieurs_limites_apres_la_plus_proche", {r("G41", "AV", "G0", "AP", "G40,G49")},
                   "%\r\nN10 G40\r\nN20 G49\r\nN30 G0\r\nN40 G41\r\n", {}},
        Cas_moteur{"plusieurs_requis_un_suffit", {r("G41", "AV", "G0,G1")},
                   "%\r\nN10 G1 X\r\nN20 G41 X\r\n", {}},
        Cas_moteur{"requis_dans_le_mauvais_sens", {r("G41", "AP", "G0")}, "%\r\nN10 G0\r\nN20 G41 X",
                   {"N20 (ligne 3)"}},
        Cas_moteur{"deux_occurrences_dans_un_bloc", {r("G41", "AV", "T#", "AP", "G41")}, "%\r\nN10 G41 G41 X\r\n",
                   {"N10 (ligne 2)", "N10 (ligne 2)"}},
        Cas_moteur{"mot_plus_long", {r("AA", "AV", "T#")}, "%\r\nN1 AAA X\r\n", {}},
        Cas_moteur{"bloc_sans_n", {r("G41", "AV", "T#")}, "%\r\nN10 X0\r\nG41 X1\r\n", {"N10 (ligne 3)"}},
        // One fault, one entry: the occurrences that no required function separates, bounded
        // by the same limit or by none, are reported at the first. A trigger that is its own
        // limit (AP G41) makes each occurrence a fault of its own.
        Cas_moteur{"une_faute_une_entree", {r("G41", "AV", "T#")}, "%\r\nN1 G41\r\nN2 G41\r\nN3 T1\r\nN4 G41\r\n",
                   {"N1 (ligne 2)"}},
        Cas_moteur{"une_faute_par_limite", {r("G1", "AV", "M3", "AP", "M5")},
                   "%\r\nN1 G1 X1\r\nN2 G1 X2\r\nN3 M3\r\nN4 G1 X3\r\nN5 M5\r\nN6 G1 X4\r\nN7 G1 X5\r\n",
                   {"N1 (ligne 2)", "N6 (ligne 7)"}},
        // "CHERCHER AVANT OU DANS LE BLOC": after the trigger in its block counts, the next
        // block does not.
        Cas_moteur{"dans_le_bloc", {dans_le_bloc(r("M6", "AV", "T#"))}, "%\r\nN10 M6 T#6 G43\r\nN20 M6\r\nT2\r\n", {}},
        Cas_moteur{"bloc_suivant", {dans_le_bloc(r("M6", "AV", "T#"))}, "%\r\nN10 M6\r\nN20 T2\r\n", {"N10 (ligne 2)"}},
        Cas_moteur{"sans_dans_le_bloc", {r("M6", "AV", "T#")}, "%\r\nN10 M6 T2\r\n", {"N10 (ligne 2)"}},
        // A list of triggers: one fault met by two forms of the code is one entry.
        Cas_moteur{"liste_de_declencheurs", {r("M3,M03", "AP", "M5", "AV", "M30")},
                   "%\r\nN10 M03\r\nN20 M3\r\nN30 M30\r\nN40 M3\r\nN50 M5\r\n", {"N10 (ligne 2)"}},
        // G42.1 is a code of its own.
        Cas_moteur{"code_decimal", {r("G42", "AP", "G40")}, "%\r\nN10 G42.1 D1\r\nN20 G42 X1.5\r\n", {"N20 (ligne 3)"}},
        // In a subprogram the caller may have done what the rule asks: judged only when its
        // limit stands in the subprogram too.
        Cas_moteur{"sous_programme_linuxcnc", {r("M6", "AV", "T#")},
                   "o<change> sub\r\nM6\r\no<change> endsub\r\nM6\r\nM2\r\n", {"ligne 4"}},
        Cas_moteur{"sous_programme_fanuc", {r("M3", "AP", "M5", "AV", "M30")},
                   "%\r\nO1000\r\nN10 M98 P2000\r\nN20 M5 M30\r\nO2000\r\nN10 M3 S500\r\nN20 M99\r\n%\r\n", {}},
        Cas_moteur{"limite_dans_le_sous_programme", {r("G1", "AV", "M3", "AP", "M5")},
                   "%\r\nO2000\r\nN10 M5\r\nN20 G1 X5\r\nN30 M99\r\n", {"N20 (ligne 4)"}},
        Cas_moteur{"programme_fanuc_principal", {r("M6", "AV", "T#")}, "%\r\nO1000\r\nN10 M6\r\nN20 M30\r\n",
                   {"N10 (ligne 3)"}},
        // A subprogram called may do what the rule asks.
        Cas_moteur{"appel", {r("G1", "AV", "M3")}, "o<torche> call [1]\r\nG1 X5\r\nM98 P10\r\nG1 X6\r\nM2\r\n", {}},
        Cas_moteur{"appel_apres", {r("G1", "AV", "M3")}, "G1 X5\r\nG65 P10\r\nM2\r\n", {"ligne 1"}},
        // The labels of one rule's occurrences in turn: the block number of the line, or of
        // the nearest line above that has one, up to a program's start.
        Cas_moteur{"etiquettes_successives", {r("G41", "AV", "T#", "AP", "G41")},
                   "%G41 X1\r\nG41 X2\r\nN5G41 Y\r\nG41 Y N7 G41\r\nO2\r\nN8G41",
                   {"ligne 1", "ligne 2", "N5 (ligne 3)", "N5 (ligne 4)", "N5 (ligne 4)", "N8 (ligne 6)"}},
        Cas_moteur{"etiquettes_sans_blanc_entre_deux_n", {r("G41", "AV", "T#", "AP", "G41")}, "%\r\nN1G41N2G41 X",
                   {"N1 (ligne 2)", "N1 (ligne 2)"}},
        Cas_moteur{"commentaires_retires", {r("G41", "AV", "T#", "AP", "G41")},
                   "%\r\nN10 (G41)(G41) X\r\nN20 (A (G41) G41)\r\nN30 X) G41 ; G41\r\n", {"N20 (ligne 3)", "N30 (ligne 4)"}},
        Cas_moteur{"regles_dans_l_ordre", {r("M06", "AV", "T#"), r("G41", "AV", "G0")},
                   "%\r\nN10 G41 X\r\nN20 M06\r\n", {"N20 (ligne 3)", "N10 (ligne 2)"}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Verifier_programme, CommentaireNonFermeLaisseToutEnPlace) {
  ui::sans_ecran::Ecran_test ecran;
  ecran.repondre(c8("Erreur sur le programme ISO"), ui::Reponse::ok);
  ui::Controle texte, action;
  texte.fixer_texte("ancien rapport");
  action.legende = "dernier texte du chargement";
  int changements = 0;
  action.vue.proprietes = [&](ui::Controle&) { ++changements; };
  Verifier_programme(ecran, {r("G41", "AV", "G0")}, "%\r\nN10 G41 (sans fin\r\n", texte, action);
  EXPECT_EQ(texte.texte, "ancien rapport");
  EXPECT_EQ(action.legende, "dernier texte du chargement");
  EXPECT_EQ(changements, 0);
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(ecran.messages()[0].texte,
            c8("Le programme ISO à vérifier comporte un\r\ncommentaire commençant par le caractère (\r\n"
               "qui ne se termine pas par un caractère ).\r\n\r\nVérification annulée"));
  EXPECT_EQ(ecran.messages()[0].boutons, ui::Boutons::ok);
}

TEST(Verifier_programme, StatutPourTroisErreurs) {
  Sortie s = verifier({r("G41", "AV", "T#", "AP", "G41")}, "%\r\nN1 G41\r\nN2 G41\r\nN3 G41\r\n");
  EXPECT_EQ(s.action, c8("Vérification terminée : 3 erreurs détectées."));
}

TEST(Verifier_programme, ExempleDeLaDocumentation) {
  soutien::Repertoire_temporaire rep;
  rep.ecrire("QUEL_01.VER", exemple::regles());
  ui::sans_ecran::Ecran_test ecran;
  ui::Controle action, nombre, texte;
  std::vector<Regle> table;
  ASSERT_TRUE(verification::fenetre::Charger_regles(ecran, "QUEL_01.VER", action, nombre, table));
  const std::string& programme = exemple::programme();
  Verifier_programme(ecran, table, programme, texte, action);
  EXPECT_EQ(texte.texte,
            c8(" Erreur trouvée dans le programme ISO :\r\n"
               "\r\n"
               " Il doit y avoir avant la fonction G41 (correction à gauche) située au bloc N50 (ligne 6) une "
               "fonction G00,G01 (déplacement) placée après la fonction G40 qui précède le G41.\r\n"
               "\r\n"
               " Erreur trouvée dans le programme ISO :\r\n"
               "\r\n"
               " Il doit y avoir avant la fonction M06 située au bloc N20 (ligne 3) une fonction T"));
  EXPECT_EQ(action.legende, c8("Vérification terminée : 2 erreurs détectées."));
  EXPECT_TRUE(ecran.vues().empty());
}

}  // namespace
