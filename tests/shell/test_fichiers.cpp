// The Fichier menu: New, Open, Save, Save as, Quit; their questions, the state they leave,
// and what a failed write or read keeps.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/noms.h"
#include "dialogues/dialogues.h"
#include "shell/fichiers_programme.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;
using soutien::Plus_de_canal;
using ui::Reponse;

namespace {

// The missing line end at the close matters: a save that added one would show up wherever the
// file's content is compared with this text.
const std::string PROGRAMME = "N10 G0 X5\r\nN20 M30";  // last block without CR LF

// Members are built in this order and destroyed in reverse, so the window goes first and the
// temporary directory last. The window needs the application and the state, and the application
// needs the screen.
struct Fichiers : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat_shell;
  std::unique_ptr<ui::Fenetre> f = shell::creer_Quelmarf(app, etat_shell);

  ui::Controle& prgm() { return (*f)["Prgm_Iso"]; }
  std::string titre3() { return (*f)["Titre_3"].legende; }
  // The program as the user left it: typed (changed) or just opened or saved.
  void etat(const std::string& texte, const std::string& nom, bool change) {
    // The caption of Titre_3 is the path the program is saved under, empty when it has none yet.
    // Prgm_Sauve is set last, so that the calls above cannot leave it other than asked: 0 when
    // changed, 1 when as on disk.
    prgm().fixer_texte(texte);
    (*f)["Titre_3"].fixer_legende(nom);
    etat_shell.Prgm_Sauve = change ? 0 : 1;
  }
  std::vector<std::string> titres_vus() {
    std::vector<std::string> t;
    for (const auto& v : ecran.vues()) t.push_back(v.titre);
    return t;
  }
  // Names in the directory, sorted because directory_iterator gives them in no set order. Locks
  // are left out; a leftover temporary is not, so comparing this list also shows that a save
  // cleaned up after itself.
  std::vector<std::string> fichiers() {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(dir.repertoire)) {
      // The lock of the program open has tests of its own (test_partage.cpp).
      std::string nom = e.path().filename();
      if (nom.size() > 4 && nom[0] == '.' && nom.ends_with(".qlk")) continue;
      n.push_back(nom);
    }
    std::sort(n.begin(), n.end());
    return n;
  }
};

// Kept in UTF-8 as written here. The screen's texts are in the program's own character set, so it
// goes through c8 before being compared.
const std::string QUESTION = "Désirez-vous sauvegarder le programme CN actuel?";

// One step of what the user sees and answers.
struct Pas {
  std::string titre;                              // message title, or a dialog's window name
  Reponse reponse = Reponse::ok;
  // When set, the step is a window and these actions work it, and reponse is not used. When empty,
  // the step is a message answered with reponse.
  std::function<void(ui::Fenetre&)> actions;      // set for a dialog
};

