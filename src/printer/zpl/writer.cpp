#include "printer/zpl/writer.h"

#include <zlib.h>

#include <algorithm>
#include <variant>

#include <fmt/format.h>

#include "layout/printer_fonts.h"
#include "util/base64.h"

namespace tarvik::zpl {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// ZPL's orientation letters: normal, rotated 90° clockwise, inverted, read bottom up.
char orientation(std::uint32_t rotation) {
  switch (rotation) {
    case 90: return 'R';
    case 180: return 'I';
    case 270: return 'B';
    default: return 'N';
  }
}

// ^FO gives the turned field's top-left corner; the marks give the point the
// unturned field's top-left corner turns about. Fields cannot start left of or
// above the label.
void append_origin(std::string& out, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                   std::uint32_t rotation) {
  switch (rotation) {
    case 90: x -= h; break;
    case 180: x -= w, y -= h; break;
    case 270: y -= w; break;
    default: break;
  }
  fmt::format_to(std::back_inserter(out), "^FO{},{}", std::max<std::int64_t>(x, 0), std::max<std::int64_t>(y, 0));
}

void append_data_field(std::string& out, std::string_view data) {
  out.append("^FH_^FD");
  append_field_data(out, data);
  out.append("^FS\n");
}

// A repeat count in ZPL's ASCII compression: g..z add 20..400, G..Y 1..19.
void append_count(std::string& out, std::int64_t n) {
  while (n >= 400) out.push_back('z'), n -= 400;
  if (n >= 20) out.push_back(static_cast<char>('g' + n / 20 - 1)), n %= 20;
  if (n > 0) out.push_back(static_cast<char>('G' + n - 1));
}

std::string ascii_compressed(std::string_view bits, std::int64_t row_bytes, std::int64_t rows) {
  std::string out;
  std::string row(static_cast<std::size_t>(row_bytes * 2), '0');
  std::string previous;
  for (std::int64_t r = 0; r < rows; ++r) {
    for (std::int64_t i = 0; i < row_bytes; ++i) {
      const auto b = static_cast<unsigned char>(bits[static_cast<std::size_t>(r * row_bytes + i)]);
      row[static_cast<std::size_t>(2 * i)] = kHex[b >> 4];
      row[static_cast<std::size_t>(2 * i + 1)] = kHex[b & 15];
    }
    if (row == previous) {
      out.push_back(':');
      continue;
    }
    previous = row;
    // A row ending in white or black is closed by ',' or '!'.
    std::size_t end = row.size();
    while (end > 0 && row[end - 1] == '0') --end;
    char close = end < row.size() ? ',' : 0;
    if (!close) {
      while (end > 0 && row[end - 1] == 'F') --end;
      close = end < row.size() ? '!' : 0;
    }
    for (std::size_t i = 0; i < end;) {
      std::size_t j = i;
      while (j < end && row[j] == row[i]) ++j;
      if (j - i > 2) append_count(out, static_cast<std::int64_t>(j - i));
      else if (j - i == 2) out.push_back(row[i]);
      out.push_back(row[i]);
      i = j;
    }
    if (close) out.push_back(close);
  }
  return out;
}

// The CRC Zebra puts after :Z64: data: CRC-16/XMODEM of the base64 text.
unsigned crc16(std::string_view text) {
  unsigned crc = 0;
  for (unsigned char c : text) {
    crc ^= static_cast<unsigned>(c) << 8;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
  }
  return crc;
}

// zlib's own default: its best level costs five times the time for 1 % fewer bytes.
constexpr int kZlibLevel = 6;

std::string z64(std::string_view bits) {
  uLongf length = compressBound(static_cast<uLong>(bits.size()));
  std::string packed(length, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(bits.data()),
                static_cast<uLong>(bits.size()), kZlibLevel) != Z_OK) {
    return {};
  }
  packed.resize(length);
  const std::string text = base64_encode(packed);
  return fmt::format(":Z64:{}:{:04X}", text, crc16(text));
}

