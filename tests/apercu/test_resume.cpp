// The summary of a path: its lengths and time, its blocks, its extents, its numbers.
#include <gtest/gtest.h>

#include "apercu/parcours.h"
#include "apercu/resume.h"
#include "soutien/soutien.h"

using soutien::c8;

namespace {

// In the first case 60 mm at F1 take 60 minutes, hence 1 h 00 min. In the third, the arc from X1
// to X9 has a chord of 8, too long for R1: it is doubtful yet still adds 8 to the 1 mm before it.
TEST(Resume, TextesDuResume) {
  struct {
    const char* texte;
    const char* longueurs;
    const char* blocs;
  } cas[] = {
      {"G0 X10\r\nG1 X70 F1\r\n", " Travail 60 mm en 1 h 00 min   Rapide 10 mm", " Blocs sautés 0   douteux 0   non suivis 0"},
      {"G1 X125 F100\r\n", " Travail 125 mm en 1 min 15 s   Rapide 0 mm", " Blocs sautés 0   douteux 0   non suivis 0"},
      {"G1 X1\r\nG1 X\r\nG2 X9 R1\r\nG54\r\nY\r\n",
       " Travail 9 mm (temps non calculé : avance F manquante)   Rapide 0 mm",
       " Blocs sautés 2 (ligne 2)   douteux 1 (ligne 3)   non suivis 0"},
      {"G0 X0.05\r\nG1 X3.3333 F200\r\n", " Travail 3.3 mm en 1 s   Rapide 0.1 mm", " Blocs sautés 0   douteux 0   non suivis 0"},
      // The bundled lathe's start: G99 is its feed per revolution.
      {"N10 G18 G21 G40 G99\r\nN20 G0 X52 Z2\r\nN30 G1 X40 Z0 F0.2\r\nN40 Z-30\r\n",
       " Travail 42.2 mm (temps non calculé : avance par tour G99)   Rapide 52 mm",
       " Blocs sautés 0   douteux 0   non suivis 0"},
  };
  for (const auto& c : cas) {
    apercu::Parcours p = apercu::Interpreter(c.texte);
    EXPECT_EQ(apercu::Texte_longueurs(p), c8(c.longueurs)) << c.texte;
    EXPECT_EQ(apercu::Texte_blocs(p), c8(c.blocs)) << c.texte;
  }
  // The start at 0 counts in the extents, so X ends at 0. Z -0.0001 rounds to three decimals and
  // must print as 0, without a minus sign.
  EXPECT_EQ(apercu::Texte_etendue(apercu::Interpreter("G1 X-12.5 Y0.3333 Z-0.0001\r\n")),
            c8(" Etendue   X -12.5 à 0   Y 0 à 0.333   Z 0 à 0"));
  // Large values keep all their digits: six significant digits would give 1.23457e+06.
  EXPECT_EQ(apercu::Nombre(1234567.891, 3), "1234567.891");
}

}  // namespace
