// A program of several megabytes, generated as CAM software writes one: opened, edited at
// its end and in its middle, renumbered, verified, undone and saved through the main
// window, what is saved being byte for byte what the box holds; and every long operation
// stopped on the way, which leaves the text, the file and the windows as they were.
#include <gtest/gtest.h>

#include "apercu/fenetre/apercu.h"
#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "dialogues/dialogues.h"
#include "renumerotation/renumerotation.h"
#include "shell/edition.h"
#include "shell/fichiers_programme.h"
#include "shell/quelmarf.h"
#include "soutien/programme_fao.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"
#include "verification/fenetre/verification.h"
#include "verification/moteur.h"

using soutien::c8;
using ui::Reponse;

namespace {

// Numbered by 1, as CAM output often is: F4 changes every number, and past 99999.
const std::string& programme() {
  static const std::string p = soutien::Programme_fao(size_t{4} << 20, 11, 1, 200);
  return p;
}

struct Grand_programme : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> f = shell::creer_Quelmarf(app, etat);
  const std::string nom = dir.chemin("GRAND.CN");

  Grand_programme() { dir.ecrire("GRAND.CN", programme()); }
  ui::Controle& prgm() { return (*f)["Prgm_Iso"]; }
  void ouvrir() {
    ecran.fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, "GRAND.CN"));
    shell::Ouvrir_Click(app, etat);
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  }
  // Typed key by key at the caret, as one run.
  void taper(const std::string& s) {
    for (char c : s) prgm().remplacer_selection(std::string(1, c), texte::Nature::frappe);
  }
  size_t blocs(const std::string& t) {
    size_t n = 0;
    for (size_t p = 0; p < t.size(); p = t.find('\n', p) + 1) {
      if (t[p] == 'N') ++n;
      if (t.find('\n', p) == std::string::npos) break;
    }
    return n;
  }
};

TEST_F(Grand_programme, OuvertEditeRenumeroteVerifieEtSauvegardeOctetPourOctet) {
  ouvrir();
  ASSERT_EQ(prgm().texte, programme());
  EXPECT_EQ(etat.Prgm_Sauve, 1);
  ASSERT_FALSE(ecran.travaux().empty());
  EXPECT_EQ(ecran.travaux().back().libelle, "Ouverture du programme");

  // At the very end, then at the start of a line in the middle; a line end typed, a
  // character taken back, the same done to a plain copy of the text.
  std::string attendu = programme();
  prgm().fixer_sel_debut(prgm().texte.size());
  taper("N7 M02");
  prgm().remplacer_selection(prgm().texte.fin_de_ligne_du_texte());
  attendu += "N7 M02\r\n";
  const size_t ligne = prgm().texte.nombre_lignes() / 2;
  const size_t milieu = prgm().texte.debut_ligne(ligne);
  size_t attendu_milieu = 0;
  for (size_t k = 0; k < ligne; ++k) attendu_milieu = attendu.find("\r\n", attendu_milieu) + 2;
  ASSERT_EQ(milieu, attendu_milieu);
  prgm().fixer_sel_debut(milieu);
  taper("N3 G04 X2.\r\n");
  prgm().effacer(true);  // the LF and its CR go as one
  taper("\r\n");
  attendu.insert(milieu, "N3 G04 X2.\r\n");
  ASSERT_EQ(prgm().texte, attendu);

  // F4: the question says the numbers pass five digits.
  const size_t n = blocs(attendu);
  ecran.repondre(c8("Renumérotation des blocs"), Reponse::oui);
  ASSERT_TRUE(ui::presser_raccourci(*f, ui::Touche::f4));
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_NE(ecran.messages().back().texte.find(c8("Les numéros iront jusqu'à N") + std::to_string(10 * n) +
                                                c8(" : beaucoup de commandes ne lisent que 5 chiffres après N.")),
            std::string::npos)
      << commun::utf8(ecran.messages().back().texte);
  std::string renumerote = attendu;
  renumerotation::Renumeroter(renumerote, 10);
  ASSERT_EQ(prgm().texte, renumerote);
  EXPECT_EQ(prgm().texte.substr(prgm().texte.debut_ligne(4), 21), "N10 G90 G94 G17 G21\r\n");
  EXPECT_NE(prgm().texte.find("N" + std::to_string(10 * n) + " M02\r\n"), std::string::npos);
  EXPECT_EQ(etat.Prgm_Sauve, 0);

  // The plunge of each pass, checked against a rule that holds and one that never does.
  const std::vector<verification::Regle> regles = {
      {"F800.", c8(" (plongée)"), "AV", "G00", " (retrait)", "", ""},
      {"G04", " (tempo)", "AP", "M07", " (brouillard)", "", ""},
  };
  ui::Controle rapport, action;
  rapport.genre = ui::Genre::zone_texte;
  verification::fenetre::Verifier_programme(ecran, regles, prgm().texte, rapport, action);
  EXPECT_EQ(action.legende, c8("Vérification terminée : 1 erreur détectée."));
  const size_t g04 = prgm().texte.find("G04");
  const std::string bloc = prgm().texte.substr(prgm().texte.debut_ligne(prgm().texte.ligne_de(g04)), 20);
  const std::string numero_ligne = std::to_string(prgm().texte.ligne_de(g04) + 1);
  EXPECT_NE(rapport.texte.find(c8(" située au bloc ") + bloc.substr(0, bloc.find(' ')) + " (ligne " + numero_ligne +
                               ") une fonction M07"),
            std::string::npos)
      << commun::utf8(rapport.texte.chaine());

  // Saved: the file holds what the box shows, byte for byte.
  shell::Sauvegarder_Click(app, etat);
  EXPECT_EQ(etat.Prgm_Sauve, 1);
  EXPECT_EQ(dir.lire("GRAND.CN"), prgm().texte.chaine());

  // One undo gives back the text as it was before F4.
  ASSERT_TRUE(prgm().annuler());
  EXPECT_EQ(prgm().texte, attendu);
  ASSERT_TRUE(prgm().retablir());
  EXPECT_EQ(prgm().texte, renumerote);
}