// One row is one command from start to finish: the program and files before, the windows and
// answers in the order they must come, then the program, files and window after. The loop at the
// end gives each row a fresh window, queues its steps, runs the command and compares.
TEST_F(Fichiers, TableDesEtats) {
  const std::string piece = dir.chemin("PIECE.CN");
  struct Scenario {
    const char* nom;
    std::string texte, titre3;                   // before
    bool change;
    std::vector<std::pair<std::string, std::string>> avant;  // files on disk before
    // A plain function pointer, so the commands can be named directly. Sauvegarder_sous returns a
    // value and does not fit this type, hence the small lambdas around it in the table.
    void (*operation)(ui::Application&, shell::Etat&);
    std::vector<Pas> script;
    std::string texte_apres, titre3_apres;
    short sauve_apres;
    // Only these have their content checked. A file of avant missing from this list must still be
    // there, but what it holds is not compared.
    std::vector<std::pair<std::string, std::string>> apres;  // files on disk after
    bool fin = false;                            // the main window unloaded
  };
  // The file dialogs are called with their title, the pattern "*.CN" and black on light grey.
  auto dialogue = [](const char* legende, std::function<void(ui::Fenetre&)> actions) {
    // Captured by value, since this function runs when the dialog opens, after the helper has
    // returned. The checks come before the actions because those close the dialog.
    return [legende, actions](ui::Fenetre& fen) {
      EXPECT_EQ(fen.legende, legende);
      EXPECT_EQ(fen["Type"].legende, "Type : *.CN");
      EXPECT_EQ(fen.encre, 0);
      EXPECT_EQ(fen.fond, 7);
      actions(fen);
    };
  };
  auto choisir = [&](const char* nom) {
    return Pas{dialogues::FENETRE_ENREGISTRER, Reponse::ok,
               dialogue("Enregistrer", soutien::choisir_fichier(dir.repertoire, nom))};
  };
  auto ouvrir = [&](const char* nom) {
    return Pas{dialogues::FENETRE_OUVRIR, Reponse::ok, dialogue("Ouvrir", soutien::choisir_fichier(dir.repertoire, nom))};
  };
  Pas annuler_enregistrer{dialogues::FENETRE_ENREGISTRER, Reponse::ok, dialogue("Enregistrer", soutien::annuler())};
  // The farewell About box has no picture.
  Pas a_propos{dialogues::FENETRE_A_PROPOS, Reponse::ok, [](ui::Fenetre& fen) {
                 EXPECT_NE(fen.chercher("Texte"), nullptr);
                 EXPECT_EQ(fen.chercher("Image"), nullptr);
                 soutien::fermer_a_propos()(fen);
               }};
  Pas sortie_oui{"Sortie de Quelmar", Reponse::oui, {}};
  const std::string ancien = "ANCIEN\r\n";

  // A cancelled save dialog does not stop Nouveau, Ouvrir or Quitter, which go on and drop the
  // changes, but it does stop Fermer_Quelmarf. Escape at a question stops all four. An empty
  // program is never asked about, even when marked as changed. A name typed as "piece" becomes
  // PIECE.CN; if the disk has it in another case, that file is replaced under its own name, unless
  // the exact name exists too.
  std::vector<Scenario> scenarios = {
      {"nouveau, oui puis dialogue annulé: vidé quand même", PROGRAMME, "", true, {}, shell::Nouveau_Click,
       {{"Quelmar Nouveau", Reponse::oui, {}}, annuler_enregistrer}, "", "", 0, {}},
      {"nouveau, non", PROGRAMME, piece, true, {}, shell::Nouveau_Click,
       {{"Quelmar Nouveau", Reponse::non, {}}}, "", "", 0, {}},
      {"nouveau, programme inchangé: aucune question", PROGRAMME, piece, false, {}, shell::Nouveau_Click,
       {}, "", "", 0, {}},
      {"nouveau, programme vide: rien", "", "", true, {}, shell::Nouveau_Click, {}, "", "", 0, {}},
      {"nouveau, fichier vide ouvert: le nom reste", "", piece, false, {}, shell::Nouveau_Click, {}, "", piece, 1,
       {}},
      {"nouveau, oui puis sauvé", PROGRAMME, "", true, {}, shell::Nouveau_Click,
       {{"Quelmar Nouveau", Reponse::oui, {}}, choisir("piece")}, "", "", 0, {{"PIECE.CN", PROGRAMME}}},
      {"nouveau, oui, remplacement refusé: vidé quand même", PROGRAMME, "", true, {{"PIECE.CN", ancien}},
       shell::Nouveau_Click,
       {{"Quelmar Nouveau", Reponse::oui, {}}, choisir("PIECE"), {"Sauvegarder sous", Reponse::non, {}}}, "",
       "", 0, {{"PIECE.CN", ancien}}},
      {"sauvegarder sous, nom sans extension", PROGRAMME, "", true, {},
       [](ui::Application& a, shell::Etat& e) { shell::Sauvegarder_sous(a, e); }, {choisir("piece")}, PROGRAMME, piece, 1,
       {{"PIECE.CN", PROGRAMME}}},
      {"sauvegarder sous sur un fichier existant, non", PROGRAMME, dir.chemin("A.CN"), true,
       {{"PIECE.CN", ancien}}, [](ui::Application& a, shell::Etat& e) { shell::Sauvegarder_sous(a, e); },
       {choisir("PIECE"), {"Sauvegarder sous", Reponse::non, {}}}, PROGRAMME, dir.chemin("A.CN"), 0,
       {{"PIECE.CN", ancien}}},
      {"sauvegarder sous sur un fichier existant, oui", PROGRAMME, "", true, {{"PIECE.CN", ancien}},
       [](ui::Application& a, shell::Etat& e) { shell::Sauvegarder_sous(a, e); },
       {choisir("PIECE"), {"Sauvegarder sous", Reponse::oui, {}}}, PROGRAMME, piece, 1,
       {{"PIECE.CN", PROGRAMME}}},
      {"sauvegarder sous annulé", PROGRAMME, dir.chemin("A.CN"), true, {},
       [](ui::Application& a, shell::Etat& e) { shell::Sauvegarder_sous(a, e); }, {annuler_enregistrer}, PROGRAMME,
       dir.chemin("A.CN"), 0, {}},
      {"sauvegarder, nom connu, programme inchangé: aucune question", PROGRAMME, piece, false,
       {{"PIECE.CN", ancien}}, shell::Sauvegarder_Click, {}, PROGRAMME, piece, 1, {{"PIECE.CN", PROGRAMME}}},
      {"sauvegarder sans nom: sauvegarder sous", PROGRAMME, "", true, {}, shell::Sauvegarder_Click,
       {choisir("PIECE.CN")}, PROGRAMME, piece, 1, {{"PIECE.CN", PROGRAMME}}},
      {"ouvrir un fichier vide", PROGRAMME, "", false, {{"VIDE.CN", ""}}, shell::Ouvrir_Click,
       {ouvrir("VIDE.CN")}, "", dir.chemin("VIDE.CN"), 1, {{"VIDE.CN", ""}}},
      {"ouvrir, programme changé, non", "N1\r\n", "", true, {{"P.CN", PROGRAMME}}, shell::Ouvrir_Click,
       {{"Quelmar Ouvrir", Reponse::non, {}}, ouvrir("P.CN")}, PROGRAMME, dir.chemin("P.CN"), 1,
       {{"P.CN", PROGRAMME}}},
      {"ouvrir, oui, sauvegarde annulée: ouvre quand même", "N1\r\n", "", true, {{"P.CN", PROGRAMME}},
       shell::Ouvrir_Click, {{"Quelmar Ouvrir", Reponse::oui, {}}, annuler_enregistrer, ouvrir("P.CN")},
       PROGRAMME, dir.chemin("P.CN"), 1, {{"P.CN", PROGRAMME}}},
      {"ouvrir annulé", PROGRAMME, piece, false, {}, shell::Ouvrir_Click,
       {{dialogues::FENETRE_OUVRIR, Reponse::ok, dialogue("Ouvrir", soutien::annuler())}}, PROGRAMME, piece, 1, {}},
      {"ouvrir un fichier d'une autre extension", "", "", false, {{"NOTES.TXT", "x\ry"}}, shell::Ouvrir_Click,
       {ouvrir("NOTES.TXT")}, "x\ry", dir.chemin("NOTES.TXT"), 1, {{"NOTES.TXT", "x\ry"}}},
      {"quitter, non", PROGRAMME, piece, true, {}, shell::Quitter_Click,
       {{"Sortie de Quelmar", Reponse::non, {}}}, PROGRAMME, piece, 0, {}},
      {"quitter, programme inchangé", PROGRAMME, piece, false, {}, shell::Quitter_Click, {sortie_oui, a_propos},
       PROGRAMME, piece, 1, {}, true},
      {"quitter, programme vide", "", "", true, {}, shell::Quitter_Click, {sortie_oui, a_propos}, "", "", 0,
       {}, true},
      {"quitter, changé, non", PROGRAMME, piece, true, {}, shell::Quitter_Click,
       {sortie_oui, {"Quelmar Ouvrir", Reponse::non, {}}, a_propos}, PROGRAMME, piece, 0, {}, true},
      {"quitter, changé, oui: remplace sans question", PROGRAMME, "", true, {{"PIECE.CN", ancien}},
       shell::Quitter_Click, {sortie_oui, {"Quelmar Ouvrir", Reponse::oui, {}}, choisir("PIECE"), a_propos},
       PROGRAMME, piece, 1, {{"PIECE.CN", PROGRAMME}}, true},
      {"quitter, changé, oui puis annulé", PROGRAMME, "", true, {}, shell::Quitter_Click,
       {sortie_oui, {"Quelmar Ouvrir", Reponse::oui, {}}, annuler_enregistrer, a_propos}, PROGRAMME, "", 0, {},
       true},
      // Escape at a Yes/No question abandons the command: nothing changes.
      {"nouveau, Echap: rien", PROGRAMME, piece, true, {}, shell::Nouveau_Click,
       {{"Quelmar Nouveau", Reponse::abandon, {}}}, PROGRAMME, piece, 0, {}},
      {"ouvrir, Echap: rien", PROGRAMME, piece, true, {{"P.CN", "N5\r\n"}}, shell::Ouvrir_Click,
       {{"Quelmar Ouvrir", Reponse::abandon, {}}}, PROGRAMME, piece, 0, {{"P.CN", "N5\r\n"}}},
      {"quitter, Echap à la confirmation", PROGRAMME, piece, true, {}, shell::Quitter_Click,
       {{"Sortie de Quelmar", Reponse::abandon, {}}}, PROGRAMME, piece, 0, {}},
      {"quitter, Echap à la question de sauvegarde", PROGRAMME, piece, true, {}, shell::Quitter_Click,
       {sortie_oui, {"Quelmar Ouvrir", Reponse::abandon, {}}}, PROGRAMME, piece, 0, {}},
      {"sauvegarder sous, Echap à la question du fichier existant", PROGRAMME, "", true, {{"PIECE.CN", ancien}},
       [](ui::Application& a, shell::Etat& e) { shell::Sauvegarder_sous(a, e); },
       {choisir("PIECE"), {"Sauvegarder sous", Reponse::abandon, {}}}, PROGRAMME, "", 0, {{"PIECE.CN", ancien}}},
      // The toolkit's close of the main window.
      {"fermer, programme inchangé: fin sans question", PROGRAMME, piece, false, {}, shell::Fermer_Quelmarf, {},
       PROGRAMME, piece, 1, {}, true},
      {"fermer, programme vide: fin sans question", "", "", true, {}, shell::Fermer_Quelmarf, {}, "", "", 0, {},
       true},
      {"fermer, changé, non: fin", PROGRAMME, piece, true, {}, shell::Fermer_Quelmarf,
       {{"Quelmar Ouvrir", Reponse::non, {}}}, PROGRAMME, piece, 0, {}, true},
      {"fermer, changé, Echap: retour à l'éditeur", PROGRAMME, piece, true, {}, shell::Fermer_Quelmarf,
       {{"Quelmar Ouvrir", Reponse::abandon, {}}}, PROGRAMME, piece, 0, {}},
      {"fermer, changé, oui puis annulé: retour à l'éditeur", PROGRAMME, "", true, {}, shell::Fermer_Quelmarf,
       {{"Quelmar Ouvrir", Reponse::oui, {}}, annuler_enregistrer}, PROGRAMME, "", 0, {}},
      {"fermer, changé, oui: sauvé sans question, puis fin", PROGRAMME, "", true, {{"PIECE.CN", ancien}},
       shell::Fermer_Quelmarf, {{"Quelmar Ouvrir", Reponse::oui, {}}, choisir("piece")}, PROGRAMME, piece, 1,
       {{"PIECE.CN", PROGRAMME}}, true},
      // On a disk where case counts, a name differing only in case is the same file.
      {"sauvegarder sous, piece.cn existe: question, oui, remplacé sous son nom", PROGRAMME, "", true,
       {{"piece.cn", ancien}}, [](ui::Application& a, shell::Etat& e) { shell::Sauvegarder_sous(a, e); },
       {choisir("piece.cn"), {"Sauvegarder sous", Reponse::oui, {}}}, PROGRAMME, dir.chemin("piece.cn"), 1,
       {{"piece.cn", PROGRAMME}}},
      {"sauvegarder sous, piece.cn existe: question, non", PROGRAMME, "", true, {{"piece.cn", ancien}},
       [](ui::Application& a, shell::Etat& e) { shell::Sauvegarder_sous(a, e); },
       {choisir("piece"), {"Sauvegarder sous", Reponse::non, {}}}, PROGRAMME, "", 0, {{"piece.cn", ancien}}},
      {"sauvegarder sous, piece.cn et PIECE.CN: le nom exact gagne", PROGRAMME, "", true,
       {{"piece.cn", ancien}, {"PIECE.CN", ancien}}, [](ui::Application& a, shell::Etat& e) { shell::Sauvegarder_sous(a, e); },
       {choisir("piece"), {"Sauvegarder sous", Reponse::oui, {}}}, PROGRAMME, piece, 1,
       {{"piece.cn", ancien}, {"PIECE.CN", PROGRAMME}}},
      {"sauvegarde de la sortie, Piece.Cn existe: remplacé sans question", PROGRAMME, "", true,
       {{"Piece.Cn", ancien}}, shell::Quitter_Click,
       {sortie_oui, {"Quelmar Ouvrir", Reponse::oui, {}}, choisir("piece"), a_propos}, PROGRAMME,
       dir.chemin("Piece.Cn"), 1, {{"Piece.Cn", PROGRAMME}}, true},
  };

  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.nom);
    // All rows share one directory, so what the last one left is removed first. Otherwise its
    // PIECE.CN would bring up a replacement question that this row does not expect.
    for (const auto& e : fichiers()) std::filesystem::remove(dir.chemin(e));
    for (const auto& [nom, contenu] : s.avant) dir.ecrire(nom, contenu);
    ui::sans_ecran::Ecran_test e;
    ui::Application a{e};
    shell::Etat etat_a;
    std::unique_ptr<ui::Fenetre> fen = shell::creer_Quelmarf(a, etat_a);
    (*fen)["Prgm_Iso"].fixer_texte(s.texte);
    (*fen)["Titre_3"].fixer_legende(s.titre3);
    etat_a.Prgm_Sauve = s.change ? 0 : 1;
    // Queued in order before the command starts, because it opens its windows and waits for their
    // answers inside the single call below.
    for (const Pas& p : s.script) {
      if (p.actions)
        e.fenetre(p.titre, p.actions);
      else
        e.repondre(p.titre, p.reponse);
    }
    try {
      s.operation(a, etat_a);
    } catch (const ui::sans_ecran::Inattendu& x) {
      // A window or message with no matching step throws. Caught here, it fails this row only and
      // the rows after it still run; the checks below would mean nothing after a command cut
      // short.
      ADD_FAILURE() << x.what();
      continue;
    }
    EXPECT_TRUE(e.script_epuise()) << e.reste();
    // Together with the exhausted script, this means that the windows shown were exactly the steps
    // listed, none missing and none extra.
    EXPECT_EQ(e.vues().size(), s.script.size());
    for (const auto& v : e.messages()) {
      // The same question is asked under both titles. Leaving and closing use "Quelmar Ouvrir" as
      // well, so their rows are covered here too.
      if (v.titre == "Quelmar Nouveau" || v.titre == "Quelmar Ouvrir") {
        EXPECT_EQ(v.texte, c8(QUESTION.c_str()));
      }
    }
    EXPECT_EQ((*fen)["Prgm_Iso"].texte, s.texte_apres);
    EXPECT_EQ((*fen)["Titre_3"].legende, s.titre3_apres);
    EXPECT_EQ(etat_a.Prgm_Sauve, s.sauve_apres);
    EXPECT_EQ(fen->dechargee, s.fin);
    std::vector<std::string> attendus;
    for (const auto& [nom, contenu] : s.apres) {
      attendus.push_back(nom);
      EXPECT_EQ(dir.lire(nom), contenu) << nom;
    }
    std::sort(attendus.begin(), attendus.end());
    std::vector<std::string> presents = fichiers();
    // Files that were there before must still be there even when apres does not name them: no
    // command here may delete one. They are added to the expected names, which then have to be
    // sorted again to match fichiers().
    for (const auto& [nom, contenu] : s.avant)
      if (std::find(attendus.begin(), attendus.end(), nom) == attendus.end()) attendus.push_back(nom);
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(presents, attendus);  // nothing else written, no temporary left
  }
}

