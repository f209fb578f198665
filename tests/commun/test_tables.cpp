// Tables of cases for the shared helpers: the whole code page, the numeric forms on
// ties and carries, line ends, DOS patterns and the failures of an atomic write.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/lignes.h"
#include "commun/nombres.h"
#include "soutien/soutien.h"

using namespace commun;
namespace fs = std::filesystem;

namespace {

// Every name of a directory, hidden ones included, sorted.
std::vector<std::string> tout_le_repertoire(const std::string& rep) {
  // The order in which a directory is iterated is unspecified, so the names are sorted to compare
  // with a fixed list. The sort is by byte, with capitals before small letters.
  std::vector<std::string> noms;
  for (const auto& e : fs::directory_iterator(rep)) noms.push_back(e.path().filename().string());
  std::sort(noms.begin(), noms.end());
  return noms;
}

}  // namespace

// ---- code page 850

TEST(Page850, OctetsConnus) {
  // Points known in advance, from ASCII to the box drawing and the no-break space at 0xFF, so that
  // a table wrong in the same way in both directions is still caught.
  struct Cas {
    unsigned char octet;
    char32_t point;
  } cas[] = {
      {0x41, U'A'},    {0x7F, 0x7F},    {0x80, U'Ç'},    {0x82, U'é'},    {0x85, U'à'},
      {0x87, U'ç'},    {0x8A, U'è'},    {0x90, U'É'},    {0x9F, U'ƒ'},    {0xB7, U'À'},
      {0xB0, U'░'},    {0xC9, U'╔'},    {0xD4, U'È'},    {0xD5, U'ı'},    {0xE1, U'ß'},
      {0xE9, U'Ú'},    {0xF2, U'‗'},    {0xF5, U'§'},    {0xF8, U'°'},    {0xFE, U'■'},
      {0xFF, 0x00A0},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(unicode_de(c.octet), c.point) << std::hex << int(c.octet);
    EXPECT_EQ(cp850_de(c.point), c.octet) << std::hex << int(c.octet);
  }
}

// Each byte must come back from its character, the bytes below 0x80 must stand for themselves, and
// no character may appear twice.
TEST(Page850, LaTableEstUneBijection) {
  std::vector<char32_t> vus;
  for (int b = 0; b < 256; ++b) {
    char32_t p = unicode_de(static_cast<unsigned char>(b));
    if (b < 0x80) {
      EXPECT_EQ(p, char32_t(b));
    }
    EXPECT_EQ(cp850_de(p), b) << b;
    vus.push_back(p);
  }
  std::sort(vus.begin(), vus.end());
  // After the sort, equal characters would be neighbours, so finding no equal pair means all 256
  // differ.
  EXPECT_EQ(std::adjacent_find(vus.begin(), vus.end()), vus.end());
  for (char32_t absent : {char32_t(0x20AC), char32_t(0x0153), char32_t(0x00A9 + 0x1000), char32_t(0xFFFD),
                          char32_t(0x10FFFF), char32_t(0x110000)})
    EXPECT_EQ(cp850_de(absent), -1) << std::hex << unsigned(absent);
}

TEST(Page850, Utf8MalFormeRefuseSansToucherLaSortie) {
  const char* mauvais[] = {
      "\x80",              // continuation alone
      "a\xE2\x82",         // cut short
      "\xE0\x80\xAF",      // overlong "/"
      "\xC1\xBF",          // overlong
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xC3\x28",          // bad continuation
      "\xF0\x9F\x98\x80",  // well formed, but no such character in the page
  };
  for (const char* t : mauvais) {
    // A known content, to see that a refused conversion leaves the output alone even when, as in
    // the second case, a valid letter comes before the fault.
    std::string s = "avant";
    EXPECT_FALSE(vers_cp850(t, s)) << t;
    EXPECT_EQ(s, "avant");
  }
  // A malformed sequence gives one question mark for each of its bytes, here three, and reading
  // resumes at the x.
  EXPECT_EQ(cp850("\xE0\x80\xAF" "x"), "???x");
  // Box drawing takes three UTF-8 bytes and comes back as one CP850 byte.
  EXPECT_EQ(utf8("\xC9\xCD\xBB"), "╔═╗");
  EXPECT_EQ(cp850("╔═╗ « » ± ²"), "\xC9\xCD\xBB \xAE \xAF \xF1 \xFD");
}

