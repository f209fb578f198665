#pragma once
// The two-rule file and the program of the worked example, shared by the verification tests.
#include <string>

#include "soutien/soutien.h"

namespace exemple {

// Rule 1 has a limit line, rule 2 none.
inline const std::string& regles() {
  static const std::string r = soutien::c8(
      "SI G41 (correction à gauche)\r\n"
      "CHERCHER AVANT\r\n"
      "TROUVER G00,G01 (déplacement)\r\n"
      "APRES G40\r\n"
      "-\r\n"
      "SI M06\r\n"
      "CHERCHER AVANT\r\n"
      "TROUVER T#\r\n"
      "-\r\n");
  return r;
}

inline const std::string& programme() {
  static const std::string p =
      "%\r\nN10 G00 X0 Y0 (approche)\r\nN20 M06\r\nN30 T2 M06\r\nN40 G40\r\nN50 G41 X10 Y10\r\n"
      "N60 G01 X50\r\nN70 G40 X60\r\nN80 M30\r\n";
  return p;
}

}  // namespace exemple