TEST_F(Fichiers, LesQuestionsEtLeursTextes) {
  etat(PROGRAMME, "", true);
  ecran.repondre("Sortie de Quelmar", Reponse::non);
  shell::Quitter_Click(app, etat_shell);
  dir.ecrire("PIECE.CN", "x");
  // The name is given without its extension. The question comes all the same, so the check for an
  // existing file is made on the completed name, PIECE.CN.
  ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(dir.repertoire, "PIECE"))
      .repondre("Sauvegarder sous", Reponse::non);
  shell::Sauvegarder_sous(app, etat_shell);
  auto m = ecran.messages();
  // Only messages are counted, so the save dialog between the two questions is not among them.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].texte, c8("Etes-vous sûr de vouloir quitter Quelmar ?"));
  EXPECT_EQ(m[0].boutons, ui::Boutons::oui_non);
  EXPECT_EQ(m[1].texte, c8("Le fichier que vous avez spécifié existe déjà. Voulez vous le remplacer ?"));
  EXPECT_EQ(m[1].boutons, ui::Boutons::oui_non);
}

TEST_F(Fichiers, OuvrirPuisSauvegarderRecritLesMemesOctets) {
  // Bytes that a text conversion would damage: empty lines, LF before CR, an accented letter, NUL,
  // 1A and FF. The NUL is added as a string of length 1, because a literal would end at it.
  std::string octets = PROGRAMME + "\r\n\r\n" + c8("(pièce é)") + "\n\r" + std::string(1, '\0') + "\x1a\xff";
  dir.ecrire("P.CN", octets);
  ecran.fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, "P.CN"));
  shell::Ouvrir_Click(app, etat_shell);
  EXPECT_EQ(prgm().texte, octets);
  EXPECT_EQ(etat_shell.Prgm_Sauve, 1);
  // With the file gone, the bytes read back can only come from the save. No question is expected
  // either, so the open dialog stays the only view.
  std::filesystem::remove(dir.chemin("P.CN"));  // gone meanwhile: simply created
  shell::Sauvegarder_Click(app, etat_shell);
  EXPECT_EQ(dir.lire("P.CN"), octets);
  EXPECT_TRUE(ecran.vues().size() == 1u);
}

