// A program others may touch meanwhile: changed or swapped on disk, open in another Quelmar,
// a device given as the program, a rescue left by a program that was killed, a rescue with
// nowhere to go.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <new>
#include <optional>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/verrou.h"
#include "dialogues/dialogues.h"
#include "shell/fichiers_programme.h"
#include "shell/quelmarf.h"
#include "shell/urgence.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;
using ui::Reponse;
namespace fs = std::filesystem;

namespace {

const std::string PIECE = "N10 G0 X0 Y0\r\nN20 G1 X50 F200\r\nN30 M30\r\n";
const std::string MODIFIE =
    c8("Le fichier %s a été modifié sur le disque depuis son ouverture (par un autre programme ?). Le "
       "remplacer quand même ?");

std::string avec_nom(const std::string& modele, const std::string& nom) {
  std::string r = modele;
  return r.replace(r.find("%s"), 2, nom);
}

void dater(const std::string& nom, long long secondes) {
  struct timespec t[2] = {{secondes, 0}, {secondes, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, nom.c_str(), t, 0), 0);
}

struct Partage : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> f = shell::creer_Quelmarf(app, etat);

  ui::Controle& prgm() { return app.Prgm_Iso(); }
  std::string titre3() { return app.principale->Titre_3.legende; }
  bool ouvrir(const std::string& nom) { return shell::Ouvrir_fichier(app, etat, dir.chemin(nom)); }
  void taper(const std::string& s) {
    prgm().fixer_sel_debut(prgm().texte.size());
    prgm().remplacer_selection(s);
  }
};

// Another program changed the file after Open: Save asks, and only Oui replaces it. The
// line typed in the first Quelmar is not silently lost, nor is the other's change.
TEST_F(Partage, UnFichierModifieSurLeDisqueEstRemplaceSurOuiSeulement) {
  const std::string nom = dir.ecrire("PIECE.CN", PIECE);
  struct Cas {
    Reponse reponse;
    bool remplace;
  } cas[] = {{Reponse::non, false}, {Reponse::abandon, false}, {Reponse::oui, true}};
  for (const Cas& c : cas) {
    dir.ecrire("PIECE.CN", PIECE);
    ASSERT_TRUE(ouvrir("PIECE.CN"));
    taper("(UN)\r\n");
    dir.ecrire("PIECE.CN", PIECE + "(DEUX)\r\n");  // the colleague's save
    ecran.repondre("Quelmar Sauvegarder", c.reponse);
    shell::Sauvegarder_Click(app, etat);
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
    EXPECT_EQ(ecran.messages().back().texte, avec_nom(MODIFIE, nom));
    EXPECT_EQ(dir.lire("PIECE.CN"), c.remplace ? PIECE + "(UN)\r\n" : PIECE + "(DEUX)\r\n");
    EXPECT_EQ(etat.Prgm_Sauve, c.remplace ? 1 : 0);
    // Once replaced, the file is ours again: the next save asks nothing.
    if (c.remplace) {
      taper("(TROIS)\r\n");
      size_t vues = ecran.vues().size();
      shell::Sauvegarder_Click(app, etat);
      EXPECT_EQ(ecran.vues().size(), vues);
      EXPECT_EQ(dir.lire("PIECE.CN"), PIECE + "(UN)\r\n(TROIS)\r\n");
    }
  }
}

