// The verification engine: searches, decision, report entries, whole verifications.
#include <gtest/gtest.h>

#include "exemple.h"

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"
#include "verification/moteur.h"
#include "verification/regles.h"

using soutien::c8;
using verification::Chercher_fonction;
using verification::Chercher_motif;
using verification::Ecrire_erreur;
using verification::Etiquette_bloc;
using verification::Position_conforme;
using verification::Regle;
using verification::Retirer_commentaires;
using verification::Verifier_programme;

namespace {

// ---- Searches

struct Cas_recherche {
  const char* texte;
  int debut;
  const char* sens;
  const char* motif;
  int motif_trouve, fonction_trouvee;
};

class Recherche : public ::testing::TestWithParam<Cas_recherche> {};

TEST_P(Recherche, MotifEtFonction) {
  const Cas_recherche& c = GetParam();
  EXPECT_EQ(Chercher_motif(c.debut, c.sens, c.texte, c.motif), c.motif_trouve);
  EXPECT_EQ(Chercher_fonction(c.debut, c.sens, c.texte, c.motif), c.fonction_trouvee);
}

INSTANTIATE_TEST_SUITE_P(
    Textes, Recherche,
    ::testing::Values(
        // The start position is tested first, in both directions.
        Cas_recherche{"N10 M3 S500", 5, "AV", "M3", 5, 5},
        Cas_recherche{"N10 M3 S500", 5, "AP", "M3", 5, 5},
        Cas_recherche{"N10 M3 S500", 11, "AV", "M3", 5, 5},
        Cas_recherche{"N10 M3 S500", 6, "AP", "M3", 0, 0},
        // M3 is not found in M30: the search goes on past it.
        Cas_recherche{"M3 M30", 6, "AV", "M3", 4, 1},
        Cas_recherche{"M30 M3", 1, "AP", "M3", 1, 5},
        Cas_recherche{"G10 G1", 1, "AP", "G1", 1, 5},
        Cas_recherche{"G10", 3, "AV", "G1", 1, 0},
        Cas_recherche{"XG1 Y", 1, "AP", "G1", 2, 2},  // the character before is not examined
        // A function at the very end of the text.
        Cas_recherche{"N20 M30", 1, "AP", "M30", 5, 5},
        Cas_recherche{"N20 M30", 1, "AP", "M3", 5, 0},
        // Near the end fewer characters remain: no match.
        Cas_recherche{"ABC", 3, "AP", "CD", 0, 0},
        Cas_recherche{"ABC", 3, "AV", "CD", 0, 0},
        // Out of the text.
        Cas_recherche{"ABC", 0, "AP", "A", 0, 0},
        Cas_recherche{"ABC", 4, "AV", "C", 0, 0},
        Cas_recherche{"", 1, "AP", "", 0, 0},
        // An empty pattern stands at the start position.
        Cas_recherche{"ABC", 2, "AV", "", 2, 2},
        Cas_recherche{"A1C", 2, "AV", "", 2, 1},
        Cas_recherche{"A1", 2, "AP", "", 2, 0},
        // Case significant.
        Cas_recherche{"g41 G41", 1, "AP", "G41", 5, 5},
        // CR LF are ordinary characters.
        Cas_recherche{"T1\r\nM06", 7, "AV", "T1", 1, 1}));

// ---- Decision: the six rows, equality included

struct Cas_decision {
  int f;
  const char* sens;
  int p;
  const char* sens_limite;
  int lim;
  bool conforme;
};

class Decision : public ::testing::TestWithParam<Cas_decision> {};

TEST_P(Decision, Position_conforme) {
  const Cas_decision& c = GetParam();
  EXPECT_EQ(Position_conforme(c.f, c.sens, c.p, c.sens_limite, c.lim), c.conforme);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Decision,
    ::testing::Values(
        Cas_decision{0, "AV", 10, "", 0, false}, Cas_decision{10, "AV", 10, "", 0, true},
        Cas_decision{11, "AV", 10, "", 0, false}, Cas_decision{0, "AP", 10, "", 0, false},
        Cas_decision{10, "AP", 10, "", 0, true}, Cas_decision{9, "AP", 10, "", 0, false},
        // AV / AV
        Cas_decision{5, "AV", 10, "AV", 5, true}, Cas_decision{6, "AV", 10, "AV", 5, false},
        Cas_decision{11, "AV", 10, "AV", 20, false},
        // AV / AP
        Cas_decision{5, "AV", 10, "AP", 5, true}, Cas_decision{4, "AV", 10, "AP", 5, false},
        Cas_decision{11, "AV", 10, "AP", 5, false}, Cas_decision{0, "AV", 10, "AP", 0, false},
        // AP / AV
        Cas_decision{15, "AP", 10, "AV", 15, true}, Cas_decision{16, "AP", 10, "AV", 15, false},
        Cas_decision{9, "AP", 10, "AV", 15, false},
        // AP / AP
        Cas_decision{15, "AP", 10, "AP", 15, true}, Cas_decision{14, "AP", 10, "AP", 15, false},
        Cas_decision{9, "AP", 10, "AP", 1, false}));

// ---- Block label

struct Cas_etiquette {
  const char* texte;
  const char* trigger;  // its first occurrence from character 2
  const char* etiquette;
};

class Etiquette : public ::testing::TestWithParam<Cas_etiquette> {};

TEST_P(Etiquette, DuBloc) {
  const Cas_etiquette& c = GetParam();
  std::string t = c.texte;
  size_t k = t.find(c.trigger, 1);
  ASSERT_NE(k, std::string::npos);
  EXPECT_EQ(Etiquette_bloc(t, static_cast<int>(k + 1)), c.etiquette);
}

INSTANTIATE_TEST_SUITE_P(
    Textes, Etiquette,
    ::testing::Values(Cas_etiquette{"%\r\nN50 G41 X10", "G41", "N50"},
                      Cas_etiquette{"N50G41 X10", "G41", "N50G41"},
                      Cas_etiquette{"N10 X0\r\nG41 X1", "G41", "N10"},  // an earlier block's N
                      Cas_etiquette{"%G41 X", "G41", "%G41"},            // no N: from character 1
                      Cas_etiquette{"n10 G41 X", "G41", "n10"},          // only an upper-case N
                      Cas_etiquette{"%\r\nG41", "G41", ""},             // no blank after
                      Cas_etiquette{"N10 G41", "G41", "N10"},
                      Cas_etiquette{"N10\r\nG41 X", "G41", "N10\r\nG41"},
                      Cas_etiquette{" G41 X", "G41", ""}));

// ---- Comments

TEST(Retirer_commentaires, CommentairesFermes) {
  ui::sans_ecran::Ecran_test ecran;
  struct {
    std::string avant, apres;
  } cas[] = {
      {"N10 G00 X0 Y0 (approche)\r\nN20", "N10 G00 X0 Y0 \r\nN20"},
      {"(A)(B)X", "X"},
      {"(A (B) C)", " C)"},
      {"N10 (sur\r\ndeux lignes) G1", "N10  G1"},
      {"X) Y", "X) Y"},
      {"()", ""},
      {"", ""},
  };
  for (auto& c : cas) {
    std::string t = c.avant;
    EXPECT_TRUE(Retirer_commentaires(ecran, t)) << c.avant;
    EXPECT_EQ(t, c.apres) << c.avant;
  }
  EXPECT_TRUE(ecran.vues().empty());
}

TEST(Retirer_commentaires, CommentaireNonFerme) {
  const std::string message = c8(
      "Le programme ISO à vérifier comporte un\r\n"
      "commentaire commençant par le caractère (\r\n"
      "qui ne se termine pas par un caractère ).\r\n\r\n"
      "Vérification annulée");
  for (std::string t : {std::string("N10 G41 (oups\r\nN20"), std::string("N10 G41 ("),
                        std::string("(A) (B")}) {
    ui::sans_ecran::Ecran_test ecran;
    ecran.repondre(c8("Erreur sur le programme ISO"), ui::Reponse::ok);
    std::string avant = t;
    EXPECT_FALSE(Retirer_commentaires(ecran, t));
    EXPECT_EQ(t, avant);
    ASSERT_EQ(ecran.messages().size(), 1u);
    EXPECT_EQ(ecran.messages()[0].texte, message);
    EXPECT_EQ(ecran.messages()[0].boutons, ui::Boutons::ok);
  }
}

// ---- Report entries

TEST(Ecrire_erreur, MotPourMot) {
  const std::string tete = c8(" Erreur trouvée dans le programme ISO :\r\n\r\n");
  struct {
    Regle regle;
    const char* etiquette;
    std::string suite;
  } cas[] = {
      {{"M06", "", "AV", "T#", "", "", ""}, "N20",
       c8(" Il doit y avoir avant la fonction M06 située au bloc N20 une fonction T")},
      {{"M8", c8(" (arrosage)"), "AP", "M9", c8(" (arrêt)"), "AV", "M30"}, "N10",
       c8(" Il doit y avoir après la fonction M8 (arrosage) située au bloc N10 une fonction M9 "
          "(arrêt) placée avant la fonction M30 qui suit le M8.")},
      {{"G41", "", "AV", "G0,G1", "", "AP", "G40,G49"}, "N5",
       c8(" Il doit y avoir avant la fonction G41 située au bloc N5 une fonction G0,G1 placée "
          "après l'une des fonctions G40,G49 qui précède le G41.")},
      // Only the last character of the whole list is dropped.
      {{"G81", "", "AP", "G8#,T#", "", "", ""}, "N1",
       c8(" Il doit y avoir après la fonction G81 située au bloc N1 une fonction G8#,T")},
      {{"G81", "", "AP", "G8#,T1", "", "", ""}, "",
       c8(" Il doit y avoir après la fonction G81 située au bloc  une fonction G8#,T1")},
  };
  std::string rapport_cumule, attendu_cumule;
  for (auto& c : cas) {
    std::string rapport;
    Ecrire_erreur(rapport, c.etiquette, c.regle);
    EXPECT_EQ(rapport, tete + c.suite);
    Ecrire_erreur(rapport_cumule, c.etiquette, c.regle);
    attendu_cumule += (attendu_cumule.empty() ? "" : "\r\n\r\n") + tete + c.suite;
  }
  EXPECT_EQ(rapport_cumule, attendu_cumule);
}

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
  static const std::regex entree(c8(" située au bloc ([^\r]*?) une fonction "));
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

INSTANTIATE_TEST_SUITE_P(
    Cas, Moteur,
    ::testing::Values(
        Cas_moteur{"aucune_occurrence", {r("G41", "AV", "G0")}, "%\r\nN10 G0 X0\r\n", {}},
        Cas_moteur{"sous_chaine_g4", {r("G4", "AV", "G0")}, "%\r\nN10 G40\r\nN20 G41\r\nN30 G42\r\n",
                   {"N10", "N20", "N30"}},
        Cas_moteur{"m3_dans_m30", {r("M3", "AP", "M5")}, "%\r\nN10 M3 S100\r\nN20 M5\r\nN30 M30\r\n",
                   {"N30"}},
        Cas_moteur{"position_1_non_examinee", {r("G41", "AV", "G0")}, "G41 X0\r\nN20 G41 X1\r\n",
                   {"N20"}},
        Cas_moteur{"position_2_examinee", {r("G41", "AV", "G0")}, " G41 X0", {""}},
        Cas_moteur{"requis_egal_au_declencheur", {r("G41", "AV", "G41")}, "%\r\nN10 G41 X0\r\n", {}},
        Cas_moteur{"requis_egal_mais_chiffre_apres", {r("G41", "AV", "G41")}, "%\r\nN10 G410 X0\r\n",
                   {"N10"}},
        Cas_moteur{"prefixe_du_declencheur", {r("G81", "AP", "G8#")}, "%\r\nN10 G81 Z-5\r\n", {}},
        Cas_moteur{"prefixe_suivi_d_une_lettre", {r("M3", "AV", "G8#")}, "%\r\nN10 G8X\r\nN20 M3\r\n",
                   {}},
        Cas_moteur{"prefixe_absent", {r("M3", "AV", "G8#")}, "%\r\nN10 G9\r\nN20 M3\r\n", {"N20"}},
        Cas_moteur{"prefixe_t", {r("M06", "AV", "T#")}, "%\r\nN10 M06\r\nN20 T2 M06\r\n", {"N10"}},
        Cas_moteur{"fonction_en_fin_de_texte", {r("M06", "AP", "M30")}, "%\r\nN10 T1 M06\r\nN20 M30",
                   {}},
        Cas_moteur{"fonction_plus_longue_en_fin", {r("M06", "AP", "M30")},
                   "%\r\nN10 T1 M06\r\nN20 M300", {"N10"}},
        Cas_moteur{"diese_ordinaire_dans_le_declencheur", {r("G#", "AV", "T1")}, "%\r\nN10 G1 G#1\r\n",
                   {"N10"}},
        Cas_moteur{"diese_ordinaire_dans_la_limite", {r("G41", "AV", "G0", "AP", "G4#")},
                   "%\r\nN10 G0\r\nN20 G40\r\nN30 G41\r\n", {}},
        Cas_moteur{"limite_apres_g40_entre", {r("G41", "AV", "G0", "AP", "G40")},
                   "%\r\nN10 G40\r\nN20 G0\r\nN30 G41\r\n", {}},
        Cas_moteur{"limite_apres_g40_avant", {r("G41", "AV", "G0", "AP", "G40")},
                   "%\r\nN10 G0\r\nN20 G40\r\nN30 G41\r\n", {"N30"}},
        Cas_moteur{"limite_absente", {r("G41", "AV", "G0", "AP", "G40")},
                   "%\r\nN10 G0\r\nN30 G41\r\nN40 G40\r\n", {}},
        Cas_moteur{"apres_avant_m30_conforme", {r("M8", "AP", "M9", "AV", "M30")},
                   "%\r\nN10 M8\r\nN20 M9\r\nN30 M30", {}},
        Cas_moteur{"apres_avant_m30_viole", {r("M8", "AP", "M9", "AV", "M30")},
                   "%\r\nN10 M8\r\nN20 M30\r\nN30 M9", {"N10"}},
        Cas_moteur{"apres_avant_sans_m30", {r("M8", "AP", "M9", "AV", "M30")}, "%\r\nN10 M8\r\nN20 M9",
                   {}},
        Cas_moteur{"limite_au_declencheur_sens_differents", {r("G41", "AV", "G0", "AP", "G41")},
                   "%\r\nN10 G0\r\nN20 G41 X\r\n", {"N20"}},
        Cas_moteur{"limite_au_declencheur_memes_sens", {r("G41", "AV", "G0", "AV", "G41")},
                   "%\r\nN10 G0\r\nN20 G41 X\r\n", {}},
        Cas_moteur{"plusieurs_limites_une_suffit", {r("G41", "AV", "G0", "AP", "G40,G49")},
                   "%\r\nN10 G49\r\nN20 G0\r\nN30 G40\r\nN40 G41\r\n", {}},
        Cas_moteur{"plusieurs_requis_un_suffit", {r("G41", "AV", "G0,G1")},
                   "%\r\nN10 G1 X\r\nN20 G41 X\r\n", {}},
        Cas_moteur{"requis_dans_le_mauvais_sens", {r("G41", "AP", "G0")}, "%\r\nN10 G0\r\nN20 G41 X",
                   {"N20"}},
        Cas_moteur{"deux_occurrences_dans_un_bloc", {r("G41", "AV", "T#")}, "%\r\nN10 G41 G41 X\r\n",
                   {"N10", "N10"}},
        Cas_moteur{"occurrences_chevauchantes", {r("AA", "AV", "T#")}, "%\r\nN1 AAA X\r\n",
                   {"N1", "N1"}},
        Cas_moteur{"bloc_sans_n", {r("G41", "AV", "T#")}, "%\r\nN10 X0\r\nG41 X1\r\n", {"N10"}},
        // The labels of one rule's occurrences in turn: from character 1 while no N stands
        // before, then from each N met, up to the next blank even past a later N.
        Cas_moteur{"etiquettes_successives", {r("G41", "AV", "T#")},
                   "%G41 X1\r\nG41 X2\r\nN5G41 Y\r\nG41 Y N7 G41\r\nN8G41",
                   {"%G41", "%G41", "N5G41", "N5G41", "N7", ""}},
        Cas_moteur{"etiquettes_sans_blanc_entre_deux_n", {r("G41", "AV", "T#")}, "%\r\nN1G41N2G41 X",
                   {"N1G41N2G41", "N2G41"}},
        Cas_moteur{"commentaires_retires", {r("G41", "AV", "T#")},
                   "%\r\nN10 (G41)(G41) X\r\nN20 (A (G41) G41)\r\nN30 X) G41\r\n", {"N20", "N30"}},
        Cas_moteur{"regles_dans_l_ordre", {r("M06", "AV", "T#"), r("G41", "AV", "G0")},
                   "%\r\nN10 G41 X\r\nN20 M06\r\n", {"N20", "N10"}}),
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
  EXPECT_EQ(ecran.messages().size(), 1u);
}

TEST(Verifier_programme, StatutPourTroisErreurs) {
  Sortie s = verifier({r("G41", "AV", "T#")}, "%\r\nN1 G41\r\nN2 G41\r\nN3 G41\r\n");
  EXPECT_EQ(s.action, c8("Vérification terminée : 3 erreurs détectées."));
}

TEST(Verifier_programme, ExempleDeLaDocumentation) {
  soutien::Repertoire_temporaire rep;
  rep.ecrire("QUEL_01.VER", exemple::regles());
  ui::sans_ecran::Ecran_test ecran;
  ui::Controle action, nombre, texte;
  std::vector<Regle> table;
  ASSERT_TRUE(verification::Charger_regles(ecran, "QUEL_01.VER", action, nombre, table));
  const std::string& programme = exemple::programme();
  Verifier_programme(ecran, table, programme, texte, action);
  EXPECT_EQ(texte.texte,
            c8(" Erreur trouvée dans le programme ISO :\r\n"
               "\r\n"
               " Il doit y avoir avant la fonction G41 (correction à gauche) située au bloc N50 une "
               "fonction G00,G01 (déplacement) placée après la fonction G40 qui précède le G41.\r\n"
               "\r\n"
               " Erreur trouvée dans le programme ISO :\r\n"
               "\r\n"
               " Il doit y avoir avant la fonction M06 située au bloc N20 une fonction T"));
  EXPECT_EQ(action.legende, c8("Vérification terminée : 2 erreurs détectées."));
  EXPECT_TRUE(ecran.vues().empty());
}

}  // namespace