TEST_F(Fichiers, RaccourcisDuMenu) {
  // Ctrl+O opens, Ctrl+S saves the changed program, Ctrl+Q quits.
  dir.ecrire("P.CN", "N10\r\n");
  ecran.fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, "P.CN"));
  EXPECT_TRUE(ui::presser_raccourci(*f, ui::Touche::ctrl_o));
  EXPECT_EQ(prgm().texte, "N10\r\n");
  // Menu never opened: Sauvegarder is enabled as designed, and saves the unchanged program
  // (over a file changed meanwhile, once the user says so).
  dir.ecrire("P.CN", "AUTRE\r\n");
  ecran.repondre("Quelmar Sauvegarder", Reponse::oui);
  EXPECT_TRUE(ui::presser_raccourci(*f, ui::Touche::ctrl_s));
  EXPECT_EQ(dir.lire("P.CN"), "N10\r\n");
  // The menu opened while the program was unchanged left Sauvegarder disabled; Ctrl+S
  // saves all the same once the program has changed.
  ui::ouvrir_menu(*f, "Fichier");
  ASSERT_FALSE(f->element_menu("Sauvegarder")->actif);
  prgm().fixer_sel_debut(5);
  // Nothing sets Prgm_Sauve by hand here: the edit itself has to mark the program as changed, as
  // typing would. Position 5 is just after "N10\r\n", so the new block goes at the end.
  prgm().remplacer_selection("N20\r\n");
  EXPECT_EQ(etat_shell.Prgm_Sauve, 0);
  EXPECT_TRUE(ui::presser_raccourci(*f, ui::Touche::ctrl_s));
  // No question is queued this time: the file is as the last save left it, so writing over it
  // needs no confirmation.
  EXPECT_EQ(dir.lire("P.CN"), "N10\r\nN20\r\n");
  EXPECT_EQ(etat_shell.Prgm_Sauve, 1);
  ecran.repondre("Sortie de Quelmar", Reponse::oui).fenetre(dialogues::FENETRE_A_PROPOS, soutien::fermer_a_propos());
  EXPECT_TRUE(ui::presser_raccourci(*f, ui::Touche::ctrl_q));
  EXPECT_TRUE(f->dechargee);
  EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
}