// A link swapped in after Open, in a shared directory: Save names both files and writes
// nothing unless the user says so; the victim keeps its bytes and its permissions.
TEST_F(Partage, UnLienPoseApresLOuvertureNeDetournePasLaSauvegarde) {
  fs::create_directory(dir.chemin("partage"));
  fs::create_directory(dir.chemin("victime"));
  ::chmod(dir.chemin("partage").c_str(), 01777);
  const std::string secret = dir.ecrire("victime/secret.txt", "secret\n");
  ::chmod(secret.c_str(), 0600);
  const std::string nom = dir.ecrire("partage/PROG.CN", PIECE);
  ASSERT_TRUE(ouvrir("partage/PROG.CN"));
  taper("N40\r\n");
  fs::remove(nom);
  fs::create_symlink("../victime/secret.txt", nom);
  for (Reponse r : {Reponse::non, Reponse::abandon}) {
    ecran.repondre("Quelmar Sauvegarder", r);
    shell::Sauvegarder_Click(app, etat);
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
    const std::string texte = ecran.messages().back().texte;
    EXPECT_NE(texte.find(nom), std::string::npos) << texte;
    EXPECT_NE(texte.find("../victime/secret.txt"), std::string::npos) << texte;
    EXPECT_EQ(dir.lire("victime/secret.txt"), "secret\n");
    EXPECT_TRUE(fs::is_symlink(nom));
    EXPECT_EQ(etat.Prgm_Sauve, 0);
  }
}

