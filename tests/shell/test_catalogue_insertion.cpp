// Value entry for the fields of a template, and the numbered insertion of the blocks.
#include "outils_catalogue.h"

using namespace essai;

namespace {

const char* const INDICATION = "\r\n\r\nSi vous ne désirez pas spécifier de valeur, taper /";

struct Insertion : Catalogue {
  void SetUp() override { machine(EXEMPLE); }
};

// ---- a chosen function of the example, from its template to the program

struct Cas_fonction {
  const char* nom;
  const char* avant;
  const char* titre;
  Textes reponses;
  const char* apres;
};

TEST_F(Insertion, FonctionsDeLExemple) {
  const Cas_fonction cas[] = {
      {"programme vide", "", "Déplacement rapide", {"10", "20"}, "N10 G0 X10 Y20\r\n"},
      {"numéro 15 et G1", "N15 G1 X0\r\n", "Déplacement rapide", {"10", "20"},
       "N15 G1 X0\r\nN25 G0 X10 Y20\r\n"},
      {"hors bornes puis borne", "", "Déplacement rapide", {"500", "400", "20"}, "N10 G0 X400 Y20\r\n"},
      {"bornes comprises", "", "Déplacement rapide", {"-401", "-400", "300.5", "300"}, "N10 G0 X-400 Y300\r\n"},
      {"/ et G1 effacé", "N10 G1 X0\r\n", "Interpolation linéaire", {"/", "5", "/", "200"},
       "N10 G1 X0\r\nN20    Y5 F200\r\n"},
      {"/ pour un champ qui ne le propose pas", "", "Déplacement rapide", {"/", "20"}, "N10 G0 Y20\r\n"},
      {"plusieurs blocs", "N60 M3 S100\r\n", "Fin de programme", {}, "N60 M3 S100\r\nN70 M5\r\nN80 M30\r\n"},
      {"G00 n'est pas G0", "N10 G00 X0\r\n", "Déplacement rapide", {"1", "2"},
       "N10 G00 X0\r\nN20 G0 X1 Y2\r\n"},
      {"G0 répété", "N10 G0 X0\r\n", "Déplacement rapide", {"1", "2"}, "N10 G0 X0\r\nN20    X1 Y2\r\n"},
      {"(GAMME) après le G", "N10 G0 X0 (GAMME)\r\n", "Déplacement rapide", {"1", "2"},
       "N10 G0 X0 (GAMME)\r\nN20 G0 X1 Y2\r\n"},
      {"dernière ligne sans fin de ligne", "N10 G1 X0\r\nN50 M3 S100", "Déplacement rapide", {"1", "2"},
       "N10 G1 X0\r\nN50 M3 S100N20 G0 X1 Y2\r\n"},
      {"seule ligne sans fin de ligne", "N10 M5", "Déplacement rapide", {"1", "2"}, "N10 M5N10 G0 X1 Y2\r\n"},
      {"annulé à la seconde boîte", "N10 G0 X0\r\n", "Déplacement rapide", {"10", ""}, "N10 G0 X0\r\n\r\n"},
      {"minuscules", "", "Déplacement rapide", {"10a", "é"}, "N10 G0 X10A YÉ\r\n"},
      {"réponse non numérique", "", "Déplacement rapide", {"abc", "0"}, "N10 G0 XABC Y0\r\n"},
      {"numéros sur 32 bits", "N32760 G1 X0\r\n", "Fin de programme", {},
       "N32760 G1 X0\r\nN32770 M5\r\nN32780 M30\r\n"},
      {"# tapé dans la dernière réponse", "", "Déplacement rapide", {"10", "20#"}, "N10 G0 X10 Y20#\r\n"},
      // Lines ended by LF, the last by a lone CR: the empty line stays a line, never CR LF with it.
      {"annulé après un CR seul", "N10 G0\nN20 X1\r", "Déplacement rapide", {"10", ""}, "N10 G0\nN20 X1\r\r\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    programme(c8(c.avant));
    reponses(c.reponses);
    catalogue::fenetre::Inserer_fonction(app, etat.Fichier_machine, c8(c.titre));
    EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
    EXPECT_EQ(programme(), c8(c.apres));
    EXPECT_EQ(etat.Prgm_Sauve, 0);
  }
}

TEST_F(Insertion, InvitesDeLInterpolationLineaire) {
  reponses({"/", "5", "/", "200"});
  catalogue::fenetre::Inserer_fonction(app, etat.Fichier_machine, c8("Interpolation linéaire"));
  EXPECT_EQ(invites(), (Textes{c8((std::string("Position en X") + INDICATION).c_str()),
                               c8((std::string("Position en Y") + INDICATION).c_str()),
                               c8((std::string("Profondeur\r\nen mm") + INDICATION).c_str()),
                               c8("Avance\r\nen mm/min\r\n( 1 <= valeur <= 5000 )")}));
  for (const auto& v : ecran.vues()) EXPECT_EQ(v.titre, "Entrez une valeur pour Quelmar");
}

TEST_F(Insertion, LaMemeBoiteRevientHorsBornes) {
  reponses({"500", "400", "20"});
  catalogue::fenetre::Inserer_fonction(app, etat.Fichier_machine, c8("Déplacement rapide"));
  Textes x = Textes(2, "Position en X\r\n( -400 <= valeur <= 400 )");
  x.push_back("Position en Y\r\n( -300 <= valeur <= 300 )");
  EXPECT_EQ(invites(), x);
}

// ---- Saisir_valeur: prompts, bounds, repeated boxes

struct Cas_saisie {
  const char* corps;
  const char* invite;
  Textes reponses;
  const char* resultat;
};

TEST_F(Insertion, SaisirValeur) {
  const std::string indication = INDICATION;
  const Cas_saisie cas[] = {
      {"Position en X[-400,400]", "Position en X\r\n( -400 <= valeur <= 400 )", {"500", "-401", "400"}, "400"},
      // Bounds held in single precision: 0.1f is a little above 0.1.
      {"Cote[0.1,10]", "Cote\r\n( 0.1 <= valeur <= 10 )", {"0.1", "0.2"}, "0.2"},
      {"Cote[0,0.1]", "Cote\r\n( 0 <= valeur <= 0.1 )", {"0.1"}, "0.1"},
      {"Z[-2.5,0]", "Z\r\n( -2.5 <= valeur <= 0 )", {"-2.6", "-2.5"}, "-2.5"},
      {"Décalage[ -5 , 5 ]reste", "Décalage\r\n( -5 <= valeur <= 5 )", {"  3abc"}, "  3abc"},
      {"Virgule[1,5]", "Virgule\r\n( 1 <= valeur <= 5 )", {"0,9", "5,5"}, "5,5"},  // a comma ends the number
      // Equal bounds, or nothing between the brackets: no check.
      {"Pas[5,5]", "Pas", {"99"}, "99"},
      {"Pas[]", "Pas[]", {"99"}, "99"},
      {"Texte libre", "Texte libre", {"quoi que ce soit"}, "quoi que ce soit"},
      // With no comma the upper bound is the value of the whole body: 0 here.
      {"Vitesse[100]", "Vitesse\r\n( 100 <= valeur <= 0 )", {"150", "50", ""}, ""},
      {"/Pas[1,10]", "Pas\r\n( 1 <= valeur <= 10 )\r\n\r\nSi vous ne désirez pas spécifier de valeur, taper /",
       {"20", "/"}, "/"},
      {"Avance§en mm/min", "Avance\r\nen mm/min", {"/"}, "/"},
      // Only the first "§" is a line break.
      {"a§b§c[1,2]", "a\r\nb§c\r\n( 1 <= valeur <= 2 )", {"3", "1.5"}, "1.5"},
      {"Hors[1,2]", "Hors\r\n( 1 <= valeur <= 2 )", {"7", ""}, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.corps);
    size_t deja = ecran.vues().size();
    int sonneries = ecran.sonneries();
    reponses(c.reponses);
    EXPECT_EQ(catalogue::fenetre::Saisir_valeur(app, c8(c.corps)), c8(c.resultat));
    EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
    ASSERT_EQ(ecran.vues().size(), deja + c.reponses.size());
    // Each refused answer rings as its box comes back; the last one, taken, does not.
    EXPECT_EQ(ecran.sonneries() - sonneries, static_cast<int>(c.reponses.size()) - 1);
    for (size_t i = deja; i < ecran.vues().size(); ++i) EXPECT_EQ(ecran.vues()[i].texte, c8(c.invite));
  }
}

// ---- Remplacer_champ and the expansion loop

struct Cas_champ {
  const char* avant;
  Textes reponses;
  const char* apres;
};

TEST_F(Insertion, RemplacerChamp) {
  const Cas_champ cas[] = {
      {"N G0 X#xx# Y#yy#", {"5"}, "N G0 X5 Y#yy#"},
      {"N G0 X#xx# Y#yy#", {"/"}, "N G0 Y#yy#"},
      {"X#xx# Y#yy#", {"/"}, " Y#yy#"},          // no blank before: nothing before it stays
      {"N G1\r\nX#/xx#", {"/"}, "N"},          // the word reaches back to the nearest blank
      {"N G0 X#xx# Y#yy#", {""}, ""},           // no answer: everything goes
      {"a#bc#d#e#", {"Z"}, "aZd#e#"},
      {"sans champ", {}, "sans champ"},
      {"N G1 X# Y", {}, "N G1 X# Y"},         // a lone "#"
      {"a##b#", {}, "a##b#"},                 // empty body
      {"a#b#c", {}, "a#b#c"},                 // a body of one character
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.avant);
    reponses(c.reponses);
    EXPECT_EQ(catalogue::fenetre::Remplacer_champ(app, c8(c.avant)), c8(c.apres));
    EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
  }
}

TEST_F(Insertion, LeDeveloppementSArreteSurUnDieseSansChamp) {
  const Cas_champ cas[] = {
      {"N G1 X10 (# fin)", {}, "N G1 X10 (# fin)"},
      {"N G1 X#xx# (#)", {"5"}, "N G1 X5 (#)"},
      {"N G1 X#xx#", {"#y#"}, "N G1 X#y#"},                 // the answer's "#" opens nothing
      {"N G1 X#xx# Y#yy#", {"5#", "7"}, "N G1 X57yy#"},      // it pairs with the next field's "#"
      {"N G1 X#xx# Y#yy#", {"1", "2"}, "N G1 X1 Y2"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.avant);
    reponses(c.reponses);
    EXPECT_EQ(catalogue::fenetre::Developper_modele(app, c.avant), c.apres);
    EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
  }
}

TEST_F(Insertion, UnModeleAUnDieseSeulEstInsereTelQuel) {
  machine("' M\nPalpage\n||||N G31 X#Cible[0,100]# (# palpeur)\n");
  reponses({"50"});
  catalogue::fenetre::Inserer_fonction(app, etat.Fichier_machine, "Palpage");
  EXPECT_EQ(programme(), "N10 G31 X50 (# PALPEUR)\r\n");
}

// ---- Inserer_blocs on its own

struct Cas_blocs {
  const char* programme;
  const char* p;
  const char* ajoute;
  const char* fin = "\r\n";  // the line end the blocks get: the program's own
};

TEST_F(Insertion, InsererBlocs) {
  const Cas_blocs cas[] = {
      {"", "N G1 X5", "N10 G1 X5"},
      {"(sans numéro)\r\n", "N G1 X5", "N10 G1 X5"},
      {"", "G1 X5 n", "G1 X5 N"},                            // no leading N: no number
      {"", "n g1", "N G1"},                                  // only an upper-case N counts
      {"", "n g1 (pièce)", "N G1 (PIÈCE)"},
      {"N10 G0\r\n", "N G0\r\nN G0", "N20 G0\r\nN30 G0"},    // two blocks: no blanking
      {"", "N G1 (VOIR N 5)", "N10 G1 (VOIR N20 5)"},        // every later "N " gets a number
      {"N10 G0 X1\r\n", "N G0 ", "N20 G0 "},                  // word ended by the last character
      {"N10 G0 X1\r\n", "N G0", "N20   "},
      {"N10 G1 X1\r\n", "N G1 X2 Y3", "N20    X2 Y3"},
      {"N10 G0\r\nN20 X5\r\n", "N G0 X1", "N30 G0 X1"},      // the last G word runs onto the next line
      {"N10 G0 X1 M3\r\n", "N G0 X1", "N20 G0 X1"},          // an M after the G
      {"N10 G0", "N G0 X1", "N10    X1"},                     // the G0 at the very end still counts
      {"N14.6 X\r\n", "N X", "N25 X"},                        // rounded
      {"N50 X\r\nN20 Y\r\n(fin)\r\n\r\n", "N Z", "N30 Z"},   // the last numbered line decides
      {"N10 X\nN20 Y\rN30 Z\n", "N Z", "N40 Z", "\n"},        // lone LF and CR end lines too
      {"N10 X\rN20 Y\r", "N Z", "N30 Z", "\r"},
      {"N10 G1\n", "N G0\r\nN G0", "N20 G0\nN30 G0", "\n"},  // the template's line ends too
      {"N10 X\r\nN20 Y\n", "N Z", "N30 Z"},                   // the first line end decides
      {"N32760 X0\r\n", "N G1", "N32770 G1"},
      {"N99999 X0\r\n", "N G1\r\nN G2", "N100009 G1\r\nN100019 G2"},
      {"N10 G1 X0\r\n", "", ""},                              // an empty line
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.programme) + " | " + c.p);
    programme(c8(c.programme));
    // Wherever the caret is, the block lands at the end.
    f["Prgm_Iso"].fixer_selection(0, programme().size() / 2);
    catalogue::fenetre::Inserer_blocs(app, c8(c.p));
    EXPECT_EQ(programme(), c8(c.programme) + c8(c.ajoute) + c.fin);
    EXPECT_EQ(f["Prgm_Iso"].sel_debut(), programme().size());
    EXPECT_EQ(f["Prgm_Iso"].sel_longueur(), 0u);
    EXPECT_EQ(etat.Prgm_Sauve, 0);
  }
  EXPECT_TRUE(ecran.vues().empty());
}