// ^BY's ratio for a wide bar, within the 2.0 to 3.0 ZPL takes.
std::string ratio_text(std::uint32_t narrow, std::uint32_t wide) {
  const double r = narrow ? static_cast<double>(wide) / narrow : 2.0;
  return fmt::format("{:.1f}", std::clamp(r, 2.0, 3.0));
}

// Codabar's start and stop letters are parameters of ^BK.
struct Codabar {
  char start = 'A', stop = 'A';
  std::string_view data;
};
Codabar codabar_of(std::string_view content) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd'); };
  if (content.size() >= 2 && letter(content.front()) && letter(content.back())) {
    return {static_cast<char>(std::toupper(content.front())), static_cast<char>(std::toupper(content.back())),
            content.substr(1, content.size() - 2)};
  }
  return {'A', 'A', content};
}

struct Write {
  std::string& out;

  void operator()(const layout::TextRunMark& m) const {
    // Laid out for ZPL, printer-font text comes as dots; a run is the scalable
    // font at the cell's height.
    const int cell = layout::printer_font_cell(m.font).cell_height;
    append_origin(out, m.x, m.y, 0, 0, 0);
    fmt::format_to(std::back_inserter(out), "^A0{},{},{}", orientation(m.rotation), cell * m.multiplier,
                   cell * m.multiplier);
    append_data_field(out, m.text);
  }
  void operator()(const layout::BarcodeMark& m) const {
    fmt::format_to(std::back_inserter(out), "^BY{},{},{}", std::clamp<std::uint32_t>(m.narrow, 1, 10),
                   ratio_text(m.narrow, m.wide), std::max<std::uint32_t>(m.height, 1));
    append_origin(out, m.x, m.y, m.width, m.height, m.rotation);
    const char o = orientation(m.rotation);
    const std::uint32_t h = std::max<std::uint32_t>(m.height, 1);
    std::string_view data = m.content;
    using label::Symbology;
    switch (m.symbology) {
      case Symbology::code39: fmt::format_to(std::back_inserter(out), "^B3{},N,{},N,N", o, h); break;
      case Symbology::ean13:
      case Symbology::ean8:
      case Symbology::upca: {
        // The printer computes the check digit the studio checked.
        const std::size_t digits = m.symbology == Symbology::ean13 ? 12 : m.symbology == Symbology::ean8 ? 7 : 11;
        if (data.size() == digits + 1) data = data.substr(0, digits);
        if (m.symbology == Symbology::upca) fmt::format_to(std::back_inserter(out), "^BU{},{},N,N,N", o, h);
        else fmt::format_to(std::back_inserter(out), "^B{}{},{},N,N", m.symbology == Symbology::ean13 ? 'E' : '8', o, h);
        break;
      }
      case Symbology::interleaved_2of5: fmt::format_to(std::back_inserter(out), "^B2{},{},N,N,N", o, h); break;
      case Symbology::codabar: {
        const Codabar c = codabar_of(data);
        data = c.data;
        fmt::format_to(std::back_inserter(out), "^BK{},N,{},N,N,{},{}", o, h, c.start, c.stop);
        break;
      }
      default:
        // Subsets chosen by the printer; GS1-128 takes the element string with its parentheses.
        fmt::format_to(std::back_inserter(out), "^BC{},{},N,N,N,{}", o, h, m.symbology == Symbology::gs1_128 ? 'D' : 'A');
        break;
    }
    append_data_field(out, data);
  }
  void operator()(const layout::QrMark& m) const {
    // Zebra draws a ^FO-placed QR code lower by the ^BY height: 10 dots here,
    // taken off the origin.
    out.append("^BY2,2.0,10");
    fmt::format_to(std::back_inserter(out), "^FO{},{}^BQN,2,{}", m.x, m.y >= 10 ? m.y - 10 : 0, m.cell);
    out.append("^FH_^FD");
    out.push_back(m.level);
    if (m.bytes) {
      // Manual input, one byte segment of a counted length.
      fmt::format_to(std::back_inserter(out), "M,B{:04}", std::min<std::size_t>(m.content.size(), 9999));
    } else {
      out.append("A,");
    }
    append_field_data(out, m.content);
    out.append("^FS\n");
  }
  // Laid out for ZPL, two-dimensional symbols come as dots.
  void operator()(const layout::MatrixMark&) const {}
  void operator()(const layout::BarMark& m) const {
    if (m.width == 0 || m.height == 0) return;
    append_origin(out, m.x, m.y, 0, 0, 0);
    fmt::format_to(std::back_inserter(out), "^GB{},{},{}^FS\n", m.width, m.height, std::min(m.width, m.height));
  }
  void operator()(const layout::BoxMark& m) const {
    if (m.width == 0 || m.height == 0) return;
    append_origin(out, m.x, m.y, 0, 0, 0);
    const std::uint32_t t = std::clamp<std::uint32_t>(m.thickness, 1, std::min(m.width, m.height));
    fmt::format_to(std::back_inserter(out), "^GB{},{},{}^FS\n", m.width, m.height, t);
  }
  void operator()(const layout::BitmapMark& m) const {
    if (m.rows <= 0 || m.bytes_per_row <= 0) return;
    append_origin(out, m.x, m.y, 0, 0, 0);
    const std::int64_t total = m.rows * m.bytes_per_row;
    fmt::format_to(std::back_inserter(out), "^GFA,{},{},{},", total, total, m.bytes_per_row);
    out.append(graphic_field_data(m.bits, m.bytes_per_row, m.rows));
    out.append("^FS\n");
  }
  void operator()(const layout::ReverseMark& m) const {
    if (m.width == 0 || m.height == 0) return;
    append_origin(out, m.x, m.y, 0, 0, 0);
    fmt::format_to(std::back_inserter(out), "^FR^GB{},{},{}^FS\n", m.width, m.height, std::min(m.width, m.height));
  }
};

