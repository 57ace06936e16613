#include "raster/text.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "raster/font_data.h"

namespace tarvik::raster {

namespace {

struct FontFace {
  BuiltInFont cell;
  int glyph_set;   // index into glyph_sets
  int scale_num;   // glyph scaled by scale_num / scale_den into the cell
  int scale_den;
};

// Each cell takes the largest glyph size that fits it, centred across the cell
// so that neighbouring characters keep a gap; font 5 has no glyph size of its
// own and scales the 16 x 32 glyphs by 3/2.
constexpr FontFace kFaces[] = {
    {{8, 12}, 0, 1, 1},
    {{12, 20}, 1, 1, 1},
    {{16, 24}, 2, 1, 1},
    {{24, 32}, 3, 1, 1},
    {{32, 48}, 3, 3, 2},
};

const FontFace* face_of(const BuiltInFont& font) {
  for (const auto& face : kFaces) {
    if (face.cell.cell_width == font.cell_width && face.cell.cell_height == font.cell_height) return &face;
  }
  return nullptr;
}

int glyph_index(char32_t c) {
  const auto* end = std::end(glyph_code_points);
  const auto* at = std::lower_bound(std::begin(glyph_code_points), end, c);
  return at != end && *at == c ? static_cast<int>(at - std::begin(glyph_code_points)) : -1;
}

// One dot of a glyph, `xm` x `ym` dots of the image (which holds it).
inline void dot(Bitmap& out, int x, int y, int xm, int ym) {
  for (int dy = 0; dy < ym; ++dy) {
    std::uint8_t* row = out.dots.data() + static_cast<std::size_t>(y + dy) * static_cast<std::size_t>(out.width) + x;
    for (int dx = 0; dx < xm; ++dx) row[dx] = 1;
  }
}

// `index` into the glyph sets, or -1 for a hollow box.
void draw_glyph(Bitmap& out, const FontFace& face, int index, int cell_x, int xm, int ym) {
  const BuiltInFont& cell = face.cell;
  if (index < 0) {
    // A hollow box where the printer's code page would decide the glyph.
    for (int y = 1; y < cell.cell_height - 1; ++y) {
      for (int x = 1; x < cell.cell_width - 1; ++x) {
        bool edge = y == 1 || y == cell.cell_height - 2 || x == 1 || x == cell.cell_width - 2;
        if (edge) fill_rect(out, cell_x + x * xm, y * ym, xm, ym);
      }
    }
    return;
  }
  const GlyphSet& set = glyph_sets[face.glyph_set];
  const std::uint16_t* rows = set.rows + index * set.height;
  int glyph_w = set.width * face.scale_num / face.scale_den;
  int glyph_h = set.height * face.scale_num / face.scale_den;
  int left = (cell.cell_width - glyph_w) / 2;
  int top = (cell.cell_height - glyph_h) / 2;
  if (face.scale_num == face.scale_den) {
    for (int gy = 0; gy < glyph_h; ++gy) {
      for (std::uint16_t row = rows[gy]; row;) {
        const int bit = std::bit_width(row) - 1;  // the leftmost dot still to draw
        row = static_cast<std::uint16_t>(row & ~(1u << bit));
        dot(out, cell_x + (left + set.width - 1 - bit) * xm, (top + gy) * ym, xm, ym);
      }
    }
    return;
  }
  for (int gy = 0; gy < glyph_h; ++gy) {
    std::uint16_t row = rows[gy * face.scale_den / face.scale_num];
    for (int gx = 0; gx < glyph_w; ++gx) {
      int sx = gx * face.scale_den / face.scale_num;
      if (row >> (set.width - 1 - sx) & 1) dot(out, cell_x + (left + gx) * xm, (top + gy) * ym, xm, ym);
    }
  }
}

}  // namespace

std::optional<BuiltInFont> built_in_font(std::string_view name) {
  if (name.size() != 1 || name[0] < '1' || name[0] > '5') return std::nullopt;
  return kFaces[name[0] - '1'].cell;
}

TextImage draw_text(std::string_view text, const BuiltInFont& font, int x_multiplier, int y_multiplier) {
  TextImage out;
  const FontFace* face = face_of(font);
  if (!face) return out;
  const int step = font.cell_width * x_multiplier;
  out.image = Bitmap(static_cast<int>(text.size()) * step, font.cell_height * y_multiplier);
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    const bool known = c >= 0x20 && c <= 0x7E;
    if (!known) out.unknown_characters = true;
    draw_glyph(out.image, *face, known ? c - 0x20 : -1, static_cast<int>(i) * step, x_multiplier, y_multiplier);
  }
  return out;
}

bool has_glyph(char32_t c) { return glyph_index(c) >= 0; }

TextImage draw_characters(std::u32string_view text, const BuiltInFont& font, int x_multiplier, int y_multiplier) {
  TextImage out;
  const FontFace* face = face_of(font);
  if (!face) return out;
  const int step = font.cell_width * x_multiplier;
  out.image = Bitmap(static_cast<int>(text.size()) * step, font.cell_height * y_multiplier);
  for (size_t i = 0; i < text.size(); ++i) {
    const int index = glyph_index(text[i]);
    if (index < 0) out.unknown_characters = true;
    draw_glyph(out.image, *face, index, static_cast<int>(i) * step, x_multiplier, y_multiplier);
  }
  return out;
}

}  // namespace tarvik::raster
