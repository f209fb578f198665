// File names between the program (code page 850) and the disk (UTF-8, or the codeset of a
// single-byte locale): what is shown, what is written, and the real bytes kept behind a
// name code page 850 cannot show.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/noms.h"
#include "soutien/soutien.h"

using namespace commun;
namespace fs = std::filesystem;
using soutien::c8;

namespace {

const std::string CARRE = "\xFE";  // ■, what code page 850 lacks

struct Noms : ::testing::Test {
  void SetUp() override { fixer_jeu_des_noms("UTF-8"); }
  void TearDown() override { fixer_jeu_des_noms(""); }
  static std::string disque(const std::string& montre) {
    std::string d;
    EXPECT_TRUE(nom_sur_disque(montre, d)) << utf8(montre);
    return d;
  }
};

TEST_F(Noms, UneParUneEnUtf8) {
  struct Cas {
    const char* quoi;
    std::string sur_disque;
    std::string montre;
  } cas[] = {
      {"ASCII", "PIECE.CN", "PIECE.CN"},
      {"accents", "pièce.CN", c8("pièce.CN")},
      {"majuscules accentuées", "DÉRIVÉ.CN", c8("DÉRIVÉ.CN")},
      {"signes de la page", "§ ½ ß.CN", c8("§ ½ ß.CN")},
      {"le carré lui-même", "■.CN", CARRE + ".CN"},
      {"idéogrammes", "日本.CN", CARRE + CARRE + ".CN"},
      {"euro, absent de la page", "prix€.CN", "prix" + CARRE + ".CN"},
      {"octets qui ne sont pas de l'UTF-8", "\xE9t\xE9.CN", CARRE + "t" + CARRE + ".CN"},
      {"UTF-8 tronqué", "a\xC3", "a" + CARRE},
      {"caractère de contrôle", "a\x01" "b\x7F", "a" + CARRE + "b" + CARRE},
      {"accent combiné (NFD)", "pie\xCC\x80" "ce", "pie" + CARRE + "ce"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    oublier_noms();
    std::string montre = nom_affiche(c.sur_disque);
    EXPECT_EQ(montre, c.montre) << utf8(montre);
    // The name shown leads back to the real bytes.
    EXPECT_EQ(disque(montre), c.sur_disque);
  }
  // A name typed in code page 850 is written in UTF-8.
  oublier_noms();
  EXPECT_EQ(disque(c8("/tmp/dérivé/DÉRIVÉ.CN")), "/tmp/dérivé/DÉRIVÉ.CN");
  std::string d;
  EXPECT_FALSE(nom_sur_disque(std::string("a\0b", 3), d));
}

TEST_F(Noms, UnRepertoireNeMontreJamaisDeuxFoisLeMemeNom) {
  // Two names that both show as ■■.CN, the exact ■■.CN, and ■■~2.CN itself.
  std::vector<std::string> reels = {"日本.CN", "中国.CN", "■■.CN", "■■~2.CN", "pièce.CN", "ab"};
  std::vector<std::string> montres = noms_affiches("/d", reels);
  ASSERT_EQ(montres.size(), reels.size());
  std::set<std::string> uniques(montres.begin(), montres.end());
  EXPECT_EQ(uniques.size(), montres.size());
  // Exact names keep their name; the others get a number before the extension.
  EXPECT_EQ(montres[2], CARRE + CARRE + ".CN");
  EXPECT_EQ(montres[3], CARRE + CARRE + "~2.CN");
  EXPECT_EQ(montres[4], c8("pièce.CN"));
  EXPECT_EQ(montres[0], CARRE + CARRE + "~3.CN");
  EXPECT_EQ(montres[1], CARRE + CARRE + "~4.CN");
  for (size_t i = 0; i < reels.size(); ++i) EXPECT_EQ(disque("/d/" + montres[i]), "/d/" + reels[i]) << i;
  // The same listing again shows the same names; another directory is apart.
  EXPECT_EQ(noms_affiches("/d/", reels), montres);
  EXPECT_EQ(noms_affiches("/e", {"中国.CN"}), std::vector<std::string>{CARRE + CARRE + ".CN"});
  EXPECT_EQ(disque("/e/" + CARRE + CARRE + ".CN"), "/e/中国.CN");
  // A path whose directories cannot show either.
  std::string montre = nom_affiche("/d/日本.CN/x/中国.CN");
  EXPECT_EQ(disque(montre), "/d/日本.CN/x/中国.CN");
}

TEST_F(Noms, EnUtf8PourLImpression) {
  noms_affiches("/d", {"日本.CN", "\xE9t\xE9.CN"});
  EXPECT_EQ(nom_en_utf8("/d/" + CARRE + CARRE + ".CN"), "/d/日本.CN");
  EXPECT_EQ(nom_en_utf8("/d/" + CARRE + "t" + CARRE + ".CN"), "/d/\xEF\xBF\xBDt\xEF\xBF\xBD.CN");
  EXPECT_EQ(nom_en_utf8(c8("/d/PIÈCE.CN")), "/d/PIÈCE.CN");
}

TEST_F(Noms, SousUneLocaleAUnOctet) {
  fixer_jeu_des_noms("ISO-8859-15");
  EXPECT_EQ(jeu_des_noms(), "ISO-8859-15");
  struct Cas {
    std::string sur_disque;
    std::string montre;
  } cas[] = {
      {"\xE9t\xE9.CN", c8("été.CN")},
      {"PI\xC8" "CE.CN", c8("PIÈCE.CN")},
      {"prix\xA4.CN", "prix" + CARRE + ".CN"},  // € in ISO-8859-15, absent from code page 850
  };
  for (const auto& c : cas) {
    EXPECT_EQ(nom_affiche(c.sur_disque), c.montre);
    EXPECT_EQ(disque(c.montre), c.sur_disque);
  }
  EXPECT_EQ(nom_en_utf8("prix" + CARRE + ".CN"), "prix€.CN");
  // A character of code page 850 that the codeset lacks cannot be written.
  std::string d;
  EXPECT_FALSE(nom_sur_disque(c8("┌.CN"), d));
  std::string lu;
  EXPECT_EQ(lire_fichier(c8("┌.CN"), lu).code, EILSEQ);
  // A byte the codeset leaves unassigned: shown as lacking, what follows it still read, and
  // the name still leads back to its bytes.
  fixer_jeu_des_noms("CP1252");
  const std::string montre = "a" + CARRE + "b" + c8("é") + ".CN";
  EXPECT_EQ(nom_affiche("a\x81" "b\xE9.CN"), montre);
  EXPECT_EQ(disque(montre), "a\x81" "b\xE9.CN");
}

TEST_F(Noms, LeJeuDeLEnvironnement) {
  const char* avant = std::getenv("LC_ALL");
  std::string garde = avant ? avant : "";
  // The C and POSIX locales: UTF-8 names, as the screen is drawn there.
  for (const char* l : {"C", "POSIX", "C.UTF-8"}) {
    ::setenv("LC_ALL", l, 1);
    fixer_jeu_des_noms("");
    EXPECT_EQ(jeu_des_noms(), "UTF-8") << l;
  }
  if (avant)
    ::setenv("LC_ALL", garde.c_str(), 1);
  else
    ::unsetenv("LC_ALL");
}

// On disk: the names listed, opened, written.
TEST_F(Noms, SurLeDisque) {
  soutien::Repertoire_temporaire d;
  d.ecrire("pièce.CN", "N10\r\n");
  d.ecrire("日本.CN", "N20\r\n");
  fs::create_directory(d.chemin("répertoire"));
  fs::create_directory(d.chemin("中国"));
  d.ecrire("中国/dedans.CN", "N30\r\n");
  const std::string rep = repertoire_courant();
  EXPECT_EQ(chercher_fichiers(rep, "*.CN"), (std::vector<std::string>{c8("pièce.CN"), CARRE + CARRE + ".CN"}));
  EXPECT_EQ(sous_repertoires(rep), (std::vector<std::string>{"..", c8("répertoire"), CARRE + CARRE}));
  std::string lu;
  ASSERT_TRUE(lire_fichier(nom_complet(rep, c8("pièce.CN")), lu).ok());
  EXPECT_EQ(lu, "N10\r\n");
  ASSERT_TRUE(lire_fichier(nom_complet(rep, CARRE + CARRE + ".CN"), lu).ok());
  EXPECT_EQ(lu, "N20\r\n");
  ASSERT_TRUE(lire_fichier(nom_complet(rep, CARRE + CARRE + "/dedans.CN"), lu).ok());
  EXPECT_EQ(lu, "N30\r\n");
  // Written under the name shown, the real file changes; a new name is UTF-8 on disk.
  ASSERT_TRUE(ecrire_fichier(nom_complet(rep, CARRE + CARRE + ".CN"), "N21\r\n").ok());
  EXPECT_EQ(d.lire("日本.CN"), "N21\r\n");
  ASSERT_TRUE(ecrire_fichier(nom_complet(rep, c8("DÉRIVÉ.CN")), "N40\r\n").ok());
  EXPECT_EQ(d.lire("DÉRIVÉ.CN"), "N40\r\n");
  EXPECT_EQ(trouver_sans_casse(rep, c8("PIÈCE.cn")), c8("pièce.CN"));
  EXPECT_TRUE(existe(nom_complet(rep, CARRE + CARRE + ".CN")));
  EXPECT_FALSE(existe(nom_complet(rep, CARRE + ".CN")));
}

}  // namespace
