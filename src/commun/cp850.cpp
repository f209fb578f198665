#include "commun/cp850.h"

#include <array>

namespace commun {

namespace {

// Upper half of code page 850 (0x80 to 0xFF); the lower half is ASCII.
constexpr char32_t HAUTE_MOITIE[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Small letter -> capital, both in code page 850. Letters whose capital the page
// lacks (ÿ, ƒ, µ, ß) and the dotless ı stay as they are.
constexpr unsigned char PAIRES_MAJUSCULES[][2] = {
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x83, 0xB6},  // â Â
    {0x84, 0x8E},  // ä Ä
    {0x85, 0xB7},  // à À
    {0x86, 0x8F},  // å Å
    {0x87, 0x80},  // ç Ç
    {0x88, 0xD2},  // ê Ê
    {0x89, 0xD3},  // ë Ë
    {0x8A, 0xD4},  // è È
    {0x8B, 0xD8},  // ï Ï
    {0x8C, 0xD7},  // î Î
    {0x8D, 0xDE},  // ì Ì
    {0x91, 0x92},  // æ Æ
    {0x93, 0xE2},  // ô Ô
    {0x94, 0x99},  // ö Ö
    {0x95, 0xE3},  // ò Ò
    {0x96, 0xEA},  // û Û
    {0x97, 0xEB},  // ù Ù
    {0x9B, 0x9D},  // ø Ø
    {0xA0, 0xB5},  // á Á
    {0xA1, 0xD6},  // í Í
    {0xA2, 0xE0},  // ó Ó
    {0xA3, 0xE9},  // ú Ú
    {0xA4, 0xA5},  // ñ Ñ
    {0xC6, 0xC7},  // ã Ã
    {0xD0, 0xD1},  // ð Ð
    {0xE4, 0xE5},  // õ Õ
    {0xE7, 0xE8},  // þ Þ
    {0xEC, 0xED},  // ý Ý
};

struct Table_majuscules {
  std::array<unsigned char, 256> t{};
  constexpr Table_majuscules() {
    for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c - 'a' + 'A');
    for (const auto& p : PAIRES_MAJUSCULES) t[p[0]] = p[1];
  }
};
constexpr Table_majuscules MAJUSCULES;

}  // namespace

bool lire_point(std::string_view s, size_t& i, char32_t& point) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int suite;
  char32_t minimum;
  if (c < 0x80) {
    point = c;
    ++i;
    return true;
  } else if (c >= 0xC2 && c <= 0xDF) {
    suite = 1; point = c & 0x1F; minimum = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    suite = 2; point = c & 0x0F; minimum = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    suite = 3; point = c & 0x07; minimum = 0x10000;
  } else {
    return false;
  }
  if (s.size() - i <= static_cast<size_t>(suite)) return false;
  for (int k = 1; k <= suite; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return false;
    point = (point << 6) | (d & 0x3F);
  }
  if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
  i += suite + 1;
  return true;
}

void ajouter_utf8(std::string& sortie, char32_t p) {
  if (p < 0x80) {
    sortie += static_cast<char>(p);
  } else if (p < 0x800) {
    sortie += static_cast<char>(0xC0 | (p >> 6));
    sortie += static_cast<char>(0x80 | (p & 0x3F));
  } else if (p < 0x10000) {
    sortie += static_cast<char>(0xE0 | (p >> 12));
    sortie += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (p & 0x3F));
  } else {
    sortie += static_cast<char>(0xF0 | (p >> 18));
    sortie += static_cast<char>(0x80 | ((p >> 12) & 0x3F));
    sortie += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (p & 0x3F));
  }
}

char32_t unicode_de(unsigned char octet) {
  return octet < 0x80 ? char32_t(octet) : HAUTE_MOITIE[octet - 0x80];
}

int cp850_de(char32_t point) {
  if (point < 0x80) return static_cast<int>(point);
  for (int i = 0; i < 128; ++i)
    if (HAUTE_MOITIE[i] == point) return 0x80 + i;
  return -1;
}

bool vers_cp850(std::string_view utf8, std::string& sortie) {
  std::string resultat;
  resultat.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t point;
    if (!lire_point(utf8, i, point)) return false;
    int octet = cp850_de(point);
    if (octet < 0) return false;
    resultat += static_cast<char>(octet);
  }
  sortie = std::move(resultat);
  return true;
}

std::string cp850(std::string_view utf8) {
  std::string resultat;
  resultat.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t point;
    if (!lire_point(utf8, i, point)) {
      // Our own literals are well formed; a stray byte shows as '?'.
      resultat += '?';
      ++i;
      continue;
    }
    int octet = cp850_de(point);
    resultat += octet < 0 ? '?' : static_cast<char>(octet);
  }
  return resultat;
}

std::string utf8(std::string_view cp850) {
  std::string resultat;
  resultat.reserve(cp850.size() * 2);
  for (char c : cp850) ajouter_utf8(resultat, unicode_de(static_cast<unsigned char>(c)));
  return resultat;
}

unsigned char majuscule(unsigned char octet) { return MAJUSCULES.t[octet]; }

std::string majuscules(std::string_view texte) {
  std::string resultat(texte);
  for (char& c : resultat) c = static_cast<char>(majuscule(static_cast<unsigned char>(c)));
  return resultat;
}

std::string majuscules_ascii(std::string_view texte) {
  std::string resultat(texte);
  for (char& c : resultat)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return resultat;
}

}  // namespace commun
