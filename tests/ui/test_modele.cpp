// The form model's text box selection, its length limit, the list box, and the twin's script.
#include <gtest/gtest.h>

#include "ui/modele.h"
#include "ui/sans_ecran/ecran_test.h"

namespace {

// The limit is set before the text goes in. Tests attach their callbacks to the returned control,
// so this first filling never shows in their counts.
ui::Controle zone(std::string texte, size_t max = ui::LONGUEUR_MAX_TEXTE) {
  ui::Controle c;
  c.genre = ui::Genre::zone_texte;
  c.longueur_max = max;
  c.fixer_texte(texte);
  return c;
}

TEST(Zone_texte, SelectionLueEtFixee) {
  ui::Controle c = zone("N10 G0 X5");
  c.fixer_sel_debut(4);
  EXPECT_EQ(c.sel_debut(), 4u);
  EXPECT_EQ(c.sel_longueur(), 0u);
  c.fixer_sel_longueur(2);
  EXPECT_EQ(c.texte_selectionne(), "G0");
  c.fixer_sel_longueur(100);  // clamped at the end
  EXPECT_EQ(c.texte_selectionne(), "G0 X5");
  // A start past the end is clamped too: the text has 9 characters, so 100 becomes 9, the place
  // after the last one.
  c.fixer_sel_debut(100);
  EXPECT_EQ(c.sel_debut(), 9u);
  // A selection made backwards (Shift+Left) reads the same.
  c.fixer_selection(6, 4);
  // With the anchor at 6 and the caret at 4, the start is the smaller of the two, and the text
  // between them is still "G0".
  EXPECT_EQ(c.sel_debut(), 4u);
  EXPECT_EQ(c.texte_selectionne(), "G0");
}

TEST(Zone_texte, RemplacerLaSelectionLaisseLeCurseurApres) {
  int changements = 0;
  ui::Controle c = zone("N10 G0 X5");
  c.sur_changement = [&] { ++changements; };
  c.fixer_selection(4, 6);
  ASSERT_TRUE(c.remplacer_selection("G01"));
  EXPECT_EQ(c.texte, "N10 G01 X5");
  // The caret lands at the old start plus the length inserted, 4 + 3 = 7, and nothing stays
  // selected.
  EXPECT_EQ(c.sel_debut(), 7u);
  EXPECT_EQ(c.sel_longueur(), 0u);
  // One replacement is one change, even though it both removes and inserts.
  EXPECT_EQ(changements, 1);
}

TEST(Zone_texte, LaLongueurMaximaleEstRefuseeSansRienTronquer) {
  // Leaves room for exactly three bytes, so that the CR LF added along with an appended line
  // decides whether it fits.
  ui::Controle c = zone(std::string(ui::LONGUEUR_MAX_TEXTE - 3, 'X'));
  int changements = 0;
  c.sur_changement = [&] { ++changements; };
  c.fixer_sel_debut(0);
  EXPECT_FALSE(c.ajouter_a_la_fin("N10"));  // 3 + CR LF does not fit
  EXPECT_EQ(c.texte.size(), ui::LONGUEUR_MAX_TEXTE - 3);
  // A refused addition must not call the change callback, since the text is untouched.
  EXPECT_EQ(changements, 0);
  EXPECT_TRUE(c.ajouter_a_la_fin("N"));     // exactly at the limit
  EXPECT_EQ(c.texte.size(), ui::LONGUEUR_MAX_TEXTE);
  // Nothing is selected and the box is full, so even one more character is refused.
  EXPECT_FALSE(c.remplacer_selection("Y"));
  // Replacing a selection by a text of the same length fits.
  c.fixer_selection(0, 1);
  EXPECT_TRUE(c.remplacer_selection("Y"));
}

// Each triple is position, bytes removed, bytes inserted. The replacement of "BC" gives {1, 2, 3}
// and leaves "AxyzDEF", 7 long; setting the whole text is then told as {0, 7, 1}, all removed and
// one inserted. A view that keeps an index of the text relies on the removed length being that of
// the old text.
TEST(Zone_texte, LaVueApprendChaqueModification) {
  ui::Controle c = zone("ABCDEF");
  std::vector<std::array<size_t, 3>> vues;
  c.vue.texte = [&](ui::Controle&, size_t p, size_t r, size_t i) { vues.push_back({p, r, i}); };
  c.fixer_selection(1, 3);
  c.remplacer_selection("xyz");
  c.fixer_texte("Q");
  EXPECT_EQ(vues, (std::vector<std::array<size_t, 3>>{{1, 2, 3}, {0, 7, 1}}));
}

TEST(Liste, AjouterRetirerSelectionner) {
  ui::Controle l;
  l.genre = ui::Genre::liste;
  l.ajouter("A");
  l.ajouter("B");
  l.ajouter("C");
  // Adding items selects none of them, so the current text is empty until a selection is made.
  EXPECT_EQ(l.texte_courant(), "");
  l.selectionner(2);
  EXPECT_EQ(l.texte_courant(), "C");
  l.retirer(2);
  EXPECT_EQ(l.nombre(), 2);
  // Removing the selected last item moves the selection to the new last one, from 2 to 1, so the
  // index stays within the list.
  EXPECT_EQ(l.index, 1);
  // An index outside the list clears the selection to -1; it is not clamped as a text position is.
  l.selectionner(7);
  EXPECT_EQ(l.index, -1);
}

TEST(Ecran_test, LeScriptRepondDansLOrdreEtEnregistre) {
  ui::sans_ecran::Ecran_test e;
  // The answers are queued before any box opens; the calls below use them up in the same order,
  // matched by title.
  e.repondre("Question", ui::Reponse::oui).saisir("Valeur", "12");
  EXPECT_EQ(e.message("Question", "Vraiment ?", ui::Boutons::oui_non), ui::Reponse::oui);
  EXPECT_EQ(e.saisie("Valeur", "X ?"), "12");
  ASSERT_EQ(e.vues().size(), 2u);
  EXPECT_EQ(e.vues()[0].reponse, "Oui");
  EXPECT_EQ(e.vues()[1].texte, "X ?");
  EXPECT_TRUE(e.script_epuise());
}

TEST(Ecran_test, UneBoiteInattendueEstNommee) {
  ui::sans_ecran::Ecran_test e;
  // The queued answer is for another title, so the box below must throw. The exception has to
  // carry the box's own text, so that a failing test tells which message came up.
  e.repondre("Autre", ui::Reponse::ok);
  try {
    e.message("Erreur", "Disque plein", ui::Boutons::ok);
    FAIL() << "pas d'exception";
  } catch (const ui::sans_ecran::Inattendu& x) {
    EXPECT_NE(std::string(x.what()).find("Disque plein"), std::string::npos);
  }
}

TEST(Ecran_test, LaFenetreModaleEstChargeeAvantLeScript) {
  ui::sans_ecran::Ecran_test e;
  ui::Fenetre f;
  f.nom = "Essai";
  std::vector<std::string> ordre;
  f.sur_chargement = [&] { ordre.push_back("chargement"); };
  // Only queued here: the function runs inside modal(), after the window's load handler, and it
  // must unload the window itself for the last check to hold.
  e.fenetre("Essai", [&](ui::Fenetre& w) {
    ordre.push_back("utilisateur");
    w.decharger();
  });
  e.modal(f);
  EXPECT_EQ(ordre, (std::vector<std::string>{"chargement", "utilisateur"}));
  EXPECT_TRUE(e.laissees_ouvertes().empty());
}

}  // namespace