// The expected capital is worked out from the Unicode points, independently of the function
// tested: é is U+00E9, less 0x20 is U+00C9, É, so byte 0x82 must give 0x90.
TEST(Page850, MajusculesSelonUnicode) {
  // In Latin-1 a capital is its small letter less 0x20 (not for ÷ and ÿ). Every small
  // letter of the page whose capital the page also holds must be raised; nothing else moves.
  for (int b = 0; b < 256; ++b) {
    char32_t p = unicode_de(static_cast<unsigned char>(b));
    int attendu = b;
    if (p >= U'a' && p <= U'z') attendu = cp850_de(p - 0x20);
    // 0xF7 is the division sign; less 0x20 it would become the multiplication sign, which is no
    // capital. The test on cp850_de keeps a -1 from being taken as the expected byte.
    if (p >= 0xE0 && p <= 0xFE && p != 0xF7 && cp850_de(p - 0x20) >= 0) attendu = cp850_de(p - 0x20);
    EXPECT_EQ(majuscule(static_cast<unsigned char>(b)), attendu) << std::hex << b;
  }
  struct Paire {
    const char* petite;
    // The same rule in readable pairs, followed by characters that must stay as they are, one of
    // them already a capital.
    const char* grande;
  } paires[] = {{"é", "É"}, {"à", "À"}, {"è", "È"}, {"ç", "Ç"}, {"ü", "Ü"}, {"ú", "Ú"},
                {"ê", "Ê"}, {"î", "Î"}, {"ô", "Ô"}, {"û", "Û"}, {"ñ", "Ñ"}, {"æ", "Æ"},
                {"ÿ", "ÿ"}, {"ß", "ß"}, {"µ", "µ"}, {"ƒ", "ƒ"}, {"ı", "ı"}, {"É", "É"}};
  for (const auto& p : paires) EXPECT_EQ(majuscules(cp850(p.petite)), cp850(p.grande)) << p.petite;
  EXPECT_EQ(majuscules_ascii(cp850("x#é[1,2]")), cp850("X#é[1,2]"));
}

// ---- numbers

TEST(Nombre, ValeurTable) {
  // Spaces and tabs are skipped before the number but end it once begun: "1 2" gives 1 and " . 5"
  // gives 0. A second sign or the x of "0x10" also ends the reading.
  struct Cas {
    const char* t;
    double v;
  } cas[] = {
      {"  -0.5", -0.5}, {"\t3", 3},   {"12abc", 12},   {"1 2", 1},     {"--1", 0},
      {"+.5", 0.5},     {"0x10", 0},  {"1e5", 1},      {"-0", 0},      {" . 5", 0},
      {"007.250", 7.25}, {"-12,75", -12}, {"400]", 400}, {"3.14159265358979", 3.14159265358979},
  };
  for (const auto& c : cas) EXPECT_DOUBLE_EQ(valeur(c.t), c.v) << c.t;
  // Thirty digits exceed a 64-bit integer, so the value has to be built up in floating point.
  EXPECT_DOUBLE_EQ(valeur(std::string(30, '9')), 1e30);
}

// Doubles keep 15 significant digits: 0.1 + 0.2 carries an error near the 17th and shows as .3,
// while 123456789012345678 is rounded at the 15th and filled out with zeros, without an exponent.
TEST(Nombre, FormeStandardDouble) {
  struct Cas {
    double v;
    const char* t;
  } cas[] = {
      {2.0, " 2"},
      {100.0, " 100"},
      {-0.5, "-.5"},
      {1e-10, " .0000000001"},
      {0.1 + 0.2, " .3"},
      {static_cast<double>(0.1f), " .100000001490116"},
      // A tie on the 16th digit goes up, away from zero.
      {1000000000000005.0, " 1000000000000010"},
      {-1000000000000005.0, "-1000000000000010"},
      {1000000000000004.0, " 1000000000000000"},
      // Rounding carries into a new leading digit.
      {0.000999999999999999999, " .001"},
      {999999999999999.7, " 1000000000000000"},
      {123456789012345678.0, " 123456789012346000"},
      {12345.678901234567, " 12345.6789012346"},
  };
  for (const auto& c : cas) EXPECT_EQ(forme_standard(c.v), c.t) << c.t;
}

// Floats keep 7 significant digits: 16777215 has eight, its last 5 rounds up, and the result is
// 16777220. Large values are written out with zeros, not with an exponent.
TEST(Nombre, FormeStandardSimple) {
  struct Cas {
    float v;
    const char* t;
  } cas[] = {
      {0.1f, " .1"},           {-2.5f, "-2.5"},        {1e-5f, " .00001"},
      {10000005.f, " 10000010"},  // exact tie on the 8th digit
      {16777215.f, " 16777220"},
      {123456789.f, " 123456800"}, {3.4028235e38f, " 340282300000000000000000000000000000000"},
  };
  for (const auto& c : cas) EXPECT_EQ(forme_standard(c.v), c.t) << c.t;
  // Letter offsets of an advance of 7 units at the scale 0.1, all in single precision.
  const float pas = 7.0f * 0.1f;
  // The expected offsets hold only if the value stays a float. The product 7 * 0.1 is stored as
  // about 0.69999998808, which gives .7 at 7 digits but would give .699999988079071 if passed on
  // as a double.
  const char* decalages[] = {"0", ".7", "1.4", "2.1", "2.8", "3.5", "4.2", "4.9", "5.6", "6.3", "7"};
  for (int i = 0; i <= 10; ++i) {
    float d = static_cast<float>(i) * pas;
    EXPECT_EQ(forme_standard_sans_signe(d), decalages[i]) << i;
  }
  // The variant without sign drops the minus as well as the leading space, so only the magnitude
  // is left.
  EXPECT_EQ(forme_standard_sans_signe(-0.25f), ".25");
  EXPECT_EQ(forme_standard_sans_signe(0.0), "0");
}

