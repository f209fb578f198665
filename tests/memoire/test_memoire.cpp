// The memory kept from one run to the next: its text, its reading, its writing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "commun/cp850.h"
#include "memoire/memoire.h"
#include "soutien/soutien.h"

using memoire::Memoire;
using soutien::c8;

namespace {

// Checks the round trip between a Memoire and its text, then the same text read from and written
// to disk, and last the environment lookup that decides where it is kept. The text, refusal and
// disk tests share one filled sample, so they compare against the same values. The refusal tests
// start from that filled sample because an empty result then proves that the parser cleared what
// was there. Each text accepted here begins with this exact header line.
const std::string ENTETE = "# Quelmar : état retenu d'une session à l'autre\n";

Memoire exemple() {
  Memoire m;
  m.machine = c8("/home/léa/.config/quelmar/machines/QUEL_03.DAT");
  m.couleurs = false;
  m.editeur = true;
  m.recents = {{c8("/home/léa/pièces/BRIDE.CN"), 42}, {"/tmp/ARBRE.CN", 1}};
  return m;
}

TEST(Memoire, TexteEtRetour) {
  const std::string t = memoire::texte_memoire(exemple());
  // Switches are written as 0 or 1. Each program line puts the line number before the path, so a
  // path may contain spaces and still be read back whole.
  EXPECT_EQ(t, ENTETE +
                   "machine=/home/léa/.config/quelmar/machines/QUEL_03.DAT\n"
                   "couleurs=0\nediteur=1\n"
                   "programme=42 /home/léa/pièces/BRIDE.CN\nprogramme=1 /tmp/ARBRE.CN\n")
      << "names kept as on disk (UTF-8 here)";
  Memoire relu;
  ASSERT_TRUE(memoire::analyser(t, relu));
  EXPECT_EQ(relu, exemple());
}

TEST(Memoire, UneMemoireVideNeDitQueSonEntete) {
  EXPECT_EQ(memoire::texte_memoire({}), ENTETE);
  Memoire m;
  ASSERT_TRUE(memoire::analyser(ENTETE, m));
  EXPECT_EQ(m, Memoire{});
  EXPECT_FALSE(m.couleurs.has_value()) << "a switch never written keeps the program's default";
}

TEST(Memoire, UnTexteQuiNestPasLeNotreEstRefuseEnEntier) {
  // Ten well-formed program lines, one more than the nine that retenir_programme keeps, so their
  // number is the sole reason for the refusal.
  const std::string dix_programmes = [] {
    std::string t = ENTETE;
    for (int i = 0; i < 10; ++i) t += "programme=1 /p" + std::to_string(i) + ".CN\n";
    return t;
  }();
  // In the last case the literal is split after \x7f, because the E would otherwise be read as one
  // more hex digit.
  struct Cas {
    const char* quoi;
    std::string texte;
  } cas[] = {
      {"empty file", ""},
      {"no header", "machine=/m/QUEL_01.DAT\n"},
      {"unknown key", ENTETE + "couleur=1\n"},
      {"no equals sign", ENTETE + "machine\n"},
      {"switch neither 0 nor 1", ENTETE + "couleurs=oui\n"},
      {"switch twice", ENTETE + "editeur=1\nediteur=0\n"},
      {"machine twice", ENTETE + "machine=/a\nmachine=/b\n"},
      {"empty machine", ENTETE + "machine=\n"},
      {"line not a number", ENTETE + "programme=douze /p.CN\n"},
      {"line zero", ENTETE + "programme=0 /p.CN\n"},
      {"relative program", ENTETE + "programme=3 p.CN\n"},
      {"no program name", ENTETE + "programme=3\n"},
      {"ten programs", dix_programmes},
      {"binary bytes", std::string("\x7f" "ELF\x02\x01", 6)},
  };
  for (const Cas& c : cas) {
    Memoire m = exemple();
    EXPECT_FALSE(memoire::analyser(c.texte, m)) << c.quoi;
    EXPECT_EQ(m, Memoire{}) << c.quoi << ": nothing of it is taken";
  }
}

TEST(Memoire, RetenirUnProgrammeLeMetEnTeteSansDoublonNiPlusDeNeuf) {
  Memoire m;
  // Eleven names for nine places: /p1 and /p2 drop off the end, leaving /p11 in front and /p3 at
  // the back.
  for (int i = 1; i <= 11; ++i) memoire::retenir_programme(m, "/p" + std::to_string(i) + ".CN", i);
  ASSERT_EQ(m.recents.size(), memoire::NOMBRE_RECENTS);
  EXPECT_EQ(m.recents.front().chemin, "/p11.CN");
  EXPECT_EQ(m.recents.back().chemin, "/p3.CN");
  memoire::retenir_programme(m, "/p5.CN", 77);
  ASSERT_EQ(m.recents.size(), memoire::NOMBRE_RECENTS);
  EXPECT_EQ(m.recents.front(), (memoire::Programme_recent{"/p5.CN", 77}));
  EXPECT_EQ(memoire::ligne_retenue(m, "/p5.CN"), 77);
  EXPECT_EQ(memoire::ligne_retenue(m, "/p1.CN"), 0) << "gone beyond nine";
  memoire::retenir_programme(m, "", 3);
  EXPECT_EQ(m.recents.front().chemin, "/p5.CN") << "no name, nothing remembered";
}

struct Fichier_memoire : ::testing::Test {
  soutien::Repertoire_temporaire dir;
};

TEST_F(Fichier_memoire, EcritDansUnRepertoireQuilCreeEtRelit) {
  // The test makes neither etat nor etat/quelmar, so the writer has to create both levels.
  const std::string fichier = memoire::fichier_memoire(dir.chemin("etat/quelmar"));
  ASSERT_TRUE(memoire::ecrire_memoire(fichier, exemple()).ok());
  struct stat st;
  ASSERT_EQ(::stat(dir.chemin("etat/quelmar").c_str(), &st), 0);
  // The mask removes the file type bits; 0700 leaves the directory to its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  memoire::Lecture l = memoire::lire_memoire(fichier);
  EXPECT_EQ(l.erreur, "");
  EXPECT_EQ(l.memoire, exemple());
}

TEST_F(Fichier_memoire, AbsentCestUneMemoireVideSansMot) {
  memoire::Lecture l = memoire::lire_memoire(dir.chemin("rien/etat"));
  EXPECT_EQ(l.erreur, "");
  EXPECT_EQ(l.memoire, Memoire{});
  EXPECT_EQ(memoire::lire_memoire("").erreur, "") << "no place for a memory";
}

TEST_F(Fichier_memoire, IllisibleOuTropGrandEstIgnoreEtNomme) {
  dir.ecrire("etat", "n'importe quoi\n");
  memoire::Lecture l = memoire::lire_memoire(dir.chemin("etat"));
  EXPECT_EQ(l.memoire, Memoire{});
  EXPECT_NE(l.erreur.find(dir.chemin("etat")), std::string::npos) << l.erreur;
  EXPECT_NE(l.erreur.find("ignoré"), std::string::npos) << l.erreur;

  // The header plus TAILLE_MAX newlines passes the limit by the length of the header.
  dir.ecrire("gros", ENTETE + std::string(memoire::TAILLE_MAX, '\n'));
  l = memoire::lire_memoire(dir.chemin("gros"));
  EXPECT_EQ(l.memoire, Memoire{});
  EXPECT_NE(l.erreur.find("ignoré"), std::string::npos) << l.erreur;

  ::mkdir(dir.chemin("dossier").c_str(), 0700);
  l = memoire::lire_memoire(dir.chemin("dossier"));
  EXPECT_NE(l.erreur, "") << "a directory in its place";
}

TEST_F(Fichier_memoire, UnRepertoireImpossibleACreerEchoue) {
  // A plain file stands where a directory is needed, so creation fails whatever the user's rights.
  dir.ecrire("fichier", "x");
  EXPECT_FALSE(memoire::ecrire_memoire(dir.chemin("fichier/quelmar/etat"), exemple()).ok());
  EXPECT_FALSE(memoire::ecrire_memoire("", exemple()).ok());
}

TEST(Repertoire_etat, XdgAbsoluPuisHome) {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  // Copied before the first setenv, which may invalidate what getenv returned. Later the pointers
  // serve only as a null test.
  std::string xdg_avant = xdg ? xdg : "", home_avant = home ? home : "";
  ::setenv("XDG_STATE_HOME", "/srv/etat", 1);
  ::setenv("HOME", "/home/paul", 1);
  EXPECT_EQ(memoire::repertoire_etat(), "/srv/etat/quelmar");
  ::setenv("XDG_STATE_HOME", "relatif", 1);
  EXPECT_EQ(memoire::repertoire_etat(), "/home/paul/.local/state/quelmar") << "a relative one is ignored";
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(memoire::repertoire_etat(), "/home/paul/.local/state/quelmar");
  ::unsetenv("HOME");
  // With neither variable the directory is empty, and fichier_memoire passes that on as an empty
  // path, which lire_memoire reads as an empty memory and ecrire_memoire refuses.
  EXPECT_EQ(memoire::repertoire_etat(), "");
  EXPECT_EQ(memoire::fichier_memoire(""), "");
  // Both variables are unset by now, so one that was absent at the start needs no action.
  if (xdg) ::setenv("XDG_STATE_HOME", xdg_avant.c_str(), 1);
  if (home) ::setenv("HOME", home_avant.c_str(), 1);
}

}  // namespace
