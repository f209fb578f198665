#pragma once
// Code page 850: every text inside the program is CP850 bytes in a std::string.
#include <string>
#include <string_view>

namespace commun {

// Unicode code point of a CP850 byte.
char32_t unicode_de(unsigned char octet);
// CP850 byte of a code point, or -1 when code page 850 lacks it.
int cp850_de(char32_t point);

// One code point of a UTF-8 text at i, i moved past it; false on a malformed sequence
// (bad lead byte, missing or bad continuation, overlong form, surrogate, beyond U+10FFFF).
bool lire_point(std::string_view s, size_t& i, char32_t& point);
// A code point appended in UTF-8.
void ajouter_utf8(std::string& sortie, char32_t point);

// UTF-8 to CP850. A character CP850 lacks (or a malformed sequence) makes it fail.
bool vers_cp850(std::string_view utf8, std::string& sortie);
// UTF-8 literal to CP850; for the program's own texts, which are all in CP850.
std::string cp850(std::string_view utf8);
// CP850 to UTF-8.
std::string utf8(std::string_view cp850);

// Upper case through the CP850 table: a-z and the accented small letters that have a capital.
unsigned char majuscule(unsigned char octet);
std::string majuscules(std::string_view texte);
// Only a-z raised to A-Z (keywords of the rule file).
std::string majuscules_ascii(std::string_view texte);

}  // namespace commun