TEST_F(Fichiers, UnRepertoireQuiFinitParUneBarreNeLaDoublePas) {
  ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(dir.repertoire + "/", "B"));
  etat(PROGRAMME, "", true);
  ASSERT_TRUE(shell::Sauvegarder_sous(app, etat_shell));
  // The directory already ends with a slash, so the name is joined without a second one. The path
  // is compared as text, where "//" would make a difference.
  EXPECT_EQ(titre3(), dir.repertoire + "/B.CN");
}

// ---- what a failure keeps

TEST_F(Fichiers, OuvrirRefuseUnFichierTropLong) {
  etat(PROGRAMME, dir.chemin("A.CN"), true);
  // One byte over what the program box holds, and the next file is exactly at the limit, to check
  // both sides of it.
  dir.ecrire("GRAND.CN", std::string(ui::LONGUEUR_MAX_TEXTE + 1, 'N'));
  dir.ecrire("JUSTE.CN", std::string(ui::LONGUEUR_MAX_TEXTE, 'N'));
  // The program is marked as changed, so the save question comes before the dialog. The size can
  // be refused only after a file is chosen, hence the error last.
  ecran.repondre("Quelmar Ouvrir", Reponse::non)
      .fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, "GRAND.CN"))
      .repondre("Erreur sur Quelmar", Reponse::ok);
  shell::Ouvrir_Click(app, etat_shell);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NE(m[1].texte.find(dir.chemin("GRAND.CN")), std::string::npos) << commun::utf8(m[1].texte);
  // The limit is 64 x 1024 x 1024 = 67 108 864 characters, shown in groups of three with plain
  // blanks.
  EXPECT_NE(m[1].texte.find("67 108 864"), std::string::npos) << commun::utf8(m[1].texte);
  // The user had already said No to saving, so this text exists nowhere else. A refused file must
  // leave it in place, with its name and its changed mark.
  EXPECT_EQ(prgm().texte, PROGRAMME);
  EXPECT_EQ(titre3(), dir.chemin("A.CN"));
  EXPECT_EQ(etat_shell.Prgm_Sauve, 0);
  // The longest program that fits opens.
  etat_shell.Prgm_Sauve = 1;
  ecran.fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, "JUSTE.CN"));
  shell::Ouvrir_Click(app, etat_shell);
  EXPECT_EQ(prgm().texte.size(), ui::LONGUEUR_MAX_TEXTE);
}

TEST_F(Fichiers, OuvrirUnFichierIlliDonneLaRaison) {
  etat(PROGRAMME, "", true);
  dir.ecrire("P.CN", "N10\r\n");
  ecran.repondre("Quelmar Ouvrir", Reponse::non)
      .fenetre(dialogues::FENETRE_OUVRIR,
               [&](ui::Fenetre& fen) {
                 // The choice is made first, while the file is still listed, and the file is
                 // removed before the dialog's actions end. The command then gets a valid choice
                 // that it cannot read.
                 soutien::choisir_fichier(dir.repertoire, "P.CN")(fen);
                 // Gone between the choice and the read.
                 std::filesystem::remove(dir.chemin("P.CN"));
               })
      .repondre("Erreur sur Quelmar", Reponse::ok);
  shell::Ouvrir_Click(app, etat_shell);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  // The reason must reach the user: the message is the one built for ENOENT, with the full path,
  // not a general refusal.
  EXPECT_EQ(ecran.messages().back().texte, commun::message_lecture(dir.chemin("P.CN"), {ENOENT}));
  EXPECT_EQ(prgm().texte, PROGRAMME);
  EXPECT_EQ(titre3(), "");
}

TEST_F(Fichiers, SauvegarderDansUnRepertoireDisparuNeChangeRien) {
  std::filesystem::create_directory(dir.chemin("sous"));
  const std::string nom = dir.chemin("sous/P.CN");
  etat(PROGRAMME, nom, true);
  // The directory goes after the program has taken its name, as when a disk is unplugged. The save
  // has a path and needs no dialog, so the write itself is what fails.
  std::filesystem::remove_all(dir.chemin("sous"));
  ecran.repondre("Erreur sur Quelmar", Reponse::ok);
  shell::Sauvegarder_Click(app, etat_shell);
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(ecran.messages()[0].texte, commun::message_ecriture(nom, {ENOENT}));
  EXPECT_EQ(titre3(), nom);
  // Still marked as changed: a failed save must not let a later Nouveau or Quitter drop the text
  // without asking.
  EXPECT_EQ(etat_shell.Prgm_Sauve, 0);
  EXPECT_EQ(prgm().texte, PROGRAMME);
}