// ---- The engine against a literal reading of the procedures, on random programs

namespace literal {

using verification::Position;

Position motif(Position a, const std::string& sens, const std::string& t, const std::string& m) {
  const Position pas = sens == "AV" ? -1 : 1;
  for (;; a += pas) {
    if (a <= 0 || a > static_cast<Position>(t.size())) return 0;
    bool egal = static_cast<size_t>(a) - 1 + m.size() <= t.size();
    for (size_t i = 0; egal && i < m.size(); ++i) egal = t[a - 1 + i] == m[i];
    if (egal) return a;
  }
}

Position fonction(Position a, const std::string& sens, const std::string& t, const std::string& m) {
  const Position pas = sens == "AV" ? -1 : 1;
  for (;;) {
    Position q = motif(a, sens, t, m);
    if (q == 0) return 0;
    size_t apres = q - 1 + m.size();
    if (apres >= t.size() || t[apres] < '0' || t[apres] > '9') return q;
    a = q + pas;
  }
}

bool conforme(Position f, const std::string& sens, Position p, const std::string& sl, Position lim) {
  if (f == 0) return false;
  bool cote = sens == "AV" ? f <= p : f >= p;
  if (sl.empty()) return cote;
  return cote && (sl == "AV" ? f <= lim : f >= lim);
}

std::vector<std::string> liste(const std::string& l) {
  std::vector<std::string> v;
  size_t d = 0;
  for (;;) {
    size_t k = l.find(',', d);
    v.push_back(l.substr(d, k == std::string::npos ? std::string::npos : k - d));
    if (k == std::string::npos || k + 1 == l.size()) return v;
    d = k + 1;
  }
}

std::string sans_commentaires(const std::string& t) {
  std::string r;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '(') {
      r += t[i];
      continue;
    }
    size_t f = t.find(')', i + 1);
    if (f == std::string::npos) return "?";
    i = f;
  }
  return r;
}