// Also 7 significant digits: 1.0000001 comes out as 1 and 16777216 as 16777220. Negative zero
// loses its sign.
TEST(Nombre, FormatGeneralTable) {
  struct Cas {
    float v;
    const char* t;
  } cas[] = {
      {0.001f, "0.001"},   {0.3f, "0.3"},           {-0.0f, "0"},
      {123.456f, "123.456"}, {1.0000001f, "1"},     {16777216.f, "16777220"},
      {1e20f, "100000000000000000000"},             {-0.000125f, "-0.000125"},
      {2.0f / 3.0f, "0.6666667"},
  };
  for (const auto& c : cas) EXPECT_EQ(format_general(c.v), c.t) << c.t;
}

TEST(Nombre, Entier) {
  EXPECT_EQ(entier(0), "0");
  EXPECT_EQ(entier(-32768), "-32768");
  // The smallest value has no positive counterpart in the type, so a conversion that first negated
  // the number would overflow here.
  EXPECT_EQ(entier(LLONG_MIN), "-9223372036854775808");
}

// ---- lines

TEST(Ligne, FinsDeLigne) {
  using V = std::vector<std::string_view>;
  struct Cas {
    std::string_view texte;
    V lignes;
  } cas[] = {
      {"", {}},
      {"a", {"a"}},
      {"\r\n", {""}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\n\n", {"", ""}},
      {"N10 G0\r\nN20 G1\r\nN30", {"N10 G0", "N20 G1", "N30"}},
  };
  // The cutter and the line reader are checked on the same texts and must agree, including on
  // whether a last line without an end counts.
  for (const auto& c : cas) {
    EXPECT_EQ(decouper_lignes(c.texte), c.lignes) << c.texte;
    Lecteur_lignes l(c.texte);
    V lues;
    while (!l.fin()) lues.push_back(l.ligne());
    EXPECT_EQ(lues, c.lignes) << c.texte;
    // Reading past the end gives an empty line and leaves the reader at its end, so a caller tells
    // an empty line from the end by asking fin first.
    EXPECT_EQ(l.ligne(), "");
    EXPECT_TRUE(l.fin());
  }
}

// The line end a text uses, and a text written with another one.
TEST(Ligne, FinDuTexteEtConversion) {
  // The first line end found decides the style of the text, whatever follows: "N10\nN20\r\n"
  // counts as LF. A text without any gets CR LF, and converting it adds none.
  struct Cas {
    std::string_view texte;
    std::string_view fin;      // the text's own
    std::string_view en_lf;    // every line end as LF
    std::string_view en_crlf;  // every line end as CR LF
  } cas[] = {
      {"", "\r\n", "", ""},
      {"N10 G0", "\r\n", "N10 G0", "N10 G0"},
      {"N10\nN20\r\n", "\n", "N10\nN20\n", "N10\r\nN20\r\n"},
      {"N10\r\nN20\n", "\r\n", "N10\nN20\n", "N10\r\nN20\r\n"},
      {"N10\rN20\r\n", "\r", "N10\nN20\n", "N10\r\nN20\r\n"},
      {"N10\r", "\r", "N10\n", "N10\r\n"},
      {"\n\r\r\n", "\n", "\n\n\n", "\r\n\r\n\r\n"},   // LF CR is two line ends
      {"\r\r\n", "\r", "\n\n", "\r\n\r\n"},
  };
  for (const auto& c : cas) {
    // Prints the text with its control characters escaped; printed raw, a CR or an LF would garble
    // the failure message.
    SCOPED_TRACE(testing::PrintToString(std::string(c.texte)));
    EXPECT_EQ(fin_ligne_du_texte(c.texte), c.fin);
    EXPECT_EQ(avec_fins_ligne(c.texte, "\n"), c.en_lf);
    EXPECT_EQ(avec_fins_ligne(c.texte, "\r\n"), c.en_crlf);
  }
  // Where each line end starts and how long it is.
  const std::string_view t = "a\r\nb\nc\rd";
  // Positions in t: a 0, CR 1, LF 2, b 3, LF 4, c 5, CR 6, d 7. The search returns where the end
  // starts, and adding its length, 1 + 2 = 3, gives the start of the next line, which is the
  // position passed to the next search.
  EXPECT_EQ(chercher_fin_ligne(t), 1u);
  EXPECT_EQ(longueur_fin_ligne(t, 1), 2u);
  EXPECT_EQ(longueur_fin_ligne(t, 2), 1u);  // the LF of a CR LF, read on its own
  EXPECT_EQ(chercher_fin_ligne(t, 3), 4u);
  EXPECT_EQ(longueur_fin_ligne(t, 4), 1u);
  EXPECT_EQ(chercher_fin_ligne(t, 5), 6u);
  EXPECT_EQ(longueur_fin_ligne(t, 6), 1u);
  // With no line end left, the search gives the size of the text, so the last line runs from 7 to
  // 8.
  EXPECT_EQ(chercher_fin_ligne(t, 7), t.size());
  // A length of 0 means that no line end starts there, which also holds for the position just past
  // the text.
  EXPECT_EQ(longueur_fin_ligne(t, 0), 0u);
  EXPECT_EQ(longueur_fin_ligne(t, t.size()), 0u);
}

// Blanks around an item go, tabs included, but those inside stay, as in "A X0Y0-X2Y6". A comma
// just before a line end leaves an empty item between the two: "a,\r\nb" has three.
TEST(Ligne, Elements) {
  using V = std::vector<std::string_view>;
  struct Cas {
    std::string_view texte;
    V elements;
  } cas[] = {
      {"  5 , 7\r\n2", {"5", "7", "2"}},
      {"a,\r\nb", {"a", "", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"\tx\t, y \n z", {"x", "y", "z"}},
      {"a,b\rc\r\n", {"a", "b", "c"}},
      {"BATON, 6 ,9\r\nA X0Y0-X2Y6\r\n", {"BATON", "6", "9", "A X0Y0-X2Y6"}},
  };
  for (const auto& c : cas) {
    Lecteur_lignes l(c.texte);
    V lus;
    while (!l.fin()) lus.push_back(l.element());
    EXPECT_EQ(lus, c.elements) << c.texte;
  }
  // A line read after an item takes the rest of its line.
  Lecteur_lignes l("5,6 7\r\nL");
  EXPECT_EQ(l.element(), "5");
  EXPECT_EQ(l.ligne(), "6 7");
  EXPECT_EQ(l.ligne(), "L");
}

// Only spaces are removed here; tabs stay, unlike in the items read by Lecteur_lignes.
TEST(Ligne, SansBlancs) {
  struct Cas {
    std::string_view s, debut, fin, les_deux;
  } cas[] = {
      {"", "", "", ""},
      {"   ", "", "", ""},
      {" a b ", "a b ", " a b", "a b"},
      {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},
      {"x", "x", "x", "x"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(sans_blancs_debut(c.s), c.debut);
    EXPECT_EQ(sans_blancs_fin(c.s), c.fin);
    EXPECT_EQ(sans_blancs(c.s), c.les_deux);
  }
}

// ---- files

TEST(Fichier, NomComplet) {
  // Exactly one slash joins the two parts, whether or not the directory already ends with one, and
  // an empty directory leaves the name relative.
  struct Cas {
    const char *rep, *nom, *complet;
  } cas[] = {{"dir", "f", "dir/f"}, {"dir/", "f", "dir/f"}, {"/", "f", "/f"},
             {"", "f", "f"},        {"a/b/", "c", "a/b/c"}};
  for (const auto& c : cas) EXPECT_EQ(nom_complet(c.rep, c.nom), c.complet);
}

TEST(Fichier, RaisonsEtMessages) {
  std::vector<std::string> vues;
  // Each of these codes must have its own text: not empty, not the general one with the number,
  // convertible to UTF-8 and back, and different from the others.
  for (int code : {ENOENT, EACCES, EROFS, ENOSPC, EDQUOT, EISDIR, ENOTDIR, EMFILE, EFBIG, EIO, ENAMETOOLONG}) {
    std::string r = raison(code);
    EXPECT_FALSE(r.empty());
    EXPECT_EQ(r.find(cp850("erreur système")), std::string::npos) << code;
    std::string u;
    EXPECT_TRUE(vers_cp850(utf8(r), u));
    vues.push_back(r);
  }
  std::sort(vues.begin(), vues.end());
  EXPECT_EQ(std::adjacent_find(vues.begin(), vues.end()), vues.end());
  // These two must have a text as well, but are left out of the comparison above, so they may
  // share one with another code.
  for (int code : {EPERM, ENFILE}) EXPECT_NE(raison(code).find(' '), std::string::npos);
  // A code without a text of its own is reported by its number.
  EXPECT_EQ(raison(9999), cp850("erreur système 9999"));
  EXPECT_EQ(message_ecriture("/x/P.CN", Echec{EACCES}),
            cp850("Le fichier /x/P.CN n'a pas pu être écrit : ") + raison(EACCES) + ".");
  EXPECT_EQ(message_lecture(cp850("É.CN"), Echec{ENOSPC}),
            cp850("Le fichier É.CN n'a pas pu être lu : ") + raison(ENOSPC) + ".");
  // Running out of descriptors, in the process or in the whole system, is told apart from other
  // failures; a code of 0, success, is not one of them.
  for (int code : {EMFILE, ENFILE}) EXPECT_TRUE(Echec{code}.plus_de_canal());
  for (int code : {0, ENOENT, EACCES, ENOSPC}) EXPECT_FALSE(Echec{code}.plus_de_canal());
}

TEST(Fichier, MotifsDos) {
  soutien::Repertoire_temporaire d;
  // Chosen to mislead a pattern: names that differ only by case, an extension one letter too long
  // or too short, no extension, and a file whose name is itself made of stars.
  for (const char* n : {"A.CN", "b.cn", "B.CNX", "prog.cn", "P.C", "abc", "aXbYc", "Z.CN", "a.cn", "**"})
    d.ecrire(n, "x");
  // This directory and the link to it below fit "*.cn" but must not be listed, while the link to a
  // regular file must be: the type is that of the target.
  fs::create_directory(d.chemin("D.CN"));
  fs::create_symlink(d.chemin("abc"), d.chemin("lien.cn"));
  fs::create_symlink(d.chemin("D.CN"), d.chemin("rep.cn"));
  using V = std::vector<std::string>;
  // A question mark stands for exactly one character, so "*.c?" takes A.CN but neither P.C nor
  // B.CNX. Several stars in one pattern work, as in "a*b*c", and case is ignored.
  struct Cas {
    const char* motif;
    V noms;
  } cas[] = {
      // Sorted by name ignoring case; the exact name breaks a tie (A.CN before a.cn).
      {"*.cn", {"A.CN", "a.cn", "b.cn", "lien.cn", "prog.cn", "Z.CN"}},
      {"?.CN", {"A.CN", "a.cn", "b.cn", "Z.CN"}},
      {"a*b*c", {"abc", "aXbYc"}},
      {"*.c?", {"A.CN", "a.cn", "b.cn", "lien.cn", "prog.cn", "Z.CN"}},
      {"p*.c", {"P.C"}},
      {"rien*", {}},
      {"*", {"**", "A.CN", "a.cn", "abc", "aXbYc", "b.cn", "B.CNX", "lien.cn", "P.C", "prog.cn", "Z.CN"}},
  };
  for (const auto& c : cas) EXPECT_EQ(chercher_fichiers(d.repertoire, c.motif), c.noms) << c.motif;
  // A directory that does not exist gives an empty list, the same as one where nothing fits.
  EXPECT_EQ(chercher_fichiers(d.chemin("absent"), "*"), V{});
  // The current directory when none is given.
  EXPECT_EQ(chercher_fichiers("", "p*.c"), V{"P.C"});
  // Both sides are resolved, since the path of the temporary directory may itself go through a
  // link.
  EXPECT_EQ(fs::canonical(repertoire_courant()), fs::canonical(d.repertoire));
}

TEST(Fichier, SousRepertoiresEtNomSansCasse) {
  soutien::Repertoire_temporaire d;
  fs::create_directory(d.chemin("b"));
  fs::create_directory(d.chemin("A"));
  d.ecrire("f", "x");
  d.ecrire("p.ver", "1");
  d.ecrire("P.VER", "2");
  EXPECT_EQ(sous_repertoires(d.repertoire), (std::vector<std::string>{"..", "A", "b"}));
  // The root has no parent, so its list must not offer one.
  std::vector<std::string> racine = sous_repertoires("/");
  EXPECT_TRUE(std::find(racine.begin(), racine.end(), "..") == racine.end());
  // An exact match wins over one that differs by case. When neither is exact, as for p.Ver, the
  // answer is P.VER, the first of the two in byte order.
  EXPECT_EQ(trouver_sans_casse(d.repertoire, "p.ver"), "p.ver");
  EXPECT_EQ(trouver_sans_casse(d.repertoire, "P.VER"), "P.VER");
  EXPECT_EQ(trouver_sans_casse(d.repertoire, "p.Ver"), "P.VER");
  EXPECT_EQ(trouver_sans_casse(d.repertoire, "B"), "");  // a directory is no file
  EXPECT_TRUE(existe(d.chemin("f")));
  EXPECT_FALSE(est_repertoire(d.chemin("f")));
  EXPECT_TRUE(est_repertoire(d.chemin("b")));
  EXPECT_FALSE(existe(d.chemin("g")));
}

TEST(Fichier, LectureOctetPourOctet) {
  soutien::Repertoire_temporaire d;
  // The length is given because the text holds a zero byte, at which a plain literal would be cut.
  // The bytes are 5 for N10 and its line end, then 00, 82, 1A, FF and a lone CR: 10 in all. None
  // may be changed or taken as the end of the file.
  std::string octets("N10\r\n\0\x82\x1a\xff\r", 10);
  d.ecrire("p.cn", octets);
  std::string lu;
  ASSERT_TRUE(lire_fichier(d.chemin("p.cn"), lu).ok());
  EXPECT_EQ(lu, octets);
  EXPECT_TRUE(lire_fichier(d.chemin("p.cn"), lu, octets.size()).ok());
  EXPECT_EQ(lire_fichier(d.repertoire, lu).code, EISDIR);
  EXPECT_EQ(lire_fichier(d.chemin("p.cn/x"), lu).code, ENOTDIR);
  // The two failed reads before this left the earlier content in place.
  EXPECT_EQ(lu, octets);
}

TEST(Fichier, EcritureGardeLesDroitsEtLesLiens) {
  soutien::Repertoire_temporaire d;
  // An unusual mode, so that a file replaced by a new one with default permissions would be
  // noticed.
  std::string ancien = d.ecrire("P.CN", "ancien");
  ::chmod(ancien.c_str(), 0640);
  ASSERT_TRUE(ecrire_fichier(ancien, "nouveau").ok());
  struct stat st;
  ASSERT_EQ(::stat(ancien.c_str(), &st), 0);
  // The mask keeps the permission bits and drops the file type that st_mode also carries.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A new file follows the umask: 0666 without the bits of 027 is 0640. The umask belongs to the
  // whole process, so it is put back before any check can leave the test.
  mode_t masque = ::umask(027);
  Echec e = ecrire_fichier(d.chemin("NEUF.CN"), "x");
  ::umask(masque);
  ASSERT_TRUE(e.ok());
  ASSERT_EQ(::stat(d.chemin("NEUF.CN").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // Through a link: the link stays, its target changes.
  fs::create_symlink(ancien, d.chemin("LIEN.CN"));
  ASSERT_TRUE(ecrire_fichier(d.chemin("LIEN.CN"), "par le lien").ok());
  EXPECT_TRUE(fs::is_symlink(d.chemin("LIEN.CN")));
  EXPECT_EQ(d.lire("P.CN"), "par le lien");

  // A name of the longest length still leaves room for the temporary file.
  std::string long_nom(NAME_MAX, 'L');
  ASSERT_TRUE(ecrire_fichier(d.chemin(long_nom), "long").ok());
  EXPECT_EQ(d.lire(long_nom), "long");
  EXPECT_EQ(tout_le_repertoire(d.repertoire), (std::vector<std::string>{"LIEN.CN", long_nom, "NEUF.CN", "P.CN"}));
}

TEST(Fichier, EcritureRateeNeLaisseRien) {
  soutien::Repertoire_temporaire d;
  d.ecrire("bloc", "un fichier, pas un dossier");
  fs::create_directory(d.chemin("DOSSIER.CN"));
  // Each path fails for a different reason, and the code returned has to be that reason: a file
  // used as a directory, a missing directory, a target that is a directory, and a name one byte
  // too long.
  struct Cas {
    std::string nom;
    int code;
  } cas[] = {
      {d.chemin("bloc/P.CN"), ENOTDIR},
      {d.chemin("absent/P.CN"), ENOENT},
      {d.chemin("DOSSIER.CN"), EISDIR},
      {d.chemin(std::string(NAME_MAX + 1, 'L')), ENAMETOOLONG},
  };
  for (const auto& c : cas) EXPECT_EQ(ecrire_fichier(c.nom, "x").code, c.code) << c.nom;
  EXPECT_EQ(d.lire("bloc"), "un fichier, pas un dossier");
  // The failed writes must leave no temporary file, neither inside the directory aimed at nor
  // beside it, as the next lines check.
  EXPECT_TRUE(fs::is_empty(d.chemin("DOSSIER.CN")));
  EXPECT_EQ(tout_le_repertoire(d.repertoire), (std::vector<std::string>{"DOSSIER.CN", "bloc"}));
}

// Judged from the permission bits, for root too.
TEST(Fichier, RepertoireEnLectureSeule) {
  soutien::Repertoire_temporaire d;
  std::string cible = d.ecrire("P.CN", "ancien");
  ::chmod(d.repertoire.c_str(), 0555);
  // The result is kept and the directory made writable again before the checks, so that a failure
  // cannot leave a directory that resists removal.
  Echec e = ecrire_fichier(cible, "nouveau");
  ::chmod(d.repertoire.c_str(), 0755);
  // The file itself is writable; it is the directory that refuses, since saving creates a
  // temporary file in it. The system would let root through, so the refusal has to come from
  // reading the mode.
  EXPECT_EQ(e.code, EACCES);
  EXPECT_EQ(d.lire("P.CN"), "ancien");
  EXPECT_EQ(tout_le_repertoire(d.repertoire), std::vector<std::string>{"P.CN"});
}

// A file the user may not write is refused before anything is written, root included;
// the link and the file's bits stay as they were.
TEST(Fichier, FichierProtegeEnEcriture) {
  soutien::Repertoire_temporaire d;
  struct Cas {
    // Only the mode varies: those without the owner's write bit are refused, the last two
    // accepted.
    unsigned droits;
    bool refuse;
  } cas[] = {{0444, true}, {0400, true}, {0000, true}, {0644, false}, {0600, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.droits);
    std::string cible = d.ecrire("P.CN", "ancien");
    ::chmod(cible.c_str(), c.droits);
    // The link of the previous round has to go, or creating it again would fail. On the first
    // round there is none, and remove then does nothing.
    fs::remove(d.chemin("LIEN.CN"));
    fs::create_symlink(cible, d.chemin("LIEN.CN"));
    // The same file by its own name and through the link: the verdict must follow the target's
    // mode, not the link's.
    for (const std::string& nom : {cible, d.chemin("LIEN.CN")}) {
      Echec e = ecrire_fichier(nom, "nouveau");
      // protege tells this refusal from other failures, so that the message can name the cause.
      EXPECT_EQ(e.protege(), c.refuse) << nom;
      EXPECT_EQ(e.ok(), !c.refuse) << nom;
      EXPECT_EQ(d.lire("P.CN"), c.refuse ? "ancien" : "nouveau");
      struct stat st;
      ASSERT_EQ(::stat(cible.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, c.droits);
      EXPECT_TRUE(fs::is_symlink(d.chemin("LIEN.CN")));
      EXPECT_EQ(tout_le_repertoire(d.repertoire), (std::vector<std::string>{"LIEN.CN", "P.CN"}));
    }
    ::chmod(cible.c_str(), 0644);
  }
  // Three forms of the same message: the write-protected file has its own text, a lack of
  // descriptors gives only the short title, and any other failure uses the message of an ordinary
  // write.
  EXPECT_EQ(message_sauvegarde("/x/RO.CN", Echec{ECRITURE_INTERDITE}),
            cp850("Sauvegarde Impossible!\r\nLe fichier /x/RO.CN est protégé en écriture."));
  EXPECT_EQ(message_sauvegarde("/x/P.CN", Echec{EMFILE}), "Sauvegarde Impossible!");
  EXPECT_EQ(message_sauvegarde("/x/P.CN", Echec{ENOSPC}), message_ecriture("/x/P.CN", Echec{ENOSPC}));
}

// A new file is only ever created: an existing name, a link (even one that leads nowhere)
// is refused, and the permissions are those asked whatever the umask.
TEST(Fichier, CreerUnFichierNouveau) {
  soutien::Repertoire_temporaire d;
  d.ecrire("victime", "a garder");
  fs::create_symlink(d.chemin("victime"), d.chemin("LIEN"));
  // A link to nothing: a plain open for creation would follow it and create its target, which is
  // checked below to be still missing.
  fs::create_symlink(d.chemin("nulle-part"), d.chemin("PENDANT"));
  d.ecrire("ANCIEN", "ancien");
  for (const char* n : {"LIEN", "PENDANT", "ANCIEN"})
    EXPECT_EQ(creer_fichier_nouveau(d.chemin(n), "x", 0600).code, EEXIST) << n;
  EXPECT_EQ(d.lire("victime"), "a garder");
  EXPECT_EQ(d.lire("ANCIEN"), "ancien");
  EXPECT_FALSE(fs::exists(d.chemin("nulle-part")));
  EXPECT_EQ(creer_fichier_nouveau(d.chemin("absent/N"), "x", 0600).code, ENOENT);
  // This umask would cut 0640 down to 0600, so the modes checked below hold only if they are set
  // apart from the creation.
  mode_t masque = ::umask(0077);
  // The last mode has no write bit even for the owner, yet the content must be there: the
  // descriptor opened at creation can still write.
  for (unsigned droits : {0600u, 0640u, 0444u}) {
    // to_string writes the mode in decimal, so 0600 gives the name N384; what matters is that each
    // mode has its own name.
    std::string nom = d.chemin("N" + std::to_string(droits));
    ASSERT_TRUE(creer_fichier_nouveau(nom, "N10\r\n", droits).ok());
    struct stat st;
    ASSERT_EQ(::lstat(nom.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, droits);
    EXPECT_EQ(d.lire("N" + std::to_string(droits)), "N10\r\n");
  }
  ::umask(masque);
}

TEST(Fichier, PremiereLigneSeulement) {
  soutien::Repertoire_temporaire d;
  // The line comes without its end, whichever of the three styles it uses, and a line with no end
  // at all is taken whole up to 4096 bytes.
  struct Cas {
    std::string contenu;
    std::string ligne;
  } cas[] = {
      {"' Fraiseuse\r\nDeplacements\r\n", "' Fraiseuse"},
      {"' Tour\nBroche\n", "' Tour"},
      {"' Vieux Mac\rBroche\r", "' Vieux Mac"},
      {"' Sans fin de ligne", "' Sans fin de ligne"},
      {"\r\n' Sans nom\r\n", ""},
      {"", ""},
      {std::string(600, 'x') + "\r\nsuite", std::string(600, 'x')},  // over one read
      {std::string(5000, 'x'), std::string(4096, 'x')},               // cut at the limit
  };
  for (const auto& c : cas) {
    d.ecrire("QUEL_01.DAT", c.contenu);
    // Filled beforehand, so that an empty first line or an empty file has to clear it and not
    // merely leave it alone.
    std::string ligne = "avant";
    ASSERT_TRUE(lire_premiere_ligne(d.chemin("QUEL_01.DAT"), ligne).ok());
    EXPECT_EQ(ligne, c.ligne) << c.contenu.substr(0, 40);
  }
  std::string ligne;
  EXPECT_EQ(lire_premiere_ligne(d.chemin("absent"), ligne).code, ENOENT);
  EXPECT_EQ(lire_premiere_ligne(d.repertoire, ligne).code, EISDIR);
}

// The temporary file an interrupted save left beside a file, when it is newer.
TEST(Fichier, TemporaireDUneSauvegardeInterrompue) {
  soutien::Repertoire_temporaire d;
  std::string piece = d.ecrire("PIECE.CN", "N10\r\n");
  // Sets the times by hand, in seconds from a fixed base, because files written one after the
  // other could carry the same time. The ASSERT inside leaves only this lambda, not the test.
  auto dater = [&](const std::string& nom, int secondes) {
    struct timespec t[2] = {{1700000000 + secondes, 0}, {1700000000 + secondes, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, d.chemin(nom).c_str(), t, 0), 0);
  };
  // The reference age: only a temporary file dated after 100 counts.
  dater("PIECE.CN", 100);
  EXPECT_EQ(temporaire_recent(piece), "");
  d.ecrire(".PIECE.CN.ab12CD", "N10 ancien\r\n");
  dater(".PIECE.CN.ab12CD", 50);  // older: a left-over of no use
  // Seven characters after the last dot where the pattern has six, so it is passed over although
  // it is newer.
  d.ecrire(".PIECE.CN.long123", "x");
  dater(".PIECE.CN.long123", 200);  // not the temporary pattern
  d.ecrire(".AUTRE.CN.ef34GH", "x");
  dater(".AUTRE.CN.ef34GH", 200);
  // The suffix has the right length and the date is recent, so only its being a directory rules it
  // out.
  fs::create_directory(d.chemin(".PIECE.CN.dossie"));
  EXPECT_EQ(temporaire_recent(piece), "");
  d.ecrire(".PIECE.CN.zz99YY", "N10 plus récent\r\n");
  dater(".PIECE.CN.zz99YY", 150);
  d.ecrire(".PIECE.CN.yy88XX", "N10 encore plus\r\n");
  dater(".PIECE.CN.yy88XX", 180);
  // Both candidates are newer than the file, and the later one wins, 180 over 150, although its
  // name sorts first.
  EXPECT_EQ(temporaire_recent(piece), d.chemin(".PIECE.CN.yy88XX"));
  // Without the file itself there is no date to compare with, and the answer is empty.
  EXPECT_EQ(temporaire_recent(d.chemin("ABSENT.CN")), "");
  // The name of a long file is cut in its temporary, as the write makes it.
  std::string long_nom(NAME_MAX, 'L');
  std::string plein = d.ecrire(long_nom, "x");
  dater(long_nom, 100);
  // The dot, NAME_MAX - 8 letters and a suffix of 7 make exactly NAME_MAX, so the search must
  // shorten the name in the same way as the write, or it would miss this file.
  std::string temporaire = "." + std::string(NAME_MAX - 8, 'L') + ".qq11RR";
  d.ecrire(temporaire, "y");
  dater(temporaire, 300);
  EXPECT_EQ(temporaire_recent(plein), d.chemin(temporaire));
}
