/*
 * Supplies the expected text of a full error report, with its messages, the quoted font line and a
 * column ruler.
 */
#pragma once
// The error report of the documented font line A X0Y0-X2Y7-X4Y0R2-X1Y3#, whole.
#include <string>

#include "soutien/soutien.h"

namespace exemple {

inline const std::string& rapport_A() {
  // Built once and returned by reference. Ruler column 1 stands under the A, so character 19 is
  // the dash just after R2.
  static const std::string r = soutien::c8(
      "Erreur [9] ligne < A > caractère <19> : Argument de R non valide. H ou T non "
      "spécifié.\r\n"
      "Erreur [16] ligne < A > caractère <19> : Fin de ligne non valide.\r\n"
      "\"#\" attendu.\r\n"
      "\r\n"
      "Ligne incriminée dans le fichier de la police :\r\n"
      "\r\n"
      "-------------------------------------------------------------------------\r\n"
      "               \"A X0Y0-X2Y7-X4Y0R2-X1Y3#\"\r\n"
      "\r\n"
      "                12345678901234567890123456789012345678901234567890\r\n"
      "                         1         2         3         4         5\r\n"
      "-------------------------------------------------------------------------\r\n");
  return r;
}

}  // namespace exemple
