// The number the next block inserted gets.
#include <gtest/gtest.h>

#include "catalogue/catalogue.h"

namespace {

// The result is 10 more than the number of a block ended by CR LF, so -30 gives -20; with no such
// number it is 10.
TEST(Insertion, ProchainNumero) {
  EXPECT_EQ(catalogue::Prochain_numero(""), 10);
  EXPECT_EQ(catalogue::Prochain_numero("N7"), 10);
  EXPECT_EQ(catalogue::Prochain_numero("N7\r\n"), 17);
  EXPECT_EQ(catalogue::Prochain_numero("N\r\n"), 10);
  EXPECT_EQ(catalogue::Prochain_numero("N-30 X\r\n"), -20);
  EXPECT_EQ(catalogue::Prochain_numero("N40000 X\r\nX5\r\n"), 40010);
}

}  // namespace
