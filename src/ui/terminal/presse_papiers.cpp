/*
 * Builds the clipboard sequence: the text becomes UTF-8, then base64, whose digits contain no
 * control byte that could end the sequence early.
 */
#include "ui/terminal/presse_papiers.h"

#include <cstring>

#include "commun/cp850.h"

namespace ui::terminal {

std::string base64(std::string_view octets) {
  static const char chiffres[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  // Four digits for each group of three bytes, even an incomplete one: 4 bytes give 8 digits.
  s.reserve((octets.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= octets.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(octets[i]) << 16 | static_cast<unsigned char>(octets[i + 1]) << 8 |
                 static_cast<unsigned char>(octets[i + 2]);
    for (int k = 18; k >= 0; k -= 6) s += chiffres[(v >> k) & 63];
  }
  // One byte left gives two digits and two signs, two bytes give three and one: "M" becomes
  // "TQ==", "Ma" becomes "TWE=".
  size_t reste = octets.size() - i;
  if (reste > 0) {
    unsigned v = static_cast<unsigned char>(octets[i]) << 16;
    if (reste == 2) v |= static_cast<unsigned char>(octets[i + 1]) << 8;
    s += chiffres[(v >> 18) & 63];
    s += chiffres[(v >> 12) & 63];
    s += reste == 2 ? chiffres[(v >> 6) & 63] : '=';
    s += '=';
  }
  return s;
}

std::string sequence_presse_papiers(std::string_view texte) {
  return "\033]52;c;" + base64(commun::utf8(texte)) + "\a";
}

bool terminal_prend_presse_papiers(const char* term) {
  if (!term || !*term) return false;
  return std::strcmp(term, "linux") != 0 && std::strcmp(term, "dumb") != 0;
}

}  // namespace ui::terminal
