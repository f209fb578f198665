// Code page 850, the value of a text, the numeric forms, lines and file access.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/lignes.h"
#include "commun/nombres.h"
#include "soutien/soutien.h"

using namespace commun;

// Each pair is checked in both directions, so a wrong entry in either conversion shows.
TEST(Cp850, ConversionDansLesDeuxSens) {
  struct Cas {
    const char* utf8;
    std::string octets;
  } cas[] = {
      {"é", "\x82"}, {"É", "\x90"}, {"§", "\xF5"}, {"à", "\x85"}, {"ç", "\x87"},
      {"È", "\xD4"}, {"°", "\xF8"}, {"N10 G0\r\n", "N10 G0\r\n"}, {"", ""},
  };
  for (const auto& c : cas) {
    std::string s;
    ASSERT_TRUE(vers_cp850(c.utf8, s)) << c.utf8;
    EXPECT_EQ(s, c.octets) << c.utf8;
    EXPECT_EQ(utf8(c.octets), c.utf8);
  }
  // Every byte goes to UTF-8 and back unchanged.
  std::string tous;
  for (int b = 0; b < 256; ++b) tous.push_back(static_cast<char>(b));
  std::string retour;
  ASSERT_TRUE(vers_cp850(utf8(tous), retour));
  EXPECT_EQ(retour, tous);
}

// Two kinds of refusal: characters the page lacks, and bytes that are not valid UTF-8, here a
// sequence cut short, an overlong form and a byte UTF-8 does not use.
TEST(Cp850, CaracteresAbsentsRefuses) {
  std::string s;
  for (const char* t : {"€", "œ", "中", "\xC3", "\xC0\x80", "\xFF"}) EXPECT_FALSE(vers_cp850(t, s)) << t;
  // Where vers_cp850 refuses, cp850 puts a question mark: one for the whole character, although
  // the euro sign takes three bytes.
  EXPECT_EQ(cp850("a€b"), "a?b");
}

TEST(Cp850, Majuscules) {
  EXPECT_EQ(majuscules(cp850("n20 g1 x5 éèàçüâ")), cp850("N20 G1 X5 ÉÈÀÇÜÂ"));
  EXPECT_EQ(majuscule(0x82), 0x90);
  // ÿ and ß have no capital in code page 850; signs stay.
  EXPECT_EQ(majuscules(cp850("ÿß§#[]")), cp850("ÿß§#[]"));
  // The ASCII variant raises only a to z and leaves é as it is.
  EXPECT_EQ(majuscules_ascii(cp850("si é")), cp850("SI é"));
}

// Reading stops at the first character that does not fit, and what came before counts: "1,5" gives
// 1 because only the point is decimal, "1.2.3" gives 1.2, and "1e3" gives 1 since exponents are
// not read. Text with no number gives 0.
TEST(Nombres, ValeurDUnTexte) {
  struct Cas {
    const char* t;
    double v;
  } cas[] = {
      {"1,5", 1},   {" -2.5x", -2.5}, {".5", 0.5}, {"abc", 0},  {"", 0},
      {"5.", 5},    {"+7", 7},        {"-", 0},    {"  400]", 400}, {"1.2.3", 1.2},
      {"1e3", 1},   {"-.25", -0.25},
  };
  for (const auto& c : cas) EXPECT_DOUBLE_EQ(valeur(c.t), c.v) << c.t;
}

// A positive number or zero starts with a space where the minus would stand, and the zero before
// the point is dropped. The argument type sets the precision: 7 significant digits for float, 15
// for double.
TEST(Nombres, FormeStandard) {
  EXPECT_EQ(forme_standard(0.5f), " .5");
  EXPECT_EQ(forme_standard(2.5), " 2.5");
  // The cast carries the error of 0.1f into the double, where 15 digits are enough to show it.
  EXPECT_EQ(forme_standard(3.0 * static_cast<double>(0.1f)), " .300000004470348");
  EXPECT_EQ(forme_standard(0.0), " 0");
  EXPECT_EQ(forme_standard(-0.0), " 0");
  EXPECT_EQ(forme_standard(-3.5), "-3.5");
  EXPECT_EQ(forme_standard(7.0f * 0.1f), " .7");
  EXPECT_EQ(forme_standard(0.1f), " .1");
  EXPECT_EQ(forme_standard(1e20), " 100000000000000000000");
  EXPECT_EQ(forme_standard(0.001234), " .001234");
  EXPECT_EQ(forme_standard(9.9999999f), " 10");
  EXPECT_EQ(forme_standard(1.0 / 3.0), " .333333333333333");
  EXPECT_EQ(forme_standard(2.0f / 3.0f), " .6666667");
  EXPECT_EQ(forme_standard_sans_signe(-2.0), "2");
  EXPECT_EQ(forme_standard_sans_signe(1.5f), "1.5");
}

TEST(Nombres, FormatGeneralDesBornes) {
  struct Cas {
    float v;
    const char* t;
  } cas[] = {{-400.f, "-400"}, {0.f, "0"}, {5000.f, "5000"}, {0.1f, "0.1"},
             {-0.25f, "-0.25"}, {1.5f, "1.5"}, {123456.7f, "123456.7"}};
  for (const auto& c : cas) EXPECT_EQ(format_general(c.v), c.t) << c.t;
}

