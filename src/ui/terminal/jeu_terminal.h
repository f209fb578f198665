#pragma once
// The terminal's character set, when the locale's is not UTF-8. The toolkit draws and reads
// UTF-8 only (its other encodings drop the accented letters and the frames), so it runs under
// C.UTF-8 and, under a single-byte locale, what it writes and reads is converted at the
// terminal through tables made with iconv. Apart from the toolkit, so that it can be tested.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ui::terminal {

struct Jeu_terminal {
  enum class Mode {
    utf8,          // the locale's own: nothing to do
    c_utf8,        // plain ASCII: the terminal taken as UTF-8, as most are today
    conversion,    // a single-byte codeset: drawn and read through the tables
    sans_accents,  // nothing can show the texts: the toolkit's ASCII, and a warning
  };
  Mode mode = Mode::utf8;
  std::string nom;           // the codeset, as the locale names it
  // Said on standard error at start and at exit when the texts cannot all be shown ("" when
  // they can).
  std::string avertissement;
  // Conversion: the codeset's byte of each character it has, and the character of each byte
  // from 0x80 on.
  std::unordered_map<char32_t, unsigned char> octet_de;
  std::array<char32_t, 128> caractere_de{};

  // UTF-8 text to the codeset: a character it lacks becomes its nearest ASCII look (frames,
  // arrows, blocks) or "?". Incomplete sequence at the end of s: left in reste for the next
  // call.
  std::string convertir(std::string_view utf8, std::string& reste) const;
  // A byte typed, as the character it stands for (0 for none).
  char32_t caractere(unsigned char octet) const;
};

// What to do for the codeset jeu (nl_langinfo(CODESET)); c_utf8_existe: the system has the
// C.UTF-8 locale; octet_unique: the codeset has one byte per character (MB_CUR_MAX == 1).
Jeu_terminal choisir_jeu_terminal(std::string_view jeu, bool c_utf8_existe, bool octet_unique);

}  // namespace ui::terminal