// In a long program the next number and the last G word are read from its end, as far back
// as they stand.
TEST_F(Insertion, LoinDeLaFinDUnLongProgramme) {
  std::string fin;
  for (int k = 0; k < 30000; ++k) fin += "(X" + std::to_string(k) + ")\r\n";
  programme("N70 G0 X1\r\n" + fin);
  catalogue::fenetre::Inserer_blocs(app, "N G0 Y2");
  EXPECT_EQ(programme(), "N70 G0 X1\r\n" + fin + "N80    Y2\r\n");
}

// ---- the limit of the program box

TEST_F(Insertion, UnProgrammePleinRefuseLInsertion) {
  // "N10 G1" and its line end make 8 characters.
  programme(std::string(ui::LONGUEUR_MAX_TEXTE - 8, 'x'));
  catalogue::fenetre::Inserer_blocs(app, "N G1");
  EXPECT_EQ(programme().size(), ui::LONGUEUR_MAX_TEXTE);
  EXPECT_EQ(programme().substr(programme().size() - 8), "N10 G1\r\n");
  EXPECT_TRUE(ecran.vues().empty());

  const std::string plein(ui::LONGUEUR_MAX_TEXTE - 7, 'x');
  programme(plein);
  ecran.repondre("Quelmar", ui::Reponse::ok);
  catalogue::fenetre::Inserer_blocs(app, "N G1");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(programme(), plein);
  EXPECT_EQ(etat.Prgm_Sauve, 1);
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].texte, c8("Le programme dépasserait 67 108 864 caractères.\r\nLes blocs n'ont pas été ajoutés."));
}

