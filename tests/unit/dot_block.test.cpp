#include "printer/tspl/dot_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik::tspl {
namespace {

// Any non-zero byte is a printed dot, whatever its value, in every column of
// a row: whole groups of eight and the ragged end.
TEST(DotBlock, EveryNonZeroDotPrintsWhateverItsValue) {
  const std::vector<std::uint8_t> dots = {0x80, 0x01, 0xFF, 0, 2, 0, 0x7F, 0x40,   // 11101011
                                          0, 0, 0, 0, 0, 0, 0, 0x10,               // 00000001
                                          0x08, 0, 0xFE};                          // 101
  std::string out;
  append_turned_block(out, BlockPlacement{0, 0, 0, 100, 10},
                      DotBlock{0, 0, static_cast<std::int64_t>(dots.size()), 1, dots.data()});
  // 0 is a printed dot in the data; the unused end of the last byte stays 1.
  const std::string expected = std::string("BITMAP 0,0,3,1,1,") + static_cast<char>(~0xEBu & 0xFF) +
                               static_cast<char>(~0x01u & 0xFF) + static_cast<char>(~0xA0u & 0xFF) + "\r\n";
  EXPECT_EQ(out, expected);

  // The same row seen through a window that starts mid-byte on the label.
  std::string clipped;
  append_turned_block(clipped, BlockPlacement{0, 0, 0, 100, 10},
                      DotBlock{-3, 0, static_cast<std::int64_t>(dots.size()), 1, dots.data()});
  // Columns 3.. of the row: 0 2 0 7F 40 0 0 0 | 0 0 0 0 10 08 0 FE -> 01011000 00001101
  const std::string expected_clipped = std::string("BITMAP 0,0,2,1,1,") + static_cast<char>(~0x58u & 0xFF) +
                                       static_cast<char>(~0x0Du & 0xFF) + "\r\n";
  EXPECT_EQ(clipped, expected_clipped);
}

}  // namespace
}  // namespace tarvik::tspl
