// The undo history of a text box: runs of keystrokes as one step, the selection given back,
// redo cut by a new change, the bounds, and the box's length limit.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "ui/modele.h"

namespace {

using namespace std::chrono_literals;

// A box with its history on, and a clock the test moves by hand.
struct Boite {
  ui::Controle c;
  texte::Instant heure{};
  int changements = 0;

  explicit Boite(std::string texte = "", size_t max = ui::LONGUEUR_MAX_TEXTE) {
    c.genre = ui::Genre::zone_texte;
    c.longueur_max = max;
    c.texte = std::move(texte);
    c.historique.actif = true;
    c.historique.horloge = [this] { return heure; };
    c.sur_changement = [this] { ++changements; };
  }

  // Keys as a script: a character is typed; '<' Backspace, '>' Delete, '\n' Enter,
  // '~' a pause, '|' the caret moved away and back, '^' the caret to the start of the text.
  void jouer(std::string_view touches) {
    for (char t : touches) {
      heure += 100ms;
      switch (t) {
        case '<': c.effacer(true); break;
        case '>': c.effacer(false); break;
        case '\n': c.remplacer_selection("\r\n"); break;
        case '~': heure += texte::Historique::PAUSE; break;
        case '|': {
          size_t p = c.curseur;
          c.fixer_sel_debut(0);
          c.fixer_sel_debut(p);
          break;
        }
        case '^': c.fixer_sel_debut(0); break;
        default: c.remplacer_selection(std::string(1, t), texte::Nature::frappe);
      }
    }
  }

  // The texts that undo after undo gives back, to the first.
  std::vector<std::string> annuler_tout() {
    std::vector<std::string> textes;
    while (c.annuler()) textes.push_back(c.texte);
    return textes;
  }
};

TEST(Historique, LesSuitesDeFrappeSontUnPas) {
  struct Cas {
    const char* nom;
    const char* texte;
    size_t curseur;
    const char* touches;
    std::vector<std::string> apres_chaque_annulation;
  } cas[] = {
      {"une suite de frappe", "", 0, "N10 G1", {""}},
      {"coupée par une pause", "", 0, "N10~ G1", {"N10", ""}},
      {"coupée par un déplacement du curseur", "", 0, "N10| G1", {"N10", ""}},
      {"coupée par un changement de genre", "", 0, "N10<<G", {"N", "N10", ""}},
      {"Entrée est un pas à elle seule", "", 0, "N10\nN20", {"N10\r\n", "N10", ""}},
      {"une suite de retours arrière, un CR LF compris", "N10\r\nN20", 9, "<<<<", {"N10\r\nN20"}},
      {"une suite de suppressions", "N10 G1 X5", 0, ">>>>", {"N10 G1 X5"}},
      {"des suppressions coupées par une pause", "N10 G1 X5", 0, ">>~>>", {"0 G1 X5", "N10 G1 X5"}},
      {"un retour arrière en début de texte ne fait rien", "N10", 0, "<", {}},
      {"la frappe ailleurs fait un autre pas", "N10", 3, "X^G", {"N10X", "N10"}},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    Boite b(k.texte);
    b.c.fixer_sel_debut(k.curseur);
    b.jouer(k.touches);
    EXPECT_EQ(b.annuler_tout(), k.apres_chaque_annulation);
    EXPECT_EQ(b.c.texte, k.texte);
  }
}

TEST(Historique, AnnulerEtRetablirRendentLaSelectionDuChangement) {
  Boite b("N10 G0 X5\r\n");
  b.c.fixer_selection(7, 4);  // "G0 " selected backwards
  b.jouer("G1 ");             // typed over it, one step
  ASSERT_EQ(b.c.texte, "N10 G1 X5\r\n");
  b.c.fixer_sel_debut(11);
  b.jouer("N20");

  ASSERT_TRUE(b.c.annuler());
  EXPECT_EQ(b.c.texte, "N10 G1 X5\r\n");
  EXPECT_EQ(b.c.curseur, 11u);
  ASSERT_TRUE(b.c.annuler());
  EXPECT_EQ(b.c.texte, "N10 G0 X5\r\n");
  EXPECT_EQ((std::array<size_t, 2>{b.c.ancre, b.c.curseur}), (std::array<size_t, 2>{7, 4}));
  EXPECT_FALSE(b.c.annuler());

  ASSERT_TRUE(b.c.retablir());
  EXPECT_EQ(b.c.texte, "N10 G1 X5\r\n");
  EXPECT_EQ((std::array<size_t, 2>{b.c.ancre, b.c.curseur}), (std::array<size_t, 2>{7, 7}));
  ASSERT_TRUE(b.c.retablir());
  EXPECT_EQ(b.c.texte, "N10 G1 X5\r\nN20");
  EXPECT_FALSE(b.c.retablir());
  // Every undo and redo is a change of the text.
  EXPECT_EQ(b.changements, 6 + 2 + 2);
}

TEST(Historique, UnNouveauChangementCoupeLeRetablissement) {
  Boite b;
  b.jouer("N10~ G0~ X5");
  b.c.annuler();
  b.c.annuler();
  ASSERT_EQ(b.c.texte, "N10");
  ASSERT_TRUE(b.c.historique.peut_retablir());
  // Typing after an undo does not join the step undone, and ends what could be redone.
  b.jouer(" G1");
  EXPECT_FALSE(b.c.historique.peut_retablir());
  EXPECT_FALSE(b.c.retablir());
  EXPECT_EQ(b.annuler_tout(), (std::vector<std::string>{"N10", ""}));
}

TEST(Historique, UnTexteEntierNeGardeQueCeQuiDiffere) {
  // A renumbering gives the box a whole new text: one step, and only the part that changed.
  Boite b("%\r\nN5 G0 X0\r\nN10 G1 X5\r\nM30\r\n");
  b.c.fixer_sel_debut(14);
  b.c.fixer_texte("%\r\nN10 G0 X0\r\nN20 G1 X5\r\nM30\r\n");
  const texte::Pas_historique* p = b.c.historique.a_annuler();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->position, 4u);
  EXPECT_EQ(p->retire, "5 G0 X0\r\nN1");
  // What it inserted is read from the box, not held twice.
  EXPECT_TRUE(p->insere.empty());
  EXPECT_EQ(b.c.texte.substr(p->position, p->longueur_insere), "10 G0 X0\r\nN2");
  ASSERT_TRUE(b.c.annuler());
  EXPECT_EQ(b.c.texte, "%\r\nN5 G0 X0\r\nN10 G1 X5\r\nM30\r\n");
  EXPECT_EQ(b.c.curseur, 14u);
  // The same text again is no step at all.
  b.c.fixer_texte(b.c.texte);
  EXPECT_FALSE(b.c.historique.peut_annuler());
}