std::string rapport(const std::vector<Regle>& table, const std::string& programme) {
  std::string t = sans_commentaires(programme), r;
  for (const Regle& regle : table) {
    auto requis = liste(regle.Liste_trouver);
    std::vector<std::string> limites;
    if (!regle.Sens_limite.empty()) limites = liste(regle.Liste_limite);
    for (Position p = motif(2, "AP", t, regle.Fonction_si); p != 0;
         p = motif(p + 1, "AP", t, regle.Fonction_si)) {
      bool ok = false;
      for (const std::string& item : requis) {
        Position f = !item.empty() && item.back() == '#'
                         ? motif(p, regle.Sens_recherche, t, item.substr(0, item.size() - 1))
                         : fonction(p, regle.Sens_recherche, t, item);
        if (limites.empty()) ok |= conforme(f, regle.Sens_recherche, p, "", 0);
        for (const std::string& l : limites) {
          Position lim = fonction(p, regle.Sens_recherche, t, l);
          ok |= lim == 0 ? conforme(f, regle.Sens_recherche, p, "", 0)
                         : conforme(f, regle.Sens_recherche, p, regle.Sens_limite, lim);
        }
      }
      if (ok) continue;
      Position k = p - 1;
      while (k > 1 && t[k - 1] != 'N') --k;
      if (k < 1) k = 1;
      size_t blanc = t.find(' ', k - 1);
      Ecrire_erreur(r, blanc == std::string::npos ? "" : t.substr(k - 1, blanc - (k - 1)), regle);
    }
  }
  return r;
}

}  // namespace literal

