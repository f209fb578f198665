// The caret's moves in a text box: by character, word, row (wrapped or not) and page, with
// the column that Up and Down keep. Each case is written as the box stands, its caret '|'
// and its anchor '^' inside the text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "commun/cp850.h"
#include "ui/mise_en_page.h"
#include "ui/modele.h"
#include "ui/zone_texte.h"

namespace {

using ui::Deplacement;

// A box whose text is s without its marks: the caret at '|', the anchor at '^' (at the caret
// when there is none).
ui::Controle zone(std::string_view s) {
  std::string texte;
  size_t curseur = std::string::npos, ancre = std::string::npos;
  for (char c : s) {
    if (c == '|') curseur = texte.size();
    else if (c == '^') ancre = texte.size();
    else texte += c;
  }
  if (curseur == std::string::npos) ADD_FAILURE() << "no caret in " << s;
  if (ancre == std::string::npos) ancre = curseur;
  ui::Controle z;
  z.genre = ui::Genre::zone_texte;
  z.fixer_texte(texte);
  z.fixer_selection(ancre, curseur);
  return z;
}

// The box written back the same way ('^' only when something is selected).
std::string marques(const ui::Controle& z) {
  std::string s = z.texte.substr(0, z.texte.size()), r;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == z.curseur) r += '|';
    if (i == z.ancre && z.ancre != z.curseur) r += '^';
    if (i < s.size()) r += s[i];
  }
  return r;
}

ui::Mise_en_page mise_de(const ui::Controle& z, size_t largeur) {
  ui::Mise_en_page m;
  m.refaire(z.texte);
  if (largeur) m.fixer_retour(z.texte, largeur);
  return m;
}

TEST(Marques, LuesPuisEcrites) {
  for (const char* s : {"N10 G1| X5", "|", "N10 ^G1| X5", "N10 |G1^ X5", "N10\r\n|N20"})
    EXPECT_EQ(marques(zone(s)), s);
  ui::Controle z = zone("N10 G1|^ X5");
  EXPECT_EQ(z.curseur, 6u);
  EXPECT_EQ(z.ancre, 6u);
  EXPECT_EQ(marques(z), "N10 G1| X5");
}

struct Cas {
  const char* avant;
  Deplacement d;
  bool etendre;
  const char* apres;
  size_t largeur = 0;  // wrapping width, 0 = none
  size_t rangees = 1;
};

