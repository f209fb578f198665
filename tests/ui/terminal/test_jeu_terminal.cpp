// The terminal's character set when the locale is not UTF-8: what is done for each kind of
// codeset, and the conversion of what the toolkit writes and reads.
#include <gtest/gtest.h>

#include "ui/terminal/jeu_terminal.h"

namespace {

using Mode = ui::terminal::Jeu_terminal::Mode;

TEST(Jeu_terminal, CeQuiEstFaitSelonLeJeu) {
  struct Cas {
    const char* jeu;
    bool c_utf8, octet_unique;
    Mode mode;
    bool averti;
  } cas[] = {
      {"UTF-8", true, false, Mode::utf8, false},
      {"utf8", false, false, Mode::utf8, false},
      // Plain ASCII (LANG=C or no locale): C.UTF-8 when the system has it.
      {"ANSI_X3.4-1968", true, true, Mode::c_utf8, false},
      {"ANSI_X3.4-1968", false, true, Mode::sans_accents, true},
      // A real single-byte locale is drawn through its codeset.
      {"ISO-8859-15", true, true, Mode::conversion, false},
      {"ISO-8859-1", true, true, Mode::conversion, false},
      {"CP1252", true, true, Mode::conversion, false},
      // A codeset without the French letters still draws, with a warning.
      {"KOI8-R", true, true, Mode::conversion, true},
      // Neither: a multi-byte codeset other than UTF-8, an unknown one, or no C.UTF-8.
      {"EUC-JP", true, false, Mode::sans_accents, true},
      {"JEU-INCONNU-42", true, true, Mode::sans_accents, true},
      {"ISO-8859-15", false, true, Mode::sans_accents, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.jeu) + (c.c_utf8 ? " avec" : " sans") + " C.UTF-8");
    ui::terminal::Jeu_terminal j = ui::terminal::choisir_jeu_terminal(c.jeu, c.c_utf8, c.octet_unique);
    EXPECT_EQ(j.mode, c.mode);
    EXPECT_EQ(!j.avertissement.empty(), c.averti) << j.avertissement;
    if (c.averti) {
      EXPECT_NE(j.avertissement.find(c.jeu), std::string::npos);
    }
  }
  // Said where the accents cannot show: in ASCII.
  for (char ch : ui::terminal::choisir_jeu_terminal("ANSI_X3.4-1968", false, true).avertissement)
    EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
}

TEST(Jeu_terminal, ConversionEnLatin9) {
  ui::terminal::Jeu_terminal j = ui::terminal::choisir_jeu_terminal("ISO-8859-15", true, true);
  ASSERT_EQ(j.mode, Mode::conversion);
  std::string reste;
  // Letters to their byte, frames and arrows to their ASCII look, the rest to "?".
  EXPECT_EQ(j.convertir("Création °é€ ┌─┐│▲►█ 日", reste), "Cr\xe9" "ation \xb0\xe9\xa4 +-+|^>  ?");
  EXPECT_TRUE(reste.empty());
  // A character cut between two writes waits for its end.
  EXPECT_EQ(j.convertir("a\xc3", reste), "a");
  EXPECT_EQ(reste, "\xc3");
  EXPECT_EQ(j.convertir("\xa9z", reste), "\xe9z");
  EXPECT_TRUE(reste.empty());
  // Bytes that are not UTF-8 are not passed on as they are.
  EXPECT_EQ(j.convertir("\x80x\xc3y", reste), "?x?y");
  // Escape sequences of the toolkit go through untouched.
  EXPECT_EQ(j.convertir("\x1b[1;1H\x1b[?25l", reste), "\x1b[1;1H\x1b[?25l");
  // What is typed: each byte as the codeset's character.
  EXPECT_EQ(j.caractere(0xe9), U'é');
  EXPECT_EQ(j.caractere(0xa4), U'€');
  EXPECT_EQ(j.caractere('A'), U'A');
}

}  // namespace