namespace {

// The mark is flipped before the handler runs, so a handler reads the new state: true on the first
// click, false on the second.
TEST(Case_a_cocher, UnClicInverseLaMarqueAvantLeClic) {
  ui::Fenetre f;
  ui::Controle& c = f.ajouter(ui::Genre::case_a_cocher, "Casse", 1, 1, 1, 20, 7, 0);
  c.legende = "Respecter la casse";
  std::vector<bool> vues;
  c.sur_clic = [&] { vues.push_back(c.coche); };
  ui::cliquer(f, "Casse");
  ui::cliquer(f, "Casse");
  EXPECT_EQ(vues, (std::vector<bool>{true, false}));
  EXPECT_TRUE(c.arret_tab);
}

}  // namespace

namespace {

// Ctrl+C, Ctrl+X and Ctrl+V in a text box, with the program's clipboard: {text, anchor,
// caret, key, clipboard before} gives {text, clipboard after, accepted}.
TEST(Presse_papiers, CopierCouperCollerDansUnChamp) {
  using ui::Touche;
  // The anchor may lie after the caret. A max of 0 sets no limit, as the multi-line paste shows.
  // accepte is false only for a refusal (text too long, or a cut or paste in a read-only box); a
  // key that finds nothing to do is still accepted.
  struct Cas {
    const char* nom;
    ui::Genre genre;
    bool lecture_seule;
    size_t max;
    const char* texte;
    size_t ancre, curseur;
    Touche t;
    const char* avant;
    const char* texte_apres;
    const char* presse_papiers_apres;
    bool accepte;
    size_t curseur_apres;
  } cas[] = {
      {"copier", ui::Genre::ligne_texte, false, 255, "PIECE.CN", 0, 5, Touche::ctrl_c, "x", "PIECE.CN", "PIECE", true, 5},
      {"couper", ui::Genre::ligne_texte, false, 255, "PIECE.CN", 5, 0, Touche::ctrl_x, "", ".CN", "PIECE", true, 0},
      {"rien à copier", ui::Genre::ligne_texte, false, 255, "AB", 1, 1, Touche::ctrl_c, "garde", "AB", "garde", true, 1},
      {"rien à couper", ui::Genre::ligne_texte, false, 255, "AB", 1, 1, Touche::ctrl_x, "garde", "AB", "garde", true, 1},
      {"coller à la place", ui::Genre::ligne_texte, false, 255, "N10 G0", 4, 6, Touche::ctrl_v, "G1", "N10 G1", "G1", true, 6},
      {"une ligne seulement", ui::Genre::ligne_texte, false, 255, "", 0, 0, Touche::ctrl_v, "G1 X5\r\nG0", "G1 X5", "G1 X5\r\nG0", true, 5},
      {"ligne vide devant", ui::Genre::ligne_texte, false, 255, "AB", 0, 2, Touche::ctrl_v, "\r\nZ", "AB", "\r\nZ", true, 2},
      {"presse-papiers vide", ui::Genre::ligne_texte, false, 255, "AB", 0, 2, Touche::ctrl_v, "", "AB", "", true, 2},
      {"trop long", ui::Genre::ligne_texte, false, 4, "ABC", 3, 3, Touche::ctrl_v, "DE", "ABC", "DE", false, 3},
      {"zone : les lignes restent", ui::Genre::zone_texte, false, 0, "", 0, 0, Touche::ctrl_v, "A\r\nB", "A\r\nB", "A\r\nB", true, 4},
      {"lecture seule : copier", ui::Genre::zone_texte, true, 0, "RAPPORT", 0, 3, Touche::ctrl_c, "", "RAPPORT", "RAP", true, 3},
      {"lecture seule : couper", ui::Genre::zone_texte, true, 0, "RAPPORT", 0, 3, Touche::ctrl_x, "", "RAPPORT", "", false, 3},
      {"lecture seule : coller", ui::Genre::zone_texte, true, 0, "RAPPORT", 0, 0, Touche::ctrl_v, "X", "RAPPORT", "X", false, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ui::Controle z;
    z.genre = c.genre;
    z.lecture_seule = c.lecture_seule;
    z.longueur_max = c.max;
    z.texte = c.texte;
    z.fixer_selection(c.ancre, c.curseur);
    std::string presse = c.avant;
    // presse is read and written by the call: a copy or cut with a selection replaces it, a paste
    // leaves it whole even when a single-line field takes just the first line. When that first
    // line is empty, the selected text stays too.
    EXPECT_EQ(ui::editer_presse_papiers(z, c.t, presse), c.accepte);
    EXPECT_EQ(z.texte, c.texte_apres);
    EXPECT_EQ(presse, c.presse_papiers_apres);
    EXPECT_EQ(z.curseur, c.curseur_apres);
  }
}

// Dots of a cell from a picture of its 4 rows of 2 ("#." is the left dot alone).
unsigned char points(const char* lignes) {
  // The picture is read row by row, so character y * 2 + x is the dot at column x, row y; it needs
  // eight characters.
  unsigned char p = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x)
      if (lignes[y * 2 + x] == '#') p |= ui::bit_point(x, y);
  return p;
}

TEST(Dessin, LesPointsSontCeuxDuBraille) {
  // U+2800 + points: dots 1-2-3 down the left, 4-5-6 down the right, 7 and 8 below.
  EXPECT_EQ(points("#......."), 0x01);
  EXPECT_EQ(points("..#....."), 0x02);
  EXPECT_EQ(points("....#..."), 0x04);
  // The bits run down the columns, not across the rows: the top right dot comes after the three
  // upper left ones, hence 0x08 and not 0x02.
  EXPECT_EQ(points(".#......"), 0x08);
  EXPECT_EQ(points("...#...."), 0x10);
  EXPECT_EQ(points(".....#.."), 0x20);
  // The bottom row breaks that order, its two dots taking the last two bits.
  EXPECT_EQ(points("......#."), 0x40);
  EXPECT_EQ(points(".......#"), 0x80);
}

TEST(Dessin, CaracteresSimplesSelonLesPoints) {
  using ui::Trait;
  struct {
    const char* points;
    Trait trait;
    char attendu;
  } cas[] = {
      {"........", Trait::plein, ' '},  {"########", Trait::vide, ' '},
      {"..##....", Trait::plein, '-'},  {"##......", Trait::plein, '-'},
      {"#.#.#.#.", Trait::plein, '|'},  {".#.#....", Trait::plein, '|'},
      {"......#.", Trait::plein, '.'},  {".#.##.#.", Trait::plein, '/'},
      {"#.#..#.#", Trait::plein, '\\'}, {"####.#.#", Trait::plein, '+'},
      {"..##....", Trait::accent, '-'}, {"..##....", Trait::leger, '.'},
      {"########", Trait::debut, 'o'},  {"########", Trait::fin, '#'},
  };
  // The kind of line can outweigh the dots: a full cell gives a blank, 'o' or '#' for vide, debut
  // and fin, and the same middle bar is '-' when plein but '.' when leger.
  for (const auto& c : cas)
    EXPECT_EQ(ui::caractere_simple({points(c.points), c.trait}), c.attendu) << c.points;
}

TEST(Dessin, LesTouchesTapeesVontAuDessinEtLesRaccourcisALaFenetre) {
  ui::Fenetre f;
  ui::Controle& d = f.ajouter(ui::Genre::dessin, "Dessin", 0, 0, 2, 3, 0, 15);
  std::vector<char> frappes;
  d.sur_touche = [&](const ui::Frappe& k) {
    // The left arrow is noted as '<', other keys by their character, so one list shows the order
    // of both.
    frappes.push_back(k.touche == ui::Touche::gauche ? '<' : k.caractere);
  };
  int f7 = 0;
  f.raccourcis.push_back({ui::Touche::f7, [&] { ++f7; }});
  ui::taper(f, "Dessin", {ui::Touche::gauche});
  ui::taper(f, "Dessin", {ui::Touche::aucune, '+'});
  EXPECT_EQ(frappes, (std::vector<char>{'<', '+'}));
  EXPECT_TRUE(ui::presser_raccourci(f, ui::Touche::f7));
  // A key with no shortcut returns false and runs nothing, so f7 still counts one call.
  EXPECT_FALSE(ui::presser_raccourci(f, ui::Touche::f8));
  EXPECT_EQ(f7, 1);
  // The cells, row by row, a short grid filled with blanks.
  int notes = 0;
  d.vue.proprietes = [&](ui::Controle&) { ++notes; };
  // Four cells for a grid of 2 rows by 3: the first three fill the top row as "| -", the fourth
  // starts the second row, and the two missing ones read as blanks. The view is told once for the
  // whole grid.
  d.fixer_cellules({{points("#.#.#.#."), ui::Trait::plein}, {}, {points("..##...."), ui::Trait::plein}, {}});
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(ui::lignes_dessin(d), (std::vector<std::string>{"| -", "   "}));
}

}  // namespace
