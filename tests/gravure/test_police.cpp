// Stroke fonts: reading, the stroke scanner with its messages, the error report.
#include <gtest/gtest.h>

#include "exemple_rapport.h"

#include <regex>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "gravure/police.h"
#include "soutien/soutien.h"

using gravure::Etat_police;
using soutien::c8;

namespace {

// The callbacks, written down in call order.
struct Trace {
  std::string texte;
  // The lambdas hold this, so the Trace must outlive the returned callbacks and stay at the same
  // address. The string_view arguments are copied into texte at once, so the trace does not depend
  // on the lifetime of the scanned line.
  gravure::Rappels_scanner rappels() {
    gravure::Rappels_scanner r;
    r.Caractere_blanc = [this] { texte += "blanc "; };
    r.Deplacement_droit = [this](std::string_view x, std::string_view y) {
      texte += "droit(" + std::string(x) + "," + std::string(y) + ") ";
    };
    r.Deplacement_arc = [this](std::string_view x, std::string_view y, std::string_view rayon,
                               char sens) {
      texte += "arc(" + std::string(x) + "," + std::string(y) + "," + std::string(rayon) + "," +
               sens + ") ";
    };
    // std::string comes first because a literal plus a char would be pointer arithmetic. s is the
    // character that ended the element: "-", a space or "#", or on a syntax failure the one before
    // the reported position.
    r.Fin_element = [this](char s) { texte += std::string("fin(") + s + ") "; };
    return r;
  }
};

// "[code]@pos" for every message of an error text, in order.
std::string codes(const std::string& erreurs) {
  // The wording between code and character varies, hence [^<]*. Codes may be 0' or 0'', and those
  // messages, like [0], give no position, hence the optional group. c8 turns the è into the code
  // page 850 byte that the messages use.
  static const std::regex entete("Erreur \\[([0-9']+)\\][^<]*< . > (?:" + c8("caractère") +
                                 " <([0-9]+)>)?");
  std::string s;
  for (auto it = std::sregex_iterator(erreurs.begin(), erreurs.end(), entete);
       it != std::sregex_iterator(); ++it) {
    s += "[" + (*it)[1].str() + "]";
    if ((*it)[2].matched) s += "@" + (*it)[2].str();
    s += " ";
  }
  return s;
}

// One scanned line with the expected output of Trace and of codes(); both end each item with a
// blank, so the expected texts do as well.
struct Cas_scan {
  const char* ligne;
  const char* rappels;
  const char* erreurs;
};

// Positions count from 1. "L X0Y7-X0Y0-X4" has 14 characters, so the missing Y is reported at 15,
// by [2], [13] and then [16]. The failed element gives no droit or arc, only fin with the
// character before that position, here 4. [0'], [0''] and [17] add no such fin. A single pair can
// pass, as in "I X100Y100#", and ten blanks call blanc once, just as one does.
const Cas_scan CAS_SCAN[] = {
    {"I X2Y0-X2Y7#", "droit(2,0) fin(-) droit(2,7) fin(#) ", ""},
    {"I X2Y0-X2Y7", "droit(2,0) fin(-) fin(7) ", "[4]@12 [11]@12 [16]@12 "},
    {"I X2Y0-X2Y7# ", "droit(2,0) fin(-) droit(2,7) fin(#) ", ""},
    // Two characters after the final "#" are refused rather than scanned on.
    {"I X2Y0-X2Y7#  ", "droit(2,0) fin(-) droit(2,7) fin(#) ", "[17]@13 "},
    {"I X2Y0#X2Y7#", "droit(2,0) fin(#) ", "[17]@8 "},
    {"A X1Y2-X3", "", "[0'] "},
    {"AB X1Y2-X3Y4#", "", "[0''] "},
    {"L X0Y7-X0Y0-X4", "droit(0,7) fin(-) droit(0,0) fin(-) fin(4) ", "[2]@15 [13]@15 [16]@15 "},
    {"O X2Y0-X2Y4R2", "droit(2,0) fin(-) fin(2) ", "[6]@14 [9]@14 [16]@14 "},
    {"P X1.5Y0-X1.5Y2.25#", "droit(1.5,0) fin(-) droit(1.5,2.25) fin(#) ", ""},
    {"P X2.5.1Y0-X1Y2#", "droit(2.5.1,0) fin(-) droit(1,2) fin(#) ", ""},
    {"P X.5Y0-X1Y2#", "fin( ) ", "[14]@3 [16]@3 "},
    {"A X0Y0-X2Y7-X4Y0R2-X1Y3#", "droit(0,0) fin(-) droit(2,7) fin(-) fin(2) ", "[9]@19 [16]@19 "},
    {"T X0Y7-X4Y7 X2Y7-X2Y0#",
     "droit(0,7) fin(-) droit(4,7) fin( ) droit(2,7) fin(-) droit(2,0) fin(#) ", ""},
    {"D X0Y0-X0Y7-X2Y7-X4Y5R2H-X4Y2-X2Y0R2H-X0Y0#",
     "droit(0,0) fin(-) droit(0,7) fin(-) droit(2,7) fin(-) arc(4,5,2,H) fin(-) droit(4,2) "
     "fin(-) arc(2,0,2,H) fin(-) droit(0,0) fin(#) ",
     ""},
    {"C X4Y4-X2Y6R2T X0Y2-X2Y0R2.5T#",
     "droit(4,4) fin(-) arc(2,6,2,T) fin( ) droit(0,2) fin(-) arc(2,0,2.5,T) fin(#) ", ""},
    {"I X100Y100#", "droit(100,100) fin(#) ", ""},
    {" ", "blanc ", ""},
    {"          ", "blanc ", ""},
    {"  X1Y1-X2Y2#", "", ""},
    {" AX1Y1-X2Y2#", "", "[0''] "},
    {"O X2Y0-X2Y4R2HX", "droit(2,0) fin(-) fin(H) ", "[7]@15 [16]@15 "},
    {"O X2Y0-X2Y4R2T", "droit(2,0) fin(-) fin(T) ", "[8]@15 [16]@15 "},
    {"O X2Y0-X2Y4R#", "droit(2,0) fin(-) fin(4) ", "[10]@12 [16]@12 "},
    {"A X1Y-X2Y2#", "fin(1) ", "[12]@5 [16]@5 "},
    {"A X1Z2-X2Y2#", "fin(1) ", "[13]@5 [16]@5 "},
    {"T X0Y7-X4Y7+X2Y7-X2Y0#", "droit(0,7) fin(-) fin(7) ", "[11]@12 [16]@12 "},
    {"A X1Y1-Z2Y2#", "droit(1,1) fin(-) fin(-) ", "[15]@8 [16]@8 "},
    {"A X1Y1-X2Y2R", "droit(1,1) fin(-) fin(2) ", "[10]@12 [16]@12 "},
};

TEST(Scanner, TableDesLignes) {
  for (const Cas_scan& cas : CAS_SCAN) {
    SCOPED_TRACE(cas.ligne);
    Trace trace;
    std::string erreurs;
    std::string_view ligne = cas.ligne;
    // front() needs a line that is not empty, so a row added to the table must hold at least one
    // character.
    bool erreur = gravure::Scanner_caractere(ligne.front(), ligne, trace.rappels(), erreurs);
    EXPECT_EQ(trace.texte, cas.rappels);
    EXPECT_EQ(codes(erreurs), cas.erreurs);
    // The return value and the text have to agree: true exactly when a message was added.
    EXPECT_EQ(erreur, !erreurs.empty());
  }
}

TEST(Scanner, CaractereInconnu) {
  Trace trace;
  std::string erreurs;
  // A character the font does not define has an empty line in the table; it gives [0] alone, with
  // no callback and no position.
  EXPECT_TRUE(gravure::Scanner_caractere('Q', "", trace.rappels(), erreurs));
  EXPECT_EQ(trace.texte, "");
  EXPECT_EQ(erreurs, c8("Erreur [0] ligne < Q >  : Caractère inconnu.\r\n"));
}

// codes() looks only at numbers and positions; this table fixes the wording, the line ends and the
// order of the messages. Where a syntax error gives several, the cause comes first and [16] last.
TEST(Scanner, TexteExactDesMessages) {
  struct Cas {
    const char* ligne;
    const char* texte;
  };
  const Cas cas_messages[] = {
      {"A X1Z2-X2Y2#",
       "Erreur [13] ligne < A > caractère <5> : Y manquant.\r\n"
       "Erreur [16] ligne < A > caractère <5> : Fin de ligne non valide.\r\n"
       "\"#\" attendu.\r\n"},
      {"T X0Y7-X4Y7+X2Y7-X2Y0#",
       "Erreur [11] de syntaxe : ligne < T > caractère <12>.\r\n"
       "\"R\" \"-\" espace ou \"#\" attendu.\r\n"
       "Erreur [16] ligne < T > caractère <12> : Fin de ligne non valide.\r\n"
       "\"#\" attendu.\r\n"},
      {"O X2Y0-X2Y4R2HX",
       "Erreur [7] de syntaxe : ligne < O > caractère <15>.\r\n"
       "\"R\" \"-\" espace ou \"#\" attendu.\r\n"
       "Erreur [16] ligne < O > caractère <15> : Fin de ligne non valide.\r\n"
       "\"#\" attendu.\r\n"},
      {"O X2Y0-X2Y4R2TX",
       "Erreur [8] de syntaxe : ligne < O > caractère <15>.\r\n"
       "\"R\" \"-\" espace ou \"#\" attendu.\r\n"
       "Erreur [16] ligne < O > caractère <15> : Fin de ligne non valide.\r\n"
       "\"#\" attendu.\r\n"},
      {"O X2Y0-X2Y4R2",
       "Erreur [6] ligne < O > caractère <14> : Fin de ligne non valide.\r\n"
       "Erreur [9] ligne < O > caractère <14> : Argument de R non valide. H ou T non spécifié.\r\n"
       "Erreur [16] ligne < O > caractère <14> : Fin de ligne non valide.\r\n"
       "\"#\" attendu.\r\n"},
      {"L X0Y7-X0Y0-X4",
       "Erreur [2] ligne < L > caractère <15> : Fin de ligne non valide.\r\n"
       "Erreur [13] ligne < L > caractère <15> : Y manquant.\r\n"
       "Erreur [16] ligne < L > caractère <15> : Fin de ligne non valide.\r\n"
       "\"#\" attendu.\r\n"},
      {"O X2Y0-X2Y4R#",
       "Erreur [10] ligne < O > caractère <12> : Argument de R non valide.\r\n"
       "Erreur [16] ligne < O > caractère <12> : Fin de ligne non valide.\r\n"
       "\"#\" attendu.\r\n"},
      {"A X1Y-X2Y2#",
       "Erreur [12] ligne < A > caractère <5> : Argument de Y non valide.\r\n"
       "Erreur [16] ligne < A > caractère <5> : Fin de ligne non valide.\r\n"
       "\"#\" attendu.\r\n"},
      {"P X.5Y0-X1Y2#",
       "Erreur [14] ligne < P > caractère <3> : Argument de X non valide.\r\n"
       "Erreur [16] ligne < P > caractère <3> : Fin de ligne non valide.\r\n"
       "\"#\" attendu.\r\n"},
      {"A Y1X1-X2Y2#",
       "Erreur [15] ligne < A > caractère <3> : X manquant.\r\n"
       "Erreur [16] ligne < A > caractère <3> : Fin de ligne non valide.\r\n"
       "\"#\" attendu.\r\n"},
      {"I X2Y0-X2Y7#  ",
       "Erreur [17] ligne < I > caractère <13> : Caractères en trop après le \"#\" final.\r\n"},
      {"I X1Y2-X3",
       "Erreur [0'] ligne < I >  : Manque de données.\r\n"
       "Il faut au minimum : \r\n"
       "Le caractère concerné, un espace et deux couples de points.\r\n"
       "Exemple :        I X1Y0-X1Y6\r\n"},
      {"AB X1Y2-X3Y4#",
       "Erreur [0''] ligne < A >  : Espace manquant.\r\n"
       "Le deuxième caractère de la ligne doit être un espace.\r\n"},
  };
  for (const Cas& cas : cas_messages) {
    SCOPED_TRACE(cas.ligne);
    std::string erreurs;
    std::string_view ligne = cas.ligne;
    // {} sets no callback: the messages must come out without them.
    gravure::Scanner_caractere(ligne.front(), ligne, {}, erreurs);
    EXPECT_EQ(erreurs, c8(cas.texte));
  }
}

TEST(Scanner, PositionAuDelaDeLaRegle) {
  // Positions go on counting past the 50 of the ruler.
  std::string ligne = "A X1Y1";
  while (ligne.size() < 60) ligne += "-X1Y1";
  std::string erreurs;
  gravure::Scanner_caractere('A', ligne, {}, erreurs);
  // Six characters, then 11 times five more, make 61. The line has no "#", so its end is reported
  // one past the last character, at 62.
  ASSERT_EQ(ligne.size(), 61u);
  EXPECT_EQ(codes(erreurs), "[4]@62 [11]@62 [16]@62 ");
}

TEST(Rapport, ExempleDuCaractereA) {
  const std::string ligne = "A X0Y0-X2Y7-X4Y0R2-X1Y3#";
  std::string erreurs;
  // The errors come from the scanner itself, so the test also checks that the report takes the
  // scanner's output as it stands.
  gravure::Scanner_caractere('A', ligne, {}, erreurs);
  EXPECT_EQ(gravure::Rapport_erreurs(erreurs, ligne),
            exemple::rapport_A());
}

TEST(Rapport, LaRegleEstSousLaLigne) {
  const std::string ligne = "Z X0Y0-X4Y0R2-X1Y3#";
  std::string rapport = gravure::Rapport_erreurs("", ligne);
  auto lignes = std::vector<std::string>();
  for (size_t d = 0, f; (f = rapport.find("\r\n", d)) != std::string::npos; d = f + 2)
    lignes.push_back(rapport.substr(d, f - d));
  // An assertion and not an expectation, as the indexes below need these lines to exist.
  ASSERT_EQ(lignes.size(), 9u);
  const std::string& l = lignes[4];
  const std::string& regle = lignes[6];
  // The character at position k stands above the digit of k.
  for (size_t k = 1; k <= ligne.size(); ++k) {
    // A margin of 16 characters precedes position 1, so position k is at index 16 + k - 1:
    // position 10 is at 25, with the units digit 0 and the tens digit 1 below it.
    ASSERT_EQ(l[16 + k - 1], ligne[k - 1]);
    EXPECT_EQ(regle[16 + k - 1], '0' + static_cast<char>(k % 10));
  }
  EXPECT_EQ(lignes[7][16 + 10 - 1], '1');
  EXPECT_EQ(lignes[7][16 + 50 - 1], '5');
}

// ---- Reading

TEST(Lecture, AffichageEtGeneration) {
  // Items share a line or not; an empty line defines nothing; a later line replaces.
  const std::string police =
      "5,7\r\n2\r\nI X2Y0-X2Y7#\r\n\r\nA X0Y0-X1Y1#\r\nA X0Y0-X4Y4#\r\n \r\n";
  gravure::Police_affichage a = gravure::Lire_police_affichage_texte(police);
  EXPECT_EQ(a.etat, Etat_police::correcte);
  EXPECT_EQ(a.entete, (std::array<std::string, 3>{"5", "7", "2"}));
  // The display list takes the character of each line in file order, so the replaced A appears
  // twice; the table keeps one line per character, the last read.
  EXPECT_EQ(a.caracteres, "IAA ");

  gravure::Police_generation g;
  gravure::Remplir_table(police, g);
  EXPECT_EQ(g.etat, Etat_police::correcte);
  EXPECT_EQ(g.table['A'], "A X0Y0-X4Y4#");
  EXPECT_EQ(g.table['I'], "I X2Y0-X2Y7#");
  EXPECT_EQ(g.table[' '], " ");
  EXPECT_EQ(g.table['B'], "");
  // One entry beyond the byte values 0 to 255: no character can fill it.
  EXPECT_EQ(g.table[256], "");
}

TEST(Lecture, OctetsAuDelaDe127) {
  const std::string police = "5\r\n7\r\n2\r\n" + c8("é X0Y0-X1Y1#") + "\r\n";
  gravure::Police_generation g;
  gravure::Remplir_table(police, g);
  // é is byte 0x82 in code page 850. The table is indexed by the unsigned value; a signed char
  // would give a negative index.
  EXPECT_EQ(g.table[0x82], c8("é X0Y0-X1Y1#"));
  EXPECT_EQ(gravure::Lire_police_affichage_texte(police).caracteres, "\x82");
}

TEST(Lecture, FichiersIncomplets) {
  struct Cas {
    const char* contenu;
    Etat_police etat;
  };
  // The three header items count, not the lines: "5,7" is still one short, while "2" without a
  // line end completes the header. A last character line without CRLF is read as well.
  const Cas cas_fichiers[] = {
      {"", Etat_police::entete_incomplete},
      {"5\r\n7\r\n", Etat_police::entete_incomplete},
      {"5,7\r\n", Etat_police::entete_incomplete},
      {"5\r\n7\r\n2\r\n", Etat_police::sans_caractere},
      {"5\r\n7\r\n2", Etat_police::sans_caractere},
      {"5\r\n7\r\n2\r\n\r\n\r\n", Etat_police::sans_caractere},
      {"5\r\n7\r\n2\r\nI X2Y0-X2Y7#", Etat_police::correcte},
  };
  for (const Cas& c : cas_fichiers) {
    SCOPED_TRACE(c.contenu);
    EXPECT_EQ(gravure::Lire_police_affichage_texte(c.contenu).etat, c.etat);
    gravure::Police_generation g;
    gravure::Remplir_table(c.contenu, g);
    EXPECT_EQ(g.etat, c.etat);
  }
}

TEST(Lecture, FichierAbsent) {
  soutien::Repertoire_temporaire dir;
  const std::string nom = dir.chemin("ABSENT.GRV");
  // Both readers report a missing file through echec, apart from etat, which judges the content.
  EXPECT_FALSE(gravure::Lire_police_affichage(nom).echec.ok());
  EXPECT_FALSE(gravure::Lire_police_generation(nom).echec.ok());
  dir.ecrire("P.GRV", "4\r\n6\r\n2\r\nI X2Y0-X2Y6#\r\n");
  gravure::Police_generation g = gravure::Lire_police_generation(dir.chemin("P.GRV"));
  EXPECT_TRUE(g.echec.ok());
  EXPECT_EQ(g.table['I'], "I X2Y0-X2Y6#");
}

// ---- The bundled fonts

TEST(PolicesFournies, ChaqueCaractereSeLitSansErreur) {
  for (const char* nom : {"BATON.GRV", "HERSHEY.GRV"}) {
    SCOPED_TRACE(nom);
    const std::string chemin = std::string(QUELMAR_EXEMPLES) + "/" + nom;
    gravure::Police_affichage a = gravure::Lire_police_affichage(chemin);
    ASSERT_TRUE(a.echec.ok());
    ASSERT_EQ(a.etat, Etat_police::correcte);
    gravure::Police_generation g = gravure::Lire_police_generation(chemin);
    ASSERT_TRUE(g.echec.ok());
    for (char ch : a.caracteres) {
      SCOPED_TRACE(std::string("caractère ") + ch);
      std::string erreurs;
      Trace trace;
      // The characters come from the display reading and the lines from the generation reading, so
      // one listed by the first and absent from the second gives [0] here.
      EXPECT_FALSE(gravure::Scanner_caractere(ch, g.table[static_cast<unsigned char>(ch)],
                                                trace.rappels(), erreurs))
          << erreurs;
      // Every character but the blank engraves something and ends with the tool up.
      if (ch != ' ') {
        // The "-" after a first point is what lowers the tool, so a font line without one would
        // engrave nothing.
        EXPECT_NE(trace.texte.find("fin(-)"), std::string::npos);
        EXPECT_EQ(trace.texte.substr(trace.texte.size() - 7), "fin(#) ");
      } else {
        EXPECT_EQ(trace.texte, "blanc ");
      }
    }
  }
}

TEST(PolicesFournies, CouvertureEtArcs) {
  const std::string chemin = std::string(QUELMAR_EXEMPLES) + "/BATON.GRV";
  gravure::Police_affichage a = gravure::Lire_police_affichage(chemin);
  EXPECT_EQ(a.entete, (std::array<std::string, 3>{"4", "6", "2"}));
  for (char ch : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -./:#+()"))
    EXPECT_NE(a.caracteres.find(ch), std::string::npos) << ch;
  gravure::Police_generation g = gravure::Lire_police_generation(chemin);
  // Characters with a curve: each must use at least one true arc, not only straight segments.
  for (char ch : std::string("BCDGJOPQRSU023568()")) {
    Trace trace;
    std::string erreurs;
    gravure::Scanner_caractere(ch, g.table[static_cast<unsigned char>(ch)], trace.rappels(),
                                 erreurs);
    EXPECT_NE(trace.texte.find("arc("), std::string::npos) << ch;
  }

  const std::string hershey = std::string(QUELMAR_EXEMPLES) + "/HERSHEY.GRV";
  gravure::Police_affichage h = gravure::Lire_police_affichage(hershey);
  // caracteres repeats a character defined twice, so 136 counts font lines rather than different
  // characters.
  EXPECT_EQ(h.caracteres.size(), 136u);  // the printable ASCII, the blank included, and more
  for (int c = 32; c < 127; ++c) EXPECT_NE(h.caracteres.find(static_cast<char>(c)), std::string::npos);
}

TEST(PolicesFournies, FinsDeLigneCrLf) {
  for (const char* nom : {"BATON.GRV", "HERSHEY.GRV"}) {
    std::string contenu;
    ASSERT_TRUE(commun::lire_fichier(std::string(QUELMAR_EXEMPLES) + "/" + nom, contenu).ok());
    // Keeps size() - 2 below from wrapping round on a file too short.
    ASSERT_GE(contenu.size(), 2u);
    EXPECT_EQ(contenu.substr(contenu.size() - 2), "\r\n") << nom;
    for (size_t i = 0; i < contenu.size(); ++i) {
      if (contenu[i] != '\n') continue;
      // i > 0 guards the look back when the first byte is a line feed. The content has to arrive
      // as raw bytes: a read that dropped the CR would fail here.
      ASSERT_TRUE(i > 0 && contenu[i - 1] == '\r') << nom << " " << i;
    }
  }
}

}  // namespace