// A line end closes a line and does not open another, so "a\r\n" is one line. CR LF counts as one
// end, but in "a\r\r\nb" the first CR stands alone and leaves an empty line.
TEST(Lignes, DecoupageEtElements) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(decouper_lignes(""), V{});
  EXPECT_EQ(decouper_lignes("a\r\n"), V{"a"});
  EXPECT_EQ(decouper_lignes("a\r\n\r\n"), (V{"a", ""}));
  EXPECT_EQ(decouper_lignes("a\nb\rc"), (V{"a", "b", "c"}));
  EXPECT_EQ(decouper_lignes("a\r\r\nb"), (V{"a", "", "b"}));
  // Items end at a comma or at a line end, so after three of them the reader stands at the start
  // of the last line, which ligne takes whole.
  Lecteur_lignes l("5, 7\r\n2\r\nI X2Y0#\r\n");
  EXPECT_EQ(l.element(), "5");
  EXPECT_EQ(l.element(), "7");
  EXPECT_EQ(l.element(), "2");
  EXPECT_EQ(l.ligne(), "I X2Y0#");
  EXPECT_TRUE(l.fin());
  EXPECT_EQ(sans_blancs("  a b  "), "a b");
}

TEST(Fichiers, NomCompletEtRecherche) {
  EXPECT_EQ(nom_complet("/home/x", "P.CN"), "/home/x/P.CN");
  EXPECT_EQ(nom_complet("/", "P.CN"), "/P.CN");
  EXPECT_EQ(nom_complet("", "P.CN"), "P.CN");
  soutien::Repertoire_temporaire d;
  for (const char* n : {"quel_02.dat", "QUEL_01.DAT", "Quel_AB.Dat", "quel_1.dat", "quel_123.dat", "autre.dat"})
    d.ecrire(n, "x");
  // A directory whose name fits the pattern: it must be missing from the file search and present
  // among the subdirectories.
  std::filesystem::create_directory(d.chemin("QUEL_03.DAT"));
  EXPECT_EQ(chercher_fichiers(d.repertoire, "quel_??.dat"),
            (std::vector<std::string>{"QUEL_01.DAT", "quel_02.dat", "Quel_AB.Dat"}));  // by name, case ignored
  EXPECT_EQ(trouver_sans_casse(d.repertoire, "QUEL_02.DAT"), "quel_02.dat");
  EXPECT_EQ(trouver_sans_casse(d.repertoire, "QUEL_09.DAT"), "");
  auto sous = sous_repertoires(d.repertoire);
  EXPECT_EQ(sous, (std::vector<std::string>{"..", "QUEL_03.DAT"}));
}

TEST(Fichiers, LectureAvecLimiteEtRaison) {
  soutien::Repertoire_temporaire d;
  d.ecrire("a.cn", std::string(100, 'x'));
  std::string c = "avant";
  // The file has 100 bytes, so a limit of 99 refuses it and leaves the output untouched, while a
  // limit of 100 accepts it.
  EXPECT_EQ(lire_fichier(d.chemin("a.cn"), c, 99).code, EFBIG);
  EXPECT_EQ(c, "avant");
  EXPECT_TRUE(lire_fichier(d.chemin("a.cn"), c, 100).ok());
  EXPECT_EQ(c.size(), 100u);
  Echec e = lire_fichier(d.chemin("absent.cn"), c);
  EXPECT_EQ(e.code, ENOENT);
  EXPECT_EQ(message_lecture("X.CN", e), cp850("Le fichier X.CN n'a pas pu être lu : fichier ou répertoire introuvable."));
}

TEST(Fichiers, EcritureAtomiqueOctetPourOctet) {
  soutien::Repertoire_temporaire d;
  std::string octets = "N10\r\n\x82\x00\x1a" "fin";
  ASSERT_TRUE(ecrire_fichier(d.chemin("P.CN"), octets).ok());
  EXPECT_EQ(d.lire("P.CN"), octets);
  // Shorter than what it replaces, so any tail left from the earlier content would show.
  ASSERT_TRUE(ecrire_fichier(d.chemin("P.CN"), "court").ok());
  EXPECT_EQ(d.lire("P.CN"), "court");
  // Only the file itself is left.
  EXPECT_EQ(chercher_fichiers(d.repertoire, "*"), std::vector<std::string>{"P.CN"});
  // A directory that does not exist: the failure and its reason.
  EXPECT_EQ(ecrire_fichier(d.chemin("nulle/part.cn"), "x").code, ENOENT);
}

// Needs the right to mount a small file system; without it the test is skipped rather than failed.
TEST(Fichiers, DisquePleinLaisseLAncienFichierEntier) {
  soutien::Repertoire_temporaire d;
  std::string plein = d.chemin("petit");
  std::filesystem::create_directory(plein);
  if (::mount("tmpfs", plein.c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "pas de tmpfs ici";
  // 8000 bytes fit in the 16k volume, while the 64000 written next cannot, so the second write
  // runs out of room partway.
  std::string ancien(8000, 'A');
  std::string cible = plein + "/P.CN";
  ASSERT_TRUE(ecrire_fichier(cible, ancien).ok());
  Echec e = ecrire_fichier(cible, std::string(64000, 'B'));
  // What the volume holds is read before it is unmounted, since its content goes with it; the
  // checks come after.
  std::string relu;
  lire_fichier(cible, relu);
  auto reste = chercher_fichiers(plein, "*");
  ::umount(plein.c_str());
  EXPECT_EQ(e.code, ENOSPC);
  EXPECT_EQ(relu, ancien);
  EXPECT_EQ(reste, std::vector<std::string>{"P.CN"});
}
