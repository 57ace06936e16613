/*
 * Decodes the data of a ZPL graphic field into a bitmap. read_graphic_field checks the announced
 * sizes, picks one of two decoders by the :Z64: prefix and requires exactly `total` bytes back
 * before it sets a dot. Both decoders return plain packed rows, so the last step is the same for
 * either. A failure comes back as an error with a message, never as a partial image.
 */
#include "printer/zpl/graphic_field.h"

#include <zlib.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "util/base64.h"

namespace tarvik::zpl {

namespace {

int zpl_hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// G..Y repeat 1..19 times, g..z 20..400 times; the counts add up before the digit.
int repeat_of(char c) {
  if (c >= 'G' && c <= 'Y') return c - 'G' + 1;
  if (c >= 'g' && c <= 'z') return (c - 'g' + 1) * 20;
  return 0;
}

// Collects a row as single hex digits and packs it once it is full. With row_bytes 2, "HF," reads
// H as a count of 2, gives F F, and the comma fills up with 0 0, so the row is 0xFF 0x00.
Result<std::vector<std::uint8_t>> expand_ascii(std::string_view data, std::uint32_t total, std::uint32_t row_bytes) {
  std::vector<std::uint8_t> out;
  out.reserve(total);
  const std::size_t row_nibbles = static_cast<std::size_t>(row_bytes) * 2;
  std::vector<int> nibbles;  // of the row being read
  std::vector<int> previous;
  int count = 0;
  auto end_row = [&](int fill) {
    // A negative fill means the row is already full. With a fill, an empty row becomes a whole row
    // of that digit.
    if (fill >= 0) nibbles.resize(row_nibbles, fill);
    for (std::size_t i = 0; i + 1 < nibbles.size(); i += 2) {
      out.push_back(static_cast<std::uint8_t>(nibbles[i] << 4 | nibbles[i + 1]));
    }
    previous = nibbles;
    nibbles.clear();
  };
  for (char c : data) {
    if (c == '\r' || c == '\n' || c == ' ') continue;
    if (int n = repeat_of(c)) {
      count += n;
      continue;
    }
    if (c == ',' || c == '!') {
      if (count) return fail("a repeat count before ',' or '!'");
      end_row(c == ',' ? 0 : 15);
      continue;
    }
    if (c == ':') {
      if (count || !nibbles.empty()) return fail("':' inside a row");
      if (previous.empty()) return fail("':' repeats a row before the first");
      nibbles = previous;
      end_row(-1);
      continue;
    }
    int v = zpl_hex_digit(c);
    if (v < 0) return fail(fmt::format("'{}' is no hex digit", c));
    // One count may run over several rows; each row is closed as it fills, and the rest goes into
    // the next.
    for (int i = 0; i < std::max(count, 1); ++i) {
      nibbles.push_back(v);
      if (nibbles.size() == row_nibbles) end_row(-1);
    }
    count = 0;
    // Past the total the outcome is settled, as the caller refuses any other size.
    if (out.size() > total) break;
  }
  if (!nibbles.empty()) return fail("the last row is cut short");
  return out;
}

Result<std::vector<std::uint8_t>> expand_z64(std::string_view data, std::uint32_t total) {
  // ":Z64:" base64 ":" CRC
  data.remove_prefix(5);
  // Base64 has no colon, so the last one marks where the CRC begins.
  auto colon = data.rfind(':');
  if (colon != std::string_view::npos) data = data.substr(0, colon);
  auto packed = base64_decode(data);
  if (!packed) return fail("the :Z64: data is not base64");
  std::vector<std::uint8_t> out(total);
  uLongf length = total;
  int status = uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(packed->data()),
                          static_cast<uLong>(packed->size()));
  // Z_BUF_ERROR includes output that filled up before the stream ended; the first `total` bytes
  // are then kept.
  if (status != Z_OK && status != Z_BUF_ERROR) return fail("the :Z64: data does not inflate");
  out.resize(length);
  return out;
}

}  // namespace

Result<raster::Bitmap> read_graphic_field(std::string_view data, std::uint32_t total, std::uint32_t row_bytes) {
  if (row_bytes == 0 || total == 0 || total % row_bytes != 0) {
    return fail(fmt::format("{} bytes cannot be rows of {}", total, row_bytes));
  }
  const std::uint32_t rows = total / row_bytes;
  // Widened before multiplying, so a huge row_bytes cannot wrap round to below the limit.
  if (static_cast<std::uint64_t>(row_bytes) * 8 > 24000 || rows > 24000) return fail("larger than any label");
  auto bytes = data.starts_with(":Z64:") ? expand_z64(data, total) : expand_ascii(data, total, row_bytes);
  if (!bytes) return std::move(bytes).take_error();
  if (bytes->size() != total) return fail(fmt::format("{} bytes given of {}", bytes->size(), total));
  raster::Bitmap image(static_cast<int>(row_bytes * 8), static_cast<int>(rows));
  for (std::uint32_t y = 0; y < rows; ++y) {
    for (std::uint32_t x = 0; x < row_bytes * 8; ++x) {
      if ((*bytes)[y * row_bytes + x / 8] & (0x80 >> (x % 8))) image.set(static_cast<int>(x), static_cast<int>(y));
    }
  }
  return image;
}

}  // namespace tarvik::zpl
