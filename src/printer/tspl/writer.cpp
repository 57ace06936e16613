/*
 * Turns a laid-out label into TSPL commands appended to the caller's string. The label's size,
 * stock and optional speed and density go first, then CLS, one command per mark, and PRINT. A
 * visitor picks the command by the mark's type and writes into that same string, so output order
 * is mark order. Text and symbol contents pass through append_quoted, while bitmap data goes in as
 * raw bytes.
 */
#include "printer/tspl/writer.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <variant>

#include "printer/tspl/barcode_types.h"
#include "printer/tspl/matrix_commands.h"
#include "printer/tspl/tspl_string.h"

namespace tarvik::tspl {

namespace {

constexpr std::string_view kEol = "\r\n";

// Takes negative values too: the longest, -9223372036854775808, is 20 characters and fits the
// buffer, so the conversion result needs no check.
void append_uint(std::string& out, std::int64_t value) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

// Shortest text that reads back as the same double, never in exponent form:
// 58 -> "58", 101.6 -> "101.6", 0.5 -> "0.5".
void append_mm(std::string& out, double mm) {
  if (std::isnan(mm)) {
    out.append("NaN");
    return;
  }
  if (std::isinf(mm)) {
    out.append(mm < 0 ? "-inf" : "inf");
    return;
  }
  char buf[512];  // room for the longest fixed form of a double
  auto res = std::to_chars(buf, buf + sizeof buf, mm, std::chars_format::fixed);
  out.append(buf, res.ptr);
}

// "a,b,c" of numbers.
template <class... N>
void append_numbers(std::string& out, N... values) {
  // The fold runs left to right and clears this flag after the first number, so 16, 28 becomes
  // "16,28" with no comma at either end.
  bool first = true;
  ((out.append(first ? "" : ","), append_uint(out, static_cast<std::int64_t>(values)), first = false), ...);
}

// One overload per kind of mark; std::visit does not compile if a variant alternative has no
// match.
struct Write {
  std::string& out;

  void operator()(const layout::TextRunMark& m) const {
    out.append("TEXT ");
    append_numbers(out, m.x, m.y);
    out.push_back(',');
    append_quoted(out, m.font);
    out.push_back(',');
    append_numbers(out, m.rotation, m.multiplier, m.multiplier);
    out.push_back(',');
    append_quoted(out, m.text);
    out.append(kEol);
  }
  void operator()(const layout::BarcodeMark& m) const {
    out.append("BARCODE ");
    append_numbers(out, m.x, m.y);
    out.push_back(',');
    append_quoted(out, barcode_type(m.symbology));
    out.push_back(',');
    append_numbers(out, m.height, m.readable, m.rotation, m.narrow, m.wide);
    out.push_back(',');
    append_quoted(out, m.content);
    out.append(kEol);
  }
  void operator()(const layout::QrMark& m) const {
    out.append("QRCODE ");
    append_numbers(out, m.x, m.y);
    out.push_back(',');
    out.push_back(m.level);
    out.push_back(',');
    append_uint(out, m.cell);
    out.append(",A,");
    append_uint(out, m.rotation);
    out.append(",M2,");
    append_quoted(out, m.content);
    out.append(kEol);
  }
  void operator()(const layout::MatrixMark& m) const { append_matrix_symbol(out, m); }
  void operator()(const layout::BarMark& m) const {
    out.append("BAR ");
    append_numbers(out, m.x, m.y, m.width, m.height);
    out.append(kEol);
  }
  void operator()(const layout::BoxMark& m) const {
    out.append("BOX ");
    // BOX takes the opposite corner, not a size: x 16 and width 432 give 448.
    append_numbers(out, m.x, m.y, m.x + m.width, m.y + m.height, m.thickness);
    if (m.radius > 0) {
      out.push_back(',');
      append_uint(out, m.radius);
    }
    out.append(kEol);
  }
  // The data is neither quoted nor escaped and may contain CR or LF, so its end is found by count:
  // m.bits must hold bytes_per_row x rows bytes.
  void operator()(const layout::BitmapMark& m) const {
    out.append("BITMAP ");
    append_numbers(out, m.x, m.y, m.bytes_per_row, m.rows);
    out.append(",1,");
    // TSPL prints a 0 bit.
    const std::size_t from = out.size();
    out.append(m.bits);
    // Marks use 1 for a printed dot, so 0xF0 goes out as 0x0F. Starting at `from` keeps the
    // command text before the data intact.
    for (std::size_t i = from; i < out.size(); ++i) out[i] = static_cast<char>(~static_cast<unsigned char>(out[i]));
    out.append(kEol);
  }
  void operator()(const layout::ReverseMark& m) const {
    out.append("REVERSE ");
    append_numbers(out, m.x, m.y, m.width, m.height);
    out.append(kEol);
  }
};

std::string_view stock_line(layout::Media media) {
  switch (media) {
    case layout::Media::continuous: return "GAP 0 mm,0 mm\r\n";
    case layout::Media::black_mark: return "BLINE 2 mm,0 mm\r\n";
    default: return "GAP 2 mm,0 mm\r\n";
  }
}

}  // namespace

void append_tspl_marks(std::string& out, const layout::LabelMarks& label) {
  out.append("SIZE ");
  append_mm(out, label.width_mm);
  out.append(" mm,");
  append_mm(out, label.height_mm);
  out.append(" mm\r\n");
  out.append(stock_line(label.media));
  out.append("DIRECTION 0,0\r\nREFERENCE 0,0\r\n");
  if (label.speed) {
    out.append("SPEED ");
    append_uint(out, *label.speed);
    out.append(kEol);
  }
  if (label.density) {
    out.append("DENSITY ");
    append_uint(out, *label.density);
    out.append(kEol);
  }
  // The buffer outlives PRINT, so without CLS the previous label's marks would show under this
  // one.
  out.append("CLS\r\n");
  const Write write{out};
  // Order matters: REVERSE inverts the dots already in the buffer, so it must follow the marks it
  // covers.
  for (const auto& mark : label.marks) std::visit(write, mark);
  out.append("PRINT 1,");
  append_uint(out, label.copies);
  out.append(kEol);
  // Comes after PRINT, so there is one cut after all the copies rather than one per label.
  if (label.cut) out.append("CUT\r\n");
}

}  // namespace tarvik::tspl
