// The verification engine: searches, decision, report entries, whole verifications.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "soutien/soutien.h"
#include "verification/exemple.h"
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
using verification::Verification;
using verification::Verifier;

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
    EXPECT_FALSE(Retirer_commentaires(t).has_value()) << c.avant;
    EXPECT_EQ(t, c.apres) << c.avant;
  }
}

TEST(Retirer_commentaires, CommentaireNonFerme) {
  const std::string message = c8(
      "Le programme ISO à vérifier comporte un\r\n"
      "commentaire commençant par le caractère (\r\n"
      "qui ne se termine pas par un caractère ).\r\n\r\n"
      "Vérification annulée");
  for (std::string t : {std::string("N10 G41 (oups\r\nN20"), std::string("N10 G41 ("),
                        std::string("(A) (B")}) {
    std::string avant = t;
    const std::optional<verification::Message> m = Retirer_commentaires(t);
    EXPECT_EQ(t, avant);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->titre, c8("Erreur sur le programme ISO"));
    EXPECT_EQ(m->texte, message);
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

Regle r(const char* si, const char* sens, const char* trouver, const char* sens_limite = "",
        const char* limite = "") {
  return Regle{si, "", sens, trouver, "", sens_limite, limite};
}

// Stops at the first question, and counts the steps told.
struct Arret_immediat : commun::Avancement {
  std::vector<size_t> etapes;
  bool continuer(size_t, size_t) override { return false; }
  void etape(size_t n) override { etapes.push_back(n); }
};

struct Suivi : commun::Avancement {
  std::vector<size_t> etapes;
  bool continuer(size_t fait, size_t total) override {
    EXPECT_LE(fait, total);
    return true;
  }
  void etape(size_t n) override { etapes.push_back(n); }
};

TEST(Verifier, ExempleDeLaDocumentation) {
  soutien::Repertoire_temporaire rep;
  rep.ecrire("QUEL_01.VER", exemple::regles());
  const verification::Regles_lues lues = verification::Lire_regles("QUEL_01.VER");
  ASSERT_TRUE(lues.ok());
  Suivi suivi;
  const Verification v = Verifier(exemple::programme(), lues.table, suivi);
  EXPECT_EQ(v.rapport,
            c8(" Erreur trouvée dans le programme ISO :\r\n"
               "\r\n"
               " Il doit y avoir avant la fonction G41 (correction à gauche) située au bloc N50 une "
               "fonction G00,G01 (déplacement) placée après la fonction G40 qui précède le G41.\r\n"
               "\r\n"
               " Erreur trouvée dans le programme ISO :\r\n"
               "\r\n"
               " Il doit y avoir avant la fonction M06 située au bloc N20 une fonction T"));
  EXPECT_EQ(v.erreurs, 2);
  EXPECT_FALSE(v.commentaire_non_ferme);
  EXPECT_FALSE(v.arrete);
  EXPECT_EQ(suivi.etapes, (std::vector<size_t>{1, 2})) << "one step a rule";
}

TEST(Verifier, CommentaireNonFermeNeVerifieRien) {
  Suivi suivi;
  const Verification v = Verifier("%\r\nN10 G41 (sans fin\r\n", {r("G41", "AV", "G0")}, suivi);
  EXPECT_TRUE(v.commentaire_non_ferme);
  EXPECT_FALSE(v.arrete);
  EXPECT_EQ(v.rapport, "");
  EXPECT_EQ(v.erreurs, 0);
  EXPECT_TRUE(suivi.etapes.empty());
}

TEST(Verifier, ArreteNeRapporteRien) {
  Arret_immediat arret;
  const Verification v = Verifier("%\r\nN10 G41\r\n", {r("G41", "AV", "G0")}, arret);
  EXPECT_TRUE(v.arrete);
  EXPECT_FALSE(v.commentaire_non_ferme);
  EXPECT_EQ(v.rapport, "");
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

TEST(Verifier, CommeLaLectureLitteraleSurDesProgrammesAuHasard) {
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
    const Verification v = Verifier(programme, table, commun::sans_avancement());
    EXPECT_FALSE(v.commentaire_non_ferme);
    EXPECT_FALSE(v.arrete);
    EXPECT_EQ(v.rapport, literal::rapport(table, programme));
  }
}