TEST(Historique, LaVueApprendAnnulerEtRetablirCommeDesModifications) {
  Boite b("N10 G0\r\n");
  std::vector<std::array<size_t, 3>> vues;
  b.c.vue.texte = [&](ui::Controle&, size_t p, size_t r, size_t i) { vues.push_back({p, r, i}); };
  b.c.fixer_selection(4, 6);
  b.c.remplacer_selection("G01 X5");
  b.c.annuler();
  b.c.retablir();
  EXPECT_EQ(vues, (std::vector<std::array<size_t, 3>>{{4, 2, 6}, {4, 6, 2}, {4, 2, 6}}));
}

TEST(Historique, LesPlusAnciensPasPartentLesPremiers) {
  // Past the number of steps.
  Boite b;
  const size_t n = texte::Historique::PAS_MAX + 5;
  for (size_t i = 0; i < n; ++i) b.c.remplacer_selection("N");  // each its own step
  EXPECT_EQ(b.c.historique.nombre_pas(), texte::Historique::PAS_MAX);
  EXPECT_EQ(b.annuler_tout().size(), texte::Historique::PAS_MAX);
  EXPECT_EQ(b.c.texte, "NNNNN");

  // Past the characters held: the newest step always stays, however big. A step holds what
  // it removed; what it inserted stays in the box.
  texte::Historique h;
  h.actif = true;
  const std::string bloc(20000, 'X');
  h.noter(0, "", bloc.size(), {}, {}, texte::Nature::autre, 100);
  EXPECT_EQ(h.caracteres(), 0u);
  h.vider();
  for (int i = 0; i < 5; ++i) h.noter(0, bloc, 0, {}, {}, texte::Nature::autre, 100);
  EXPECT_LE(h.caracteres(), texte::Historique::CARACTERES_MIN);
  EXPECT_EQ(h.nombre_pas(), texte::Historique::CARACTERES_MIN / bloc.size());
  h.noter(0, std::string(70000, 'Y'), 0, {}, {}, texte::Nature::autre, 100);
  EXPECT_EQ(h.nombre_pas(), 1u);
  // For a big text, up to twice its size.
  for (int i = 0; i < 10; ++i) h.noter(0, bloc, 0, {}, {}, texte::Nature::autre, 50000);
  EXPECT_EQ(h.nombre_pas(), 5u);
  EXPECT_LE(h.caracteres(), 100000u);
}

