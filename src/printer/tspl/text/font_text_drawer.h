#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "printer/tspl/text/text_drawer.h"

namespace tarvik::tspl {

// Lays lines out with HarfBuzz (shaping, combining marks, right-to-left runs in
// their visual order) and draws them with FreeType's monochrome rasteriser:
// the bundled DejaVu Sans first, then the system's fonts for the characters it
// lacks; a character no font has is drawn as a hollow box. One lock guards the
// FreeType library, the open faces and the choice of face per character.
class FontTextDrawer final : public TextDrawer {
 public:
  explicit FontTextDrawer(platform::Fonts* system_fonts);
  ~FontTextDrawer() override;
  FontTextDrawer(const FontTextDrawer&) = delete;
  FontTextDrawer& operator=(const FontTextDrawer&) = delete;

  DrawnLine draw(std::string_view utf8, int cell_height, int window_left, int window_width) override;
  // Falls back to other system fonts from now on (the choices made so far are forgotten).
  void use_system_fonts(platform::Fonts* system_fonts);

 private:
  struct Face;
  struct Glyph {
    int left = 0, top = 0;  // from the pen on the baseline to the top-left dot
    int width = 0, rows = 0;
    std::vector<std::uint8_t> dots;
  };
  struct GlyphKey {
    int face;
    unsigned glyph;
    int em_26_6;
    bool operator==(const GlyphKey&) const = default;
  };
  struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const {
      return (static_cast<std::size_t>(k.face) * 0x9E3779B97F4A7C15ull) ^ (std::size_t{k.glyph} << 20) ^
             static_cast<std::size_t>(k.em_26_6);
    }
  };
  static constexpr std::size_t kMaxCachedGlyphs = 8192;

  int adopt(void* ft_face);
  int face_for(char32_t c);
  // The glyph's dots at that size, or nullptr when FreeType cannot draw it.
  const Glyph* glyph_dots(int face_index, unsigned glyph_index, int em_26_6);

  platform::Fonts* system_fonts_;
  std::mutex mutex_;
  void* library_ = nullptr;                   // FT_Library
  std::vector<std::unique_ptr<Face>> faces_;  // [0] the bundled font
  std::unordered_map<char32_t, int> chosen_;
  std::unordered_map<std::string, int> opened_;  // system font file and index -> face, -1 unusable
  std::unordered_map<GlyphKey, std::optional<Glyph>, GlyphKeyHash> glyphs_;
};

}  // namespace tarvik::tspl