// A write-protected file (0444, in a writable directory) is never replaced: not by Save,
// Save as, the quit-time save nor the close's, and root is refused too.
TEST_F(Fichiers, FichierProtegeEnEcritureRefuse) {
  // Renaming a new file over an old one needs write permission on the directory alone, and root
  // passes the permission checks. A refusal in both cases has to come from looking at the file's
  // own mode.
  const std::string ro = dir.chemin("RO.CN");
  struct Cas {
    const char* nom;
    std::string titre3;
    // The steps differ from case to case and use the fixture, so they are captured in a
    // std::function, run just before the command. The error common to all cases is queued after
    // them, as it comes last.
    std::function<void()> script;
    void (*operation)(ui::Application&, shell::Etat&);
  };
  auto enregistrer_ro = [&] { ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(dir.repertoire, "RO")); };
  std::vector<Cas> cas = {
      {"sauvegarder (Ctrl+S)", ro, [] {}, shell::Sauvegarder_Click},
      {"sauvegarder sous, oui", "", [&] { enregistrer_ro(); ecran.repondre("Sauvegarder sous", Reponse::oui); },
       [](ui::Application& a, shell::Etat& e) { shell::Sauvegarder_sous(a, e); }},
      {"sauvegarde de la sortie", "",
       [&] {
         ecran.repondre("Sortie de Quelmar", Reponse::oui).repondre("Quelmar Ouvrir", Reponse::oui);
         enregistrer_ro();
       },
       shell::Quitter_Click},
      {"sauvegarde de la fermeture", "", [&] { ecran.repondre("Quelmar Ouvrir", Reponse::oui); enregistrer_ro(); },
       shell::Fermer_Quelmarf},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Written before the mode is changed, because a file already at 0444 could not be written this
    // way by an ordinary user.
    dir.ecrire("RO.CN", "ANCIEN\r\n");
    ::chmod(ro.c_str(), 0444);
    etat(PROGRAMME, c.titre3, true);
    c.script();
    ecran.repondre("Erreur sur Quelmar", Reponse::ok);
    c.operation(app, etat_shell);
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
    EXPECT_EQ(ecran.messages().back().texte, c8("Sauvegarde Impossible!\r\nLe fichier ") + ro +
                                                  c8(" est protégé en écriture."));
    EXPECT_EQ(dir.lire("RO.CN"), "ANCIEN\r\n");
    struct stat st;
    ASSERT_EQ(::stat(ro.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and keeps the permissions. The refused save
    // must not have loosened them.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(titre3(), c.titre3);
    EXPECT_EQ(etat_shell.Prgm_Sauve, 0);
    // For the two leaving commands this is the point: a save that fails keeps the window open with
    // the program in it.
    EXPECT_FALSE(f->dechargee);
    EXPECT_EQ(fichiers(), std::vector<std::string>{"RO.CN"});
    ::chmod(ro.c_str(), 0644);
    // Each case starts from a new file. The mode is put back just above, and the name must be free
    // for the next write.
    std::filesystem::remove(ro);
  }
}

// A save killed in the middle left its hidden temporary file, newer than the program.
TEST_F(Fichiers, OuvrirSignaleUnTemporairePlusRecent) {
  dir.ecrire("PIECE.CN", "N10\r\n");
  // A hidden name made of a dot, the program's name, another dot and six characters. The test
  // relies on this form being recognised as the leftover of a save of PIECE.CN.
  dir.ecrire(".PIECE.CN.Ab12Cd", "N10\r\nN20\r\n");
  struct timespec avant[2] = {{1700000000, 0}, {1700000000, 0}};
  // Sets the program's time well back instead of waiting for the clock. The temporary, written
  // just now, is then the newer of the two on any file system, however coarse its times.
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.chemin("PIECE.CN").c_str(), avant, 0), 0);
  ecran.fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, "PIECE.CN"))
      .repondre("Quelmar Ouvrir", Reponse::ok);
  shell::Ouvrir_Click(app, etat_shell);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(prgm().texte, "N10\r\n");  // the program is opened all the same
  ASSERT_EQ(ecran.messages().size(), 1u);
  // Both sizes are given so that the user can judge: "N10\r\nN20\r\n" is 10 bytes and "N10\r\n" is
  // 5. The message only informs; the temporary is neither opened nor removed.
  EXPECT_EQ(ecran.messages()[0].texte, c8("Une sauvegarde interrompue a laissé le fichier ") +
                                           dir.chemin(".PIECE.CN.Ab12Cd") + c8(" (10 octets), plus récent que ") +
                                           dir.chemin("PIECE.CN") +
                                           c8(" (5 octets). Il contient peut-être une version plus récente du "
                                              "programme."));
  // Once the program is saved again, the temporary is older and nothing is said.
  shell::Sauvegarder_Click(app, etat_shell);
  struct timespec plus_tard[2] = {{1800000000, 0}, {1800000000, 0}};
  // Now the program gets a time later than the temporary's. Set explicitly, because a save made
  // within the same clock tick could give both the same time.
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.chemin("PIECE.CN").c_str(), plus_tard, 0), 0);
  ecran.fenetre(dialogues::FENETRE_OUVRIR, soutien::choisir_fichier(dir.repertoire, "PIECE.CN"));
  shell::Ouvrir_Click(app, etat_shell);
  EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
  // The same message as before, so the second opening was silent although the temporary is still
  // in the directory.
  EXPECT_EQ(ecran.messages().size(), 1u);
}

