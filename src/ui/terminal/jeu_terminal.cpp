/*
 * Chooses how text reaches a terminal from the name of the locale's codeset, and converts it when
 * that codeset has one byte per character. choisir_jeu_terminal tries UTF-8, then plain ASCII,
 * then conversion tables, and falls back to unaccented text with a warning. In conversion mode,
 * convertir uses the table from character to byte for output, and caractere the table from byte to
 * character for input. Both tables are filled together by faire_tables and only read afterwards.
 */
#include "ui/terminal/jeu_terminal.h"

#include <iconv.h>

namespace ui::terminal {

namespace {

// Folds only the letters a to z by hand, so the result does not depend on the current locale.
bool egal_sans_casse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

bool est_utf8(std::string_view jeu) { return egal_sans_casse(jeu, "UTF-8") || egal_sans_casse(jeu, "UTF8"); }

bool est_ascii(std::string_view jeu) {
  for (const char* n : {"ANSI_X3.4-1968", "ASCII", "US-ASCII", "646"})
    if (egal_sans_casse(jeu, n)) return true;
  return false;
}

// The letters and signs of the program's texts: the codeset must have them all.
constexpr char32_t LETTRES[] = {U'à', U'â', U'ç', U'é', U'è', U'ê', U'ë', U'î', U'ï', U'ô', U'ù',
                                U'û', U'ü', U'É', U'È', U'À', U'Ç', U'°'};

// The nearest ASCII look of a character the codeset lacks.
char ascii_proche(char32_t u) {
  if (u == 0x2500 || u == 0x2501 || u == 0x2550) return '-';   // ─ ━ ═
  if (u == 0x2502 || u == 0x2503 || u == 0x2551) return '|';   // │ ┃ ║
  if (u >= 0x250C && u <= 0x256C) return '+';                   // corners and crossings
  if (u >= 0x2580 && u <= 0x2593) return ' ';                   // blocks and shades
  if (u == 0x25B2 || u == 0x2191) return '^';                   // ▲ ↑
  if (u == 0x25BC || u == 0x2193) return 'v';                   // ▼ ↓
  if (u == 0x25C4 || u == 0x25C0 || u == 0x2190) return '<';    // ◄ ◀ ←
  if (u == 0x25BA || u == 0x25B6 || u == 0x2192) return '>';    // ► ▶ →
  if (u == 0x00A0) return ' ';
  if (u == 0x2022 || u == 0x00B7) return '*';
  return '?';
}

// The table of a single-byte codeset through iconv: false when iconv does not know it.
bool faire_tables(Jeu_terminal& j) {
  iconv_t cd = iconv_open("UTF-8", j.nom.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  for (int b = 0x80; b < 0x100; ++b) {
    char entree = static_cast<char>(b);
    char sortie[8];
    char* e = &entree;
    char* s = sortie;
    size_t ne = 1, ns = sizeof sortie;
    // Puts the converter back in its initial state, so that a byte that failed cannot affect the
    // next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A byte the codeset does not define keeps 0 in caractere_de and gets no entry in octet_de.
    if (iconv(cd, &e, &ne, &s, &ns) == static_cast<size_t>(-1) || ne != 0) continue;
    std::string_view u8(sortie, sizeof sortie - ns);
    // One character back from UTF-8.
    char32_t u = 0;
    auto c0 = static_cast<unsigned char>(u8.empty() ? 0 : u8[0]);
    // For é, the bytes C3 A9 give (3 << 6) | 0x29, which is 0xE9.
    if (u8.size() == 1) u = c0;
    else if (u8.size() == 2) u = ((c0 & 0x1Fu) << 6) | (static_cast<unsigned char>(u8[1]) & 0x3Fu);
    else if (u8.size() == 3)
      u = ((c0 & 0x0Fu) << 12) | ((static_cast<unsigned char>(u8[1]) & 0x3Fu) << 6) |
          (static_cast<unsigned char>(u8[2]) & 0x3Fu);
    if (u == 0) continue;
    j.caractere_de[static_cast<size_t>(b - 0x80)] = u;
    // When two bytes stand for the same character, emplace keeps the lower one for output.
    j.octet_de.emplace(u, static_cast<unsigned char>(b));
  }
  iconv_close(cd);
  return true;
}

}  // namespace

Jeu_terminal choisir_jeu_terminal(std::string_view jeu, bool c_utf8_existe, bool octet_unique) {
  Jeu_terminal j;
  j.nom = jeu;
  if (est_utf8(jeu)) return j;
  const std::string conseil = " Lancez Quelmar sous une locale UTF-8 (LANG=fr_FR.UTF-8 par exemple).";
  if (c_utf8_existe && est_ascii(jeu)) {
    j.mode = Jeu_terminal::Mode::c_utf8;
    return j;
  }
  // faire_tables comes last in the condition because it fills j: it runs only once the other tests
  // have passed.
  if (c_utf8_existe && octet_unique && !est_ascii(jeu) && faire_tables(j)) {
    j.mode = Jeu_terminal::Mode::conversion;
    // One missing letter is enough for the warning; the mode stays conversion, since the other
    // letters still show.
    for (char32_t u : LETTRES)
      if (!j.octet_de.count(u)) {
        j.avertissement = "Quelmar : le jeu de caractères de la locale (" + j.nom +
                          ") n'a pas toutes les lettres des textes : celles qui lui manquent "
                          "s'affichent « ? »." + conseil;
        break;
      }
    return j;
  }
  // Neither: the terminal gets the toolkit's ASCII. Said without accents, which it cannot show.
  j.mode = Jeu_terminal::Mode::sans_accents;
  j.octet_de.clear();
  j.avertissement = "Quelmar : la locale n'utilise pas UTF-8 (jeu de caracteres " + j.nom + ")" +
                    (c_utf8_existe ? std::string(" et ce jeu ne peut pas servir a l'affichage")
                                   : std::string(" et le systeme n'a pas la locale C.UTF-8")) +
                    " : les lettres accentuees et les cadres ne peuvent pas s'afficher."
                    " Lancez Quelmar sous une locale UTF-8 (LANG=fr_FR.UTF-8 par exemple).";
  return j;
}

// Bytes kept from the previous call go in front of the new ones. If a write ends with C3, that
// byte waits in reste; when the next begins with A9, the two are read together as é. The caller
// must therefore pass the same reste for the whole of one stream.
std::string Jeu_terminal::convertir(std::string_view utf8, std::string& reste) const {
  std::string entree = reste;
  entree.append(utf8);
  reste.clear();
  std::string sortie;
  sortie.reserve(entree.size());
  size_t i = 0, n = entree.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(entree[i]);
    if (c < 0x80) {
      sortie.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // A continuation byte with no lead byte before it gets length 1, and so becomes a single "?".
    size_t longueur = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (longueur > 1 && i + longueur > n) {  // cut between two writes
      reste = entree.substr(i);
      break;
    }
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t u = longueur == 1 ? 0 : c & (0x7F >> longueur);
    bool valide = longueur > 1;
    for (size_t k = 1; k < longueur; ++k) {
      auto s = static_cast<unsigned char>(entree[i + k]);
      if ((s & 0xC0) != 0x80) {
        valide = false;
        // Skips only the bytes read as part of the broken sequence, so the one that broke it is
        // read again by itself: C3 41 gives "?" and then "A".
        longueur = k;
        break;
      }
      u = (u << 6) | (s & 0x3F);
    }
    i += longueur;
    if (!valide) {
      sortie.push_back('?');
      continue;
    }
    auto t = octet_de.find(u);
    sortie.push_back(t != octet_de.end() ? static_cast<char>(t->second) : ascii_proche(u));
  }
  return sortie;
}

char32_t Jeu_terminal::caractere(unsigned char octet) const {
  if (octet < 0x80) return octet;
  // The table starts at 0x80, so byte 0xE9 is entry 105. Outside conversion mode it is all zeros,
  // and each byte from 0x80 on gives 0.
  return caractere_de[octet - 0x80];
}

}  // namespace ui::terminal
