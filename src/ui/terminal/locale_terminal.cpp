/*
 * Picks the terminal's codeset from the user's locale, puts C.UTF-8 in its place where needed, and
 * swaps stdout for a stream that converts what is written. passer_sous_c_utf8 returns what
 * rendre_locale needs to undo it; the converting stream relies on jeu_sortie from sortir_par_jeu
 * until sortir_sans_jeu.
 */
#include "ui/terminal/locale_terminal.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>

#include "ui/terminal/modes_terminal.h"

namespace ui::terminal {

namespace {

bool locale_existe(const char* nom) {
  locale_t l = newlocale(LC_CTYPE_MASK, nom, static_cast<locale_t>(0));
  if (l == static_cast<locale_t>(0)) return false;
  freelocale(l);
  return true;
}

const Jeu_terminal* jeu_sortie = nullptr;
std::string reste_sortie;

ssize_t ecrire_par_jeu(void*, const char* octets, size_t n) {
  ecrire_tout(STDOUT_FILENO, jeu_sortie->convertir(std::string_view(octets, n), reste_sortie));
  // The count is of bytes taken, not of converted bytes; a smaller one would look like a failed
  // write.
  return static_cast<ssize_t>(n);
}

}  // namespace

Jeu_terminal prendre_locale() {
  std::setlocale(LC_ALL, "");
  return choisir_jeu_terminal(nl_langinfo(CODESET), locale_existe("C.UTF-8"), MB_CUR_MAX == 1);
}

Locale_avant passer_sous_c_utf8(const Jeu_terminal& jeu) {
  Locale_avant avant;
  avant.sous_c_utf8 = jeu.mode == Jeu_terminal::Mode::c_utf8 || jeu.mode == Jeu_terminal::Mode::conversion;
  if (avant.sous_c_utf8) {
    if (const char* v = std::getenv("LC_ALL")) avant.lc_all = v;
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
  }
  return avant;
}

void rendre_locale(const Locale_avant& avant) {
  if (!avant.sous_c_utf8) return;
  if (avant.lc_all) setenv("LC_ALL", avant.lc_all->c_str(), 1);
  else unsetenv("LC_ALL");
  std::setlocale(LC_ALL, "");
  // Must follow the LC_ALL call, which resets the character type too.
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::FILE* sortir_par_jeu(const Jeu_terminal& jeu) {
  // Text already buffered goes out first, ahead of anything converted.
  std::fflush(stdout);
  cookie_io_functions_t fonctions{nullptr, ecrire_par_jeu, nullptr, nullptr};
  std::FILE* converti = fopencookie(nullptr, "w", fonctions);
  if (!converti) return nullptr;
  std::setvbuf(converti, nullptr, _IOFBF, 1 << 16);
  jeu_sortie = &jeu;
  std::FILE* avant = stdout;
  stdout = converti;
  return avant;
}

void sortir_sans_jeu(std::FILE* avant) {
  std::fflush(stdout);
  std::FILE* converti = stdout;
  stdout = avant;
  // Closing may still write through ecrire_par_jeu, so jeu_sortie is cleared only afterwards.
  std::fclose(converti);
  jeu_sortie = nullptr;
}

}  // namespace ui::terminal
