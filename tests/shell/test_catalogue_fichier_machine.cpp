// The four machine file readers.
#include <filesystem>

#include "outils_catalogue.h"

using namespace essai;
using catalogue::fenetre::Charger_fonctions;
using catalogue::fenetre::Charger_sous_fonctions;
using catalogue::fenetre::Lire_code_fonction;

namespace {

struct Lecteurs : Catalogue {};

TEST_F(Lecteurs, TitresDeNiveau1DeLExemple) {
  machine(EXEMPLE);
  EXPECT_EQ(Charger_fonctions(app, etat.Fichier_machine), 4);
  EXPECT_EQ(liste(1).entrees, c8s({"Déplacements", "Cycles", "Broche", "Fin de programme"}));
}

struct Cas_sous_fonctions {
  int niveau;
  const char* titre;
  int resultat;
  std::vector<const char*> entrees;
};

TEST_F(Lecteurs, SousEntreesDeLExemple) {
  machine(EXEMPLE);
  const Cas_sous_fonctions cas[] = {
      {2, "Déplacements", 2, {"Déplacement rapide", "Interpolation linéaire"}},
      {2, "Cycles", 1, {"Perçage"}},
      {3, "Perçage", 2, {"Perçage simple", "Perçage avec débourrage"}},
      {4, "Perçage avec débourrage", 1, {"Débourrage standard"}},
      {3, "Déplacement rapide", 0, {}},    // a function
      {2, "Fin de programme", 0, {}},      // a level-1 function
      {4, "Perçage simple", 0, {}},
      {2, "Inconnu", -1, {}},              // title missing
      {2, "déplacements", -1, {}},         // case counts
      {3, "Cycles", -1, {}},               // level 3 looks for "|Cycles"
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.titre) + " niveau " + std::to_string(c.niveau));
    liste(c.niveau).ajouter("ancienne");
    EXPECT_EQ(Charger_sous_fonctions(app, etat.Fichier_machine, c.niveau, c8(c.titre)), c.resultat);
    Textes attendu;
    for (const char* e : c.entrees) attendu.push_back(c8(e));
    // The list is emptied first, unless the file itself cannot be read.
    EXPECT_EQ(liste(c.niveau).entrees, attendu);
    catalogue::fenetre::Vider_liste(liste(c.niveau));
  }
}

TEST_F(Lecteurs, CodesDeLExemple) {
  machine(EXEMPLE);
  const std::pair<const char*, const char*> cas[] = {
      {"Débourrage standard", "N G83 Z#Profondeur[-100,0]# P#Pas[1,10]#\r\nN G80"},
      {"Déplacement rapide", "N G0 X#Position en X[-400,400]# Y#Position en Y[-300,300]#"},
      {"Fin de programme", "N M5\r\nN M30"},
      {"Rotation sens horaire", "N M3 S#Vitesse§en tr/min[100,8000]#"},
      // Found inside the line "Déplacements": the first code after it.
      {"Déplacement", "N G0 X#Position en X[-400,400]# Y#Position en Y[-300,300]#"},
      // Found inside a code line, which is its own first code line.
      {"G81", "N G81 Z#Profondeur[-100,0]# R#Plan de retrait[0,100]#"},
      // Found in the comment line: the first code line of the file.
      {"Catalogue", "N G0 X#Position en X[-400,400]# Y#Position en Y[-300,300]#"},
      // Not found: what the last line read gives.
      {"Absent", "N M30"},
  };
  for (const auto& [titre, code] : cas) EXPECT_EQ(Lire_code_fonction(app, etat.Fichier_machine, c8(titre)), c8(code)) << titre;
}

TEST_F(Lecteurs, UnCommentaireDansUnCorpsFaitDuGroupeUneFonction) {
  machine(
      "' M\n"
      "Cycles\n"
      "' perçages\n"
      "|Perçage simple\n"
      "||||N G81 Z#Profondeur[-100,0]#\n"
      "Broche\n"
      "|Rotation\n"
      "' plus de sous-entrées après ceci\n"
      "|Arrêt\n"
      "||||N M5\n");
  EXPECT_EQ(Charger_fonctions(app, etat.Fichier_machine), 2);
  EXPECT_EQ(Charger_sous_fonctions(app, etat.Fichier_machine, 2, "Cycles"), 0);
  EXPECT_EQ(Lire_code_fonction(app, etat.Fichier_machine, "Cycles"), "N G81 Z#Profondeur[-100,0]#");
  EXPECT_EQ(Charger_sous_fonctions(app, etat.Fichier_machine, 2, "Broche"), 1);
  EXPECT_EQ(liste(2).entrees, Textes{"Rotation"});
}

TEST_F(Lecteurs, LignesVidesTitresAvecBlancsEtDerniereLigne) {
  machine(
      "' M\n"
      "Broche   \n"
      "|Rotation  \n"
      "||Lente\n"
      "||||N M3 S100\n"
      "\n"
      "Fin\n");
  EXPECT_EQ(Charger_fonctions(app, etat.Fichier_machine), 3);
  EXPECT_EQ(liste(1).entrees, (Textes{"Broche", "", "Fin"}));
  // Shown without its trailing blanks, and it still opens.
  EXPECT_EQ(Charger_sous_fonctions(app, etat.Fichier_machine, 2, "Broche"), 1);
  // A level-2 title keeps its trailing blanks, and is looked up with them.
  EXPECT_EQ(liste(2).entrees, Textes{"Rotation  "});
  EXPECT_EQ(Charger_sous_fonctions(app, etat.Fichier_machine, 3, "Rotation  "), 1);
  EXPECT_EQ(Charger_sous_fonctions(app, etat.Fichier_machine, 3, "Rotation"), -1);
  // The title on the last line: nothing can follow it.
  EXPECT_EQ(Charger_sous_fonctions(app, etat.Fichier_machine, 2, "Fin"), -1);
}