TEST(Historique, LaLimiteDeLaBoiteTientPourAnnulerEtRetablir) {
  const size_t max = ui::LONGUEUR_MAX_TEXTE;
  Boite b(std::string(max - 2, 'X'));
  b.c.fixer_sel_debut(max - 2);
  b.jouer("YZ");
  ASSERT_EQ(b.c.texte.size(), max);
  // A keystroke refused for size changes nothing, not even the history.
  b.jouer("W");
  EXPECT_EQ(b.c.texte.size(), max);
  ASSERT_TRUE(b.c.annuler());
  EXPECT_EQ(b.c.texte.size(), max - 2);
  EXPECT_FALSE(b.c.remplacer_selection("ABC"));  // one character too many
  EXPECT_EQ(b.c.texte.size(), max - 2);
  ASSERT_TRUE(b.c.historique.peut_retablir());
  ASSERT_TRUE(b.c.retablir());
  EXPECT_EQ(b.c.texte.size(), max);
  EXPECT_EQ(b.c.texte.substr(max - 2), "YZ");
  // A box whose limit is now below what a redo would give refuses the redo.
  b.c.annuler();
  b.c.longueur_max = max - 1;
  EXPECT_FALSE(b.c.retablir());
  EXPECT_EQ(b.c.texte.size(), max - 2);
}

TEST(Historique, UnTexteChangeDerriereLHistoriqueNEstPasAbime) {
  Boite b;
  b.jouer("N10 G0");
  b.c.texte = "N";  // not through the box
  EXPECT_FALSE(b.c.annuler());
  EXPECT_EQ(b.c.texte, "N");
  EXPECT_FALSE(b.c.historique.peut_annuler());
}

TEST(Historique, ArreteRienNEstGarde) {
  ui::Controle c;
  c.genre = ui::Genre::zone_texte;
  c.remplacer_selection("N10");
  c.fixer_texte("N20");
  EXPECT_FALSE(c.historique.peut_annuler());
  EXPECT_FALSE(c.annuler());
  EXPECT_EQ(c.texte, "N20");
}

// Any mix of keystrokes, pastes, moves and pauses: undoing everything gives back the first
// text, redoing everything the last, and every state between comes back in order.
TEST(Historique, ToutAnnulerPuisToutRetablirSurDesEditionsAuHasard) {
  for (unsigned graine = 1; graine <= 20; ++graine) {
    SCOPED_TRACE(graine);
    std::mt19937 hasard(graine);
    Boite b("N10 G0 X0\r\nN20 G1 X5\r\n");
    const std::string depart = b.c.texte;
    std::vector<std::string> etats{depart};
    for (int i = 0; i < 300; ++i) {
      size_t n = b.c.texte.size();
      switch (hasard() % 8) {
        case 0: b.jouer("~"); break;
        case 1: b.c.fixer_sel_debut(hasard() % (n + 1)); break;
        case 2: b.c.fixer_selection(hasard() % (n + 1), hasard() % (n + 1)); break;
        case 3: b.jouer("<"); break;
        case 4: b.jouer(">"); break;
        case 5: b.c.remplacer_selection("\r\nN30 M3", texte::Nature::autre); break;
        default: b.jouer(std::string(1, "GXY0123 "[hasard() % 8])); break;
      }
      if (b.c.texte != etats.back()) etats.push_back(b.c.texte);
    }
    const std::string fin = b.c.texte;
    // The texts undo goes through are states seen, in reverse order.
    std::vector<std::string> vus = b.annuler_tout();
    EXPECT_EQ(b.c.texte, depart);
    size_t k = etats.size() - 1;
    for (const std::string& v : vus) {
      while (k > 0 && etats[k] != v) --k;
      ASSERT_EQ(etats[k], v) << "un état qui n'a jamais été";
    }
    while (b.c.retablir()) {
    }
    EXPECT_EQ(b.c.texte, fin);
  }
}

TEST(Zone_texte, LigneEtColonneDuCurseur) {
  struct Cas {
    const char* texte;
    size_t curseur, ligne, colonne;
  } cas[] = {
      {"", 0, 1, 1},
      {"N10 G0", 4, 1, 5},
      {"N10\r\nN20 G1", 9, 2, 5},
      {"N10\r\n", 5, 2, 1},
      {"N10\nN20\rN30", 9, 3, 2},      // LF alone and CR alone end a line too
      {"N10\r\n\r\nN30", 10, 3, 4},
  };
  for (const auto& k : cas) {
    ui::Controle c;
    c.texte = k.texte;
    c.curseur = c.ancre = k.curseur;
    ui::Controle::Ligne_colonne lc = c.ligne_colonne();
    EXPECT_EQ((std::array<size_t, 2>{lc.ligne, lc.colonne}), (std::array<size_t, 2>{k.ligne, k.colonne}))
        << k.texte << " @" << k.curseur;
  }
}

}  // namespace