TEST(Verifier_programme, CommeLaLectureLitteraleSurDesProgrammesAuHasard) {
  std::uint32_t graine = 7;
  auto tirer = [&graine](size_t n) {
    graine = graine * 1103515245u + 12345u;
    return static_cast<size_t>((graine >> 16) % n);
  };
  const char* mots[] = {"N10", "N", "G0", "G1", "G01", "G40", "G41", "G410", "M3", "M30", "M5",
                        "T1",  "T",  "X5", "(G41)", " ", " ", "\r\n", "\r\n", "0", "1", ")"};
  const char* codes[] = {"G41", "G4", "M3", "M30", "G0", "T", "1", "N", "X5", "G1", " "};
  const char* items[] = {"G0", "G1", "G40", "M3", "M30", "M5", "T#", "G#", "", "#", "1", "N"};
  auto une_liste = [&] {
    std::string l = items[tirer(std::size(items))];
    for (size_t n = tirer(3); n > 0; --n) l += std::string(",") + items[tirer(std::size(items))];
    return l;
  };
  for (int essai = 0; essai < 300; ++essai) {
    std::string programme;
    for (size_t n = 5 + tirer(120); n > 0; --n) programme += mots[tirer(std::size(mots))];
    std::vector<Regle> table;
    for (size_t n = 1 + tirer(4); n > 0; --n) {
      Regle r{codes[tirer(std::size(codes))], " (t)", tirer(2) ? "AV" : "AP", une_liste(), "", "", ""};
      if (tirer(2)) {
        r.Sens_limite = tirer(2) ? "AV" : "AP";
        r.Liste_limite = une_liste();
      }
      table.push_back(r);
    }
    SCOPED_TRACE(commun::utf8(programme));
    Sortie s = verifier(table, programme);
    EXPECT_EQ(s.rapport, literal::rapport(table, programme));
  }
}
