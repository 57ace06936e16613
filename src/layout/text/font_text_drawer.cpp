#include "layout/text/font_text_drawer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "layout/text/bundled_font.h"
#include "util/unicode_data.h"

namespace tarvik::layout {

namespace {

// Invalid UTF-8 reads as U+FFFD, one per bad byte.
std::vector<char32_t> decode(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  for (std::size_t i = 0; i < text.size();) {
    unsigned char lead = byte(i);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int extra = lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2 : lead >= 0xF0 && lead < 0xF5 ? 3 : 0;
    if (extra == 0) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = lead & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      c = (c << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (!valid || c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string utf8(char32_t c) {
  std::string out;
  unicode_data::append_utf8(out, c);
  return out;
}

// Characters that draw nothing of their own (joiners, direction marks,
// variation selectors): they go with the character before them and are never
// reported as missing.
bool default_ignorable(char32_t c) {
  return c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || (c >= 0x17B4 && c <= 0x17B5) ||
         (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
         c == 0xFFA0 || (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
         (c >= 0xE0000 && c <= 0xE0FFF);
}

enum class Direction { neutral, ltr, rtl };

}  // namespace

struct FontTextDrawer::Face {
  FT_Face face = nullptr;
  hb_font_t* font = nullptr;
  int size = -1;  // the 26.6 em size last set
  bool fallback = true;  // also draws what other faces lack

  ~Face() {
    if (font) hb_font_destroy(font);  // holds the one reference to the FreeType face
  }
  bool has(char32_t c) const { return FT_Get_Char_Index(face, c) != 0; }
  void set_size(int em_26_6) {
    if (size == em_26_6) return;
    FT_Set_Char_Size(face, 0, em_26_6, 72, 72);
    hb_ft_font_changed(font);
    size = em_26_6;
  }
};

// Glyphs with their pen positions, in 26.6 dots.
struct FontTextDrawer::Shaped {
  struct Placed {
    int face;  // -1: the box of a missing character
    unsigned glyph;
    long x, y;
    bool embolden, slant;
  };
  std::vector<Placed> placed;
  long pen = 0;
  std::vector<std::string> missing;
};

namespace {

// Made-up bold thickens each stroke by em / 24, as FreeType's own emboldening.
long embolden_strength(int em_26_6) { return em_26_6 / 24; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

FontTextDrawer::FontTextDrawer(platform::Fonts* system_fonts) : system_fonts_(system_fonts) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return;
  library_ = library;
  open_memory(bundled_font());
}

FontTextDrawer::~FontTextDrawer() {
  faces_.clear();
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void FontTextDrawer::use_system_fonts(platform::Fonts* system_fonts) {
  std::lock_guard lock(mutex_);
  if (system_fonts == system_fonts_) return;
  system_fonts_ = system_fonts;
  chosen_.clear();
  styles_.clear();
}

int FontTextDrawer::adopt(void* ft_face, bool fallback) {
  auto face = std::make_unique<Face>();
  face->face = static_cast<FT_Face>(ft_face);
  face->font = hb_ft_font_create_referenced(face->face);
  face->fallback = fallback;
  FT_Done_Face(face->face);  // the HarfBuzz font holds its own reference
  // Positions unhinted, as the designer's canvas places them; the glyphs
  // themselves are hinted for the printer's dots.
  hb_ft_font_set_load_flags(face->font, FT_LOAD_NO_HINTING);
  faces_.push_back(std::move(face));
  return static_cast<int>(faces_.size()) - 1;
}

int FontTextDrawer::open_memory(std::span<const unsigned char> font) {
  if (!library_) return -1;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(static_cast<FT_Library>(library_), font.data(), static_cast<FT_Long>(font.size()), 0,
                         &face) != 0)
    return -1;
  // Only the first (the bundled DejaVu Sans) falls back for others.
  return adopt(face, faces_.empty());
}

// The face that draws `c`: the bundled font, a system font already open, then
// whatever the system offers for it; -1 when none has it.
int FontTextDrawer::face_for(char32_t c) {
  if (auto known = chosen_.find(c); known != chosen_.end()) return known->second;
  int chosen = -1;
  for (std::size_t i = 0; i < faces_.size() && chosen < 0; ++i) {
    if (faces_[i]->fallback && faces_[i]->has(c)) chosen = static_cast<int>(i);
  }
  if (chosen < 0 && system_fonts_) {
    for (const auto& file : system_fonts_->fonts_for(c)) {
      auto key = file.path + '\n' + std::to_string(file.index);
      auto opened = opened_.find(key);
      if (opened == opened_.end()) {
        FT_Face face = nullptr;
        int index = -1;
        if (FT_New_Face(static_cast<FT_Library>(library_), file.path.c_str(), file.index, &face) == 0) {
          // Only outline fonts scale to any cell; colour bitmap emoji fonts do not.
          if (FT_IS_SCALABLE(face)) {
            index = adopt(face, true);
          } else {
            FT_Done_Face(face);
          }
        }
        opened = opened_.emplace(key, index).first;
      }
      if (opened->second >= 0 && faces_[opened->second]->has(c)) {
        chosen = opened->second;
        break;
      }
    }
  }
  chosen_.emplace(c, chosen);
  return chosen;
}

// "DejaVu Sans" is the bundled face and "Work Sans" the studio's own, the same
// on every machine; any other family comes from the system, or is missing and
// drawn in the bundled face.
FontTextDrawer::Styled FontTextDrawer::styled(const FaceChoice& choice) {
  const std::string family = lower(choice.family);
  const std::string key = family + (choice.bold ? "\n1" : "\n0") + (choice.italic ? "1" : "0");
  if (auto known = styles_.find(key); known != styles_.end()) return known->second;
  Styled out{0, choice.bold, choice.italic, true};
  if (family == "dejavu sans") {
    // The bundled face has no bold or italic of its own.
  } else if (family == "work sans") {
    int face = open_memory(work_sans_font(choice.bold, choice.italic));
    if (face >= 0) out = {face, false, false, true};
  } else {
    out.found = false;
    std::optional<platform::FamilyFace> file;
    if (system_fonts_) file = system_fonts_->face_of(choice.family, choice.bold, choice.italic);
    FT_Face face = nullptr;
    if (file && library_ &&
        FT_New_Face(static_cast<FT_Library>(library_), file->file.path.c_str(), file->file.index, &face) == 0) {
      if (FT_IS_SCALABLE(face)) {
        out = {adopt(face, false), choice.bold && !file->bold, choice.italic && !file->italic, true};
      } else {
        FT_Done_Face(face);
      }
    }
  }
  styles_.emplace(key, out);
  return out;
}

FontTextDrawer::Shaped FontTextDrawer::shape(std::string_view text, const Styled& primary, bool bold, bool italic,
                                             double em) {
  Shaped out;
  const int em_26_6 = static_cast<int>(std::lround(em * 64));
  const std::vector<char32_t> chars = decode(text);
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();

  // Each character's face and direction; marks and joiners stay with the
  // character they belong to when its face has them.
  struct Item {
    int face;
    Direction direction;
    hb_script_t script;
  };
  std::vector<Item> items(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    auto category = hb_unicode_general_category(unicode, c);
    bool mark = category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
                category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
                category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
    bool ignorable = default_ignorable(c);
    int face = -1;
    if (i > 0 && (ignorable || mark) && items[i - 1].face >= 0 &&
        (ignorable || faces_[items[i - 1].face]->has(c))) {
      face = items[i - 1].face;
    } else if (faces_[primary.face]->has(c)) {
      face = primary.face;
    } else {
      face = face_for(c);
      if (face < 0 && ignorable) face = primary.face;
    }
    if (face < 0) {
      std::string missing = utf8(c);
      if (std::find(out.missing.begin(), out.missing.end(), missing) == out.missing.end())
        out.missing.push_back(std::move(missing));
    }
    hb_script_t script = hb_unicode_script(unicode, c);
    Direction direction = Direction::neutral;
    if (category == HB_UNICODE_GENERAL_CATEGORY_DECIMAL_NUMBER) {
      direction = Direction::ltr;  // numbers keep their order inside right-to-left text
    } else if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN) {
      direction = hb_script_get_horizontal_direction(script) == HB_DIRECTION_RTL ? Direction::rtl : Direction::ltr;
    } else {
      script = HB_SCRIPT_INVALID;
    }
    items[i] = {face, direction, script};
  }
  // Neutral characters take the direction and script before them, or at the
  // start the first one after them.
  Direction paragraph = Direction::ltr;
  for (const auto& item : items) {
    if (item.direction != Direction::neutral) {
      paragraph = item.direction;
      break;
    }
  }
  Direction last_direction = paragraph;
  hb_script_t last_script = HB_SCRIPT_INVALID;
  for (auto& item : items) {
    if (item.direction == Direction::neutral) item.direction = last_direction;
    if (item.script == HB_SCRIPT_INVALID) item.script = last_script;
    last_direction = item.direction;
    last_script = item.script;
  }

  struct Run {
    std::size_t start, end;
    int face;
    Direction direction;
  };
  std::vector<Run> runs;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!runs.empty() && runs.back().face == items[i].face && runs.back().direction == items[i].direction &&
        (items[i].script == items[runs.back().start].script || items[i].script == HB_SCRIPT_INVALID)) {
      runs.back().end = i + 1;
    } else {
      runs.push_back({i, i + 1, items[i].face, items[i].direction});
    }
  }
  // Visual order with two levels: groups of runs of one direction; in a
  // right-to-left line the groups go from right to left, and a right-to-left
  // group's runs too.
  std::vector<Run> visual;
  {
    std::vector<std::vector<Run>> groups;
    for (const auto& run : runs) {
      if (groups.empty() || groups.back().front().direction != run.direction) groups.emplace_back();
      groups.back().push_back(run);
    }
    if (paragraph == Direction::rtl) std::reverse(groups.begin(), groups.end());
    for (auto& group : groups) {
      if (group.front().direction == Direction::rtl) std::reverse(group.begin(), group.end());
      visual.insert(visual.end(), group.begin(), group.end());
    }
  }

  const long box_advance = std::lround(em * 0.6 * 64);
  hb_buffer_t* buffer = hb_buffer_create();
  for (const auto& run : visual) {
    // Fallback faces make up the style asked; the chosen face only what it lacks.
    const bool embolden = run.face == primary.face ? primary.embolden : bold;
    const bool slant = run.face == primary.face ? primary.slant : italic;
    if (run.face < 0) {
      for (std::size_t i = run.start; i < run.end; ++i) {
        out.placed.push_back({-1, 0, out.pen, 0, false, false});
        out.pen += box_advance;
      }
      continue;
    }
    Face& face = *faces_[run.face];
    face.set_size(em_26_6);
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(chars.data()), static_cast<int>(chars.size()),
                        static_cast<unsigned>(run.start), static_cast<int>(run.end - run.start));
    hb_buffer_set_direction(buffer, run.direction == Direction::rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    if (items[run.start].script != HB_SCRIPT_INVALID) hb_buffer_set_script(buffer, items[run.start].script);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face.font, buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned g = 0; g < count; ++g) {
      out.placed.push_back(
          {run.face, info[g].codepoint, out.pen + position[g].x_offset, position[g].y_offset, embolden, slant});
      out.pen += position[g].x_advance;
      // Thicker strokes take their room, as in FreeType's own emboldening.
      if (embolden && position[g].x_advance != 0) out.pen += embolden_strength(em_26_6);
    }
  }
  hb_buffer_destroy(buffer);
  return out;
}

// A glyph's dots do not depend on where it sits (pens are rounded to whole
// dots), so each is rasterised once per face, size and made-up style. The
// cache is dropped whole, at the start of a line, when it has grown past a
// bound: a run of labels reuses a few hundred glyphs at most.
const FontTextDrawer::Glyph* FontTextDrawer::glyph_dots(const GlyphKey& key) {
  if (auto known = glyphs_.find(key); known != glyphs_.end()) return known->second ? &*known->second : nullptr;
  Face& face = *faces_[key.face];
  face.set_size(key.em_26_6);
  std::optional<Glyph> drawn;
  if (FT_Load_Glyph(face.face, key.glyph, FT_LOAD_TARGET_MONO) == 0) {
    if (key.slant) FT_GlyphSlot_Oblique(face.face->glyph);  // about 12 degrees
    if (key.embolden && face.face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_Outline_EmboldenXY(&face.face->glyph->outline, embolden_strength(key.em_26_6), 0);
    }
    if (FT_Render_Glyph(face.face->glyph, FT_RENDER_MODE_MONO) == 0) {
      const FT_Bitmap& bitmap = face.face->glyph->bitmap;
      Glyph g;
      g.width = static_cast<int>(bitmap.width);
      g.rows = static_cast<int>(bitmap.rows);
      g.left = face.face->glyph->bitmap_left;
      g.top = face.face->glyph->bitmap_top;
      g.dots.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
      for (int yy = 0; yy < g.rows; ++yy) {
        const unsigned char* row = bitmap.buffer + static_cast<long>(yy) * bitmap.pitch;
        for (int xx = 0; xx < g.width; ++xx) {
          bool black = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[xx >> 3] >> (7 - (xx & 7))) & 1
                                                                 : row[xx] >= 128;
          g.dots[static_cast<std::size_t>(yy) * g.width + xx] = black ? 1 : 0;
        }
      }
      drawn = std::move(g);
    }
  }
  auto [it, _] = glyphs_.emplace(key, std::move(drawn));
  return it->second ? &*it->second : nullptr;
}

DrawnLine FontTextDrawer::render(const Shaped& shaped, double em, int baseline, int height, int window_left,
                                 int window_width) {
  if (glyphs_.size() >= kMaxCachedGlyphs) glyphs_.clear();  // never during a line: its inks point into it
  DrawnLine out;
  out.left = std::max(window_left, 0);
  out.height = std::max(height, 1);
  out.missing = shaped.missing;
  const int em_26_6 = static_cast<int>(std::lround(em * 64));

  // Only glyphs near the window are drawn; the line reaches to its advance or
  // its last dot of ink, whichever is further.
  const long advance = (shaped.pen + 63) / 64;
  const long window_end = static_cast<long>(window_left) + std::max(window_width, 0);
  const long margin = 2L * height + 2;
  const long box_advance = std::lround(em * 0.6 * 64);
  struct Ink {
    int x, y;
    int width, rows;
    std::vector<std::uint8_t> box;                    // a missing character's box
    const std::vector<std::uint8_t>* dots = nullptr;  // the cached glyph's; null: `box`
  };
  std::vector<Ink> inks;
  long right = advance;
  for (const auto& p : shaped.placed) {
    long x = (p.x + 32) >> 6;
    if (x + margin < out.left || x - margin > window_end) continue;
    Ink ink;
    if (p.face < 0) {
      // A hollow box where the character would be.
      int stroke = std::max(1, height / 16);
      ink.width = static_cast<int>(box_advance / 64 * 4 / 6);
      ink.rows = std::max(3, static_cast<int>(em * 0.72));
      ink.x = static_cast<int>(x) + static_cast<int>(box_advance / 64) / 6;
      ink.y = baseline - ink.rows;
      ink.box.assign(static_cast<std::size_t>(ink.width) * ink.rows, 0);
      for (int yy = 0; yy < ink.rows; ++yy) {
        for (int xx = 0; xx < ink.width; ++xx) {
          bool edge = xx < stroke || yy < stroke || xx >= ink.width - stroke || yy >= ink.rows - stroke;
          if (edge) ink.box[static_cast<std::size_t>(yy) * ink.width + xx] = 1;
        }
      }
    } else {
      const Glyph* glyph = glyph_dots({p.face, p.glyph, em_26_6, p.embolden, p.slant});
      if (!glyph) continue;
      ink.width = glyph->width;
      ink.rows = glyph->rows;
      ink.x = static_cast<int>(x) + glyph->left;
      ink.y = baseline - static_cast<int>((p.y + 32) >> 6) - glyph->top;
      ink.dots = &glyph->dots;
    }
    right = std::max(right, static_cast<long>(ink.x) + ink.width);
    inks.push_back(std::move(ink));
  }

  const long end = std::min(right, window_end);
  if (end <= out.left) return out;
  out.width = static_cast<int>(end - out.left);
  out.dots.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for (const auto& ink : inks) {
    // Only the columns inside the window are looked at.
    const int from = static_cast<int>(std::max<long>(0, out.left - ink.x));
    const int to = static_cast<int>(std::min<long>(ink.width, out.left + out.width - ink.x));
    for (int yy = 0; yy < ink.rows; ++yy) {
      int ty = ink.y + yy;
      if (ty < 0 || ty >= out.height) continue;
      const std::uint8_t* src = (ink.dots ? *ink.dots : ink.box).data() + static_cast<std::size_t>(yy) * ink.width;
      const long row = static_cast<long>(ty) * out.width + ink.x - out.left;
      for (int xx = from; xx < to; ++xx) out.dots[static_cast<std::size_t>(row + xx)] |= src[xx];
    }
  }
  return out;
}

DrawnLine FontTextDrawer::draw(std::string_view text, int cell_height, int window_left, int window_width) {
  std::lock_guard lock(mutex_);
  if (faces_.empty()) {
    DrawnLine out;
    out.left = std::max(window_left, 0);
    out.height = std::max(cell_height, 1);
    return out;
  }
  Shaped shaped = shape(text, Styled{}, false, false, em_dots(cell_height));
  return render(shaped, em_dots(cell_height), baseline_dots(cell_height), cell_height, window_left, window_width);
}

FaceMetrics FontTextDrawer::metrics(const FaceChoice& choice, double em) {
  std::lock_guard lock(mutex_);
  if (faces_.empty()) return {em, em, false};
  const Styled style = styled(choice);
  const FT_Face face = faces_[style.face]->face;
  const double scale = em / face->units_per_EM;
  return {face->ascender * scale, face->height * scale, style.found};
}

double FontTextDrawer::measure(std::string_view text, const FaceChoice& choice, double em) {
  std::lock_guard lock(mutex_);
  if (faces_.empty()) return 0;
  return shape(text, styled(choice), choice.bold, choice.italic, em).pen / 64.0;
}

DrawnLine FontTextDrawer::draw(std::string_view text, const FaceChoice& choice, double em, int window_left,
                               int window_width) {
  std::lock_guard lock(mutex_);
  if (faces_.empty()) {
    DrawnLine out;
    out.left = std::max(window_left, 0);
    out.height = 1;
    return out;
  }
  const Styled style = styled(choice);
  const FT_Face face = faces_[style.face]->face;
  const double scale = em / face->units_per_EM;
  Shaped shaped = shape(text, style, choice.bold, choice.italic, em);
  return render(shaped, em, static_cast<int>(std::lround(face->ascender * scale)),
                static_cast<int>(std::lround(face->height * scale)), window_left, window_width);
}

TextDrawer& bundled_text_drawer() {
  // Never destroyed: another thread may still draw while the process exits.
  static auto* drawer = new FontTextDrawer(nullptr);
  return *drawer;
}

}  // namespace tarvik::layout