// "N10 G1 X10 Y20" wrapped at 8 shows two rows: "N10 G1 " and "X10 Y20".
const Cas cas[] = {
    {"N10 G1|", Deplacement::gauche, false, "N10 G|1"},
    {"N10 G1|", Deplacement::gauche, true, "N10 G|1^"},
    {"|N10", Deplacement::gauche, false, "|N10"},
    {"N10\r\n|N20", Deplacement::gauche, false, "N10|\r\nN20"},
    {"N10|\r\nN20", Deplacement::droite, false, "N10\r\n|N20"},
    {"N10\n|N20", Deplacement::gauche, false, "N10|\nN20"},
    {"N10|", Deplacement::droite, false, "N10|"},
    // Without Shift, an arrow across a selection stops at its end; with it, the caret moves on.
    {"N10 ^G1 X5|", Deplacement::gauche, false, "N10 |G1 X5"},
    {"N10 |G1 X^5", Deplacement::droite, false, "N10 G1 X|5"},
    {"N10 ^G1| X5", Deplacement::droite, true, "N10 ^G1 |X5"},
    {"N10 ^G1|", Deplacement::gauche, true, "N10 ^G|1"},
    // By words: a blank, a tab or a line end separates them.
    {"N10| G1 X5", Deplacement::mot_suivant, false, "N10 |G1 X5"},
    {"N|10 G1", Deplacement::mot_suivant, false, "N10 |G1"},
    {"N10 G|1\r\nN20", Deplacement::mot_suivant, false, "N10 G1\r\n|N20"},
    {"N10 G1|", Deplacement::mot_suivant, false, "N10 G1|"},
    {"N10| G1", Deplacement::mot_suivant, true, "N10^ |G1"},
    {"N10 G1 |X5", Deplacement::mot_precedent, false, "N10 |G1 X5"},
    {"N10 G|1", Deplacement::mot_precedent, false, "N10 |G1"},
    {"N10\r\n|N20", Deplacement::mot_precedent, false, "|N10\r\nN20"},
    {"N10\t|G1", Deplacement::mot_precedent, false, "|N10\tG1"},
    {"N10\tG|1", Deplacement::mot_precedent, false, "N10\t|G1"},
    {"|N10", Deplacement::mot_precedent, false, "|N10"},
    // Home and End of the row shown.
    {"N10\r\nN20 G|1", Deplacement::debut_rangee, false, "N10\r\n|N20 G1"},
    {"N10\r\nN|20 G1\r\nN30", Deplacement::fin_rangee, false, "N10\r\nN20 G1|\r\nN30"},
    {"N10\r\nN|20 G1\r\nN30", Deplacement::fin_rangee, true, "N10\r\nN^20 G1|\r\nN30"},
    {"N10 G1 X1|0 Y20", Deplacement::debut_rangee, false, "N10 G1 |X10 Y20", 8},
    // A row cut inside a line ends before the next row's first character.
    {"N1|0 G1 X10 Y20", Deplacement::fin_rangee, false, "N10 G1| X10 Y20", 8},
    {"N1|0 G1 X10 Y20", Deplacement::fin_rangee, false, "N10 G1 X10 Y20|"},
    {"N10\r\nN2|0", Deplacement::debut_texte, false, "|N10\r\nN20"},
    {"N1|0\r\nN20", Deplacement::fin_texte, true, "N1^0\r\nN20|"},
    // Up and Down: rows of lines, or of wrapped pieces, at the column the caret had.
    {"N10 G1 X5\r\nN2|0", Deplacement::haut, false, "N1|0 G1 X5\r\nN20"},
    {"N1|0\r\nN20", Deplacement::bas, true, "N1^0\r\nN2|0"},
    {"N10\r\nN2|0", Deplacement::haut, true, "N1|0\r\nN2^0"},
    {"N1|0", Deplacement::haut, false, "N1|0"},
    {"N10\r\nN|20", Deplacement::bas, false, "N10\r\nN|20"},
    {"N10 G1 X|5\r\nN20", Deplacement::bas, false, "N10 G1 X5\r\nN20|"},
    {"N10 G1 X1|0 Y20", Deplacement::haut, false, "N1|0 G1 X10 Y20", 8},
    {"N10 G|1 X10 Y20", Deplacement::bas, false, "N10 G1 X10 Y|20", 8},
    {"N10 G|1 X10 Y20", Deplacement::bas, false, "N10 G|1 X10 Y20"},
    // A page: as many rows, no further than the first or the last.
    {"N10\r\nN20\r\nN30\r\nN4|0", Deplacement::haut, false, "N10\r\nN2|0\r\nN30\r\nN40", 0, 2},
    {"N1|0\r\nN20\r\nN30", Deplacement::bas, false, "N10\r\nN20\r\nN3|0", 0, 5},
    {"N10\r\nN2|0", Deplacement::haut, true, "N1|0\r\nN2^0", 0, 5},
};

TEST(Curseur_zone, ChaqueDeplacement) {
  for (const Cas& k : cas) {
    ui::Controle z = zone(k.avant);
    ui::Mise_en_page m = mise_de(z, k.largeur);
    ui::Curseur_zone curseur;
    curseur.retenir_colonne(z, m);
    curseur.deplacer(z, m, k.d, k.etendre, k.rangees);
    EXPECT_EQ(marques(z), k.apres) << "from " << k.avant << ", move " << static_cast<int>(k.d)
                                   << (k.etendre ? " with Shift" : "") << ", width " << k.largeur;
  }
}

struct Suite {
  const char* avant;
  std::vector<Deplacement> pas;
  const char* apres;
};

// Up and Down keep the column across a row too short for it; any other move takes it anew.
const Suite suites[] = {
    {"N10 G1 X1|5\r\nN20\r\nN30 G0 X50 Y0", {Deplacement::bas}, "N10 G1 X15\r\nN20|\r\nN30 G0 X50 Y0"},
    {"N10 G1 X1|5\r\nN20\r\nN30 G0 X50 Y0", {Deplacement::bas, Deplacement::bas},
     "N10 G1 X15\r\nN20\r\nN30 G0 X5|0 Y0"},
    {"N10 G1 X1|5\r\nN20\r\nN30 G0 X50 Y0", {Deplacement::bas, Deplacement::gauche, Deplacement::bas},
     "N10 G1 X15\r\nN20\r\nN3|0 G0 X50 Y0"},
    {"N10 G1 X1|5\r\nN20\r\nN30 G0 X50 Y0",
     {Deplacement::bas, Deplacement::bas, Deplacement::haut, Deplacement::haut},
     "N10 G1 X1|5\r\nN20\r\nN30 G0 X50 Y0"},
    {"N1|0 G1 X15\r\nN20\r\nN30 G0 X50 Y0", {Deplacement::fin_texte, Deplacement::haut, Deplacement::haut},
     "N10 G1 X15|\r\nN20\r\nN30 G0 X50 Y0"},
    {"N10 G1|\r\nN20 G0 X5", {Deplacement::mot_precedent, Deplacement::bas}, "N10 G1\r\nN20 |G0 X5"},
};

