// Sending to a control and receiving from it: the settings, the bytes that go out against
// golden files, the send loop on a scripted port (XON/XOFF, pacing, delays, stop), the
// receive loop and what becomes of a receive, the round-trip check, the log, the real ports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/nombres.h"
#include "transmission/envoi.h"
#include "transmission/journal.h"
#include "transmission/port.h"
#include "transmission/reception.h"
#include "transmission/reglages.h"

using commun::cp850;
using namespace transmission;

namespace {

// A path given at build time wins. Otherwise the folder is found beside this source through
// __FILE__, which works from any directory only if the compiler was given an absolute path.
std::string donnees() {
#ifdef QUELMAR_DONNEES
  return QUELMAR_DONNEES;
#else
  std::string f = __FILE__;
  return f.substr(0, f.rfind('/')) + "/donnees";
#endif
}

// Binary mode keeps CR and LF as they are in the file. A file that can't be opened gives an empty
// string, not an error, which is why the golden tests assert that what they read isn't empty.
std::string lire(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A golden file: its "# name: value" lines, and its bytes written \r \n \xHH \\, the line
// breaks of the file not being bytes.
struct Attendu {
  std::map<std::string, std::string> entetes;
  std::string octets;
};

Attendu lire_attendu(const std::string& chemin) {
  Attendu a;
  std::istringstream lignes(lire(chemin));
  std::string ligne;
  while (std::getline(lignes, ligne)) {
    // In "# programme: X", ": " is found at 11, so the name is the 9 characters from 2 and the
    // value starts at 13. A "#" line without ": " is a plain remark. A row of bytes that must
    // begin with "#" has to write it \x23.
    if (!ligne.empty() && ligne[0] == '#') {
      const size_t dp = ligne.find(": ");
      if (dp != std::string::npos) a.entetes[ligne.substr(2, dp - 2)] = ligne.substr(dp + 2);
      continue;
    }
    for (size_t i = 0; i < ligne.size(); ++i) {
      if (ligne[i] != '\\') {
        a.octets += ligne[i];
        continue;
      }
      // at() throws on a backslash that ends the line, where [] would quietly give a NUL.
      const char c = ligne.at(++i);
      if (c == 'r')
        a.octets += '\r';
      else if (c == 'n')
        a.octets += '\n';
      else if (c == '\\')
        a.octets += '\\';
      else if (c == 'x') {
        // For \x1A, i stands on the "x": the two digits after it give 26, and i moves past them so
        // that they aren't also read as text.
        a.octets += static_cast<char>(std::stoi(ligne.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else
        ADD_FAILURE() << "échappement inconnu dans " << chemin;
    }
  }
  return a;
}

// "fin_de_bloc=CR debut= fin=\x1A" as the settings file's texts.
Textes_reglages textes_de(const std::string& ligne) {
  // Words are cut at blanks, so a value can't hold a space; "debut=" gives an empty value, which
  // is not the same as leaving the key out. Each word needs its "=": without one, npos + 1 wraps
  // to 0 and the whole word becomes both key and value.
  Textes_reglages t;
  std::istringstream mots(ligne);
  std::string mot;
  while (mots >> mot) {
    const size_t egal = mot.find('=');
    t.emplace_back(mot.substr(0, egal), mot.substr(egal + 1));
  }
  return t;
}

// ADD_FAILURE marks the test as failed and goes on, since the ASSERT macros can't be used in a
// function that returns a value. A typing error in a test's settings therefore shows up with its
// line instead of silently testing the defaults.
Reglages_transmission reglages(const std::string& ligne) {
  Lecture_reglages l = lire_reglages_transmission(textes_de(ligne));
  for (const auto& e : l.erreurs) ADD_FAILURE() << ligne << " : " << commun::utf8(e.message);
  return l.reglages;
}

// ---- settings -------------------------------------------------------------------------

TEST(Reglages, ParDefaut) {
  const Reglages_transmission r = lire_reglages_transmission({}).reglages;
  EXPECT_EQ(r.vitesse, 9600);
  EXPECT_EQ(r.bits, 8);
  EXPECT_EQ(r.parite, Parite::aucune);
  EXPECT_EQ(r.arret, 2);
  EXPECT_EQ(r.controle, Controle::xon_xoff);
  EXPECT_EQ(r.fin_de_bloc, "\r\n");
  EXPECT_FALSE(r.debut.has_value());
  EXPECT_FALSE(r.fin.has_value());
  EXPECT_FALSE(r.attendre_xon);
  EXPECT_EQ(r.attente_xon, 60);
  EXPECT_EQ(r.reception_fin, Fin_reception::pourcent);
  EXPECT_EQ(r.reception_silence, 5);
  EXPECT_TRUE(r.reception_nettoyer.controle && r.reception_nettoyer.blancs && r.reception_nettoyer.lignes_vides);
  // 1 start bit, 8 data bits, no parity and 2 stop bits.
  EXPECT_EQ(bits_par_caractere(r), 11);
}

// Gives each key a value other than its default, so a key that is read but not stored shows. Some
// entries also vary the writing: blanks around a key and its value, capitals, and a decimal comma
// in "1,5".
TEST(Reglages, ToutesLesCles) {
  const Textes_reglages t = {{"port", "tcp:192.168.1.50:4001"},
                             {" Vitesse ", " 19200 "},
                             {"bits", "7"},
                             {"parite", "Paire"},
                             {"arret", "1"},
                             {"controle", "rts_cts"},
                             {"fin_de_bloc", "lfcrcr"},
                             {"debut", "\\NUL*50"},
                             {"fin", "%\\x14"},
                             {"delai_debut", "1,5"},
                             {"delai_ligne", "20"},
                             {"attendre_xon", "oui"},
                             {"attente_xon", "30"},
                             {"reception_fin", "silence"},
                             {"reception_silence", "2.5"},
                             {"reception_dossier", "/atelier/recus"},
                             {"reception_nettoyer", "blancs, lignes_vides"}};
  const Lecture_reglages l = lire_reglages_transmission(t);
  // The message is built only when the assertion fails, so erreurs[0] isn't touched on an empty
  // list.
  ASSERT_TRUE(l.erreurs.empty()) << commun::utf8(l.erreurs[0].message);
  const Reglages_transmission& r = l.reglages;
  EXPECT_EQ(r.port, "tcp:192.168.1.50:4001");
  EXPECT_EQ(r.vitesse, 19200);
  EXPECT_EQ(r.bits, 7);
  EXPECT_EQ(r.parite, Parite::paire);
  EXPECT_EQ(r.arret, 1);
  EXPECT_EQ(r.controle, Controle::rts_cts);
  EXPECT_EQ(r.fin_de_bloc, "\n\r\r");
  // The expected string is built with a length, as a literal of NULs would be taken for an empty
  // string.
  EXPECT_EQ(*r.debut, std::string(50, '\0'));
  EXPECT_EQ(*r.fin, "%\x14");
  EXPECT_EQ(r.delai_debut, 1.5);
  EXPECT_EQ(r.delai_ligne, 20);
  EXPECT_TRUE(r.attendre_xon);
  EXPECT_EQ(r.attente_xon, 30);
  EXPECT_EQ(r.reception_fin, Fin_reception::silence);
  EXPECT_EQ(r.reception_silence, 2.5);
  EXPECT_EQ(r.reception_dossier, "/atelier/recus");
  EXPECT_FALSE(r.reception_nettoyer.controle);
  EXPECT_TRUE(r.reception_nettoyer.blancs && r.reception_nettoyer.lignes_vides);
  // 1 start bit, 7 data bits, 1 parity bit and 1 stop bit.
  EXPECT_EQ(bits_par_caractere(r), 10);
  // Written back, they read the same.
  const Lecture_reglages relu = lire_reglages_transmission(textes_reglages(r));
  ASSERT_TRUE(relu.erreurs.empty());
  // The written texts are compared, not the structures: a value lost in writing or in reading
  // again would come out different the second time.
  EXPECT_EQ(textes_reglages(relu.reglages), textes_reglages(r));
  EXPECT_EQ(*relu.reglages.debut, *r.debut);
}

// One refused entry, with the whole message expected for it.
struct Cas_refus {
  const char* cle;
  const char* valeur;
  const char* message;  // UTF-8
};
// GoogleTest finds this overload by the type of the parameter and uses it to name the case in its
// reports; without it, the report shows the raw bytes of the structure.
void PrintTo(const Cas_refus& c, std::ostream* os) { *os << c.cle << "=" << c.valeur; }

class Refus : public ::testing::TestWithParam<Cas_refus> {};

// The good key comes first and the bad one second, so indice must be 1: it counts places in the
// list given, from 0. One bad entry must give one error and leave the good one in force.
TEST_P(Refus, NommeLaCleEtLesValeurs) {
  const Cas_refus& c = GetParam();
  const Lecture_reglages l = lire_reglages_transmission({{"bits", "7"}, {c.cle, c.valeur}});
  ASSERT_EQ(l.erreurs.size(), 1u);
  EXPECT_EQ(l.erreurs[0].indice, 1u);
  EXPECT_EQ(commun::utf8(l.erreurs[0].message), c.message);
  EXPECT_EQ(l.reglages.bits, 7);  // the others still read
}

// The rows go through the kinds of refusal: a word outside a list, a number outside its range or
// with a unit, a wrong escape or repeat, an empty port, an unknown key. The messages are pinned
// whole, lists included, so a new key or a new accepted value must be added here as well.
const std::vector<Cas_refus> refus_attendus = {
    Cas_refus{"parite", "even", "parite : « even » n'est pas une valeur possible (aucune, paire, impaire)."},
    Cas_refus{"arret", "1.5", "arret : « 1.5 » n'est pas une valeur possible (1, 2)."},
    Cas_refus{"controle", "xonxoff",
              "controle : « xonxoff » n'est pas une valeur possible (aucun, xon_xoff, rts_cts)."},
    Cas_refus{"fin_de_bloc", "CRLFLF",
              "fin_de_bloc : « CRLFLF » n'est pas une valeur possible (CRLF, LF, CR, LFCRCR, CRCRLF)."},
    Cas_refus{"attendre_xon", "1", "attendre_xon : « 1 » n'est pas une valeur possible (non, oui)."},
    Cas_refus{"reception_fin", "M30", "reception_fin : « M30 » n'est pas une valeur possible (%, silence)."},
    Cas_refus{"delai_ligne", "-5", "delai_ligne : « -5 » n'est pas une durée possible (0 à 10000 ms)."},
    Cas_refus{"attente_xon", "0", "attente_xon : « 0 » n'est pas une durée possible (1 à 3600 s)."},
    Cas_refus{"delai_debut", "2s", "delai_debut : « 2s » n'est pas une durée possible (0 à 600 s)."},
    Cas_refus{"debut", "\\NUL*5000", "debut : la répétition *5000 doit aller de *1 à *1000."},
    Cas_refus{"fin", "\\ETX",
              "fin : \\ETX n'est pas un caractère connu (\\NUL, \\DC2, \\DC4, \\CR, \\LF, \\xHH, \\\\)."},
    Cas_refus{"debut", "\\x4", "debut : \\x doit être suivi de deux chiffres hexadécimaux (\\x00 à \\xFF)."},
    Cas_refus{"reception_nettoyer", "blancs, tabulations",
              "reception_nettoyer : « tabulations » n'est pas une valeur possible (controle, blancs, "
              "lignes_vides, ou aucun)."},
    Cas_refus{"port", "", "port : un nom de port est attendu (/dev/ttyS0, /dev/ttyUSB0 ou tcp:HÔTE:PORT)."},
    Cas_refus{"baud", "9600",
              "« baud » n'est pas une clé de la section [transmission] (port, vitesse, bits, parite, arret, "
              "controle, fin_de_bloc, debut, fin, delai_debut, delai_ligne, attendre_xon, attente_xon, "
              "reception_fin, reception_silence, reception_dossier, reception_nettoyer)."}};

INSTANTIATE_TEST_SUITE_P(Valeurs, Refus, ::testing::ValuesIn(refus_attendus));

TEST(Reglages, VitessesDeTermiosSeules) {
  for (const char* v : {"300", "9600", "115200", "4000000"})
    EXPECT_TRUE(lire_reglages_transmission({{"vitesse", v}}).erreurs.empty()) << v;
  // 14400 is a plausible modem speed but has no constant in termios; "9600.0" shows that the
  // number must be written as in the list, not merely equal to one of its values.
  for (const char* v : {"9601", "14400", "0", "", "9600.0", "x"}) {
    const Lecture_reglages l = lire_reglages_transmission({{"vitesse", v}});
    ASSERT_EQ(l.erreurs.size(), 1u) << v;
    // rfind with position 0 can match only at the start, so this is a "begins with" test. The rest
    // of the list of speeds is left free.
    EXPECT_EQ(commun::utf8(l.erreurs[0].message)
                  .rfind("vitesse : « " + std::string(v) + " » n'est pas une valeur possible (50, 75, 110,", 0),
              0u)
        << commun::utf8(l.erreurs[0].message);
    // A refused value leaves the default in place.
    EXPECT_EQ(l.reglages.vitesse, 9600);
  }
}

TEST(Reglages, NettoyageAucun) {
  const Nettoyage n = lire_reglages_transmission({{"reception_nettoyer", "aucun"}}).reglages.reception_nettoyer;
  EXPECT_FALSE(n.controle || n.blancs || n.lignes_vides);
  // "aucun" can't be combined with another word: it must stand alone.
  EXPECT_EQ(lire_reglages_transmission({{"reception_nettoyer", "aucun, blancs"}}).erreurs.size(), 1u);
}

// octets is a std::string because several cases hold NUL bytes. reecrit may differ from texte,
// since one byte can be written in several ways but is written back in one.
struct Cas_octets {
  const char* texte;
  std::string octets;
  const char* reecrit;  // texte_octets of the bytes
};
void PrintTo(const Cas_octets& c, std::ostream* os) { *os << c.texte; }

class Octets : public ::testing::TestWithParam<Cas_octets> {};

// Goes from text to bytes, to text, and to bytes again. The second text need not be the one typed,
// but it must give the same bytes; otherwise saving the settings would change what is sent.
TEST_P(Octets, LusEtReecrits) {
  const Cas_octets& c = GetParam();
  std::string o, message;
  ASSERT_TRUE(lire_octets(c.texte, o, message)) << message;
  EXPECT_EQ(o, c.octets);
  EXPECT_EQ(texte_octets(o), c.reecrit);
  std::string relu;
  ASSERT_TRUE(lire_octets(texte_octets(o), relu, message));
  EXPECT_EQ(relu, o);
}

// "*N" repeats the character before it once: "\LF*2*3" is two LF followed by the plain text "*3".
// A "*" with no number after it, as in "a*b", is itself. Written back, it becomes \x2A so that it
// can't be taken for a repeat. The literals with NULs are given their length, as they would
// otherwise stop at the first one.
INSTANTIATE_TEST_SUITE_P(
    Textes, Octets,
    ::testing::Values(Cas_octets{"%", "%", "%"}, Cas_octets{"\\NUL*50", std::string(50, '\0'), "\\NUL*50"},
                      Cas_octets{"\\nul\\Dc2%\\CR\\LF", std::string("\0\x12%\r\n", 5), "\\NUL\\DC2%\\CR\\LF"},
                      Cas_octets{"%*3\\DC4", "%%%\x14", "%%%\\DC4"},
                      Cas_octets{"\\x00\\x7f\\xFF", std::string("\0\x7f\xff", 3), "\\NUL\\x7F\xff"},
                      Cas_octets{"a*b\\\\", "a*b\\", "a\\x2Ab\\\\"}, Cas_octets{"", "", ""},
                      Cas_octets{"\\LF*2*3", "\n\n*3", "\\LF\\LF\\x2A3"}));

// The short form is data bits, parity letter, stop bits: 7O2 is 7 bits, odd parity and the default
// 2 stops, 8N1 is 8 bits, no parity and 1 stop.
TEST(Reglages, ResumeDeLaLiaison) {
  EXPECT_EQ(commun::utf8(resume_liaison(reglages("port=/dev/ttyUSB0 parite=impaire bits=7"))),
            "/dev/ttyUSB0 : 9600 bauds, 7O2, XON/XOFF, fin de bloc CRLF");
  EXPECT_EQ(commun::utf8(resume_liaison(reglages("port=tcp:atelier:4001 controle=aucun fin_de_bloc=LF arret=1"))),
            "tcp:atelier:4001 : 9600 bauds, 8N1, sans contrôle de flux, fin de bloc LF");
}

// ---- the bytes that go out ------------------------------------------------------------

struct Cas_or {
  const char* attendu;   // golden file
  const char* variante;  // line ends of the program file
};
void PrintTo(const Cas_or& c, std::ostream* os) { *os << c.attendu << "/" << c.variante; }

class Golden : public ::testing::TestWithParam<Cas_or> {};

// The golden file names its program and its settings in its headers. The same program saved with
// other line ends must give the very same bytes, since the line ends sent come from fin_de_bloc
// and not from the file.
TEST_P(Golden, OctetsEnvoyes) {
  const Cas_or& c = GetParam();
  const Attendu a = lire_attendu(donnees() + "/" + c.attendu);
  ASSERT_FALSE(a.octets.empty());
  ASSERT_TRUE(a.entetes.count("programme") && a.entetes.count("reglages")) << c.attendu;
  const std::string programme = lire(donnees() + "/" + a.entetes.at("programme") + "_" + c.variante + ".cn");
  ASSERT_FALSE(programme.empty());
  const Reglages_transmission r = reglages(a.entetes.at("reglages"));
  const Envoi e = preparer_envoi(programme, r);
  EXPECT_EQ(e.octets, a.octets);
  // Each line end ends a block, and each block's end is where its fin_de_bloc ends.
  size_t lignes = 0;
  // The lines are counted in the LF variant whichever one is under test, as the CR variant has no
  // LF to count. That file must therefore end its last line with a LF.
  for (char ch : std::string(lire(donnees() + "/" + a.entetes.at("programme") + "_lf.cn")))
    if (ch == '\n') ++lignes;
  ASSERT_EQ(e.fins_de_ligne.size(), lignes);
  // f is the offset just past the end of a line, so its fin_de_bloc is the bytes right before f.
  // With CRLF and f = 7, these are bytes 5 and 6.
  for (size_t f : e.fins_de_ligne)
    EXPECT_EQ(e.octets.substr(f - r.fin_de_bloc.size(), r.fin_de_bloc.size()), r.fin_de_bloc);
  EXPECT_EQ(e.ligne_hors_7_bits, 0u);
}

// Seven golden files with four line ends and two with three make 34 cases. The "pourcent" programs
// have no "mixte" variant in the list, so adding that word to the second loop would need the
// program files too.
std::vector<Cas_or> cas_golden() {
  std::vector<Cas_or> v;
  for (const char* f : {"envoi_crlf.attendu", "envoi_lf.attendu", "envoi_cr.attendu", "envoi_lfcrcr.attendu",
                        "envoi_crcrlf.attendu", "envoi_nul_dc2_dc4.attendu", "envoi_sans_debut_cr.attendu"})
    for (const char* var : {"lf", "cr", "crlf", "mixte"}) v.push_back({f, var});
  for (const char* f : {"envoi_pourcent_lf.attendu", "envoi_pourcent_crlf.attendu"})
    for (const char* var : {"lf", "cr", "crlf"}) v.push_back({f, var});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Fichiers, Golden, ::testing::ValuesIn(cas_golden()));

TEST(Envoi, CasLimites) {
  const Reglages_transmission r = reglages("fin_de_bloc=LF");
  // An empty program still gets the default leader and trailer, a "%" line each.
  EXPECT_EQ(preparer_envoi("", r).octets, "%\n%\n");
  // Empty lines stay blocks; one final line end makes no further block.
  EXPECT_EQ(preparer_envoi("O1\r\n\r\nM30\r\n", r).octets, "%\nO1\n\nM30\n%\n");
  // The second LF closes an empty line, which counts as a line of its own.
  EXPECT_EQ(preparer_envoi("O1\n\n", r).fins_de_ligne.size(), 2u);
  // A "%" line further down (Sinumerik header) is enough for no % to be added.
  EXPECT_EQ(preparer_envoi("  %_N_BRIDE_MPF\nM30", r).octets, "  %_N_BRIDE_MPF\nM30\n");
  // With 7 bits, the first line holding a byte above 127 is told.
  const std::string accent = cp850("O1\n(ÉBAUCHE)\n(Ø 12)\n");
  EXPECT_EQ(preparer_envoi(accent, reglages("bits=7")).ligne_hors_7_bits, 2u);
  EXPECT_EQ(preparer_envoi(accent, reglages("bits=8")).ligne_hors_7_bits, 0u);
}

TEST(Apercu, OctetsVisibles) {
  const Apercu_envoi a = apercu_envoi("O1\nM30", reglages("debut=\\NUL*2\\DC2%\\CR\\LF fin=%\\x13"));
  ASSERT_EQ(a.lignes.size(), 4u);
  // Puts the control pieces between brackets, so that one comparison checks both the text and
  // which pieces are marked as control.
  auto ligne = [&](size_t k) {
    std::string s;
    for (const Morceau_apercu& m : a.lignes[k]) s += (m.controle ? "[" : "") + m.texte + (m.controle ? "]" : "");
    return s;
  };
  EXPECT_EQ(ligne(0), "[<NUL><NUL>^R]%[<CR><LF>]");
  EXPECT_EQ(ligne(1), "O1[<CR><LF>]");
  EXPECT_EQ(ligne(2), "M30[<CR><LF>]");
  EXPECT_EQ(ligne(3), "%[^S]");
  // 6 bytes of leader (2 NUL, DC2, %, CR, LF), 4 for O1 and its CRLF, 5 for M30 and its CRLF, and
  // 2 of trailer.
  EXPECT_EQ(a.octets, 17u);
  // 8 bits, no parity, 2 stops: 11 bits a byte at 9600 bauds.
  EXPECT_DOUBLE_EQ(a.duree, 17 * 11 / 9600.0);
  // The real time is about 0.02 s; durations are rounded up to the next second, so the text says 1
  // s.
  EXPECT_EQ(commun::utf8(a.resume), "17 octets, 1 s à 9600 bauds");
  // With fin_de_bloc CR, a LF of the leader still ends a line of the preview.
  const Apercu_envoi b = apercu_envoi("A\n", reglages("fin_de_bloc=CR debut=\\LF\\x7F"));
  // The LF of the leader closes the first line. The DEL after it has no line end of its own, so it
  // shares the second line with the program's "A"; the default trailer makes the third.
  ASSERT_EQ(b.lignes.size(), 3u);
  EXPECT_EQ(b.lignes[0][0].texte, "<LF>");
  EXPECT_EQ(b.lignes[1][0].texte, "<DEL>");
  EXPECT_TRUE(b.lignes[1][0].controle);
  EXPECT_EQ(b.lignes[1][1].texte, "A");
  EXPECT_FALSE(b.lignes[1][1].controle);
}

TEST(Apercu, Duree) {
  const std::string programme(10000, 'X');  // one line of 10000 bytes, a "%" line before and after
  const Apercu_envoi a =
      apercu_envoi(programme, reglages("vitesse=4800 bits=7 parite=paire arret=1 delai_debut=3 delai_ligne=500"));
  // 10000 letters and a CRLF make 10002, and the two "%" lines with their CRLF add 6.
  EXPECT_EQ(a.octets, 10008u);
  // 10 bits a byte here (1 + 7 + 1 + 1), so 20.85 s on the line. delai_debut adds 3 s, and
  // delai_ligne adds 0.5 s once, for the single program line: the "%" lines don't get it. The
  // total of 24.35 s is shown as 25 s.
  EXPECT_DOUBLE_EQ(a.duree, 10008 * 10 / 4800.0 + 3 + 0.5);
  EXPECT_EQ(commun::utf8(a.resume), "10 008 octets, 25 s à 4800 bauds");
  EXPECT_EQ(texte_duree(0), "0 s");
  // Rounding comes before the split into units: 59.2 becomes 60 and is told as a full minute, not
  // as "60 s". From an hour on the seconds are dropped, as in 3725 = 1 h 2 min 5 s.
  EXPECT_EQ(texte_duree(59.2), "1 min 00 s");
  EXPECT_EQ(texte_duree(185), "3 min 05 s");
  EXPECT_EQ(texte_duree(3725), "1 h 02 min");
}

// ---- the send loop on a scripted port -------------------------------------------------

// A line whose clock moves only when the loop waits on it. Each event comes once its bytes
// have been written and its delay since the event before has passed.
struct Port_scripte {
  // apres_octets is the total written since the start, not since the event before. livre_a stays
  // at -1 until the event is delivered and then holds the clock at that moment, which the tests
  // read to measure waits.
  struct Evenement {
    size_t apres_octets = 0;
    double delai = 0;
    std::string octets;
    double livre_a = -1;
    size_t ecrits_a_la_livraison = 0;
  };
  double temps = 0;
  std::string ecrit;
  struct Ecriture {
    double temps;
    size_t avant, n;
  };
  // Each write that raised no error, with the clock, the offset of its first byte and its length.
  // The tests rebuild from it what had left at a given moment.
  std::vector<Ecriture> ecritures;
  std::vector<Evenement> evenements;
  // 0 stands for a line that takes nothing, as when the other end holds it back.
  size_t capacite = 16;  // the most one write takes
  // Not 0, it is returned by each write in place of a count: a negative errno, such as -EIO.
  long erreur_ecriture = 0;
  long appels = 0;

  void ajouter(size_t apres_octets, double delai, std::string octets) {
    evenements.push_back({apres_octets, delai, std::move(octets)});
  }
  // Gives the bytes of the events that have come due and marks them delivered. A delay runs from
  // the real delivery of the event before, or from 0 for the first: with a XOFF delivered at 1.0
  // and a XON 2.0 later, the XON isn't given before 3.0.
  std::string dus() {
    std::string r;
    double precedent = 0;
    for (Evenement& e : evenements) {
      if (e.livre_a >= 0) {
        precedent = e.livre_a;
        continue;
      }
      // Stops at the first event that isn't due, so the events keep the order they were added in.
      // This is what ties a XON with apres_octets 0 to the XOFF before it.
      if (ecrit.size() < e.apres_octets || temps < precedent + e.delai) break;
      e.livre_a = temps;
      e.ecrits_a_la_livraison = ecrit.size();
      r += e.octets;
      precedent = temps;
    }
    return r;
  }
  // The functions hold a pointer to this object and share its clock and its lists, so the script
  // must outlive the port and stay where it is. Calling port() again doesn't start the script
  // afresh.
  Port port() {
    Port p;
    p.nom = "/dev/ttyS9";
    p.ecrire = [this](const char* o, size_t n) -> long {
      if (erreur_ecriture) return erreur_ecriture;
      // Takes a part of what it is offered, as a real descriptor may. The send loop must offer the
      // rest again: offered 16 bytes with a capacity of 5, it gets 5 back and has 11 left.
      const size_t w = std::min(n, capacite);
      ecritures.push_back({temps, ecrit.size(), w});
      ecrit.append(o, w);
      return static_cast<long>(w);
    };
    p.lire = [this](char* t, size_t n, double attente) -> long {
      if (++appels > 10000000) return -EIO;  // a loop that never ends fails instead
      std::string d = dus();
      // With nothing due, the whole wait passes at once and the events are looked at a second
      // time. An event is thus delivered at the end of the wait in which it falls due, a little
      // late at worst, so the tests check its time with "at least". When something is due already,
      // the clock doesn't move.
      if (d.empty()) {
        temps += attente;
        d = dus();
      }
      // What goes past n isn't kept for the next read, so the events of a script must fit the
      // caller's buffer; those used here are a byte at most.
      const size_t k = std::min(n, d.size());
      std::copy(d.data(), d.data() + k, t);
      return static_cast<long>(k);
    };
    p.en_sortie = [] { return 0L; };
    p.horloge = [this] { return temps; };
    p.fermer = [] {};
    return p;
  }
};

// Stops once fait reaches a number; keeps the states seen.
struct Suivi : commun::Avancement {
  // The largest size_t, which no count reaches: by default this never stops the send.
  size_t arreter_a = static_cast<size_t>(-1);
  Etat_envoi* etat = nullptr;
  bool vu_xoff = false;
  std::string texte_xoff;
  bool continuer(size_t fait, size_t) override {
    // The text is taken at the first call made while the send is held, because etat changes again
    // once the XON has come.
    if (etat && etat->attente_xoff && !vu_xoff) {
      vu_xoff = true;
      texte_xoff = texte_etat_envoi(*etat);
    }
    return fait < arreter_a;
  }
};

// Gives lignes + 2 lines of uneven length, so that line ends fall at varied places within the
// 16-byte pieces. The numbers make each line unlike the others, and a lost or doubled piece shows
// in the comparison.
std::string programme_long(size_t lignes) {
  std::string p = "O4321 (ESSAI)\r\n";
  for (size_t k = 1; k <= lignes; ++k)
    p += "N" + std::to_string(k * 10) + " G1 X" + std::to_string(k % 97) + ".5 Y-3.25 F800\r\n";
  return p + "M30\r\n";
}

struct Cas_xoff {
  size_t n;  // XOFF once byte n has been written
  const char* reglages;
  size_t capacite;
};
void PrintTo(const Cas_xoff& c, std::ostream* os) { *os << c.n << " " << c.reglages << " /" << c.capacite; }

class Xoff : public ::testing::TestWithParam<Cas_xoff> {};

// Two XOFF/XON pairs are scripted. After each XOFF, at most one more piece of 16 bytes may leave
// before the XON, and in the end the bytes must be the whole send, in order.
TEST_P(Xoff, SeizeOctetsAuPlusApres) {
  const Cas_xoff& c = GetParam();
  const Reglages_transmission r = reglages(c.reglages);
  const Envoi e = preparer_envoi(programme_long(40), r);
  Port_scripte s;
  s.capacite = c.capacite;
  s.ajouter(c.n, 0, "\x13");
  s.ajouter(0, 2.0, "\x11");
  // The largest n is 333, so this falls at byte 633 at the latest, while the 40-line program has
  // over 900 bytes: the second pair is always reached.
  s.ajouter(c.n + 300, 0, "\x13");  // a second pair further on
  s.ajouter(0, 0.5, "\x11");
  Etat_envoi etat;
  Suivi suivi;
  suivi.etat = &etat;
  const Resultat_envoi res = envoyer(s.port(), e, r, suivi, &etat);
  ASSERT_TRUE(res.reussi) << commun::utf8(res.message);
  EXPECT_EQ(s.ecrit, e.octets);  // nothing lost, nothing twice
  // Events 0 and 2 are the XOFF, and the one after each is its XON.
  for (size_t k : {0u, 2u}) {
    const auto& xoff = s.evenements[k];
    const auto& xon = s.evenements[k + 1];
    ASSERT_GE(xon.livre_a, 0);
    // The writes are in order of time, so the last one kept by the loop tells how many bytes had
    // left before the XON. For n = 17, up to 33 are allowed.
    size_t avant_xon = 0;
    for (const auto& w : s.ecritures)
      if (w.temps < xon.livre_a) avant_xon = w.avant + w.n;
    EXPECT_LE(avant_xon, xoff.apres_octets + 16) << "XOFF " << k;
    EXPECT_GE(xon.livre_a - xoff.livre_a, xon.delai);
  }
  // The bound above holds because no single write is longer than this.
  for (const auto& w : s.ecritures) EXPECT_LE(w.n, 16u);
  EXPECT_TRUE(suivi.vu_xoff);
  EXPECT_NE(suivi.texte_xoff.find("en attente (XOFF)"), std::string::npos) << suivi.texte_xoff;
}

// 1, 15, 16 and 17 put the XOFF around the edge of the first 16 bytes. The capacities 5 and 1
// force partial writes, and the other rows change the speed and add a delay after each line.
INSTANTIATE_TEST_SUITE_P(Apres, Xoff,
                         ::testing::Values(Cas_xoff{1, "", 16}, Cas_xoff{15, "", 16}, Cas_xoff{16, "", 16},
                                           Cas_xoff{17, "", 16}, Cas_xoff{333, "vitesse=115200", 16},
                                           Cas_xoff{40, "fin_de_bloc=LF delai_ligne=50", 16},
                                           Cas_xoff{250, "vitesse=300", 5}, Cas_xoff{8, "", 1}));

// The XOFF comes at byte 100 and no XON follows. The wait of 3 s is counted from the XOFF, and the
// send must then fail with arrete still false, as that is kept for a stop asked by the user. At
// most 100 + 16 bytes may have left.
TEST(EnvoiScripte, SansXonLAttenteFinit) {
  const Reglages_transmission r = reglages("attente_xon=3");
  const Envoi e = preparer_envoi(programme_long(20), r);
  Port_scripte s;
  s.ajouter(100, 0, "\x13");
  const Resultat_envoi res = envoyer(s.port(), e, r, commun::sans_avancement());
  EXPECT_FALSE(res.reussi);
  EXPECT_FALSE(res.arrete);
  EXPECT_LE(s.ecrit.size(), 116u);
  EXPECT_EQ(res.octets, s.ecrit.size());
  EXPECT_GE(s.temps - s.evenements[0].livre_a, 3.0);
  EXPECT_EQ(commun::utf8(res.message),
            "Pas de XON de la commande en 3 s après son XOFF : envoi arrêté après " + std::to_string(s.ecrit.size()) +
                " octets sur " + commun::utf8(commun::entier_groupe(static_cast<long long>(e.octets.size()))) + ".");
}

// Under rts_cts, byte 0x13 received from the other end is no flow control. The script never sends
// a XON, so a loop that did pause would run out its attente_xon and fail.
TEST(EnvoiScripte, XoffSansControleDeFluxNArretePas) {
  const Reglages_transmission r = reglages("controle=rts_cts");
  const Envoi e = preparer_envoi(programme_long(5), r);
  Port_scripte s;
  s.ajouter(20, 0, "\x13");
  ASSERT_TRUE(envoyer(s.port(), e, r, commun::sans_avancement()).reussi);
  EXPECT_EQ(s.ecrit, e.octets);
}

TEST(EnvoiScripte, AuRythmeDeLaVitesse) {
  const Reglages_transmission r = reglages("vitesse=1200 arret=1 fin_de_bloc=LF delai_ligne=250 delai_debut=2");
  const Envoi e = preparer_envoi(programme_long(6), r);
  Port_scripte s;
  ASSERT_TRUE(envoyer(s.port(), e, r, commun::sans_avancement()).reussi);
  EXPECT_EQ(s.ecrit, e.octets);
  // 1 start, 8 data and 1 stop bit: 8.33 ms a byte at 1200 bauds.
  const double t_car = 10 / 1200.0;
  size_t fins = 0;
  for (const auto& w : s.ecritures) {
    // No piece before the bytes ahead of it and the delays before it have had their time.
    EXPECT_GE(w.temps + 1e-9, 2 + w.avant * t_car + fins * 0.25) << w.avant;
    // No piece goes past a line end.
    const size_t f = w.avant + w.n;
    for (size_t fin : e.fins_de_ligne) EXPECT_FALSE(fin > w.avant && fin < f);
    // Counted after the check above, since the delay of a line end holds back the piece that
    // follows it and not the one that carries it.
    for (size_t fin : e.fins_de_ligne)
      if (fin == f) ++fins;
  }
  // Each line end must fall exactly at the end of a piece, or its delay would have been skipped.
  EXPECT_EQ(fins, e.fins_de_ligne.size());
  // duree_envoi is what the preview announces; the send must not come in under it.
  EXPECT_GE(s.temps + 1e-9, duree_envoi(e, r));
}

TEST(EnvoiScripte, AttendreXonAvantLePremierOctet) {
  const Reglages_transmission r = reglages("attendre_xon=oui");
  const Envoi e = preparer_envoi("O1\nM30\n", r);
  Port_scripte s;
  // No event comes before this one, so its delay runs from 0: the XON arrives at 7.5 s and no
  // write may be earlier.
  s.ajouter(0, 7.5, "\x11");
  ASSERT_TRUE(envoyer(s.port(), e, r, commun::sans_avancement()).reussi);
  ASSERT_FALSE(s.ecritures.empty());
  EXPECT_GE(s.ecritures[0].temps, 7.5);
  EXPECT_EQ(s.ecrit, e.octets);

  // The same send to a control that stays silent. It must give up without having written a byte,
  // and the message must say so.
  Port_scripte muet;
  const Resultat_envoi res =
      envoyer(muet.port(), e, reglages("attendre_xon=oui attente_xon=4"), commun::sans_avancement());
  EXPECT_FALSE(res.reussi);
  EXPECT_TRUE(muet.ecrit.empty());
  EXPECT_EQ(commun::utf8(res.message), "La commande n'a pas envoyé de XON en 4 s : rien n'a été envoyé.");
}

// The stop is asked for once 200 bytes are counted. It is looked at between pieces, so at most 199
// + 16 = 215 bytes have left.
TEST(EnvoiScripte, EchapArreteTout) {
  const Reglages_transmission r = reglages("");
  const Envoi e = preparer_envoi(programme_long(30), r);
  Port_scripte s;
  Suivi suivi;
  suivi.arreter_a = 200;
  const Resultat_envoi res = envoyer(s.port(), e, r, suivi);
  EXPECT_TRUE(res.arrete);
  EXPECT_FALSE(res.reussi);
  EXPECT_GE(s.ecrit.size(), 200u);
  EXPECT_LT(s.ecrit.size(), 216u);
  EXPECT_EQ(commun::utf8(res.message),
            "Envoi arrêté après " + std::to_string(s.ecrit.size()) + " octets sur " +
                commun::utf8(commun::entier_groupe(static_cast<long long>(e.octets.size()))) +
                " : la commande va signaler une alarme (programme incomplet).");
  Port_scripte rien;
  Suivi tout_de_suite;
  // With 0, the first call already answers no. The send must ask before its first write, and the
  // message then has no word of an incomplete program.
  tout_de_suite.arreter_a = 0;
  EXPECT_EQ(commun::utf8(envoyer(rien.port(), e, r, tout_de_suite).message), "Envoi arrêté : rien n'a été envoyé.");
  EXPECT_TRUE(rien.ecrit.empty());
}

// Tells three things apart: a line that takes nothing for attente_xon, a line that is slow to
// start but recovers in time, and a write that returns an error. The 15 bytes are 3 for each "%"
// line, 4 for O1 and 5 for M30, with CRLF.
TEST(EnvoiScripte, PortBloqueOuEnErreur) {
  const Reglages_transmission r = reglages("controle=rts_cts attente_xon=2");
  const Envoi e = preparer_envoi("O1\nM30\n", r);
  Port_scripte bloque;
  bloque.capacite = 0;  // CTS down: nothing leaves
  Resultat_envoi res = envoyer(bloque.port(), e, r, commun::sans_avancement());
  EXPECT_FALSE(res.reussi);
  EXPECT_EQ(commun::utf8(res.message),
            "Le port /dev/ttyS9 ne laisse plus rien sortir depuis 2 s : envoi arrêté après 0 octet sur 15.");
  // A long delai_debut is no stall: the line is given attente_xon from the first try.
  Port_scripte lent;
  lent.capacite = 0;
  lent.ajouter(0, 0, "");
  // delai_debut is longer than attente_xon on purpose. If the wait were counted from the start of
  // the send, it would run out before the first write; counted from the first try at 10 s, the
  // line has until 12 s and opens at 11.5 s.
  const Reglages_transmission avec_delai = reglages("controle=rts_cts attente_xon=2 delai_debut=10");
  Port p = lent.port();
  // The first function is copied before the member is replaced; the new one calls the copy, which
  // still works on lent.
  auto ecrire = p.ecrire;
  p.ecrire = [&](const char* o, size_t n) -> long {
    if (lent.temps >= 11.5) lent.capacite = 16;  // CTS up again after 1.5 s of trying
    return ecrire(o, n);
  };
  res = envoyer(p, e, avec_delai, commun::sans_avancement());
  EXPECT_TRUE(res.reussi) << commun::utf8(res.message);
  EXPECT_EQ(lent.ecrit, e.octets);
  Port_scripte casse;
  // The error must end the send at once with the port and the cause in the message, not be tried
  // again until attente_xon runs out.
  casse.erreur_ecriture = -EIO;
  res = envoyer(casse.port(), e, r, commun::sans_avancement());
  EXPECT_FALSE(res.reussi);
  EXPECT_EQ(commun::utf8(res.message),
            "Le port /dev/ttyS9 : erreur d'entrée/sortie sur la ligne (appareil "
            "débranché ?) : envoi arrêté après 0 octet sur 15.");
}

// With one byte a write, the state can be seen at each count. The line ends fall at 2, 5, 9, 13
// and 15, the first and the last being those of the leader and trailer.
TEST(EnvoiScripte, EtatDeLEnvoi) {
  const Reglages_transmission r = reglages("fin_de_bloc=LF");
  const Envoi e = preparer_envoi("O1\nN10\nM30\n", r);  // "%\nO1\nN10\nM30\n%\n"
  Port_scripte s;
  s.capacite = 1;
  Etat_envoi etat;
  std::vector<Etat_envoi> vus;
  struct Releve : commun::Avancement {
    Etat_envoi* etat;
    std::vector<Etat_envoi>* vus;
    bool continuer(size_t, size_t) override {
      // A copy is kept, as envoyer goes on changing the same structure.
      vus->push_back(*etat);
      return true;
    }
  } releve;
  releve.etat = &etat;
  releve.vus = &vus;
  ASSERT_TRUE(envoyer(s.port(), e, r, releve, &etat).reussi);
  // Gives the first state seen with that count. If there is none, the test fails and a blank state
  // is returned so that the checks after it can still run.
  auto vu_a = [&](size_t octets) {
    for (const Etat_envoi& v : vus)
      if (v.octets == octets) return v;
    ADD_FAILURE() << octets;
    return Etat_envoi{};
  };
  EXPECT_EQ(vu_a(1).ligne, 0u);  // in the leader
  EXPECT_EQ(vu_a(2).ligne, 1u);
  EXPECT_EQ(vu_a(5).blocs, 1u);
  EXPECT_EQ(vu_a(5).ligne, 2u);
  EXPECT_EQ(vus.back().blocs, 3u);
  EXPECT_EQ(vus.back().total, 15u);
  EXPECT_EQ(vus.back().reste, 0);
  // All 15 bytes at 11 bits each, since no delay is set.
  EXPECT_NEAR(vu_a(0).reste, 15 * 11 / 9600.0, 1e-9);
  EXPECT_EQ(texte_etat_envoi(vu_a(5)), "5 / 15 octets, bloc 1 / 3, ligne 2, reste 1 s");
}

// ---- the receive loop -----------------------------------------------------------------

// Bytes that come at given times.
struct Commande_scriptee {
  // Times are absolute here, unlike the delays of Port_scripte, and must be in rising order, as
  // only the next entry is looked at.
  std::vector<std::pair<double, std::string>> envois;
  size_t suivant = 0;
  double temps = 0;
  long appels = 0;
  Port port() {
    Port p;
    p.nom = "tcp:tour:4001";
    // Accepts whatever is written and drops it, so the receive loop may answer the control without
    // the test having to follow.
    p.ecrire = [](const char*, size_t n) { return static_cast<long>(n); };
    p.lire = [this](char* t, size_t n, double attente) -> long {
      if (++appels > 10000000) return -EIO;
      // If the next bytes fall within the wait, the clock moves to their exact time and not to the
      // end of the wait, which lets the tests check when a receive ended. max keeps the clock from
      // going back when the bytes were already late.
      if (suivant < envois.size() && envois[suivant].first <= temps + attente) {
        temps = std::max(temps, envois[suivant].first);
        const std::string& o = envois[suivant++].second;
        // One entry is given per read and isn't cut, so it must fit the caller's buffer. EXPECT is
        // used because ASSERT can't stand in a function that returns a value.
        EXPECT_LE(o.size(), n);
        std::copy(o.begin(), o.end(), t);
        return static_cast<long>(o.size());
      }
      temps += attente;
      return 0;
    };
    p.en_sortie = [] { return 0L; };
    p.horloge = [this] { return temps; };
    p.fermer = [] {};
    return p;
  }
};

// attente_premier is the time allowed for the first byte, 0 setting no limit: one case gets its
// first byte after 30 s although the silence allowed is 5 s.
struct Cas_reception {
  const char* nom;
  const char* reglages;
  std::vector<std::pair<double, std::string>> envois;
  double attente_premier = 0;
  bool reussi;
  std::string texte;
  const char* message;  // UTF-8
  double fin;           // the clock when it ended
};
void PrintTo(const Cas_reception& c, std::ostream* os) { *os << c.nom; }

class Reception : public ::testing::TestWithParam<Cas_reception> {};

// Checks the time of the end as well as the text: a receive that found its end but went on waiting
// would fail on fin.
TEST_P(Reception, RegleDeFin) {
  const Cas_reception& c = GetParam();
  Commande_scriptee s;
  s.envois = c.envois;
  Etat_reception etat;
  const Resultat_reception r =
      recevoir(s.port(), reglages(c.reglages), commun::sans_avancement(), &etat, c.attente_premier);
  EXPECT_EQ(r.reussi, c.reussi);
  EXPECT_FALSE(r.arrete);
  EXPECT_EQ(r.texte, c.texte);
  EXPECT_EQ(commun::utf8(r.message), c.message);
  EXPECT_NEAR(s.temps, c.fin, 1e-6);
  EXPECT_EQ(etat.octets, c.texte.size());
}

// Under the "%" rule the second "%" ends the receive at once, and what follows it is dropped, even
// in the same read. Under the silence rule the end is the last byte plus the silence: 4.5 + 1.5 =
// 6. XON and XOFF are left out of the text and don't count as a first byte: in the last case the
// silence is 1 s, yet a XON at 1 s doesn't end the receive before the "%" at 3 s.
INSTANTIATE_TEST_SUITE_P(Cas, Reception,
                         ::testing::Values(
                             Cas_reception{
                                 "second_pourcent",
                                 "",
                                 {{30, std::string("\0\0\0%\r\nO1\r", 9)}, {30.5, "\nM30\r\n%\r\n\0\0"}, {31, "rien"}},
                                 0,
                                 true,
                                 std::string("\0\0\0%\r\nO1\r\nM30\r\n%", 16),
                                 "Réception terminée : 16 octets.",
                                 30.5},
                             Cas_reception{"xon_xoff_hors_du_texte",
                                           "",
                                           {{1, "\x11%\nO1\x13\n"}, {2, "\x11M30\n%"}},
                                           0,
                                           true,
                                           "%\nO1\nM30\n%",
                                           "Réception terminée : 10 octets.",
                                           2},
                             Cas_reception{"silence_avant_la_fin",
                                           "reception_silence=2",
                                           {{10, "%\nO1\nN10"}, {11, " X5\n"}},
                                           0,
                                           false,
                                           "%\nO1\nN10 X5\n",
                                           "Réception incomplète : 2 s de silence avant le second %, après 12 octets.",
                                           13},
                             Cas_reception{"fin_par_silence",
                                           "reception_fin=silence reception_silence=1.5",
                                           {{4, "%_N_BRIDE_MPF\n"}, {4.5, "M30\n%_N_AXE_SPF\nM17\n"}},
                                           0,
                                           true,
                                           "%_N_BRIDE_MPF\nM30\n%_N_AXE_SPF\nM17\n",
                                           "Réception terminée : 34 octets.",
                                           6},
                             Cas_reception{"rien_du_tout", "", {}, 8, false, "", "Rien n'a été reçu en 8 s.", 8},
                             Cas_reception{"xon_seul_ne_commence_pas",
                                           "reception_silence=1",
                                           {{1, "\x11"}, {3, "%"}, {3.5, "O1\n%"}},
                                           0,
                                           true,
                                           "%O1\n%",
                                           "Réception terminée : 5 octets.",
                                           3.5}));

// The bytes end at 1 s and the default silence is 5 s, so without the stop at 2 s the receive
// would last until 6 s. What was received before the stop must be kept in the result.
TEST(Reception, EchapArrete) {
  Commande_scriptee s;
  s.envois = {{1, "%\nO1\n"}};
  struct Echap : commun::Avancement {
    Commande_scriptee* s;
    bool continuer(size_t, size_t) override { return s->temps < 2; }
  } echap;
  echap.s = &s;
  const Resultat_reception r = recevoir(s.port(), reglages(""), echap);
  EXPECT_TRUE(r.arrete);
  EXPECT_FALSE(r.reussi);
  EXPECT_EQ(r.texte, "%\nO1\n");
  EXPECT_EQ(commun::utf8(r.message), "Réception arrêtée après 5 octets.");
  EXPECT_LT(s.temps, 2.2);  // asked at least every tenth of a second of the port's clock
}

// ---- cleaning, splitting, naming, saving ----------------------------------------------

struct Cas_nettoyage {
  const char* nom;
  std::string avant;
  const char* nettoyer;
  std::string apres;
};
void PrintTo(const Cas_nettoyage& c, std::ostream* os) { *os << c.nom; }

class Nettoyer : public ::testing::TestWithParam<Cas_nettoyage> {};

// Takes the options from the settings text and not from a structure filled by hand, so the names
// of the options are tested along with their effect.
TEST_P(Nettoyer, Texte) {
  const Cas_nettoyage& c = GetParam();
  const Nettoyage n = reglages(std::string("reception_nettoyer=") + c.nettoyer).reception_nettoyer;
  EXPECT_EQ(nettoyer(c.avant, n), c.apres);
}

// Line ends come out as CRLF whatever the options, and a last line without one gets it, even under
// "aucun". With lignes_vides, the CR CR LF between O1 and N10 leaves no empty line, while the four
// CR between N10 and M30 leave one; without it, CR CR LF stays two line ends. The texts holding a
// NUL are given their length.
INSTANTIATE_TEST_SUITE_P(
    Cas, Nettoyer,
    ::testing::Values(
        Cas_nettoyage{"fanuc",
                      std::string("\0\0\0%\r\nO0001 (ARBRE)   \r\nN10 G0\x07 X0 \t\r\n\r\n\r\n\r\nM30\r\n%", 50),
                      "controle,blancs,lignes_vides", "%\r\nO0001 (ARBRE)\r\nN10 G0 X0\r\n\r\nM30\r\n%\r\n"},
        Cas_nettoyage{"fins_doublees_crcrlf", "O1\r\r\nN10\r\r\n\r\r\nM30\r\r\n", "lignes_vides",
                      "O1\r\nN10\r\n\r\nM30\r\n"},
        Cas_nettoyage{"fins_doublees_lfcrcr", "O1\n\r\rN10\n\r\rM30", "lignes_vides", "O1\r\nN10\r\nM30\r\n"},
        Cas_nettoyage{"cr_seuls", "O1\rN10\r\r\r\rM30\r", "lignes_vides", "O1\r\nN10\r\n\r\nM30\r\n"},
        Cas_nettoyage{"sans_lignes_vides", "O1\r\r\nM30  \n\n\n", "blancs", "O1\r\n\r\nM30\r\n\r\n\r\n"},
        Cas_nettoyage{"controle_seul", std::string("\0O1\x7f \r\n\x1bM30\r\n", 13), "controle", "O1 \r\nM30\r\n"},
        Cas_nettoyage{"aucun", std::string("O1 \0\nM30", 8), "aucun", std::string("O1 \0\r\nM30\r\n", 11)},
        Cas_nettoyage{"nul_entre_cr_et_lf", std::string("O1\r\0\nM30\r\n", 10), "controle,lignes_vides",
                      "O1\r\nM30\r\n"}));

// programmes holds the expected names and texts, in the order of the received text.
struct Cas_decoupe {
  const char* nom;
  std::string texte;
  std::vector<std::pair<std::string, std::string>> programmes;
};
void PrintTo(const Cas_decoupe& c, std::ostream* os) { *os << c.nom; }

class Decouper : public ::testing::TestWithParam<Cas_decoupe> {};

// A fixed moment, 7 May 2024 at 14:03:09 local time. tm_mon counts from 0 and tm_year from 1900;
// tm_isdst at -1 lets mktime find out about summer time. As the names are dated in local time too,
// the expected text doesn't depend on the time zone of the machine.
std::time_t quand() {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 4;
  t.tm_mday = 7;
  t.tm_hour = 14;
  t.tm_min = 3;
  t.tm_sec = 9;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

TEST_P(Decouper, ProgrammesEtNoms) {
  const Cas_decoupe& c = GetParam();
  const std::vector<Programme_recu> p = decouper_programmes(c.texte, quand());
  // Must stop the test when it fails, as the loop indexes both lists with the same k.
  ASSERT_EQ(p.size(), c.programmes.size());
  for (size_t k = 0; k < p.size(); ++k) {
    EXPECT_EQ(p[k].nom, c.programmes[k].first);
    EXPECT_EQ(p[k].texte, c.programmes[k].second);
  }
}

// A header line opens a new program and gives it its name, in capitals; ":1234" becomes O1234.
// Text ahead of the first header goes with the first program, and bare "%" lines are dropped. With
// no name to be found, the date is used, and a name already taken gets "_2". In noms_surs, each
// dot, separator, control or accented character of a name becomes "_", while the text of the
// program is left alone.
INSTANTIATE_TEST_SUITE_P(
    Cas, Decouper,
    ::testing::Values(
        Cas_decoupe{"deux_fanuc",
                    "%\r\nO0001 (ARBRE)\r\nN10 G0 X0\r\nM30\r\n\r\no0002 (MOYEU)\r\nM99\r\n%\r\n",
                    {{"O0001", "O0001 (ARBRE)\r\nN10 G0 X0\r\nM30\r\n"}, {"O0002", "o0002 (MOYEU)\r\nM99\r\n"}}},
        Cas_decoupe{"deux_points_iso",
                    ":1234\r\nN10 T1\r\n:12\r\nM99\r\n",
                    {{"O1234", ":1234\r\nN10 T1\r\n"}, {"O12", ":12\r\nM99\r\n"}}},
        Cas_decoupe{"sinumerik",
                    "%_N_BRIDE_MPF\r\n;$PATH=/_N_MPF_DIR\r\nM30\r\n%_N_axe_2_SPF\r\nM17\r\n",
                    {{"BRIDE_MPF", "%_N_BRIDE_MPF\r\n;$PATH=/_N_MPF_DIR\r\nM30\r\n"},
                     {"AXE_2_SPF", "%_N_axe_2_SPF\r\nM17\r\n"}}},
        Cas_decoupe{"heidenhain",
                    "0 BEGIN PGM palier MM\r\n1 L X+0 R0 FMAX\r\n2 END PGM palier MM\r\n",
                    {{"PALIER", "0 BEGIN PGM palier MM\r\n1 L X+0 R0 FMAX\r\n2 END PGM palier MM\r\n"}}},
        Cas_decoupe{"philips",
                    "%PM\r\nN9000\r\nM30\r\n%PM 12\r\nM30\r\n",
                    {{"RECU_20240507_140309", "%PM\r\nN9000\r\nM30\r\n"}, {"PM12", "%PM 12\r\nM30\r\n"}}},
        Cas_decoupe{"sans_entete", "\r\nN10 G0 X0\r\nM30\r\n\r\n", {{"RECU_20240507_140309", "N10 G0 X0\r\nM30\r\n"}}},
        Cas_decoupe{
            "avant_le_premier", "(PIECE 12)\r\nO0007\r\nM30\r\n", {{"O0007", "(PIECE 12)\r\nO0007\r\nM30\r\n"}}},
        Cas_decoupe{"meme_nom_deux_fois",
                    "O0001\r\nM30\r\nO0001\r\nM99\r\n",
                    {{"O0001", "O0001\r\nM30\r\n"}, {"O0001_2", "O0001\r\nM99\r\n"}}},
        Cas_decoupe{"noms_surs",
                    "%_N_../../etc/passwd_MPF\r\nM30\r\n0 BEGIN PGM ..\\\x01x\xE9 MM\r\nEND PGM\r\n",
                    {{"______ETC_PASSWD_MPF", "%_N_../../etc/passwd_MPF\r\nM30\r\n"},
                     {"____X_", "0 BEGIN PGM ..\\\x01x\xE9 MM\r\nEND PGM\r\n"}}},
        Cas_decoupe{"que_des_marques", "%\r\n\r\n%\r\n", {}}));

// Letters become capitals, digits and "-" stay, and "." and "/" become "_". The name is cut at 64
// characters, and an empty one stays empty, so the caller has to supply another.
TEST(Noms, Surs) {
  EXPECT_EQ(nom_sur("o12-ab.c/d"), "O12-AB_C_D");
  EXPECT_EQ(nom_sur(""), "");
  EXPECT_EQ(nom_sur(std::string(100, 'a')).size(), 64u);
  EXPECT_EQ(nom_date(quand()), "RECU_20240507_140309");
}

// A fresh directory, removed with what it holds.
struct Dossier {
  std::string chemin;
  Dossier() {
    // mkdtemp writes the final name over the six X, so it needs a buffer of its own that can be
    // changed.
    std::string modele = (std::filesystem::temp_directory_path() / "transmission-XXXXXX").string();
    // Throws because a constructor can't use the ASSERT macros; without the directory the test has
    // nothing to work on.
    if (!mkdtemp(modele.data())) throw std::runtime_error("mkdtemp");
    chemin = modele;
  }
  ~Dossier() {
    // With an error_code, remove_all reports a failure there instead of throwing out of a
    // destructor.
    std::error_code e;
    std::filesystem::remove_all(chemin, e);
  }
  std::string f(const std::string& nom) const { return chemin + "/" + nom; }
  std::vector<std::string> fichiers() const { return commun::chercher_fichiers(chemin, "*"); }
};

// What a control sends in one go: NULs ahead, two programs between "%" marks, blanks at a line's
// end, three empty lines in a row, and no line end after the last "%".
std::string punch_deux_programmes() {
  return std::string(20, '\0') +
         "%\r\nO0001 (ARBRE)   \r\nN10 G0 X0\r\n\r\n\r\n\r\nN20 M30\r\nO0002 (MOYEU)\r\nM99\r\n%";
}

// Covers the path from received text to files: default cleaning, cutting into programs, naming,
// then writing. The expected files show each step: no NUL, no "%", no trailing blanks, and one
// empty line left out of three.
TEST(Enregistrer, DeuxProgrammesPuisBak) {
  Dossier d;
  Resultat_reception recu;
  recu.reussi = true;
  recu.texte = punch_deux_programmes();
  const Reglages_transmission r = reglages("");
  Enregistrement e = enregistrer_reception(recu, r, d.chemin, quand());
  ASSERT_TRUE(e.reussi) << commun::utf8(e.message);
  EXPECT_EQ(d.fichiers(), (std::vector<std::string>{"O0001.CN", "O0002.CN"}));
  EXPECT_EQ(lire(d.f("O0001.CN")), "O0001 (ARBRE)\r\nN10 G0 X0\r\n\r\nN20 M30\r\n");
  EXPECT_EQ(lire(d.f("O0002.CN")), "O0002 (MOYEU)\r\nM99\r\n");
  EXPECT_EQ(commun::utf8(e.message), "Programmes reçus : O0001.CN, O0002.CN.");
  // The second receive keeps the first in .BAK; the third replaces that .BAK.
  recu.texte = "%\r\nO0002 (MOYEU B)\r\nM99\r\n%";
  e = enregistrer_reception(recu, r, d.chemin, quand());
  ASSERT_TRUE(e.reussi);
  EXPECT_EQ(commun::utf8(e.message), "Programme reçu : O0002.CN. Ancien fichier gardé : O0002.CN.BAK.");
  recu.texte = "%\r\nO0002 (MOYEU C)\r\nM99\r\n%";
  ASSERT_TRUE(enregistrer_reception(recu, r, d.chemin, quand()).reussi);
  // One .BAK at most for a file: the text of the first receive is gone after the third.
  EXPECT_EQ(d.fichiers(), (std::vector<std::string>{"O0001.CN", "O0002.CN", "O0002.CN.BAK"}));
  EXPECT_EQ(lire(d.f("O0002.CN")), "O0002 (MOYEU C)\r\nM99\r\n");
  EXPECT_EQ(lire(d.f("O0002.CN.BAK")), "O0002 (MOYEU B)\r\nM99\r\n");
}

// The punches of the fake control, received as a whole, give the files written by hand.
TEST(Enregistrer, PerforationsDesDonnees) {
  struct Cas {
    const char* perforation;
    const char* reglages;
    std::vector<std::string> fichiers;
  };
  for (const Cas& c :
       std::vector<Cas>{{"perforation_deux.recu", "", {"O0001.CN", "O0002.CN"}},
                        {"perforation_sinumerik.recu", "reception_fin=silence", {"AXE_SPF.CN", "BRIDE_MPF.CN"}}}) {
    Dossier d;
    const std::string punch = lire_attendu(donnees() + "/" + c.perforation).octets;
    Commande_scriptee s;
    // The bytes come 7 at a time, 0.07 s apart, so a line end or a header can be split between two
    // reads. The gaps stay far below the silence that would end the receive.
    for (size_t i = 0; i < punch.size(); i += 7) s.envois.push_back({1 + i * 0.01, punch.substr(i, 7)});
    const Reglages_transmission r = reglages(c.reglages);
    const Resultat_reception recu = recevoir(s.port(), r, commun::sans_avancement());
    ASSERT_TRUE(recu.reussi) << commun::utf8(recu.message);
    const Enregistrement e = enregistrer_reception(recu, r, d.chemin, quand());
    ASSERT_TRUE(e.reussi) << commun::utf8(e.message);
    EXPECT_EQ(d.fichiers(), c.fichiers);
    // The last 3 characters, ".CN", are taken off: O0001.CN is compared with recu_O0001.attendu.
    for (const std::string& f : c.fichiers)
      EXPECT_EQ(lire(d.f(f)), lire_attendu(donnees() + "/recu_" + f.substr(0, f.size() - 3) + ".attendu").octets) << f;
  }
}

// A file whose name differs only by its case counts as the same program. Otherwise a file system
// that tells cases apart would end up with both o0003.cn and O0003.CN. The file keeps its own
// spelling, and so does its .BAK.
TEST(Enregistrer, FichierDejaLaSansCasse) {
  Dossier d;
  ASSERT_TRUE(commun::ecrire_fichier(d.f("o0003.cn"), "ancien").ok());
  EXPECT_EQ(fichier_du_programme(d.chemin, "O0003"), d.f("o0003.cn"));
  EXPECT_EQ(fichier_du_programme(d.chemin, "O0004"), d.f("O0004.CN"));
  const Enregistrement e = enregistrer_programmes({{"O0003", "O0003\r\n"}}, d.chemin);
  ASSERT_TRUE(e.reussi);
  EXPECT_EQ(lire(d.f("o0003.cn.BAK")), "ancien");
  EXPECT_EQ(lire(d.f("o0003.cn")), "O0003\r\n");
}

// A receive that failed is not cleaned or cut into programs: the NULs, the "%" and the blank after
// O0001 are still in the file. It gets a dated name of its own, so it can't replace a good
// O0001.CN with half a program.
TEST(Enregistrer, EchecGardeToutTelQuel) {
  Dossier d;
  Resultat_reception recu;
  recu.arrete = true;
  recu.texte = std::string("\0\0%\r\nO0001 \r\nN10", 16);
  recu.message = cp850("Réception arrêtée après 16 octets.");
  Enregistrement e = enregistrer_reception(recu, reglages(""), d.chemin, quand());
  EXPECT_FALSE(e.reussi);
  ASSERT_EQ(e.fichiers.size(), 1u);
  EXPECT_EQ(e.fichiers[0], d.f("RECU_echec_20240507_140309.CN"));
  EXPECT_EQ(lire(e.fichiers[0]), recu.texte);
  EXPECT_EQ(commun::utf8(e.message),
            "Réception arrêtée après 16 octets. Ce qui a été reçu est gardé tel quel dans "
            "RECU_echec_20240507_140309.CN.");
  // The same second again: another name, never over the first.
  e = enregistrer_reception(recu, reglages(""), d.chemin, quand());
  ASSERT_EQ(e.fichiers.size(), 1u);
  EXPECT_EQ(e.fichiers[0], d.f("RECU_echec_20240507_140309_2.CN"));
  // Nothing received: nothing written.
  Resultat_reception vide;
  vide.message = cp850("Rien n'a été reçu en 8 s.");
  e = enregistrer_reception(vide, reglages(""), d.chemin, quand());
  EXPECT_TRUE(e.fichiers.empty());
  // The two files of the failed receives; the empty one added none.
  EXPECT_EQ(d.fichiers().size(), 2u);
}

TEST(Enregistrer, DossierImpossible) {
  // The folder doesn't exist, so the write fails. The message must give the full path, as the name
  // of the program alone wouldn't tell where it was meant to go.
  const Enregistrement e = enregistrer_programmes({{"O1", "O1\r\n"}}, "/nulle/part");
  EXPECT_FALSE(e.reussi);
  EXPECT_NE(commun::utf8(e.message).find("/nulle/part/O1.CN"), std::string::npos) << commun::utf8(e.message);
  // The folder given by the caller is used unless reception_dossier is set, which then wins.
  EXPECT_EQ(dossier_reception(reglages(""), "/atelier/tour"), "/atelier/tour");
  EXPECT_EQ(dossier_reception(reglages("reception_dossier=/atelier/recus"), "/atelier/tour"), "/atelier/recus");
}

// ---- round trip -----------------------------------------------------------------------

struct Cas_retour {
  const char* nom;
  std::string envoye, recu;
  bool identiques;
  size_t ligne;
  const char* message;  // UTF-8
};
void PrintTo(const Cas_retour& c, std::ostream* os) { *os << c.nom; }

class Retour : public ::testing::TestWithParam<Cas_retour> {};

TEST_P(Retour, Comparaison) {
  const Cas_retour& c = GetParam();
  const Aller_retour a = comparer_aller_retour(c.envoye, c.recu);
  EXPECT_EQ(a.identiques, c.identiques);
  EXPECT_EQ(a.ligne, c.ligne);
  EXPECT_EQ(commun::utf8(a.message), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Retour,
    ::testing::Values(
        Cas_retour{"identiques_malgre_la_ligne", "O1 (A)\nN10 X1\nM30",
                   std::string("\0\0%\r\r\nO1 (A)   \r\r\nN10 X1\r\r\n\r\r\nM30\r\r\n%\0", 38), true, 0,
                   "Le programme revenu est celui envoyé : 15 octets, 3 lignes."},
        Cas_retour{"un_caractere_change", "O1\r\n\r\nN10 X1.5\r\nM30\r\n", "%\nO1\nN10 X1.6\nM30\n%", false, 3,
                   "Le programme revenu diffère à la ligne 3 : envoyée « N10 X1.5 », revenue « N10 X1.6 » (13 octets "
                   "envoyés, 13 octets revenus)."},
        Cas_retour{"coupe", "O1\nN10\nM30\n", "%\nO1\nN10\n", false, 3,
                   "Le programme revenu s'arrête avant la ligne 3 (8 octets envoyés, 5 octets revenus)."},
        Cas_retour{"en_plus", "O1\nM30\n", "O1\nM30\nM30\n", false, 3,
                   "Le programme revenu a des lignes en plus après la fin du programme envoyé (5 octets envoyés, 8 "
                   "octets revenus)."},
        Cas_retour{"blancs_en_tete_comptent", "O1\nN10 X1\n", "O1\n N10 X1\n", false, 2,
                   "Le programme revenu diffère à la ligne 2 : envoyée « N10 X1 », revenue «  N10 X1 » (8 octets "
                   "envoyés, 9 octets revenus)."}));

// ---- the log --------------------------------------------------------------------------

TEST(Journal, LignesEtTaille) {
  Dossier d;
  const std::string f = d.f("etat/quelmar/transmission.log");
  Ligne_journal l{quand(),
                  "QUEL_TOUR",
                  cp850("réception"),
                  "/atelier/O0001.CN\tO0002.CN",
                  1234,
                  cp850("Programmes reçus :\nO0001.CN.")};
  ASSERT_TRUE(journaliser(f, l));
  EXPECT_EQ(lire(f),
            "2024-05-07 14:03:09\tQUEL_TOUR\tréception\t/atelier/O0001.CN O0002.CN\t1234\tProgrammes reçus : "
            "O0001.CN.\n");
  struct stat st;
  ASSERT_EQ(stat(d.f("etat/quelmar").c_str(), &st), 0);
  // The folders are made on the first write; this one must be open to its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Past the limit the oldest half goes; the log stays under it and ends with the last line.
  for (int k = 0; k < 200; ++k) {
    l.octets = static_cast<size_t>(k);
    ASSERT_TRUE(journaliser(f, l, 4000));
  }
  const std::string contenu = lire(f);
  EXPECT_LE(contenu.size(), 4000u);
  // Cutting must leave a good part of the log, not start it over from the last line.
  EXPECT_GE(contenu.size(), 1500u);
  EXPECT_NE(contenu.find("\t199\t"), std::string::npos);
  EXPECT_EQ(contenu.find("\t100\t"), std::string::npos);
  EXPECT_EQ(contenu.find("2024"), 0u);  // whole lines only
  EXPECT_EQ(contenu.back(), '\n');
}

// The environment belongs to the whole process, so the old value is copied first, as setenv may
// make the pointer from getenv stale, and is put back at the end. The EXPECT macros don't leave
// the test early, so that last step is reached.
TEST(Journal, Emplacement) {
  const char* avant_etat = std::getenv("XDG_STATE_HOME");
  const std::string garde = avant_etat ? avant_etat : "";
  setenv("XDG_STATE_HOME", "/srv/etat/", 1);
  EXPECT_EQ(fichier_journal(), "/srv/etat/quelmar/transmission.log");
  setenv("XDG_STATE_HOME", "relatif", 1);  // not absolute: ignored
  const char* maison = std::getenv("HOME");
  if (maison && maison[0] == '/') {
    EXPECT_EQ(fichier_journal(), std::string(maison) + "/.local/state/quelmar/transmission.log");
  }
  if (avant_etat)
    setenv("XDG_STATE_HOME", garde.c_str(), 1);
  else
    unsetenv("XDG_STATE_HOME");
}

// ---- real ports -----------------------------------------------------------------------

TEST(Ports, Refus) {
  Dossier d;
  ASSERT_TRUE(commun::ecrire_fichier(d.f("fichier"), "x").ok());
  struct Cas {
    std::string port, message;
  };
  // A port that refuses connections: one just closed.
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t l = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);
  const std::string libre = std::to_string(ntohs(a.sin_port));
  close(s);
  // From a missing device to an unknown host, each row is a different cause with its own message.
  // The names under .invalid are reserved and never resolve, so that row needs no network. The
  // settings are filled directly and not read from text, so these ports reach ouvrir_port as they
  // are.
  for (const Cas& c : std::vector<Cas>{
           {"/dev/ttyQUELMAR9", "Le port /dev/ttyQUELMAR9 n'existe pas."},
           {d.f("fichier"), "Le port " + d.f("fichier") + " n'est pas un port série."},
           {"tcp:127.0.0.1:" + libre,
            "La connexion à 127.0.0.1:" + libre +
                " a été refusée : rien n'y écoute (serveur de port série éteint, ou autre port ?)."},
           {"tcp:127.0.0.1", "Le port tcp:127.0.0.1 n'est pas de la forme tcp:HÔTE:PORT (PORT de 1 à 65535)."},
           {"tcp:hote:70000", "Le port tcp:hote:70000 n'est pas de la forme tcp:HÔTE:PORT (PORT de 1 à 65535)."},
           {"tcp:hote.invalid:4001", "L'hôte hote.invalid est inconnu (tcp:hote.invalid:4001)."}}) {
    Reglages_transmission r;
    r.port = c.port;
    const Ouverture o = ouvrir_port(r, 2);
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(commun::utf8(o.message), c.message);
  }
  // The permission message names the group (only to be seen when not root).
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(d.f("fichier").c_str(), 0), 0);
    Reglages_transmission r;
    r.port = d.f("fichier");
    EXPECT_NE(commun::utf8(ouvrir_port(r).message).find("groupe dialout"), std::string::npos);
  }
}

// The prefix is read in any case, and the brackets around an IPv6 address are taken off, as its
// own colons would otherwise hide where the port starts. An empty host, port 0, a port with a
// letter and a device path are refused.
TEST(Ports, AdresseTcp) {
  std::string h, p;
  EXPECT_TRUE(lire_adresse_tcp("tcp:192.168.0.9:4001", h, p));
  EXPECT_EQ(h, "192.168.0.9");
  EXPECT_EQ(p, "4001");
  EXPECT_TRUE(lire_adresse_tcp("TCP:[fe80::1]:23", h, p));
  EXPECT_EQ(h, "fe80::1");
  EXPECT_FALSE(lire_adresse_tcp("tcp::23", h, p));
  EXPECT_FALSE(lire_adresse_tcp("tcp:h:0", h, p));
  EXPECT_FALSE(lire_adresse_tcp("tcp:h:4x", h, p));
  EXPECT_FALSE(lire_adresse_tcp("/dev/ttyS0", h, p));
}

// A pty stands for the line: raw settings, the lock, bytes both ways.
TEST(Ports, Pty) {
  int maitre = -1, esclave = -1;
  char nom[256];
  ASSERT_EQ(openpty(&maitre, &esclave, nom, nullptr, nullptr), 0);
  // ouvrir_port opens this end itself by its name; the test keeps only the other end, which plays
  // the control.
  close(esclave);
  Reglages_transmission r =
      reglages("vitesse=115200 bits=7 parite=paire arret=1 reception_fin=silence reception_silence=0.5");
  // Set after the text is read, since the name of the pty is known only at run time.
  r.port = nom;
  Ouverture o = ouvrir_port(r);
  ASSERT_TRUE(o.ok()) << commun::utf8(o.message);
  // Busy for a second opening.
  EXPECT_EQ(commun::utf8(ouvrir_port(r).message),
            "Le port " + std::string(nom) + " est occupé par un autre programme.");

  const Envoi e = preparer_envoi("O1\nM30\n", r);
  ASSERT_TRUE(envoyer(o.port, e, r, commun::sans_avancement()).reussi);
  std::string lu;
  char tampon[256];
  pollfd pf{maitre, POLLIN, 0};
  // The bytes may come in several pieces, so they are gathered until all are there. If 2 s pass
  // with nothing new, the loop ends and the comparison below shows what is missing.
  while (lu.size() < e.octets.size() && poll(&pf, 1, 2000) > 0) {
    const ssize_t n = read(maitre, tampon, sizeof tampon);
    if (n <= 0) break;
    lu.append(tampon, static_cast<size_t>(n));
  }
  EXPECT_EQ(lu, e.octets);

  const std::string punch = "%\nO2\nM30\n%\n";
  // Written before recevoir is called: the bytes wait in the terminal until they are read, so no
  // thread is needed.
  ASSERT_EQ(write(maitre, punch.data(), punch.size()), static_cast<ssize_t>(punch.size()));
  const Resultat_reception recu = recevoir(o.port, r, commun::sans_avancement(), nullptr, 5);
  EXPECT_TRUE(recu.reussi) << commun::utf8(recu.message);
  // The end is by silence here, so the LF after the last "%" is part of the text; the "%" rule
  // would have stopped just before it.
  EXPECT_EQ(recu.texte, punch);
  o.port.fermer();
  // Closed, it can be opened again; the other end gone, a read says so.
  Ouverture encore = ouvrir_port(r);
  ASSERT_TRUE(encore.ok()) << commun::utf8(encore.message);
  close(maitre);
  char c;
  // With the other end closed the terminal hangs up. The port must give this as an error and not
  // as 0, which a read also returns when nothing came in time and which would leave a receive
  // waiting.
  EXPECT_EQ(encore.port.lire(&c, 1, 1), -ECONNRESET);
  encore.port.fermer();
}

}  // namespace