TEST_F(Grand_programme, UneOperationArreteeNeChangeRien) {
  ouvrir();
  prgm().fixer_sel_debut(prgm().texte.size());
  taper("N9 M02\r\n");
  const std::string avant = prgm().texte;
  const size_t pas = prgm().historique.nombre_pas();
  const std::string renum = c8("Renumérotation des blocs");

  // F4 stopped half-way: the question was answered, then nothing changes, nor the history.
  ecran.arreter_travail(renum, 2).repondre(renum, Reponse::oui).arreter_travail(renum, 0.5);
  ui::presser_raccourci(*f, ui::Touche::f4);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_TRUE(ecran.travaux().back().arrete);
  EXPECT_EQ(ecran.travaux().back().libelle, renum);
  EXPECT_EQ(prgm().texte, avant);
  EXPECT_EQ(prgm().historique.nombre_pas(), pas);
  EXPECT_FALSE(prgm().historique.peut_retablir());
  EXPECT_EQ(ecran.messages().size(), 1u);  // the question only

  // The same with options, stopped at once.
  ecran.fenetre("RenumOptions", [](ui::Fenetre& o) { ui::cliquer(o, "OK"); }).arreter_travail(renum, 0);
  ui::choisir_menu(*f, "RenumOptions");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_TRUE(ecran.travaux().back().arrete);
  EXPECT_EQ(prgm().texte, avant);

  // A save stopped: the file is as it was, the program still changed; at Quit, the
  // program stays open.
  ecran.arreter_travail("Sauvegarde du programme", 0.3);
  shell::Sauvegarder_Click(app, etat);
  EXPECT_TRUE(ecran.travaux().back().arrete);
  EXPECT_EQ(dir.lire("GRAND.CN"), programme());
  EXPECT_EQ(etat.Prgm_Sauve, 0);
  ecran.repondre("Sortie de Quelmar", Reponse::oui)
      .repondre("Quelmar Ouvrir", Reponse::oui)
      .fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(dir.repertoire, "GRAND.CN"))
      .arreter_travail("Sauvegarde du programme", 0.5);
  shell::Quitter_Click(app, etat);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_FALSE(f->dechargee);
  EXPECT_EQ(dir.lire("GRAND.CN"), programme());

  // Open stopped: the program and its name stay.
  dir.ecrire("AUTRE.CN", programme().substr(0, programme().size() / 2));
  const std::string titre = (*f)["Titre_3"].legende;
  ecran.repondre("Quelmar Ouvrir", Reponse::non)
      .fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, "AUTRE.CN"))
      .arreter_travail("Ouverture du programme", 0.5);
  shell::Ouvrir_Click(app, etat);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(prgm().texte, avant);
  EXPECT_EQ((*f)["Titre_3"].legende, titre);
  EXPECT_EQ(prgm().historique.nombre_pas(), pas);

  // A verification stopped keeps the report it had, and says it stopped.
  ui::Controle rapport, action;
  rapport.genre = ui::Genre::zone_texte;
  rapport.fixer_texte("ancien rapport");
  action.legende = "avant";
  ecran.arreter_travail(c8("Vérification du programme ISO"), 0.5);
  verification::fenetre::Verifier_programme(ecran, {{"X", "", "AV", "M07", "", "", ""}}, prgm().texte, rapport, action);
  EXPECT_TRUE(ecran.travaux().back().arrete);
  EXPECT_EQ(rapport.texte, "ancien rapport");
  EXPECT_EQ(action.legende, c8("Vérification arrêtée."));

  // The preview stopped shows no window; a search stopped selects nothing and says nothing.
  ecran.arreter_travail(c8("Aperçu du parcours"), 0.5);
  apercu::fenetre::Montrer_Apercu1(app, prgm());  // a window shown would be unexpected
  EXPECT_TRUE(ecran.travaux().back().arrete);
  prgm().fixer_sel_debut(0);
  ecran.fenetre(dialogues::FENETRE_CHERCHER, soutien::chercher("G99")).arreter_travail("Recherche", 0.5);
  shell::chercher_Click(app, etat);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_TRUE(ecran.travaux().back().arrete);
  EXPECT_EQ(prgm().sel_longueur(), 0u);
  EXPECT_EQ(prgm().texte, avant);
  EXPECT_EQ(ecran.messages().size(), 4u);  // F4's question, Quit's two, Open's save-first
}

}  // namespace
