// The files of the command line read ahead at start-up: taken when unchanged, read again
// when their size or date moved since, or when another file is asked for.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "shell/prelecture.h"
#include "soutien/soutien.h"

namespace {

// The first line ends in CR LF, and the test below expects it back without them. The program has
// no line end after M30, so comparing it whole also shows that nothing is appended to it.
const std::string MACHINE = "[Fraiseuse 3 axes\r\n[Perçage\r\n";
const std::string PROGRAMME = "%\r\nO0100 (BRIDE)\r\nN10 G0 X5 Y5\r\nN20 M30";

// The file's date moved by a second, its content kept.
void toucher(const std::string& nom) {
  // Size and bytes stay as they were, so only the modification time can give the change away. It
  // returns void because the ASSERT macros leave by a plain return; a failure here ends this
  // function, not the test that called it.
  struct stat s{};
  ASSERT_EQ(::stat(nom.c_str(), &s), 0);
  // utimensat takes the access time first and the modification time second, so index 1 is the one
  // to move.
  timespec dates[2] = {s.st_atim, s.st_mtim};
  dates[1].tv_sec += 1;
  ASSERT_EQ(::utimensat(AT_FDCWD, nom.c_str(), dates, 0), 0);
}

enum class Changement { aucun, contenu, date, autre_nom };

struct Cas {
  const char* nom;
  // What happens to the files between the read and the request.
  Changement changement;
  // The answer expected from programme(): true when the text read ahead is handed over.
  bool pris;
};

class Prelecture_cas : public ::testing::TestWithParam<Cas> {};

TEST_P(Prelecture_cas, TakesWhatIsUnchanged) {
  const Cas& c = GetParam();
  soutien::Repertoire_temporaire dir;
  const std::string machine = dir.ecrire("QUEL_01.DAT", MACHINE);
  const std::string programme = dir.ecrire("BRIDE.CN", PROGRAMME);
  // Same bytes as BRIDE.CN, so the last case can be refused for its name alone.
  dir.ecrire("AUTRE.CN", PROGRAMME);
  shell::Prelecture p({machine, programme});
  // The first question waits for the whole read: what changes after it is the file's.
  std::string ligne;
  ASSERT_TRUE(p.premiere_ligne_machine(shell::Fichier_machine_donne({}, machine), ligne));
  EXPECT_EQ(ligne, "[Fraiseuse 3 axes");
  std::string demande = shell::Programme_donne(programme);
  // These changes must come after the wait above. Made earlier, they could be read ahead
  // themselves and then rightly taken as unchanged.
  switch (c.changement) {
    case Changement::aucun: break;
    // Nine bytes longer, so the size differs even if the clock has not moved between the two
    // writes.
    case Changement::contenu: dir.ecrire("BRIDE.CN", PROGRAMME + "\r\nN30 M02"); break;
    case Changement::date: toucher(programme); break;
    case Changement::autre_nom: demande = shell::Programme_donne(dir.chemin("AUTRE.CN")); break;
  }
  texte::Texte t;
  EXPECT_EQ(p.programme(demande, t), c.pris);
  if (c.pris) {
    EXPECT_EQ(t.chaine(), PROGRAMME);
    texte::Texte encore;
    EXPECT_FALSE(p.programme(demande, encore)) << "taken once";
  }
}

INSTANTIATE_TEST_SUITE_P(Prelecture, Prelecture_cas,
                         ::testing::Values(Cas{"inchange", Changement::aucun, true},
                                           Cas{"contenu_change", Changement::contenu, false},
                                           Cas{"date_changee", Changement::date, false},
                                           Cas{"autre_fichier", Changement::autre_nom, false}),
                         [](const auto& i) { return std::string(i.param.nom); });

TEST(Prelecture, MachineFileChangedIsReadAgain) {
  soutien::Repertoire_temporaire dir;
  const std::string machine = dir.ecrire("QUEL_02.DAT", MACHINE);
  shell::Prelecture p({machine, ""});
  texte::Texte t;
  EXPECT_FALSE(p.programme(shell::Programme_donne(dir.chemin("RIEN.CN")), t));  // waits for the read
  // Shorter than MACHINE, so the size alone is enough to refuse what was read.
  dir.ecrire("QUEL_02.DAT", "[Tour 2 axes\r\n");
  std::string ligne;
  EXPECT_FALSE(p.premiere_ligne_machine(shell::Fichier_machine_donne({}, machine), ligne));
}

TEST(Prelecture, NamesFoundIgnoringCaseAsAtStartUp) {
  soutien::Repertoire_temporaire dir;
  dir.ecrire("QUEL_03.DAT", MACHINE);
  dir.ecrire("Bride.cn", PROGRAMME);
  // The names given differ in case from those on disk, while the questions below use the spelling
  // on disk. Both must lead to the same file for the text to be taken.
  shell::Prelecture p({dir.chemin("quel_03.dat"), dir.chemin("BRIDE.CN")});
  std::string ligne;
  EXPECT_TRUE(p.premiere_ligne_machine(dir.chemin("QUEL_03.DAT"), ligne));
  texte::Texte t;
  EXPECT_TRUE(p.programme(dir.chemin("Bride.cn"), t));
  EXPECT_EQ(t.chaine(), PROGRAMME);
}

}  // namespace
