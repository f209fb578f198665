// The emergency file written when the terminal dies with unsaved changes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "commun/fichiers.h"
#include "commun/noms.h"
#include "shell/quelmarf.h"
#include "shell/urgence.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

namespace {

// An environment variable set for the life of the object.
struct Variable {
  std::string nom;
  // Empty when the variable did not exist, which is not the same as existing with an empty value:
  // the destructor then removes it instead of setting it.
  std::optional<std::string> avant;
  Variable(std::string n, const std::string& valeur) : nom(std::move(n)) {
    // The value is copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* v = std::getenv(nom.c_str())) avant = v;
    ::setenv(nom.c_str(), valeur.c_str(), 1);
  }
  ~Variable() {
    if (avant)
      ::setenv(nom.c_str(), avant->c_str(), 1);
    else
      ::unsetenv(nom.c_str());
  }
};

// Permission bits of the name itself: lstat does not follow a link. A missing file gives 0, which
// matches no permissions expected in the table below.
unsigned droits(const std::string& nom) {
  struct stat st;
  return ::lstat(nom.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0;
}

// A loaded main window in a scratch directory. The order of the members matters: dir comes first
// because the variables take their paths from it, and f comes last so that the window goes before
// the application, state and screen it was made with.
struct Urgence : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  // The home and temporary directories of the test's own: a rescue never lands in the real ones.
  Variable maison{"HOME", dir.chemin("maison")};
  // Neither this directory nor the home one is created here, so both places fail unless a test
  // makes them.
  Variable temporaire{"TMPDIR", dir.chemin("tmp")};
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> f;
  void SetUp() override {
    dir.ecrire("QUEL_01.DAT", "' Essai\r\nBroche\r\n||||N M3\r\n");
    etat.Fichier_machine = "QUEL_01.DAT";
    f = shell::creer_Quelmarf(app, etat);
    // The tests use the window's controls straight away, so a failed load has to stop them here.
    ASSERT_TRUE(ui::charger(*f));
  }
  // The current directory removed under the program; back in the scratch one at the end.
  struct Courant_disparu {
    const Urgence& u;
    explicit Courant_disparu(const Urgence& x) : u(x) {
      // The directory is entered before it is removed: the process then stands in a place without
      // a name, where no relative file can be created.
      std::string sous = u.dir.chemin("sous");
      EXPECT_EQ(::mkdir(sous.c_str(), 0700), 0);
      EXPECT_EQ(::chdir(sous.c_str()), 0);
      EXPECT_EQ(::rmdir(sous.c_str()), 0);
    }
    // Goes back by the full path, since a relative one leads nowhere from a removed directory.
    ~Courant_disparu() { EXPECT_EQ(::chdir(u.dir.repertoire.c_str()), 0); }
  };
};

// Two cases write no file and return an empty name: an unchanged program, and one changed to
// nothing.
TEST_F(Urgence, RienANePasPerdre) {
  std::string erreur;
  EXPECT_EQ(shell::Sauvegarde_urgence(app, etat, erreur), "");  // unchanged
  app.Prgm_Iso().fixer_texte("");
  EXPECT_EQ(shell::Sauvegarde_urgence(app, etat, erreur), "");  // changed, but empty
  EXPECT_FALSE(dir.lire("QUELMAR.SAV").size());
}

TEST_F(Urgence, SansFichierCourantDansQUELMAR_SAV) {
  // \x82 is an accented letter in code page 850 and the last line has no line end: the rescue must
  // keep the bytes as they are, with no conversion and nothing added.
  std::string octets = "N10 G0 X\x82\r\nN20";
  app.Prgm_Iso().fixer_texte(octets);
  std::string erreur;
  EXPECT_EQ(shell::Sauvegarde_urgence(app, etat, erreur), dir.chemin("QUELMAR.SAV"));
  EXPECT_EQ(dir.lire("QUELMAR.SAV"), octets);
}

TEST_F(Urgence, ABoteDuFichierCourantSansToucherLOriginal) {
  std::string original = dir.ecrire("PIECE.CN", "N10 G0\r\n");
  (*f)["Titre_3"].fixer_legende(original);
  app.Prgm_Iso().fixer_texte("N10 G1\r\n");
  std::string erreur;
  // The suffix goes after the whole name, extension included: PIECE.CN gives PIECE.CN.SAV.
  EXPECT_EQ(shell::Sauvegarde_urgence(app, etat, erreur), original + ".SAV");
  EXPECT_EQ(dir.lire("PIECE.CN"), "N10 G0\r\n");
  EXPECT_EQ(dir.lire("PIECE.CN.SAV"), "N10 G1\r\n");
}

TEST_F(Urgence, RepertoireDuFichierDisparuDansQUELMAR_SAV) {
  (*f)["Titre_3"].fixer_legende(dir.chemin("disparu/PIECE.CN"));
  app.Prgm_Iso().fixer_texte("N10\r\n");
  std::string erreur;
  EXPECT_EQ(shell::Sauvegarde_urgence(app, etat, erreur), dir.chemin("QUELMAR.SAV"));
  // The first place failed, but a rescue that succeeds elsewhere leaves no error behind.
  EXPECT_EQ(erreur, "");
  EXPECT_EQ(dir.lire("QUELMAR.SAV"), "N10\r\n");
}

TEST_F(Urgence, NullePartOuEcrireDonneLesRaisons) {
  (*f)["Titre_3"].fixer_legende(dir.chemin("disparu/PIECE.CN"));
  app.Prgm_Iso().fixer_texte("N10\r\n");
  std::string erreur, nom;
  {
    // Lives for this block alone, so the scratch directory is current again before the checks.
    Courant_disparu c(*this);
    nom = shell::Sauvegarde_urgence(app, etat, erreur);
  }
  // An empty name also stands for "nothing to rescue"; here the filled erreur tells the two apart.
  EXPECT_EQ(nom, "");
  // Each place tried says why (the home and temporary directories do not exist).
  for (const std::string& essai : {dir.chemin("disparu/PIECE.CN.SAV"), std::string("QUELMAR.SAV"),
                                   dir.chemin("maison/QUELMAR.SAV"), dir.chemin("tmp/QUELMAR.SAV")})
    EXPECT_NE(erreur.find("Le fichier " + essai + " "), std::string::npos) << essai << " / " << erreur;
}

// A rescue takes the first free name, counting up from .SAV to .SAV1 and .SAV2, and writes neither
// through a link nor over a file.
TEST_F(Urgence, JamaisAuTraversDUnLienNiSurUnFichierExistant) {
  std::filesystem::create_directory(dir.chemin("autre"));
  dir.ecrire("autre/victime.txt", "a garder\n");
  std::string piece = dir.ecrire("PIECE.CN", "N10 G0\r\n");
  (*f)["Titre_3"].fixer_legende(piece);
  app.Prgm_Iso().fixer_texte("N10 G1\r\n");
  std::string erreur;
  // A planted link, then an older rescue: the next free names.
  ASSERT_EQ(::symlink("autre/victime.txt", dir.chemin("PIECE.CN.SAV").c_str()), 0);
  EXPECT_EQ(shell::Sauvegarde_urgence(app, etat, erreur), piece + ".SAV1");
  app.Prgm_Iso().fixer_texte("N10 G2\r\n");
  // .SAV is held by the link and .SAV1 by the rescue just made, which must not be overwritten
  // either.
  EXPECT_EQ(shell::Sauvegarde_urgence(app, etat, erreur), piece + ".SAV2");
  // A dangling link is a taken name too.
  ASSERT_EQ(::symlink("autre/nouveau.txt", dir.chemin("QUELMAR.SAV").c_str()), 0);
  (*f)["Titre_3"].fixer_legende("");
  // A test that follows links would report this name as free, and the write would create
  // autre/nouveau.txt.
  EXPECT_EQ(shell::Sauvegarde_urgence(app, etat, erreur), dir.chemin("QUELMAR.SAV1"));
  EXPECT_EQ(dir.lire("autre/victime.txt"), "a garder\n");
  EXPECT_FALSE(std::filesystem::exists(dir.chemin("autre/nouveau.txt")));
  EXPECT_EQ(dir.lire("PIECE.CN"), "N10 G0\r\n");
  EXPECT_EQ(dir.lire("PIECE.CN.SAV1"), "N10 G1\r\n");
  EXPECT_EQ(dir.lire("PIECE.CN.SAV2"), "N10 G2\r\n");
  // The text is the one of the second rescue: a rescue does not mark the program as saved, so a
  // further call writes it again.
  EXPECT_EQ(dir.lire("QUELMAR.SAV1"), "N10 G2\r\n");
}

// A program whose name code page 850 cannot show: its rescue is named after its real name.
TEST_F(Urgence, ABoteDUnFichierAuNomIntraduisible) {
  // This setting belongs to no object of the test and would outlast it, hence the second call at
  // the end.
  commun::fixer_jeu_des_noms("UTF-8");
  dir.ecrire("日本.CN", "N10\r\n");
  std::vector<std::string> montres = commun::chercher_fichiers(dir.repertoire, "*.CN");
  // Each character that cannot be shown becomes one \xFE, so the two of this name give two. The
  // rescue has to find its way from this shown name back to the real one.
  ASSERT_EQ(montres, std::vector<std::string>{"\xFE\xFE.CN"});
  (*f)["Titre_3"].fixer_legende(commun::nom_complet(dir.repertoire, montres[0]));
  app.Prgm_Iso().fixer_texte("N10 G1\r\n");
  std::string erreur;
  std::string nom = shell::Sauvegarde_urgence(app, etat, erreur);
  EXPECT_EQ(commun::nom_en_utf8(nom), dir.chemin("日本.CN.SAV"));
  EXPECT_EQ(dir.lire("日本.CN.SAV"), "N10 G1\r\n");
  commun::fixer_jeu_des_noms("");
}

// Walks through the places tried in order: beside the program, the current directory, the home
// directory, then the temporary one. A rescue beside the program takes the program's permissions;
// elsewhere it is 0600, readable by its owner alone.
TEST_F(Urgence, OuVaLeFichierEtAvecQuelsDroits) {
  struct Cas {
    const char* nom;
    std::string titre3;          // the program's file ("" = none)
    unsigned droits_programme;   // of its file, when it has one
    bool courant_disparu;
    bool sans_maison;
    std::string attendu;         // the file written
    unsigned droits;             // its permissions
  };
  const std::string piece = dir.chemin("PIECE.CN");
  const std::string ailleurs = dir.chemin("disparu/PIECE.CN");
  std::vector<Cas> cas = {
      {"à côté d'un programme 0600", piece, 0600, false, false, piece + ".SAV", 0600},
      {"à côté d'un programme 0640", piece, 0640, false, false, piece + ".SAV", 0640},
      {"à côté d'un programme 0444", piece, 0444, false, false, piece + ".SAV", 0444},
      {"sans fichier", "", 0, false, false, dir.chemin("QUELMAR.SAV"), 0600},
      {"répertoire du programme disparu", ailleurs, 0, false, false, dir.chemin("QUELMAR.SAV"), 0600},
      {"répertoire courant disparu aussi", ailleurs, 0, true, false, dir.chemin("maison/QUELMAR.SAV"), 0600},
      {"ni répertoire courant ni maison", ailleurs, 0, true, true, dir.chemin("tmp/QUELMAR.SAV"), 0600},
  };
  mode_t masque = ::umask(0);  // a permissive umask must not open a rescue to others
  // The checks in this loop are EXPECT and not ASSERT: an early return would leave the process
  // with the umask at 0.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A file left by the previous row would hold its name and push the rescue to .SAV1.
    for (const char* n : {"PIECE.CN", "PIECE.CN.SAV", "QUELMAR.SAV"}) std::filesystem::remove(dir.chemin(n));
    std::filesystem::remove_all(dir.chemin("maison"));
    std::filesystem::remove_all(dir.chemin("tmp"));
    if (!c.sans_maison) std::filesystem::create_directory(dir.chemin("maison"));
    std::filesystem::create_directory(dir.chemin("tmp"));
    // The other rows have no program on disk: either no name at all, or one in a directory that
    // does not exist.
    if (c.titre3 == piece) {
      dir.ecrire("PIECE.CN", "N10\r\n");
      ::chmod(piece.c_str(), c.droits_programme);
    }
    (*f)["Titre_3"].fixer_legende(c.titre3);
    app.Prgm_Iso().fixer_texte("N10 G1\r\n");
    std::string erreur, nom;
    {
      // The optional makes the removal depend on the row while still ending with the block, so the
      // current directory is back before the file is examined.
      std::optional<Courant_disparu> d;
      if (c.courant_disparu) d.emplace(*this);
      nom = shell::Sauvegarde_urgence(app, etat, erreur);
    }
    EXPECT_EQ(nom, c.attendu) << erreur;
    // Accepts a full name or a bare one, which is taken from the scratch directory.
    std::string plein = nom.empty() || nom[0] == '/' ? nom : dir.chemin(nom);
    EXPECT_EQ(droits(plein), c.droits);
    // lire wants a name relative to the directory, so the directory and its slash are cut off:
    // with /tmp/x, /tmp/x/PIECE.CN.SAV loses 7 characters and gives PIECE.CN.SAV.
    EXPECT_EQ(dir.lire(plein.substr(dir.repertoire.size() + 1)), "N10 G1\r\n");
  }
  ::umask(masque);
}

}  // namespace
