// The OSC 52 sequence of the system's clipboard.
#include <gtest/gtest.h>

#include "commun/cp850.h"
#include "ui/terminal/presse_papiers.h"

namespace {

using ui::terminal::base64;

// Covers the lengths that need padding: one byte left over ends in "==", two in "=". "f" is 0x66,
// cut into 011001 and 100000, that is 25 and 32, hence "Zg==".
TEST(Presse_papiers_terminal, Base64DesExemplesDeLaNorme) {
  struct Cas {
    const char *octets, *attendu;
  } cas[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
             {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const Cas& c : cas) EXPECT_EQ(base64(c.octets), c.attendu) << c.octets;
  // The explicit length 3 keeps the final zero byte, which a plain C string would lose.
  EXPECT_EQ(base64(std::string("\xff\xfe\x00", 3)), "//4A");
}

TEST(Presse_papiers_terminal, LaSequenceEnUtf8PuisBase64) {
  // "é" is 0x82 in code page 850 and C3 A9 in UTF-8; CR LF stays as it is.
  EXPECT_EQ(ui::terminal::sequence_presse_papiers(commun::cp850("N10 (pièce)\r\nN20")),
            "\033]52;c;" + base64("N10 (pièce)\r\nN20") + "\a");
  // C3 A9 cuts into 48, 58 and 36, hence "w6k=".
  EXPECT_EQ(ui::terminal::sequence_presse_papiers(commun::cp850("é")), "\033]52;c;w6k=\a");
}

TEST(Presse_papiers_terminal, JamaisSurLaConsoleLinux) {
  EXPECT_TRUE(ui::terminal::terminal_prend_presse_papiers("xterm-256color"));
  EXPECT_TRUE(ui::terminal::terminal_prend_presse_papiers("tmux-256color"));
  EXPECT_FALSE(ui::terminal::terminal_prend_presse_papiers("linux"));
  EXPECT_FALSE(ui::terminal::terminal_prend_presse_papiers("dumb"));
  EXPECT_FALSE(ui::terminal::terminal_prend_presse_papiers(""));
  // A null name must give the same refusal as an empty one.
  EXPECT_FALSE(ui::terminal::terminal_prend_presse_papiers(nullptr));
}

}  // namespace