// A device, a pipe given as the program: refused with its message, at once; the program
// box keeps what it held, and no save can replace the node afterwards.
TEST_F(Partage, UnPeripheriqueOuUnTubeNEstPasUnProgramme) {
  std::vector<std::string> noms = {"TUBE.CN"};
  ASSERT_EQ(::mkfifo(dir.chemin("TUBE.CN").c_str(), 0666), 0);
  if (::mknod(dir.chemin("NULL.CN").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) noms.push_back("NULL.CN");
  prgm().fixer_texte(PIECE);
  for (const std::string& n : noms) {
    ecran.repondre("Erreur sur Quelmar", Reponse::ok);
    EXPECT_FALSE(ouvrir(n));
    EXPECT_EQ(ecran.messages().back().texte, c8("Le fichier ") + dir.chemin(n) + c8(" n'est pas un fichier ordinaire."));
    EXPECT_EQ(prgm().texte, PIECE);
    // Save as onto it: asked whether to replace, then refused.
    ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(dir.repertoire, n))
        .repondre("Sauvegarder sous", Reponse::oui)
        .repondre("Erreur sur Quelmar", Reponse::ok);
    EXPECT_FALSE(shell::Sauvegarder_sous(app, etat));
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
    EXPECT_EQ(ecran.messages().back().texte, c8("Le fichier ") + dir.chemin(n) + c8(" n'est pas un fichier ordinaire."));
    struct stat st;
    ASSERT_EQ(::lstat(dir.chemin(n).c_str(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode)) << n;
  }
}

// The lock beside the program: taken on Open, moved by Save as, removed by New; another
// live Quelmar's is named and asked about; a stale one is taken over.
TEST_F(Partage, DeuxEditeursSurUnMemeProgramme) {
  dir.ecrire("PIECE.CN", PIECE);
  const std::string verrou = dir.chemin(".PIECE.CN.qlk");
  ASSERT_TRUE(ouvrir("PIECE.CN"));
  ASSERT_TRUE(fs::exists(verrou));
  std::string contenu = dir.lire(".PIECE.CN.qlk");
  EXPECT_EQ(contenu.substr(0, 8), "quelmar\n");
  EXPECT_NE(contenu.find("\n" + std::to_string(::getpid()) + "\n"), std::string::npos) << contenu;
  // Save as elsewhere: the lock follows the name.
  ecran.fenetre(dialogues::FENETRE_ENREGISTRER, soutien::choisir_fichier(dir.repertoire, "COPIE"));
  ASSERT_TRUE(shell::Sauvegarder_sous(app, etat));
  EXPECT_FALSE(fs::exists(verrou));
  EXPECT_TRUE(fs::exists(dir.chemin(".COPIE.CN.qlk")));
  shell::Nouveau_Click(app, etat);
  EXPECT_FALSE(fs::exists(dir.chemin(".COPIE.CN.qlk")));

  // Held by a Quelmar on another host: who, and the choice.
  dir.ecrire(".PIECE.CN.qlk", "quelmar\njeanne\natelier-2\n4242\n");
  const std::string question = c8("Le fichier ") + dir.chemin("PIECE.CN") +
                               c8(" est déjà ouvert dans Quelmar par jeanne sur atelier-2 (processus 4242). Deux "
                                  "enregistrements successifs perdraient le travail de l'un des deux. L'ouvrir quand "
                                  "même ?");
  ecran.repondre("Quelmar Ouvrir", Reponse::non);
  EXPECT_FALSE(ouvrir("PIECE.CN"));
  EXPECT_EQ(ecran.messages().back().texte, question);
  EXPECT_EQ(prgm().texte, "");
  ecran.repondre("Quelmar Ouvrir", Reponse::oui);
  EXPECT_TRUE(ouvrir("PIECE.CN"));
  EXPECT_EQ(prgm().texte, PIECE);
  shell::Nouveau_Click(app, etat);
  EXPECT_EQ(dir.lire(".PIECE.CN.qlk"), "quelmar\njeanne\natelier-2\n4242\n");  // theirs stays

  // Stale: a process of this host that is gone, or that is no Quelmar.
  pid_t fils = ::fork();
  if (fils == 0) ::_exit(0);
  ::waitpid(fils, nullptr, 0);
  char hote[256] = {};
  ::gethostname(hote, sizeof hote - 1);
  for (long pid : {static_cast<long>(fils), 1L}) {
    dir.ecrire(".PIECE.CN.qlk", "quelmar\nluc\n" + std::string(hote) + "\n" + std::to_string(pid) + "\n");
    EXPECT_TRUE(ouvrir("PIECE.CN")) << pid;
    EXPECT_NE(dir.lire(".PIECE.CN.qlk").find("\n" + std::to_string(::getpid()) + "\n"), std::string::npos);
    shell::Nouveau_Click(app, etat);
  }
  EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();

  // A directory that cannot hold it is no error.
  fs::create_directory(dir.chemin("ro"));
  dir.ecrire("ro/P.CN", PIECE);
  ::chmod(dir.chemin("ro").c_str(), 0555);
  if (::access(dir.chemin("ro").c_str(), W_OK) != 0) {
    EXPECT_TRUE(ouvrir("ro/P.CN"));
    EXPECT_FALSE(fs::exists(dir.chemin("ro/.P.CN.qlk")));
  }
  ::chmod(dir.chemin("ro").c_str(), 0755);
}

// After a hang-up the rescue is newer than the program: Open names both and offers it; the
// program keeps its name, so Ctrl+S replaces the program.
TEST_F(Partage, LeSecoursEstPropose) {
  const std::string nom = dir.ecrire("PIECE.CN", PIECE);
  dater(nom, 1700000000);
  dir.ecrire("PIECE.CN.SAV", PIECE + "(ANCIEN)\r\n");
  dater(dir.chemin("PIECE.CN.SAV"), 1700000100);
  dir.ecrire("PIECE.CN.SAV1", PIECE + "(RECENT)\r\n");
  dater(dir.chemin("PIECE.CN.SAV1"), 1700000200);
  dir.ecrire("PIECE.CN.SAVE", "pas un secours");
  dater(dir.chemin("PIECE.CN.SAVE"), 1700000300);
  // Non: the program as it is on disk.
  ecran.repondre("Quelmar Ouvrir", Reponse::non);
  ASSERT_TRUE(ouvrir("PIECE.CN"));
  const std::string texte = ecran.messages().back().texte;
  EXPECT_EQ(texte.substr(0, 40), c8("Un texte sauvé en urgence, ") + dir.chemin("PIECE.CN.SAV1").substr(0, 13));
  EXPECT_NE(texte.find(dir.chemin("PIECE.CN.SAV1") + " ("), std::string::npos) << texte;
  EXPECT_NE(texte.find(c8("octets), est plus récent que le programme ") + nom + " ("), std::string::npos) << texte;
  const std::string recent = PIECE + "(RECENT)\r\n";
  EXPECT_NE(texte.find(", " + std::to_string(recent.size()) + " octets), est"), std::string::npos) << texte;
  EXPECT_NE(texte.find(", " + std::to_string(PIECE.size()) + " octets). Ouvrir"), std::string::npos) << texte;
  EXPECT_EQ(prgm().texte, PIECE);
  EXPECT_EQ(etat.Prgm_Sauve, 1);
  // Escape: nothing opened.
  shell::Nouveau_Click(app, etat);
  ecran.repondre("Quelmar Ouvrir", Reponse::abandon);
  EXPECT_FALSE(ouvrir("PIECE.CN"));
  EXPECT_EQ(prgm().texte, "");
  // Oui: the rescued text, under the program's name, to be saved.
  ecran.repondre("Quelmar Ouvrir", Reponse::oui);
  ASSERT_TRUE(ouvrir("PIECE.CN"));
  EXPECT_EQ(prgm().texte, PIECE + "(RECENT)\r\n");
  EXPECT_EQ(titre3(), nom);
  EXPECT_EQ(etat.Prgm_Sauve, 0);
  shell::Sauvegarder_Click(app, etat);  // no question: the program file is as it was
  EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(dir.lire("PIECE.CN"), PIECE + "(RECENT)\r\n");
  // Now the program is the newest: nothing offered.
  size_t vues = ecran.vues().size();
  shell::Nouveau_Click(app, etat);
  ASSERT_TRUE(ouvrir("PIECE.CN"));
  EXPECT_EQ(ecran.vues().size(), vues);
}

// The hidden temporary of a save cut short: both sizes, and a warning when it is shorter.
TEST_F(Partage, UnTemporaireTronqueEstDitPeutEtreIncomplet) {
  const std::string nom = dir.ecrire("PIECE.CN", PIECE);
  dater(nom, 1700000000);
  dir.ecrire(".PIECE.CN.Ab12Cd", "N10 G0");
  ecran.repondre("Quelmar Ouvrir", Reponse::ok);
  ASSERT_TRUE(ouvrir("PIECE.CN"));
  EXPECT_EQ(ecran.messages().back().texte,
            c8("Une sauvegarde interrompue a laissé le fichier ") + dir.chemin(".PIECE.CN.Ab12Cd") +
                c8(" (6 octets), plus récent que ") + nom + " (" + std::to_string(PIECE.size()) +
                c8(" octets). Il contient peut-être une version plus récente du programme. Plus court que le "
                   "programme, il est peut-être incomplet."));
}

// Back in front (a dialog closed, the terminal's focus back): a file changed elsewhere is
// offered for reloading when nothing is unsaved, and told when something is; once.
TEST_F(Partage, RetourAuPremierPlan) {
  const std::string nom = dir.ecrire("PIECE.CN", PIECE);
  ASSERT_TRUE(ouvrir("PIECE.CN"));
  shell::Verifier_fichier_sur_disque(app, etat);  // unchanged: nothing
  EXPECT_TRUE(ecran.vues().empty());
  dir.ecrire("PIECE.CN", PIECE + "N40\r\n");
  ecran.repondre("Quelmar Ouvrir", Reponse::non);
  shell::Verifier_fichier_sur_disque(app, etat);
  EXPECT_EQ(ecran.messages().back().texte,
            c8("Le fichier ") + nom + c8(" a été modifié sur le disque (par un autre programme ?). Le recharger ?"));
  EXPECT_EQ(prgm().texte, PIECE);
  shell::Verifier_fichier_sur_disque(app, etat);  // told once
  EXPECT_EQ(ecran.vues().size(), 1u);
  dir.ecrire("PIECE.CN", PIECE + "N50\r\n");
  ecran.repondre("Quelmar Ouvrir", Reponse::oui);
  shell::Verifier_fichier_sur_disque(app, etat);
  EXPECT_EQ(prgm().texte, PIECE + "N50\r\n");
  EXPECT_EQ(etat.Prgm_Sauve, 1);
  // Unsaved work: told, never reloaded.
  taper("N60\r\n");
  dir.ecrire("PIECE.CN", PIECE + "N70\r\n");
  ecran.repondre("Quelmar Ouvrir", Reponse::ok);
  shell::Verifier_fichier_sur_disque(app, etat);
  EXPECT_EQ(ecran.messages().back().boutons, ui::Boutons::ok);
  EXPECT_EQ(prgm().texte, PIECE + "N50\r\nN60\r\n");
  EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
}

// A stop that comes once the file is renamed is too late: the save is done, and said so.
TEST_F(Partage, UnArretApresLeRenommageLaisseLaSauvegardeFaite) {
  dir.ecrire("PIECE.CN", PIECE);
  ASSERT_TRUE(ouvrir("PIECE.CN"));
  taper("N40\r\n");
  // Stopped at the progress's end: the last look comes after the flush, so the old file stays.
  ecran.arreter_travail(c8("Sauvegarde du programme"), 1.0);
  shell::Sauvegarder_Click(app, etat);
  EXPECT_EQ(dir.lire("PIECE.CN"), PIECE);
  EXPECT_EQ(etat.Prgm_Sauve, 0);
  EXPECT_TRUE(ecran.vues().empty());
}

// Out of memory in a long operation: the text as it was, and the message.
TEST_F(Partage, MemoireInsuffisante) {
  prgm().fixer_texte(PIECE);
  ecran.repondre("Quelmar", Reponse::ok);
  auto fin = app.ecran.travail_long(c8("Renumérotation"), [](commun::Avancement&) -> int { throw std::bad_alloc(); });
  EXPECT_FALSE(fin);
  EXPECT_FALSE(fin.resultat.has_value());
  EXPECT_EQ(ecran.messages().back().texte, c8("Mémoire insuffisante pour « Renumérotation » : rien n'a été changé."));
  EXPECT_EQ(prgm().texte, PIECE);
}

// With nowhere to write the rescue, TERM leaves the program up and says so in a box.
TEST_F(Partage, SansLieuDeSecoursLeProgrammeResteOuvert) {
  const std::string maison = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", dir.chemin("absent").c_str(), 1);
  ::setenv("TMPDIR", dir.chemin("absent").c_str(), 1);
  (*f)["Titre_3"].fixer_legende(dir.chemin("absent/PIECE.CN"));
  prgm().fixer_texte(PIECE);
  etat.Prgm_Sauve = 0;
  std::string sous = dir.chemin("sous");
  ASSERT_EQ(::mkdir(sous.c_str(), 0700), 0);
  ASSERT_EQ(::chdir(sous.c_str()), 0);
  ASSERT_EQ(::rmdir(sous.c_str()), 0);
  shell::Installer_urgence(app, etat);
  ecran.repondre("Quelmar", Reponse::ok);
  std::raise(SIGTERM);
  app.ecran.veille();  // did not end the test
  EXPECT_EQ(::chdir(dir.repertoire.c_str()), 0);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  const std::string texte = ecran.messages().back().texte;
  EXPECT_NE(texte.find(c8("n'a pu être écrit nulle part")), std::string::npos) << texte;
  EXPECT_NE(texte.find(c8("Quelmar reste ouvert")), std::string::npos) << texte;
  // The home and temporary directories are one: tried once.
  const std::string essai = dir.chemin("absent/QUELMAR.SAV");
  EXPECT_EQ(texte.find(essai), texte.rfind(essai)) << texte;
  EXPECT_EQ(prgm().texte, PIECE);
  struct sigaction defaut{};
  defaut.sa_handler = SIG_DFL;
  for (int s : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) ::sigaction(s, &defaut, nullptr);
  app.ecran.veille = nullptr;
  ::setenv("HOME", maison.c_str(), 1);
  ::unsetenv("TMPDIR");
}

}  // namespace