// Names on disk are UTF-8: pièce.CN opens as it is listed, "dérivé" is saved as DÉRIVÉ.CN,
// and a name code page 850 cannot show opens and saves under its real name.
TEST_F(Fichiers, NomsEnUtf8SurLeDisque) {
  // Fixes the character set of the names on disk, so that the test does not depend on the locale
  // it runs under.
  commun::fixer_jeu_des_noms("UTF-8");
  dir.ecrire("pièce.CN", "N10 G0\r\n");
  dir.ecrire("日本.CN", "N10 M3\r\n");
  std::vector<std::string> listes;
  ecran.fenetre(dialogues::FENETRE_OUVRIR, [&](ui::Fenetre& fen) {
    listes = fen["Fichiers"].entrees;
    ui::choisir(fen, "Fichiers", 0);
    ui::cliquer(fen, "OK");
  });
  // Gives the dialogs their starting folder. The actions above pick the first entry by its
  // position and do not choose a folder themselves.
  app.repertoire_dialogues = dir.repertoire;
  shell::Ouvrir_Click(app, etat_shell);
  // Each character that code page 850 lacks is shown as FE, its black square: two for the two in
  // this name. Another name of two such characters would look the same in the list.
  EXPECT_EQ(listes, (std::vector<std::string>{c8("pièce.CN"), "\xFE\xFE.CN"}));
  EXPECT_EQ(prgm().texte, "N10 G0\r\n");
  EXPECT_EQ(titre3(), dir.repertoire + c8("/pièce.CN"));
  ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(dir.repertoire, c8("dérivé")));
  ASSERT_TRUE(shell::Sauvegarder_sous(app, etat_shell));
  // The capitals go beyond ASCII: é becomes É, and the name on disk, checked below, is that same
  // name in UTF-8.
  EXPECT_EQ(titre3(), dir.repertoire + c8("/DÉRIVÉ.CN"));
  EXPECT_EQ(dir.lire("DÉRIVÉ.CN"), "N10 G0\r\n");

  ecran.fenetre(dialogues::FENETRE_OUVRIR, [&](ui::Fenetre& fen) {
    // Position 2, not 1, because the save above added DÉRIVÉ.CN at the head of the list. The
    // double click chooses without the OK button.
    ui::double_cliquer(fen, "Fichiers", 2);  // DÉRIVÉ.CN, pièce.CN, ■■.CN
  });
  shell::Ouvrir_Click(app, etat_shell);
  EXPECT_EQ(prgm().texte, "N10 M3\r\n");
  EXPECT_EQ(titre3(), dir.repertoire + "/\xFE\xFE.CN");
  prgm().fixer_texte("N10 M5\r\n");
  // The caption holds two squares, from which the real name cannot be worked out. The save has to
  // use the name kept from the choice in the list.
  shell::Sauvegarder_Click(app, etat_shell);
  EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_TRUE(ecran.messages().empty());
  EXPECT_EQ(dir.lire("日本.CN"), "N10 M5\r\n");
  // Three files and no more: no file was created under the squares shown on screen.
  EXPECT_EQ(fichiers(), (std::vector<std::string>{"DÉRIVÉ.CN", "pièce.CN", "日本.CN"}));
  // The setting outlives the test, so it is put back. The ASSERT above would return before this
  // line if it failed.
  commun::fixer_jeu_des_noms("");
}

// A small file system that fills up: the write of a long program fails on it.
struct Disque_plein : Fichiers {
  std::string point;
  // Says whether the mount succeeded. TearDown runs even when SetUp skips the test, and must not
  // unmount what was never mounted.
  bool monte = false;
  void SetUp() override {
    point = dir.chemin("petit");
    std::filesystem::create_directory(point);
    // Mounting needs a privilege that many test environments lack, so a failure here skips the
    // test instead of failing it. The 64k limit makes the disk quick to fill.
    if (::mount("tmpfs", point.c_str(), "tmpfs", 0, "size=64k") != 0)
      GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    monte = true;
    // The old file, then a filler that takes the rest of the space.
    ASSERT_TRUE(commun::ecrire_fichier(point + "/P.CN", "ANCIEN\r\n").ok());
    std::string bloc(4096, 'x');
    // Files of one 4096-byte block are added until one cannot be created or is written short.
    // About sixteen fill 64k; the bound on i ends the loop should neither sign ever come.
    for (int i = 0;; ++i) {
      std::string nom = point + "/remplissage" + std::to_string(i);
      FILE* p = std::fopen(nom.c_str(), "wb");
      if (!p) break;
      size_t n = std::fwrite(bloc.data(), 1, bloc.size(), p);
      std::fclose(p);
      if (n < bloc.size() || i > 100) break;
    }
  }
  void TearDown() override {
    // Unmounted here because the temporary directory is a member, cleared only after TearDown, and
    // a directory with a file system mounted on it cannot be removed.
    if (monte) ::umount(point.c_str());
  }
  // What is on the small disk apart from the fillers. Unlike fichiers(), it does not leave out
  // locks, so these too would show up in the comparison with the single P.CN.
  std::vector<std::string> contenu_petit() {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(point))
      if (e.path().filename().string().rfind("remplissage", 0) != 0) n.push_back(e.path().filename());
    return n;
  }
};

