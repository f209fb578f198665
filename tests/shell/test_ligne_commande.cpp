// The command line: what it asks for, and the start-up it gives (the machine taken without
// its window, a program opened or begun once the machine is chosen).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "dialogues/dialogues.h"
#include "shell/fichiers_programme.h"
#include "shell/ligne_commande.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using shell::Ligne_commande;
using soutien::c8;
using ui::Reponse;
using Action = Ligne_commande::Action;

namespace {

// The arguments come without the program's own name and are read from left to right, where the
// first help, version or fault decides: "--version -x" gives the version, while "-x --help"
// complains of "-x". A repeated -m keeps the last machine, so A.DAT then B.DAT gives B.DAT, but a
// second program is refused. A position such as "+10" only has to be accepted here; its numbers
// are checked in PositionDonnee.
TEST(Ligne_commande, Lecture) {
  struct Cas {
    std::vector<std::string> arguments;
    // For an error case machine and programme stay empty in the table and are not compared; only
    // the action and part of the message count.
    Action action;
    std::string machine, programme;
    std::string erreur;  // part of the message
  } cas[] = {
      {{}, Action::demarrer, "", "", ""},
      {{"PIECE.CN"}, Action::demarrer, "", "PIECE.CN", ""},
      {{"-m", "QUEL_02.DAT", "PIECE.CN"}, Action::demarrer, "QUEL_02.DAT", "PIECE.CN", ""},
      {{"PIECE.CN", "--machine", "m/QUEL_02.DAT"}, Action::demarrer, "m/QUEL_02.DAT", "PIECE.CN", ""},
      {{"--machine=QUEL_02.DAT"}, Action::demarrer, "QUEL_02.DAT", "", ""},
      {{"-mQUEL_02.DAT"}, Action::demarrer, "QUEL_02.DAT", "", ""},
      {{"-m", "A.DAT", "-m", "B.DAT"}, Action::demarrer, "B.DAT", "", ""},
      // After "--" names are files; "-" alone is refused before it: standard input stays the terminal.
      {{"--", "-m"}, Action::demarrer, "", "-m", ""},
      {{"--", "-"}, Action::demarrer, "", "-", ""},
      {{"-"}, Action::erreur, "", "", "« - » : Quelmar ne lit pas de programme sur l'entrée standard"},
      {{"+10", "A.CN", "-"}, Action::erreur, "", "", "doit rester le terminal"},
      {{"+10", "PIECE.CN"}, Action::demarrer, "", "PIECE.CN", ""},
      {{"PIECE.CN", "+3,7"}, Action::demarrer, "", "PIECE.CN", ""},
      {{"--", "+10"}, Action::demarrer, "", "+10", ""},
      {{"+x", "PIECE.CN"}, Action::erreur, "", "", "position incomprise : « +x » (+LIGNE ou +LIGNE,COLONNE)"},
      {{"+3,", "PIECE.CN"}, Action::erreur, "", "", "position incomprise : « +3, »"},
      {{"+3,7,2"}, Action::erreur, "", "", "position incomprise"},
      {{"-h"}, Action::aide, "", "", ""},
      {{"--help"}, Action::aide, "", "", ""},
      {{"-V"}, Action::version, "", "", ""},
      {{"--version", "-x"}, Action::version, "", "", ""},
      {{"-x", "--help"}, Action::erreur, "", "", "option inconnue : « -x »"},
      {{"--aide"}, Action::erreur, "", "", "option inconnue : « --aide »"},
      {{"-hV"}, Action::erreur, "", "", "option inconnue"},
      {{"-m"}, Action::erreur, "", "", "l'option -m demande un fichier machine"},
      {{"PIECE.CN", "--machine"}, Action::erreur, "", "", "l'option --machine demande un fichier machine"},
      {{"--machine="}, Action::erreur, "", "", "le nom du fichier machine est vide"},
      {{"A.CN", "B.CN"}, Action::erreur, "", "", "un seul programme à la fois : « B.CN » est de trop"},
      {{""}, Action::erreur, "", "", "le nom du programme est vide"},
  };
  for (const Cas& c : cas) {
    std::string trace;
    // The brackets keep an empty argument visible in a failure: {""} is traced as "[]", while no
    // argument at all leaves the trace empty.
    for (const auto& a : c.arguments) trace += "[" + a + "]";
    SCOPED_TRACE(trace);
    Ligne_commande l = shell::Lire_ligne_commande(c.arguments);
    EXPECT_EQ(l.action, c.action);
    if (c.action == Action::erreur) {
      EXPECT_NE(l.erreur.find(c.erreur), std::string::npos) << l.erreur;
    } else {
      EXPECT_EQ(l.erreur, "");
      EXPECT_EQ(l.options.machine, c.machine);
      EXPECT_EQ(l.options.programme, c.programme);
    }
  }
}

// Reading the arguments looks at the disk here: the ":25" of a name counts as a line only if the
// name without it exists and the whole name does not. That is why the files are made before the
// cases, and why ETRANGE.CN exists both with and without ":12".
TEST(Ligne_commande, PositionDonnee) {
  soutien::Repertoire_temporaire dir;
  const std::string piece = dir.ecrire("PIECE.CN", "N10\r\n");
  const std::string etrange = dir.ecrire("ETRANGE.CN:12", "N10\r\n");
  dir.ecrire("ETRANGE.CN", "N10\r\n");
  struct Cas {
    std::vector<std::string> arguments;
    std::string programme;
    // 0 and 0 mean that no position was given. A line given alone takes column 1, so "+10" gives
    // 10 and 1, and both numbers count from 1.
    size_t ligne, colonne;
  } cas[] = {
      {{"+10", piece}, piece, 10, 1},
      {{piece, "+3,7"}, piece, 3, 7},
      {{piece + ":25"}, piece, 25, 1},
      // Read as a line only when the file exists and the whole name does not.
      {{etrange}, etrange, 0, 0},
      {{dir.chemin("NOUVEAU.CN:5")}, dir.chemin("NOUVEAU.CN:5"), 0, 0},
      {{piece + ":"}, piece + ":", 0, 0},
      {{piece + ":x5"}, piece + ":x5", 0, 0},
      // A position given: the name is taken as it is.
      {{"+2", piece + ":25"}, piece + ":25", 2, 1},
  };
  for (const Cas& c : cas) {
    std::string trace;
    for (const auto& a : c.arguments) trace += "[" + a + "]";
    SCOPED_TRACE(trace);
    Ligne_commande l = shell::Lire_ligne_commande(c.arguments);
    ASSERT_EQ(l.action, Action::demarrer) << l.erreur;
    EXPECT_EQ(l.options.programme, c.programme);
    EXPECT_EQ(l.options.ligne, c.ligne);
    EXPECT_EQ(l.options.colonne, c.colonne);
  }
}

TEST(Ligne_commande, AideEtVersion) {
  // This directory is not made by the test: the help prints the path it is handed, and an empty
  // one drops the examples line altogether, as checked below.
  const std::string aide = shell::Texte_aide("/opt/q/share/quelmar");
  for (const char* morceau : {"Usage : quelmar [-m FICHIER_MACHINE] [+LIGNE[,COLONNE]] [PROGRAMME[:LIGNE]]",
                              "-m, --machine=FICHIER", "+LIGNE[,COLONNE]",
                              "-h, --help", "-V, --version", "Codes de sortie",
                              "Exemples (machines, règles, polices, programmes) : /opt/q/share/quelmar\n"})
    EXPECT_NE(aide.find(morceau), std::string::npos) << morceau;
  // Equal positions mean that the usage text is found whole in the help and starts at its first
  // "Usage :". Both being absent would compare equal too, but the loop above has already found
  // that word.
  EXPECT_EQ(aide.find(shell::Texte_usage()), aide.find("Usage :")) << "the usage is part of the help";
  EXPECT_EQ(shell::Texte_aide("").find("Exemples ("), std::string::npos);
  // 15 is the length of the product's name plus its line feed, so the name has 14 characters here.
  // A name of another length needs this number changed with it.
  EXPECT_EQ(shell::Texte_version().substr(0, 15), std::string(shell::NOM_PRODUIT) + "\n");
}

TEST(Ligne_commande, RepertoireDesExemplesAPartirDeLExecutable) {
  soutien::Repertoire_temporaire dir;
  const std::string exemples = dir.repertoire + "/share/quelmar";
  // Nothing exists under share yet, so the same executable path must not give the directory; once
  // the two mkdir calls are done it must. The answer thus depends on the disk and not only on the
  // path.
  EXPECT_NE(shell::Repertoire_exemples(dir.repertoire + "/bin/quelmar"), exemples);
  ASSERT_EQ(::mkdir((dir.repertoire + "/share").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(exemples.c_str(), 0755), 0);
  EXPECT_EQ(shell::Repertoire_exemples(dir.repertoire + "/bin/quelmar"), exemples);
  // The test makes no bin directory, so the ".." has to be worked out without bin being there.
  EXPECT_EQ(shell::Repertoire_exemples(dir.repertoire + "/bin/../bin/quelmar"), exemples);
}

// The first line's comment gives the name shown in the main window's title, and "Broche" becomes
// the entry of Liste_Fct1. The two machines differ by name and by M3 or M4, so a test can tell
// which one was loaded.
const char* FRAISEUSE =
    "' Fraiseuse 3 axes\r\n"
    "Broche\r\n"
    "||||N M3 S#Vitesse[100,8000]#\r\n";
const char* TOUR =
    "' Tour 2 axes\r\n"
    "Broche\r\n"
    "||||N M4 S#Vitesse[100,4000]#\r\n";

// A start-up whose main window, once shown, records its state and is closed.
struct Ligne_demarrage : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::string legende, titre3, texte;
  // -1 is neither of the values 0 and 1 the tests expect of Prgm_Sauve, so a main window that
  // never came up cannot pass for a saved program.
  short sauve = -1;
  // Extra steps for one test, run after the window's state is recorded and before it is closed.
  // What they change therefore does not show in legende, titre3, texte or sauve. It is looked up
  // when the window appears, so it may be set before or after the call to principale, as long as
  // Demarrer has not run.
  std::function<void(ui::Fenetre&)> dans_la_fenetre;

  // Only QUEL_01.DAT lies in the start directory, which makes it entry 0 of the machine list. The
  // second machine is put in a subdirectory, to be reached by its path.
  Ligne_demarrage() {
    dir.ecrire("QUEL_01.DAT", c8(FRAISEUSE));
    ::mkdir(dir.chemin("tour").c_str(), 0755);
    dir.ecrire("tour/QUEL_02.DAT", c8(TOUR));
  }
  // Adds the main window to the screen's script and returns the screen, so that further answers
  // can be chained after it. It must be called again after ecran is replaced, since the new screen
  // starts with an empty script.
  ui::sans_ecran::Ecran_test& principale() {
    return ecran.fenetre("Quelmarf", [this](ui::Fenetre& f) {
      legende = f.legende;
      titre3 = f["Titre_3"].legende;
      texte = f["Prgm_Iso"].texte;
      sauve = etat.Prgm_Sauve;
      if (dans_la_fenetre) dans_la_fenetre(f);
      f.fermer_par_boite();
    });
  }
  // Titles in the order shown, message boxes included, so a test can check both which windows came
  // up and when.
  std::vector<std::string> vues() const {
    std::vector<std::string> t;
    for (const auto& v : ecran.vues()) t.push_back(v.titre);
    return t;
  }
};

const std::string A_PROPOS = dialogues::FENETRE_A_PROPOS;

TEST_F(Ligne_demarrage, MachineDonneeSansLaFenetreDesMachines) {
  struct Cas {
    // The machine's name is kept in the form given, relative or absolute, with the letters' case
    // taken from the disk: "tour/quel_02.dat" becomes "tour/QUEL_02.DAT".
    std::string donnee, fichier_machine, legende;
  } cas[] = {
      {"QUEL_01.DAT", "QUEL_01.DAT", "Quelmar  (Fraiseuse 3 axes)"},
      {"quel_01.dat", "QUEL_01.DAT", "Quelmar  (Fraiseuse 3 axes)"},  // found ignoring case
      {"tour/quel_02.dat", "tour/QUEL_02.DAT", "Quelmar  (Tour 2 axes)"},
      {dir.chemin("tour/QUEL_02.DAT"), dir.chemin("tour/QUEL_02.DAT"), "Quelmar  (Tour 2 axes)"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.donnee);
    // A screen, an application and a state of its own for each case, so that no machine loaded by
    // the case before can make this one pass.
    ui::sans_ecran::Ecran_test e;
    ui::Application a{e};
    shell::Etat etat_a;
    std::string vue;
    e.fenetre(A_PROPOS, soutien::fermer_a_propos()).fenetre("Quelmarf", [&](ui::Fenetre& f) {
      vue = f.legende;
      // The title alone would not show that the functions were read; this list is filled from the
      // machine file's contents.
      EXPECT_EQ(f["Liste_Fct1"].entrees, std::vector<std::string>{"Broche"});
      f.fermer_par_boite();
    });
    EXPECT_EQ(shell::Demarrer(a, etat_a, {c.donnee, ""}), 0);
    EXPECT_TRUE(e.script_epuise()) << e.reste();
    EXPECT_EQ(vue, c.legende);
    EXPECT_EQ(etat_a.Fichier_machine, c.fichier_machine);
    ASSERT_EQ(e.vues().size(), 2u) << "no machine window";
  }
}

TEST_F(Ligne_demarrage, LesReglesDUneMachineDonneeSontChercheesACoteDElle) {
  // A decoy: same base name as the machine, but in the start directory and with a rule on M3. The
  // program below uses M4 without a tool call, so only the rule file beside the machine can
  // produce a report about M4.
  dir.ecrire("QUEL_02.VER", "SI M3\r\nCHERCHER AVANT\r\nTROUVER T#\r\n-\r\n");  // not its own
  dir.ecrire("tour/quel_02.ver", "SI M4\r\nCHERCHER AVANT\r\nTROUVER T#\r\n-\r\n");
  std::string fichier, rapport;
  dans_la_fenetre = [&](ui::Fenetre& f) {
    f["Prgm_Iso"].fixer_texte("%\r\nN10 M4 S500\r\n");
    // The answers are queued before F6 is pressed because the whole verification, warning first
    // and then its window, plays out inside that key press.
    ecran.repondre(c8("Avertissement !"), Reponse::ok).fenetre("Verif1", [&](ui::Fenetre& v) {
      fichier = v["Fichier"].legende;
      ui::cliquer(v, "Lancer");
      rapport = v["Texte_erreur"].texte;
      ui::cliquer(v, "Sortir");
    });
    ASSERT_TRUE(ui::presser_raccourci(f, ui::Touche::f6));
    // Queued last because principale closes the window as soon as these steps return, and the text
    // set above was never saved.
    ecran.repondre("Quelmar Ouvrir", Reponse::non);  // closing a changed program asks first
  };
  ecran.fenetre(A_PROPOS, soutien::fermer_a_propos());
  principale();
  EXPECT_EQ(shell::Demarrer(app, etat, {"tour/QUEL_02.DAT", ""}), 0);
  EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(fichier, "tour/quel_02.ver");
  EXPECT_NE(rapport.find("avant la fonction M4"), std::string::npos) << rapport;
}

// A missing file, a directory with or without its slash, an empty file and one whose first line is
// blank all end the same way: one message, then the exit code 1. The two views counted are the
// about window and that message.
TEST_F(Ligne_demarrage, UneMachineDonneeIllisibleArreteLeDemarrage) {
  dir.ecrire("VIDE.DAT", "");
  dir.ecrire("SANS_NOM.DAT", "\r\nBroche\r\n||||N M3\r\n");
  for (const char* donnee : {"ABSENT.DAT", "tour", "tour/", "VIDE.DAT", "SANS_NOM.DAT"}) {
    SCOPED_TRACE(donnee);
    ui::sans_ecran::Ecran_test e;
    ui::Application a{e};
    shell::Etat etat_a;
    e.fenetre(A_PROPOS, soutien::fermer_a_propos()).repondre(c8("ERREUR sur fichier Quel_xx.DAT"), Reponse::ok);
    EXPECT_EQ(shell::Demarrer(a, etat_a, {donnee, ""}), 1);
    EXPECT_TRUE(e.script_epuise()) << e.reste();
    ASSERT_EQ(e.messages().size(), 1u);
    EXPECT_EQ(e.messages()[0].texte, c8("Le chargement des fonctions ISO n'a pas pu se faire. Il faut qu'un "
                                        "fichier machine ait été chargé et qu'il soit correct."));
    EXPECT_EQ(e.vues().size(), 2u) << "neither the machine window nor the main window";
  }
}

TEST_F(Ligne_demarrage, ProgrammeOuvertApresLeChoixDeLaMachine) {
  // The last block has no CR LF and the comment holds an accented letter: both must reach the
  // program box unchanged.
  const std::string contenu = c8("%\r\nN10 G0 X0 (pièce)\r\nN20 M30");
  dir.ecrire("PIECE.CN", contenu);
  const std::string ici = commun::repertoire_courant();
  struct Cas {
    std::string donne, titre3;
  } cas[] = {
      {"PIECE.CN", ici + "/PIECE.CN"},
      {"piece.cn", ici + "/PIECE.CN"},  // found ignoring case, shown as on disk
      {"./tour/../PIECE.CN", ici + "/PIECE.CN"},
      {ici + "/PIECE.CN", ici + "/PIECE.CN"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.donne);
    // Assigned into the same object, since app was built on it; this clears the views and messages
    // of the case before along with its script.
    ecran = ui::sans_ecran::Ecran_test();
    ecran.fenetre(A_PROPOS, soutien::fermer_a_propos())
        .fenetre("LesMachines", [](ui::Fenetre& f) { ui::double_cliquer(f, "ListeMachines", 0); });
    principale();
    EXPECT_EQ(shell::Demarrer(app, etat, {"", c.donne}), 0);
    EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
    // The order matters: the machine is chosen before the main window comes up, and by then the
    // program is already in it.
    EXPECT_EQ(vues(), (std::vector<std::string>{A_PROPOS, "LesMachines", "Quelmarf"}));
    EXPECT_EQ(legende, "Quelmar  (Fraiseuse 3 axes)");
    EXPECT_EQ(titre3, c.titre3);
    EXPECT_EQ(texte, contenu);
    EXPECT_EQ(sauve, 1);
    // etat serves all the cases, unlike the screen's contents, so the machine's name is cleared
    // for the next one to begin without a machine.
    etat.Fichier_machine.clear();
  }
}

// The command line gives names on disk (UTF-8 here); the program holds them in code page
// 850, and finds an accented name in another case too.
TEST_F(Ligne_demarrage, NomAccentueDeLaLigneDeCommande) {
  dir.ecrire("pièce.CN", "N10 G0 X0\r\n");
  const std::string ici = commun::repertoire_courant();
  // The second spelling differs in the case of the accented letter as well as of the extension,
  // yet the title must show the name as it is on disk.
  for (const char* donne : {"pièce.CN", "PIÈCE.cn"}) {
    SCOPED_TRACE(donne);
    ecran = ui::sans_ecran::Ecran_test();
    ecran.fenetre(A_PROPOS, soutien::fermer_a_propos());
    principale();
    EXPECT_EQ(shell::Demarrer(app, etat, {"QUEL_01.DAT", donne}), 0);
    EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
    EXPECT_EQ(titre3, ici + c8("/pièce.CN"));
    EXPECT_EQ(texte, "N10 G0 X0\r\n");
  }
  // A new accented name is created under its name on disk.
  dans_la_fenetre = [](ui::Fenetre& f) {
    f["Prgm_Iso"].fixer_texte("N10 M30\r\n");
    ASSERT_TRUE(ui::presser_raccourci(f, ui::Touche::ctrl_s));
  };
  ecran = ui::sans_ecran::Ecran_test();
  ecran.fenetre(A_PROPOS, soutien::fermer_a_propos());
  principale();
  EXPECT_EQ(shell::Demarrer(app, etat, {"QUEL_01.DAT", "dérivé.cn"}), 0);
  EXPECT_EQ(titre3, ici + c8("/dérivé.cn"));
  // Read back under the UTF-8 name, which shows that the name held in code page 850 was turned
  // back for the disk when Ctrl+S created the file.
  EXPECT_EQ(dir.lire("dérivé.cn"), "N10 M30\r\n");
}

// +LINE,COLUMN (or FILE:LINE, read so by Lire_ligne_commande): the caret there once the
// program is open; past the end of a line or of the program, as far as they go.
TEST_F(Ligne_demarrage, LeProgrammeSOuvreALaLigneDonnee) {
  // Counting CR LF as two characters, the lines start at offsets 0, 3, 14 and 26, and the text is
  // 35 long.
  dir.ecrire("PIECE.CN", "%\r\nN10 G0 X0\r\nN20 G1 X50\r\nN30 M30\r\n");
  struct Cas {
    size_t ligne, colonne;
    size_t curseur;
  } cas[] = {{3, 5, 18}, {3, 1, 14}, {2, 99, 12}, {40, 1, 35}, {1, 0, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.ligne) + "," + std::to_string(c.colonne));
    // 99 lies beyond the 35 characters of the text, so it cannot be mistaken for a caret that was
    // really read.
    size_t curseur = 99;
    dans_la_fenetre = [&curseur](ui::Fenetre& f) { curseur = f["Prgm_Iso"].curseur; };
    ecran = ui::sans_ecran::Ecran_test();
    ecran.fenetre(A_PROPOS, soutien::fermer_a_propos());
    principale();
    EXPECT_EQ(shell::Demarrer(app, etat, {"QUEL_01.DAT", "PIECE.CN", c.ligne, c.colonne}), 0);
    EXPECT_EQ(curseur, c.curseur);
  }
}