// The line end counted is the program's own: "N10 G1" and LF make 7 characters.
TEST_F(Insertion, UnProgrammeLFPleinCompteSaFinDeLigne) {
  const std::string lf = "x\n" + std::string(ui::LONGUEUR_MAX_TEXTE - 9, 'x');
  programme(lf);
  catalogue::fenetre::Inserer_blocs(app, "N G1");
  EXPECT_EQ(programme(), lf + "N10 G1\n");
  EXPECT_TRUE(ecran.vues().empty());

  programme("x\n" + std::string(ui::LONGUEUR_MAX_TEXTE - 8, 'x'));
  ecran.repondre("Quelmar", ui::Reponse::ok);
  catalogue::fenetre::Inserer_blocs(app, "N G1");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(programme().size(), ui::LONGUEUR_MAX_TEXTE - 6);
}

TEST_F(Insertion, UnProgrammePleinRefuseAussiLaLigneVideEtRevientAuNiveau1) {
  charger();
  const std::string plein(ui::LONGUEUR_MAX_TEXTE - 1, 'x');
  programme(plein);
  ui::choisir(f, "Liste_Fct1", 0);
  reponses({"10", ""});
  ecran.repondre("Quelmar", ui::Reponse::ok);
  choisir(2, c8("Déplacement rapide"));
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(programme(), plein);
  EXPECT_EQ(niveau(), 1);
}

}  // namespace
