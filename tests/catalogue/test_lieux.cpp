// The machine files of several places: the current directory, the user's, the installed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "catalogue/catalogue.h"
#include "soutien/soutien.h"

using catalogue::Lieu_machines;
using catalogue::Machine_trouvee;

namespace {

// The fixture builds three places under one temporary directory, and the tests check which machine
// files a search through them returns. The order of the list is the priority, and an empty path
// stands for the current directory. A machine found carries the index of its place in the list
// given, so reordering lieux changes the expected numbers.
struct Lieux : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  std::string a_soi, installe;
  std::vector<Lieu_machines> lieux;
  void SetUp() override {
    a_soi = dir.chemin("config/quelmar/machines");
    installe = dir.chemin("usr/share/quelmar");
    // mkdir makes one level per call, so each parent must come before its children.
    for (const char* d : {"config", "config/quelmar", "config/quelmar/machines", "usr", "usr/share", "usr/share/quelmar"})
      ::mkdir(dir.chemin(d).c_str(), 0700);
    lieux = {{"", "ici"}, {a_soi, "à soi"}, {installe, "installée"}};
  }
  // ou is empty or an absolute path under the temporary directory, whose root and slash are cut
  // off because dir.ecrire takes relative names: with root "/tmp/x", substr(7) turns "/tmp/x/usr"
  // into "usr".
  void ecrire(const std::string& ou, const std::string& nom, const std::string& contenu) {
    dir.ecrire(ou.empty() ? nom : ou.substr(dir.repertoire.size() + 1) + "/" + nom, contenu);
  }
};

TEST_F(Lieux, ChaqueLieuASonTourLePremierGagneSurUnMemeNom) {
  ecrire("", "QUEL_02.DAT", "' Tour d'ici\r\n");
  // The lower case name is hidden all the same: between places, names are compared without case.
  ecrire(a_soi, "quel_02.dat", "' Tour à soi, caché\r\n");
  ecrire(a_soi, "QUEL_09.DAT", "' Centre d'usinage\r\n");
  ecrire(installe, "QUEL_01.DAT", "' Fraiseuse installée\r\n");
  ecrire(installe, "QUEL_02.DAT", "' Tour installé, caché\r\n");
  ecrire(installe, "QUEL_03.DAT", "");  // empty: left out
  ecrire(installe, "NOTES.TXT", "' pas une machine\r\n");
  std::vector<Machine_trouvee> m = catalogue::Chercher_machines(lieux);
  // Seven files are written: two are hidden, one is empty and NOTES.TXT does not match, which
  // leaves three, in the order of the places and not of the names.
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].fichier, "QUEL_02.DAT") << "the current directory's stays a bare name";
  EXPECT_EQ(m[0].nom, " Tour d'ici");
  EXPECT_EQ(m[0].lieu, 0u);
  EXPECT_EQ(m[1].fichier, a_soi + "/QUEL_09.DAT");
  EXPECT_EQ(m[1].lieu, 1u);
  EXPECT_EQ(m[2].fichier, installe + "/QUEL_01.DAT");
  EXPECT_EQ(m[2].nom, " Fraiseuse installée");
  EXPECT_EQ(m[2].lieu, 2u);
}

TEST_F(Lieux, DansUnMemeLieuDeuxCassesSontDeuxFichiers) {
  ecrire("", "QUEL_01.DAT", "' Fraiseuse\r\n");
  // This needs a file system that tells case apart; otherwise the second write would replace the
  // first file.
  ecrire("", "quel_01.dat", "' Fraiseuse en minuscules\r\n");
  ecrire(a_soi, "Quel_01.Dat", "' cachée\r\n");
  std::vector<Machine_trouvee> m = catalogue::Chercher_machines(lieux);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].lieu, 0u);
  EXPECT_EQ(m[1].lieu, 0u);
}

TEST_F(Lieux, UnLieuAbsentOuRepeteEstSaute) {
  ecrire(installe, "QUEL_01.DAT", "' Fraiseuse\r\n");
  std::vector<Lieu_machines> l = {{dir.chemin("nulle/part"), "absent"}, {installe, "installée"}, {installe, "encore"}};
  std::vector<Machine_trouvee> m = catalogue::Chercher_machines(l);
  ASSERT_EQ(m.size(), 1u);
  // The absent place still counts in the numbering, so the installed one is 1; its repetition at 2
  // adds nothing.
  EXPECT_EQ(m[0].lieu, 1u);
  EXPECT_TRUE(catalogue::Chercher_machines({}).empty());
  // The file written above lies in a subdirectory, and the search does not go down into it.
  EXPECT_TRUE(catalogue::Chercher_machines({{"", "ici"}}).empty()) << "an empty current directory";
}

TEST_F(Lieux, UnNomNuEstChercheLeLongDesLieux) {
  ecrire(a_soi, "quel_05.dat", "' Tour à soi\r\n");
  ecrire(installe, "QUEL_05.DAT", "' Tour installé\r\n");
  ecrire(installe, "QUEL_01.DAT", "' Fraiseuse\r\n");
  ecrire("", "QUEL_07.DAT", "' Ici\r\n");
  struct Cas {
    std::string donne, attendu;
  } cas[] = {
      {"QUEL_01.DAT", installe + "/QUEL_01.DAT"},
      {"quel_01.dat", installe + "/QUEL_01.DAT"},
      {"QUEL_05.DAT", a_soi + "/quel_05.dat"},  // the user's before the installed
      {"quel_07.DAT", "QUEL_07.DAT"},           // the current directory first, bare
      {"QUEL_08.DAT", ""},
      {"usr/share/quelmar/QUEL_01.DAT", ""},    // a path is no bare name
      {"", ""},
  };
  // The name returned is spelled as on the disk, not as given, and is empty when nothing matches.
  for (const Cas& c : cas) EXPECT_EQ(catalogue::Trouver_machine(lieux, c.donne), c.attendu) << c.donne;
}

}  // namespace
