// The machine file readers on the text of a machine file, and the machine's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/exemple_machine.h"
#include "soutien/soutien.h"

using essai::dos;
using essai::EXEMPLE;
using soutien::c8;
using Textes = std::vector<std::string>;

namespace {

// These tests run the catalogue's readers first on text in memory, then on files. The sample
// passes through dos(), so the readers see code page 850 bytes and CR LF, and expected titles
// written in UTF-8 must go through c8 or c8s before they can compare equal. The file tests open
// bare names, which works only while the temporary directory object declared before them is alive.
Textes c8s(std::initializer_list<const char*> l) {
  Textes v;
  for (const char* s : l) v.push_back(c8(s));
  return v;
}

TEST(Fichier_machine, TitresDeNiveau1) {
  EXPECT_EQ(catalogue::Titres_fonctions(dos(EXEMPLE)), c8s({"Déplacements", "Cycles", "Broche", "Fin de programme"}));
  // Trailing blanks go, a blank line is an empty title, comments and sub-entries are none.
  EXPECT_EQ(catalogue::Titres_fonctions("' M\r\nBroche   \r\n|Rotation\r\n\r\nFin"), (Textes{"Broche", "", "Fin"}));
  // Nothing but comments gives no title at all, unlike the blank line above, which counts as one
  // empty title.
  EXPECT_TRUE(catalogue::Titres_fonctions("' Rien\r\n'\r\n").empty());
  EXPECT_TRUE(catalogue::Titres_fonctions("").empty());
}

// niveau is the level of the entries wanted, so titre is looked up one level higher: 3 with
// "Perçage" searches for "|Perçage". trouve is kept apart from titres because a title can be found
// and have no sub-entries.
struct Cas_sous_fonctions {
  int niveau;
  const char* titre;
  bool trouve;
  std::vector<const char*> titres;
};

TEST(Fichier_machine, SousEntrees) {
  const std::string contenu = dos(EXEMPLE);
  const Cas_sous_fonctions cas[] = {
      {2, "Déplacements", true, {"Déplacement rapide", "Interpolation linéaire"}},
      {3, "Perçage", true, {"Perçage simple", "Perçage avec débourrage"}},
      {4, "Perçage avec débourrage", true, {"Débourrage standard"}},
      {2, "Fin de programme", true, {}},   // a level-1 function
      {2, "Inconnu", false, {}},
      {2, "déplacements", false, {}},      // case counts
      {3, "Cycles", false, {}},            // level 3 looks for "|Cycles"
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.titre) + " niveau " + std::to_string(c.niveau));
    // The stale entry shows that the list is emptied, even when the title is not found.
    Textes titres{"ancien"};
    EXPECT_EQ(catalogue::Titres_sous_fonctions(contenu, c.niveau, c8(c.titre), titres), c.trouve);
    Textes attendu;
    for (const char* e : c.titres) attendu.push_back(c8(e));
    EXPECT_EQ(titres, attendu);
  }
  // The title on the last line: nothing can follow it.
  Textes titres;
  // "Fin de programme" in the table is found with an empty list because code lines follow it; here
  // the result is false although the title exists.
  EXPECT_FALSE(catalogue::Titres_sous_fonctions("' M\r\nBroche\r\n|Rotation\r\nFin", 2, "Fin", titres));
}

TEST(Fichier_machine, CodeDUneFonction) {
  const std::string contenu = dos(EXEMPLE);
  // The code is the run of "||||" lines after the title, without their bars, joined by CR LF with
  // none at the end. The start of a title is enough: "Déplacement" reaches the G0 line. An unknown
  // title yields the last code line, N M30, not an empty string.
  const std::pair<const char*, const char*> cas[] = {
      {"Débourrage standard", "N G83 Z#Profondeur[-100,0]# P#Pas[1,10]#\r\nN G80"},
      {"Fin de programme", "N M5\r\nN M30"},
      {"Déplacement", "N G0 X#Position en X[-400,400]# Y#Position en Y[-300,300]#"},
      {"Absent", "N M30"},
  };
  for (const auto& [titre, code] : cas) EXPECT_EQ(catalogue::Code_fonction(contenu, c8(titre)), c8(code)) << titre;
  // Code lines lose their blanks; a tab is no blank, and ends the code.
  EXPECT_EQ(catalogue::Code_fonction("Broche\r\n  ||||N M3  \r\n    ||||N M8\r\n\t||||N M9\r\n", "Broche"),
            "N M3\r\nN M8");
}

TEST(Fichier_machine, LectureDuFichier) {
  soutien::Repertoire_temporaire rep;
  rep.ecrire("QUEL_01.DAT", dos(EXEMPLE));
  std::string contenu = "ancien";
  EXPECT_TRUE(catalogue::Lire_fichier_machine("QUEL_01.DAT", contenu));
  EXPECT_EQ(contenu, dos(EXEMPLE));
  for (const char* nom : {"", "QUEL_09.DAT", "REP"}) {
    SCOPED_TRACE(nom);
    if (std::string(nom) == "REP") std::filesystem::create_directory(rep.chemin(nom));
    // Set again on each turn, since the turn before left it empty and the check below would then
    // prove nothing.
    contenu = "ancien";
    EXPECT_FALSE(catalogue::Lire_fichier_machine(nom, contenu));
    EXPECT_EQ(contenu, "");
  }
}

TEST(Fichier_machine, NomEtLegendeDeLaMachine) {
  soutien::Repertoire_temporaire rep;
  rep.ecrire("QUEL_01.DAT", dos(EXEMPLE));
  rep.ecrire("QUEL_02.DAT", "");
  // Text on the second line does not make up for a blank first one: no name is read.
  rep.ecrire("QUEL_03.DAT", "\r\nTour\r\n");
  std::string nom = "ancien";
  ASSERT_TRUE(catalogue::Lire_nom_machine("QUEL_01.DAT", nom));
  // The blank after the apostrophe stays in the name; the legend drops it inside its parentheses.
  EXPECT_EQ(nom, " Fraiseuse 3 axes");
  EXPECT_EQ(catalogue::Legende_machine(nom), "Quelmar  (Fraiseuse 3 axes)");
  EXPECT_EQ(catalogue::Legende_machine(""), "Quelmar  ()");
  for (const char* fichier : {"QUEL_02.DAT", "QUEL_03.DAT", "QUEL_09.DAT"}) {
    EXPECT_FALSE(catalogue::Lire_nom_machine(fichier, nom)) << fichier;
    EXPECT_EQ(nom, "") << fichier;
  }
}

}  // namespace
