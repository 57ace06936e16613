#include "printer/tspl/matrix_commands.h"

#include <fmt/format.h>

#include "label/gs1.h"
#include "layout/matrix_symbol.h"
#include "printer/tspl/compiler.h"
#include "printer/tspl/dot_block.h"
#include "printer/tspl/tspl_string.h"

namespace tarvik::tspl {

namespace {

layout::MatrixKind kind_of(label::Symbology s) {
  switch (s) {
    case label::Symbology::pdf417: return layout::MatrixKind::pdf417;
    case label::Symbology::aztec: return layout::MatrixKind::aztec;
    case label::Symbology::maxicode: return layout::MatrixKind::maxicode;
    default: return layout::MatrixKind::datamatrix;
  }
}

// TSPL's escape character 126 (~) makes "~1" an FNC1: first, then after every
// field a separator must end.
std::string gs1_datamatrix_data(std::string_view content) {
  auto fields = label::read_gs1(content);
  if (!fields) return std::string(content);
  return "~1" + label::gs1_data(*fields, "~1");
}

void append_content(std::string& out, std::string_view content) {
  append_quoted(out, content);
  out.append("\r\n");
}

}  // namespace

void append_matrix_symbol(std::string& out, const BarcodeElement& e, label::Symbology symbology, int label_width,
                          int label_height) {
  const std::uint32_t x = dots(e.x), y = dots(e.y);
  const std::uint32_t rotation = e.rotation.value_or(0);
  const int frame_height = static_cast<int>(std::min<std::uint32_t>(dots(e.height), 1u << 20));
  const int frame_width = e.width ? static_cast<int>(std::min<std::uint32_t>(dots(*e.width), 1u << 20)) : frame_height;
  const bool gs1 = symbology == label::Symbology::gs1_datamatrix;
  const layout::MatrixKind kind = kind_of(symbology);

  if (kind == layout::MatrixKind::maxicode) {
    // TSPL's MAXICODE has no rotation: a turned one is sent as dots.
    if (rotation != 0) {
      auto drawn = layout::draw_maxicode(e.content);
      if (drawn) {
        BlockPlacement place{x, y, rotation, label_width, label_height};
        append_turned_block(out, place, {0, 0, drawn->width, drawn->height, drawn->dots.data()});
        return;
      }
    }
    out.append(fmt::format("MAXICODE {},{},4,", x, y));
    append_content(out, e.content);
    return;
  }

  auto symbol = layout::fit_matrix(kind, e.content, gs1, frame_width, frame_height);
  if (!symbol) {
    // Nothing to measure: the frame and the content as typed, for the printer to judge.
    constexpr std::string_view kCommands[] = {"DMATRIX", "PDF417", "AZTEC"};
    out.append(fmt::format("{} {},{},", kCommands[static_cast<int>(kind)], x, y));
    if (kind == layout::MatrixKind::aztec) {
      out.append(fmt::format("{},6,0,0,0,1,0,", rotation));
    } else {
      out.append(fmt::format("{},{},", frame_width, frame_height));
      out.append(kind == layout::MatrixKind::pdf417 ? fmt::format("{},", rotation) : fmt::format("r{},", rotation));
    }
    append_content(out, e.content);
    return;
  }
  const layout::MatrixParams p = symbol->params;
  const int columns = symbol->columns, rows = symbol->rows;
  switch (kind) {
    case layout::MatrixKind::datamatrix:
      out.append(fmt::format("DMATRIX {},{},{},{},", x, y, columns * p.module, rows * p.module));
      if (gs1) out.append("c126,");
      out.append(fmt::format("x{},r{},{},{},", p.module, rotation, rows, columns));
      append_content(out, gs1 ? gs1_datamatrix_data(e.content) : e.content);
      return;
    case layout::MatrixKind::pdf417:
      // Columns of data: the symbol's modules less start, stop and the two row indicators.
      out.append(fmt::format("PDF417 {},{},{},{},{},E{},W{},H{},R{},C{},", x, y, columns * p.module,
                             rows * p.row_height, rotation, p.level, p.module, p.row_height, rows,
                             columns > 69 ? (columns - 69) / 17 : 1));
      append_content(out, e.content);
      return;
    case layout::MatrixKind::aztec:
      out.append(fmt::format("AZTEC {},{},{},{},{},0,0,1,0,", x, y, rotation, p.module,
                             p.size ? layout::aztec_tspl_size(p.size) : 0));
      append_content(out, e.content);
      return;
    default: return;
  }
}

}  // namespace tarvik::tspl