TEST(Curseur_zone, LaColonneRetenue) {
  for (const Suite& s : suites) {
    ui::Controle z = zone(s.avant);
    ui::Mise_en_page m = mise_de(z, 0);
    ui::Curseur_zone curseur;
    curseur.retenir_colonne(z, m);
    for (Deplacement d : s.pas) curseur.deplacer(z, m, d, false);
    EXPECT_EQ(marques(z), s.apres) << "from " << s.avant;
  }
}

// Up and Down keep the column on the screen: a tab reaches column 8, a control byte's mark
// takes two cells; the caret's C still counts characters.
TEST(Curseur_zone, LaColonneRetenueCompteLesCellules) {
  const Suite suites_tab[] = {
      {"\t|X\r\nABCDEFGHIJ", {Deplacement::bas}, "\tX\r\nABCDEFGH|IJ"},
      {"ABCDEFGH|IJ\r\n\tX", {Deplacement::bas}, "ABCDEFGHIJ\r\n\t|X"},
      {"ABC|DEFGHIJ\r\n\tX", {Deplacement::bas}, "ABCDEFGHIJ\r\n|\tX"},  // inside the tab: on it
      {"\x1A|Z\r\nABCD", {Deplacement::bas}, "\x1AZ\r\nAB|CD"},
  };
  for (const Suite& s : suites_tab) {
    ui::Controle z = zone(s.avant);
    ui::Mise_en_page m = mise_de(z, 0);
    ui::Curseur_zone curseur;
    curseur.retenir_colonne(z, m);
    for (Deplacement d : s.pas) curseur.deplacer(z, m, d, false);
    EXPECT_EQ(marques(z), s.apres) << "from " << testing::PrintToString(s.avant);
  }
  EXPECT_EQ(zone("\t|X").ligne_colonne().colonne, 2u);
}

TEST(Curseur_zone, UneSaisieDonneSaColonneUneFoisRetenue) {
  ui::Controle z = zone("N10 G1|\r\nN20 G0 X5 Y0");
  ui::Mise_en_page m = mise_de(z, 0);
  ui::Curseur_zone curseur;
  curseur.retenir_colonne(z, m);
  ASSERT_TRUE(z.saisir(" X5"));
  m.modifier(z.texte, 6, 0, 3);
  // Down goes to the column kept before the edit until the new one is taken.
  ui::Controle avant = z;
  curseur.deplacer(avant, m, Deplacement::bas, false);
  EXPECT_EQ(marques(avant), "N10 G1 X5\r\nN20 G0| X5 Y0");
  curseur.retenir_colonne(z, m);
  curseur.deplacer(z, m, Deplacement::bas, false);
  EXPECT_EQ(marques(z), "N10 G1 X5\r\nN20 G0 X5| Y0");
}

TEST(Curseur_zone, LesMotsSurLeTexteSeul) {
  texte::Texte t(std::string("N10  G1\r\n\r\nX5"));
  EXPECT_EQ(ui::mot_suivant(t, 0), 5u);
  EXPECT_EQ(ui::mot_suivant(t, 5), 11u);
  EXPECT_EQ(ui::mot_suivant(t, 11), 13u);
  EXPECT_EQ(ui::mot_suivant(t, 99), 13u);  // past the end: the end
  EXPECT_EQ(ui::mot_precedent(t, 13), 11u);
  EXPECT_EQ(ui::mot_precedent(t, 11), 5u);
  EXPECT_EQ(ui::mot_precedent(t, 5), 0u);
}

// ---- a paste from the terminal

struct Cas_collage {
  const char* avant;
  std::u32string colle;
  const char* apres;
  ui::Genre genre = ui::Genre::zone_texte;
};

