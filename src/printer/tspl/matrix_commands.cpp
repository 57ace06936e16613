/*
 * Writes one two-dimensional symbol as a TSPL command line. MaxiCode has a single form; the other
 * kinds take one of two, depending on whether the layout fitted the symbol. A fitted symbol is
 * written with its module size and its rows or size code, an unfitted one with its frame or fixed
 * values. The quoted content comes last and closes the line.
 */
#include "printer/tspl/matrix_commands.h"

#include <fmt/format.h>

#include "label/gs1.h"
#include "printer/tspl/tspl_string.h"

namespace tarvik::tspl {

namespace {

// TSPL's escape character 126 (~) makes "~1" an FNC1: first, then after every
// field a separator must end.
std::string gs1_datamatrix_data(std::string_view content) {
  // Content that read_gs1 cannot split into fields is sent as typed, without the leading "~1".
  auto fields = label::read_gs1(content);
  if (!fields) return std::string(content);
  return "~1" + label::gs1_data(*fields, "~1");
}

void append_content(std::string& out, std::string_view content) {
  append_quoted(out, content);
  out.append("\r\n");
}

}  // namespace

void append_matrix_symbol(std::string& out, const layout::MatrixMark& m) {
  using layout::MatrixKind;
  const std::uint32_t x = m.x, y = m.y, rotation = m.rotation;
  if (m.kind == MatrixKind::maxicode) {
    out.append(fmt::format("MAXICODE {},{},4,", x, y));
    append_content(out, m.content);
    return;
  }
  if (!m.fitted) {
    // Indexed by the kind's numeric value, so the order must follow the enum's; MaxiCode has
    // returned above.
    constexpr std::string_view kCommands[] = {"DMATRIX", "PDF417", "AZTEC"};
    out.append(fmt::format("{} {},{},", kCommands[static_cast<int>(m.kind)], x, y));
    // AZTEC takes no width and height, so the frame is not written; the module size is fixed at 6
    // dots.
    if (m.kind == MatrixKind::aztec) {
      out.append(fmt::format("{},6,0,0,0,1,0,", rotation));
    } else {
      out.append(fmt::format("{},{},", m.frame_width, m.frame_height));
      out.append(m.kind == MatrixKind::pdf417 ? fmt::format("{},", rotation) : fmt::format("r{},", rotation));
    }
    append_content(out, m.content);
    return;
  }
  const layout::MatrixParams& p = m.params;
  const int columns = m.columns, rows = m.rows;
  switch (m.kind) {
    case MatrixKind::datamatrix:
      // Width and height are the symbol's exact extent: 20 columns at 4 dots per module give 80.
      out.append(fmt::format("DMATRIX {},{},{},{},", x, y, columns * p.module, rows * p.module));
      if (m.gs1) out.append("c126,");
      out.append(fmt::format("x{},r{},{},{},", p.module, rotation, rows, columns));
      append_content(out, m.gs1 ? gs1_datamatrix_data(m.content) : m.content);
      return;
    // A symbol 120 modules wide has (120 - 69) / 17 = 3 data columns; widths up to 69 are written
    // as 1.
    case MatrixKind::pdf417:
      // Columns of data: the symbol's modules less start, stop and the two row indicators.
      out.append(fmt::format("PDF417 {},{},{},{},{},E{},W{},H{},R{},C{},", x, y, columns * p.module,
                             rows * p.row_height, rotation, p.level, p.module, p.row_height, rows,
                             columns > 69 ? (columns - 69) / 17 : 1));
      append_content(out, m.content);
      return;
    case MatrixKind::aztec:
      // A size of 0 is passed on as error control 0; others are translated from the layout's
      // numbering to the command's.
      out.append(fmt::format("AZTEC {},{},{},{},{},0,0,1,0,", x, y, rotation, p.module,
                             p.size ? layout::aztec_tspl_size(p.size) : 0));
      append_content(out, m.content);
      return;
    default: return;
  }
}

}  // namespace tarvik::tspl
