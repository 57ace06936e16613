#include "layout/dot_block.h"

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
  auto bitmap = [&](std::int64_t left) {
    layout::Marks out;
    layout::append_turned_block(out, layout::BlockPlacement{0, 0, 0, 100, 10},
                        layout::DotBlock{left, 0, static_cast<std::int64_t>(dots.size()), 1, dots.data()});
    EXPECT_EQ(out.size(), 1u);
    return out.empty() ? layout::BitmapMark{} : std::get<layout::BitmapMark>(out.front());
  };
  // 1 is a printed dot in the mark; the unused end of the last byte stays 0.
  const auto whole = bitmap(0);
  EXPECT_EQ(whole.bytes_per_row, 3);
  EXPECT_EQ(whole.rows, 1);
  EXPECT_EQ(whole.bits, std::string("\xEB\x01\xA0"));

  // The same row seen through a window that starts mid-byte on the label.
  // Columns 3.. of the row: 0 2 0 7F 40 0 0 0 | 0 0 0 0 10 08 0 FE -> 01011000 00001101
  const auto clipped = bitmap(-3);
  EXPECT_EQ(clipped.bytes_per_row, 2);
  EXPECT_EQ(clipped.bits, std::string("\x58\x0D"));
}

}  // namespace
}  // namespace tarvik::tspl