TEST_F(Disque_plein, LeVieuxFichierResteEntierEtRienNeChange) {
  const std::string nom = point + "/P.CN";
  std::string long_programme;
  // The 2000 blocks come to 28,893 bytes, far more than the fillers leave, so the write runs out
  // of room whatever the exact space left.
  for (int i = 1; i <= 2000; ++i) long_programme += "N" + std::to_string(i * 10) + " G1 X10\r\n";
  etat(long_programme, nom, true);
  ecran.repondre("Erreur sur Quelmar", Reponse::ok);
  shell::Sauvegarder_Click(app, etat_shell);
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(ecran.messages()[0].texte, commun::message_ecriture(nom, {ENOSPC}));
  std::string lu;
  ASSERT_TRUE(commun::lire_fichier(nom, lu).ok());
  // The old content is whole, not cut short: the new text must not be written straight over the
  // file, since the disk fills up before it is complete.
  EXPECT_EQ(lu, "ANCIEN\r\n");
  EXPECT_EQ(contenu_petit(), std::vector<std::string>{"P.CN"});  // no temporary left
  EXPECT_EQ(etat_shell.Prgm_Sauve, 0);
  EXPECT_EQ(titre3(), nom);

  // Save as there, answered Yes to the replacement: same failure, same nothing.
  ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(point, "P"))
      .repondre("Sauvegarder sous", Reponse::oui)
      .repondre("Erreur sur Quelmar", Reponse::ok);
  (*f)["Titre_3"].fixer_legende("");
  // The result tells the caller that nothing was saved. The caption stays empty too: the name
  // chosen is taken on only once the write has succeeded.
  EXPECT_FALSE(shell::Sauvegarder_sous(app, etat_shell));
  EXPECT_EQ(titre3(), "");
  EXPECT_EQ(etat_shell.Prgm_Sauve, 0);

  // New and Quit whose save failed keep the program open.
  ecran.repondre("Quelmar Nouveau", Reponse::oui)
      .fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(point, "Q"))
      .repondre("Erreur sur Quelmar", Reponse::ok);
  // A failed save is not a cancelled one. In the table, Nouveau goes on and empties the program
  // when the dialog is cancelled; here the user wanted it kept, so it must stay.
  shell::Nouveau_Click(app, etat_shell);
  EXPECT_EQ(prgm().texte, long_programme);
  // Open whose save failed does not go on to replace the program.
  ecran.repondre("Quelmar Ouvrir", Reponse::oui)
      .fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(point, "Q"))
      .repondre("Erreur sur Quelmar", Reponse::ok);
  // No open dialog is queued: the command must stop at the failed save, and a dialog coming after
  // it would be unexpected.
  shell::Ouvrir_Click(app, etat_shell);
  EXPECT_EQ(prgm().texte, long_programme);
  EXPECT_EQ(etat_shell.Prgm_Sauve, 0);
  ecran.repondre("Sortie de Quelmar", Reponse::oui)
      .repondre("Quelmar Ouvrir", Reponse::oui)
      .fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(point, "P"))
      .repondre("Erreur sur Quelmar", Reponse::ok);
  // Quitter follows the same rule: it leaves after a cancelled dialog but stays after a failed
  // write. No About box is queued, so one would be reported as unexpected.
  shell::Quitter_Click(app, etat_shell);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_FALSE(f->dechargee);  // no About box, still running
  EXPECT_EQ(prgm().texte, long_programme);
  ASSERT_TRUE(commun::lire_fichier(nom, lu).ok());
  EXPECT_EQ(lu, "ANCIEN\r\n");
  EXPECT_EQ(contenu_petit(), std::vector<std::string>{"P.CN"});
}

// Every file channel taken: the program's own two messages.
TEST_F(Fichiers, SansCanalLibreOuvertureEtSauvegardeImpossibles) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "le contrôle des sanitizers ouvre des fichiers lui aussi";
#endif
  dir.ecrire("P.CN", "N10\r\n");
  etat(PROGRAMME, dir.chemin("A.CN"), true);
  // The channels are taken once the dialog has listed its folder and the file is chosen.
  std::optional<Plus_de_canal> plein;
  auto puis_plus_de_canal = [&](const char* nom) {
    // nom is copied because it is a parameter of the outer lambda, gone by the time the dialog
    // opens. plein and the fixture outlive the call and are taken by reference.
    return [&, nom](ui::Fenetre& fen) {
      plein.emplace();
      soutien::choisir_fichier(dir.repertoire, nom)(fen);
    };
  };
  ecran.repondre("Erreur sur Quelmar", Reponse::ok)
      .fenetre(dialogues::FENETRE_ENREGISTRER, puis_plus_de_canal("B"))
      .repondre("Erreur sur Quelmar", Reponse::ok)
      .repondre("Quelmar Ouvrir", Reponse::non)
      .fenetre(dialogues::FENETRE_OUVRIR, puis_plus_de_canal("P.CN"))
      .repondre("Erreur sur Quelmar", Reponse::ok);
  // A.CN is already the program's name, so this save opens no dialog and the channels must be
  // taken before the call. The two commands after it list a folder first, and take them from
  // inside their dialog.
  plein.emplace();
  shell::Sauvegarder_Click(app, etat_shell);
  // Released before the next command, whose dialog could not list the directory otherwise.
  plein.reset();
  shell::Sauvegarder_sous(app, etat_shell);
  plein.reset();
  shell::Ouvrir_Click(app, etat_shell);
  // The checks below read files themselves, so the channels have to be free again by now.
  plein.reset();
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].texte, "Sauvegarde Impossible!");
  EXPECT_EQ(m[1].texte, "Sauvegarde Impossible!");
  // m[2], between the saves and this one, is the question about the changed program, answered No.
  // Neither error names a file or gives a system reason, unlike the other failures above.
  EXPECT_EQ(m[3].texte, "Ouverture impossible!");
  EXPECT_EQ(prgm().texte, PROGRAMME);
  EXPECT_EQ(titre3(), dir.chemin("A.CN"));
  EXPECT_EQ(etat_shell.Prgm_Sauve, 0);
  // The failed Save as must not leave even an empty B.CN behind.
  EXPECT_FALSE(commun::existe(dir.chemin("B.CN")));
  EXPECT_EQ(dir.lire("P.CN"), "N10\r\n");
}

}  // namespace