TEST_F(Lecteurs, LignesDeCodeIndentees) {
  machine(
      "' M\n"
      "Broche\n"
      "  ||||N M3 S#Vitesse[100,8000]#  \n"
      "    ||||N M8\n"
      "\t||||N M9\n");
  // Only Lire_code_fonction drops the blanks; the list reader takes them as level-1 lines.
  EXPECT_EQ(Charger_fonctions(app, etat.Fichier_machine), 4);
  EXPECT_EQ(liste(1).entrees[1], "  ||||N M3 S#Vitesse[100,8000]#");
  // A tab is no blank: that line is no code line, and it ends the code.
  EXPECT_EQ(Lire_code_fonction(app, etat.Fichier_machine, "Broche"), "N M3 S#Vitesse[100,8000]#\r\nN M8");
  EXPECT_EQ(Charger_sous_fonctions(app, etat.Fichier_machine, 2, "Broche"), 0);
}

TEST_F(Lecteurs, FichierToutEnCommentaires) {
  machine("' Rien\n' que des commentaires\n'\n");
  EXPECT_EQ(Charger_fonctions(app, etat.Fichier_machine), 0);
  EXPECT_TRUE(liste(1).entrees.empty());
}

TEST_F(Lecteurs, FinsDeLigneLFOuCRSeules) {
  for (const char* fin : {"\n", "\r"}) {
    std::string texte;
    for (const char* l : {"' M", "Broche", "|Rotation", "||||N M3", "||||N M8"}) texte += std::string(l) + fin;
    rep.ecrire("QUEL_01.DAT", texte);
    etat.Fichier_machine = "QUEL_01.DAT";
    catalogue::fenetre::Vider_liste(liste(1));
    EXPECT_EQ(Charger_fonctions(app, etat.Fichier_machine), 1);
    EXPECT_EQ(Charger_sous_fonctions(app, etat.Fichier_machine, 2, "Broche"), 1);
    EXPECT_EQ(Lire_code_fonction(app, etat.Fichier_machine, "Rotation"), "N M3\r\nN M8");
  }
}

TEST_F(Lecteurs, FichierIntrouvableOuIllisible) {
  etat.Fichier_machine = "QUEL_09.DAT";
  liste(2).ajouter("garde");
  EXPECT_EQ(Charger_fonctions(app, etat.Fichier_machine), -1);
  EXPECT_EQ(Charger_sous_fonctions(app, etat.Fichier_machine, 2, "Broche"), -1);
  EXPECT_EQ(liste(2).entrees, Textes{"garde"});  // not emptied: the file never opened
  EXPECT_EQ(Lire_code_fonction(app, etat.Fichier_machine, "Broche"), "");
  // A directory of that name is no machine file either.
  std::filesystem::create_directory(rep.chemin("QUEL_09.DAT"));
  EXPECT_EQ(Charger_fonctions(app, etat.Fichier_machine), -1);
  EXPECT_TRUE(ecran.vues().empty());
}

TEST_F(Lecteurs, NomAvecBlancsEtFichierLuAChaqueAppel) {
  machine(EXEMPLE);
  etat.Fichier_machine = "  QUEL_01.DAT ";
  EXPECT_EQ(Charger_sous_fonctions(app, etat.Fichier_machine, 2, c8("Déplacements")), 2);
  // Nothing is kept between two calls: a changed file is read as it now stands.
  rep.ecrire("QUEL_01.DAT", dos("' M\nDéplacements\n|Rapide\n||||N G0 X#X[0,1]#\n"));
  EXPECT_EQ(Charger_sous_fonctions(app, etat.Fichier_machine, 2, c8("Déplacements")), 1);
  EXPECT_EQ(Lire_code_fonction(app, etat.Fichier_machine, "Rapide"), "N G0 X#X[0,1]#");
  EXPECT_EQ(etat.Fichier_machine, "  QUEL_01.DAT ");
}

TEST_F(Lecteurs, SansMachineChoisieLeChoixEstDemandeDAbord) {
  rep.ecrire("QUEL_01.DAT", dos(EXEMPLE));
  etat.Fichier_machine = "   ";
  ecran.fenetre("LesMachines", [](ui::Fenetre& m) { ui::double_cliquer(m, "ListeMachines", 0); });
  EXPECT_EQ(Charger_fonctions(app, etat.Fichier_machine), 4);
  EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(etat.Fichier_machine, "QUEL_01.DAT");
  EXPECT_EQ(f.legende, "Quelmar  (Fraiseuse 3 axes)");
}

TEST_F(Lecteurs, LeChoixFermeSansMachineDonneLEchec) {
  rep.ecrire("QUEL_01.DAT", dos(EXEMPLE));
  ecran.fenetre("LesMachines", [](ui::Fenetre& m) { m.fermer_par_boite(); });
  EXPECT_EQ(Charger_fonctions(app, etat.Fichier_machine), -1);
  EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(etat.Fichier_machine, "");
}

}  // namespace