TEST_F(Ligne_demarrage, UnNomNouveauCommenceUnProgrammeQueSauvegarderCree) {
  const std::string ici = commun::repertoire_courant();
  // The name has no file yet, so the box starts empty. Ctrl+S must then create the file directly
  // under that name; a question or a save window would find no answer in the script.
  dans_la_fenetre = [](ui::Fenetre& f) {
    EXPECT_EQ(f["Prgm_Iso"].texte, "");
    f["Prgm_Iso"].fixer_texte("N10 G0 X0\r\n");
    ASSERT_TRUE(ui::presser_raccourci(f, ui::Touche::ctrl_s));
  };
  ecran.fenetre(A_PROPOS, soutien::fermer_a_propos());
  principale();
  EXPECT_EQ(shell::Demarrer(app, etat, {"QUEL_01.DAT", "tour/nouveau.cn"}), 0);
  EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(titre3, ici + "/tour/nouveau.cn") << "kept as typed";
  // Recorded before the text was typed: a new program begins as saved, although its file does not
  // exist yet.
  EXPECT_EQ(sauve, 1);
  EXPECT_EQ(dir.lire("tour/nouveau.cn"), "N10 G0 X0\r\n");
  EXPECT_TRUE(ecran.messages().empty());
}

TEST_F(Ligne_demarrage, UnProgrammeIllisibleDonneLeMessageDOuvrir) {
  // One character over the limit, the smallest size that must be refused. The message below spells
  // the limit out, so the two have to change together.
  dir.ecrire("GRAND.CN", std::string(ui::LONGUEUR_MAX_TEXTE + 1, 'X'));
  const std::string ici = commun::repertoire_courant();
  struct Cas {
    std::string donne, message;
  } cas[] = {
      {"tour", c8("Le fichier ") + ici + c8("/tour n'a pas pu être lu : c'est un répertoire.")},
      {"GRAND.CN", c8("Le fichier ") + ici + c8("/GRAND.CN est trop grand pour être ouvert : un programme tient en ") +
                       c8("67 108 864 caractères au plus.")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.donne);
    ecran = ui::sans_ecran::Ecran_test();
    ecran.fenetre(A_PROPOS, soutien::fermer_a_propos());
    principale().repondre("Erreur sur Quelmar", Reponse::ok);
    // Unlike an unreadable machine, which ends the start-up with 1, an unreadable program leaves
    // Quelmar running with an empty, unnamed program, and the exit code is 0.
    EXPECT_EQ(shell::Demarrer(app, etat, {"QUEL_01.DAT", c.donne}), 0);
    EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
    // The message stands over the main window, shown first.
    EXPECT_EQ(vues(), (std::vector<std::string>{A_PROPOS, "Quelmarf", "Erreur sur Quelmar"}));
    ASSERT_EQ(ecran.messages().size(), 1u);
    EXPECT_EQ(ecran.messages()[0].texte, c.message);
    EXPECT_EQ(titre3, "");
    EXPECT_EQ(texte, "");
  }
}

}  // namespace