char media_letter(layout::Media media) {
  switch (media) {
    case layout::Media::continuous: return 'N';
    case layout::Media::black_mark: return 'M';
    default: return 'Y';
  }
}

}  // namespace

void append_field_data(std::string& out, std::string_view data) {
  for (char c : data) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '^' || c == '~' || c == '_' || b < 0x20 || b == 0x7F) {
      out.push_back('_');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    } else {
      out.push_back(c);
    }
  }
}

std::string graphic_field_data(std::string_view bits, std::int64_t row_bytes, std::int64_t rows) {
  std::string ascii = ascii_compressed(bits, row_bytes, rows);
  // zlib's header and the base64 make :Z64: the longer one for small fields.
  if (ascii.size() < 256) return ascii;
  std::string packed = z64(bits);
  return !packed.empty() && packed.size() < ascii.size() ? packed : ascii;
}

void append_zpl_marks(std::string& out, const layout::LabelMarks& label) {
  fmt::format_to(std::back_inserter(out), "^XA\n^CI28\n^PW{}\n^LL{}\n^LH0,0\n^MN{}\n^MM{}\n", label.width,
                 label.height, media_letter(label.media), label.cut ? 'C' : 'T');
  if (label.speed) fmt::format_to(std::back_inserter(out), "^PR{}\n", *label.speed);
  // TSPL's density 1..15 on the front panel's 0..30.
  if (label.density) fmt::format_to(std::back_inserter(out), "~SD{:02}\n", *label.density * 2);
  const Write write{out};
  for (const auto& mark : label.marks) std::visit(write, mark);
  fmt::format_to(std::back_inserter(out), "^PQ{}\n^XZ\n", std::min(label.copies, max_zpl_copies));
}

}  // namespace tarvik::zpl