TEST(Coller, LesFinsDeLigneSontCellesDuTexte) {
  const Cas_collage cas[] = {
      // CR (tmux, xterm), LF and CR LF are each one line end, written as the text's.
      {"N10\r\n|", U"N20 G1\rN30 G0\nN40\r\nN50", "N10\r\nN20 G1\r\nN30 G0\r\nN40\r\nN50|"},
      {"N10\n|", U"N20\rN30\r\n", "N10\nN20\nN30\n|"},
      // A text without a line end yet takes CR LF.
      {"|", U"N10\r\rN20", "N10\r\n\r\nN20|"},
      // In place of the selection; accented letters in code page 850.
      {"(^ANCIEN|)", U"Pièce Ø12", "(Pi\x8a" "ce \x9d" "12|)"},
      // A one-line field stops at the first line end.
      {"|", U"Fraise 12\rN20", "Fraise 12|", ui::Genre::ligne_texte},
      {"A|B", U"\nN20", "A|B", ui::Genre::ligne_texte},
      // Nothing pasted changes nothing.
      {"N1|0", U"", "N1|0"},
  };
  for (const Cas_collage& c : cas) {
    ui::Controle z = zone(c.avant);
    z.genre = c.genre;
    ui::Resultat_collage r = ui::coller(z, c.colle);
    EXPECT_EQ(r.etat, ui::Collage::fait) << c.avant;
    EXPECT_TRUE(r.message.empty());
    EXPECT_EQ(marques(z), c.apres) << c.avant;
  }
}

TEST(Coller, UnSeulPasAAnnuler) {
  ui::Controle z = zone("%\r\n|M30");
  z.historique.actif = true;
  std::u32string colle;
  for (int i = 1; i <= 2000; ++i) {
    for (char ch : "N" + std::to_string(i * 10) + " G1 X" + std::to_string(i) + ".5") colle += char32_t(ch);
    colle += U'\r';
  }
  ASSERT_EQ(ui::coller(z, colle).etat, ui::Collage::fait);
  EXPECT_EQ(z.texte.nombre_lignes(), 2002u);  // "%", the 2,000, "M30"
  EXPECT_EQ(z.texte.substr(3, 16), "N10 G1 X1.5\r\nN20");
  ASSERT_TRUE(z.annuler());
  EXPECT_EQ(marques(z), "%\r\n|M30");
  EXPECT_FALSE(z.annuler());
}

TEST(Coller, UnCaractereAbsentRefuseToutEnLeNommant) {
  ui::Controle z = zone("N10|");
  ui::Resultat_collage r = ui::coller(z, U"\r\nN20 X1\r\nN30 (\u2192 Z0)\r\nN40");
  EXPECT_EQ(r.etat, ui::Collage::caractere_absent);
  EXPECT_EQ(r.message, commun::cp850("Collage refusé : le caractère U+2192 de la ligne 3 n'existe pas en page de code 850."));
  EXPECT_EQ(marques(z), "N10|");
  // Beyond the basic plane too.
  r = ui::coller(z, U"N\U0001F600");
  EXPECT_EQ(r.etat, ui::Collage::caractere_absent);
  EXPECT_NE(r.message.find("U+1F600 de la ligne 1 "), std::string::npos) << r.message;
}

TEST(Coller, LaLimiteVueUneFois) {
  ui::Controle z = zone("AB|");
  z.longueur_max = 6;
  ui::Resultat_collage r = ui::coller(z, U"CDEFG");
  EXPECT_EQ(r.etat, ui::Collage::trop_long);
  EXPECT_EQ(r.message, commun::cp850("Le texte collé dépasserait les 6 caractères de ce champ."));
  EXPECT_EQ(marques(z), "AB|");
  EXPECT_EQ(ui::coller(z, U"CDEF").etat, ui::Collage::fait);
  EXPECT_EQ(marques(z), "ABCDEF|");
  // The program box says the program's own limit.
  ui::Controle p = zone("|");
  p.longueur_max = ui::LONGUEUR_MAX_TEXTE;
  p.fixer_texte(texte::Texte(std::string(ui::LONGUEUR_MAX_TEXTE - 2, 'X')));
  r = ui::coller(p, U"N10");
  EXPECT_EQ(r.etat, ui::Collage::trop_long);
  EXPECT_EQ(r.message, ui::Message_trop_long());
  EXPECT_EQ(p.texte.size(), ui::LONGUEUR_MAX_TEXTE - 2);
}

TEST(Coller, RienDansUneZoneALire) {
  ui::Controle z = zone("N10|");
  z.lecture_seule = true;
  EXPECT_EQ(ui::coller(z, U"N20").etat, ui::Collage::lecture_seule);
  EXPECT_EQ(marques(z), "N10|");
}

}  // namespace
