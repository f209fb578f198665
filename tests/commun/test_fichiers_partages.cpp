// Files others may touch: what is not a regular file, a file changed or swapped after it
// was read, a save stopped at its last moment, a rescue file that is whole or absent.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "soutien/soutien.h"

using namespace commun;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> tout_le_repertoire(const std::string& rep) {
  std::vector<std::string> noms;
  for (const auto& e : fs::directory_iterator(rep)) noms.push_back(e.path().filename().string());
  std::sort(noms.begin(), noms.end());
  return noms;
}

mode_t genre(const std::string& nom) {
  struct stat st;
  return ::lstat(nom.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// A socket's name in the directory, left there once its descriptor is closed.
bool faire_socket(const std::string& nom) {
  int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  if (s < 0 || nom.size() >= sizeof a.sun_path) return false;
  nom.copy(a.sun_path, nom.size());
  bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

// Answers yes the first n times, then no.
struct Oui_n_fois : Avancement {
  int reste;
  explicit Oui_n_fois(int n) : reste(n) {}
  bool continuer(size_t, size_t) override { return reste-- > 0; }
};

}  // namespace

// A pipe, a device, a socket is neither read (nor waited for) nor replaced; a link to one
// neither. The same message says so for reading and for writing.
TEST(Fichier_partage, SeulementDesFichiersOrdinaires) {
  soutien::Repertoire_temporaire d;
  ASSERT_EQ(::mkfifo(d.chemin("TUBE.CN").c_str(), 0666), 0);
  ASSERT_TRUE(faire_socket(d.chemin("PRISE.CN")));
  std::vector<std::string> noms = {"TUBE.CN", "PRISE.CN", "LIEN.CN"};
  fs::create_symlink(d.chemin("TUBE.CN"), d.chemin("LIEN.CN"));
  // A device node can be made only with the right to.
  if (::mknod(d.chemin("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) noms.push_back("null");
  for (const std::string& n : noms) {
    const std::string nom = d.chemin(n);
    const mode_t avant = genre(nom);
    std::string contenu = "avant";
    EXPECT_EQ(lire_fichier(nom, contenu).code, PAS_ORDINAIRE) << n;
    EXPECT_EQ(contenu, "avant") << n;
    std::string ligne;
    EXPECT_EQ(lire_premiere_ligne(nom, ligne).code, PAS_ORDINAIRE) << n;
    EXPECT_EQ(ecrire_fichier(nom, "N10 G0 X0\r\n").code, PAS_ORDINAIRE) << n;
    EXPECT_EQ(genre(nom), avant) << n;
  }
  EXPECT_EQ(tout_le_repertoire(d.repertoire).size(), noms.size());  // no temporary left
  EXPECT_EQ(message_lecture("/d/TUBE.CN", Echec{PAS_ORDINAIRE}),
            cp850("Le fichier /d/TUBE.CN n'est pas un fichier ordinaire."));
  EXPECT_EQ(message_sauvegarde("/d/null", Echec{PAS_ORDINAIRE}),
            cp850("Le fichier /d/null n'est pas un fichier ordinaire."));
  // A directory keeps its own reason.
  std::string rien;
  EXPECT_EQ(lire_fichier(d.repertoire, rien).code, EISDIR);
}

// What a file was when read, against what the name leads to later.
TEST(Fichier_partage, ChangeOuEchangeDepuisLaLecture) {
  soutien::Repertoire_temporaire d;
  fs::create_directory(d.chemin("victime"));
  struct Cas {
    const char* nom;
    void (*faire)(const soutien::Repertoire_temporaire&);
    Changement attendu;
  } cas[] = {
      {"rien", [](const soutien::Repertoire_temporaire&) {}, Changement::aucun},
      {"écrit par-dessus, même taille",
       [](const soutien::Repertoire_temporaire& r) {
         struct timespec t[2] = {{0, UTIME_OMIT}, {1600000000, 5}};
         r.ecrire("PROG.CN", "N10 G0 X9\r\n");
         ::utimensat(AT_FDCWD, r.chemin("PROG.CN").c_str(), t, 0);
       },
       Changement::modifie},
      {"remplacé par un renommage",
       [](const soutien::Repertoire_temporaire& r) {
         r.ecrire("AUTRE", "N10 G0 X1\r\n");
         fs::rename(r.chemin("AUTRE"), r.chemin("PROG.CN"));
       },
       Changement::modifie},
      {"un lien à sa place",
       [](const soutien::Repertoire_temporaire& r) {
         r.ecrire("victime/secret.txt", "secret");
         fs::remove(r.chemin("PROG.CN"));
         fs::create_symlink("victime/secret.txt", r.chemin("PROG.CN"));
       },
       Changement::autre_fichier},
      {"effacé", [](const soutien::Repertoire_temporaire& r) { fs::remove(r.chemin("PROG.CN")); },
       Changement::disparu},
  };
  for (const Cas& c : cas) {
    d.ecrire("PROG.CN", "N10 G0 X0\r\n");
    Identite_fichier lu;
    std::string contenu;
    ASSERT_TRUE(lire_fichier(d.chemin("PROG.CN"), 0, [&](std::string_view m) { contenu.append(m); },
                             sans_avancement(), &lu)
                    .ok());
    EXPECT_TRUE(lu.connue);
    c.faire(d);
    EXPECT_EQ(comparer(lu, identite_fichier(d.chemin("PROG.CN"))), c.attendu) << c.nom;
    fs::remove(d.chemin("PROG.CN"));
  }
  // Reached through a link: the link retargeted is another file; our own save through it is
  // what the name leads to afterwards.
  d.ecrire("A.CN", "N10\r\n");
  d.ecrire("B.CN", "N20\r\n");
  fs::create_symlink("A.CN", d.chemin("LIEN.CN"));
  Identite_fichier avant = identite_fichier(d.chemin("LIEN.CN"));
  EXPECT_TRUE(avant.par_lien);
  Identite_fichier ecrit;
  ASSERT_TRUE(ecrire_fichier(d.chemin("LIEN.CN"), 4, [](size_t i) { return i == 0 ? std::string_view("N30\n") : ""; },
                             sans_avancement(), &ecrit)
                  .ok());
  EXPECT_EQ(d.lire("A.CN"), "N30\n");
  EXPECT_EQ(comparer(ecrit, identite_fichier(d.chemin("LIEN.CN"))), Changement::aucun);
  EXPECT_EQ(comparer(avant, ecrit), Changement::modifie);
  fs::remove(d.chemin("LIEN.CN"));
  fs::create_symlink("B.CN", d.chemin("LIEN.CN"));
  EXPECT_EQ(comparer(ecrit, identite_fichier(d.chemin("LIEN.CN"))), Changement::autre_fichier);
  // Nothing known: nothing to compare.
  EXPECT_EQ(comparer(Identite_fichier{}, identite_fichier(d.chemin("B.CN"))), Changement::aucun);
}

// A stop is felt up to the rename, the flush included: every stop leaves the old file whole
// and no temporary; the last chance to stop comes after the flush.
TEST(Fichier_partage, ArretJusquAuRenommage) {
  soutien::Repertoire_temporaire d;
  const std::string nom = d.ecrire("P.CN", "ancien");
  const std::string neuf(3 << 20, 'N');  // a few groups of writes
  int reussi_a = -1;
  for (int n = 0; n < 10 && reussi_a < 0; ++n) {
    Oui_n_fois a(n);
    Echec e = ecrire_fichier(nom, neuf.size(), [&](size_t i) { return i == 0 ? std::string_view(neuf) : ""; }, a);
    if (e.ok()) {
      reussi_a = n;
      break;
    }
    EXPECT_EQ(e.code, ECANCELED) << n;
    EXPECT_EQ(d.lire("P.CN"), "ancien") << n;
    EXPECT_EQ(tout_le_repertoire(d.repertoire), std::vector<std::string>{"P.CN"}) << n;
  }
  ASSERT_GT(reussi_a, 1);
  EXPECT_EQ(d.lire("P.CN"), neuf);
  // One yes fewer: the stop asked during the flush.
  d.ecrire("P.CN", "ancien");
  Oui_n_fois a(reussi_a - 1);
  EXPECT_EQ(ecrire_fichier(nom, neuf.size(), [&](size_t i) { return i == 0 ? std::string_view(neuf) : ""; }, a).code,
            ECANCELED);
  EXPECT_EQ(d.lire("P.CN"), "ancien");
}

// A rescue file is linked to its name once whole: never over an existing one, the next
// free name when taken, nothing left behind.
TEST(Fichier_partage, SecoursEntierOuAbsent) {
  soutien::Repertoire_temporaire d;
  const std::string blocs[] = {"N10 G0 X0\r\n", "N20 G1 X5\r\n", "N30 M30"};
  auto morceaux = [&](size_t i) { return i < 3 ? std::string_view(blocs[i]) : std::string_view(); };
  std::string pris;
  ASSERT_TRUE(creer_fichier_nouveau(d.chemin("P.CN.SAV"), morceaux, 0640, pris).ok());
  EXPECT_EQ(pris, d.chemin("P.CN.SAV"));
  EXPECT_EQ(d.lire("P.CN.SAV"), "N10 G0 X0\r\nN20 G1 X5\r\nN30 M30");
  struct stat st;
  ASSERT_EQ(::lstat(pris.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  d.ecrire("victime", "a garder");
  fs::create_symlink(d.chemin("victime"), d.chemin("P.CN.SAV1"));
  ASSERT_TRUE(creer_fichier_nouveau(d.chemin("P.CN.SAV"), morceaux, 0600, pris).ok());
  EXPECT_EQ(pris, d.chemin("P.CN.SAV2"));
  EXPECT_EQ(d.lire("victime"), "a garder");
  EXPECT_EQ(d.lire("P.CN.SAV2"), d.lire("P.CN.SAV"));
  EXPECT_EQ(tout_le_repertoire(d.repertoire), (std::vector<std::string>{"P.CN.SAV", "P.CN.SAV1", "P.CN.SAV2", "victime"}));
  EXPECT_EQ(creer_fichier_nouveau(d.chemin("absent/P.SAV"), morceaux, 0600, pris).code, ENOENT);
}
