#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "layout/text/text_drawer.h"

namespace tarvik::layout {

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
  FaceMetrics metrics(const FaceChoice& face, double em) override;
  double measure(std::string_view utf8, const FaceChoice& face, double em) override;
  DrawnLine draw(std::string_view utf8, const FaceChoice& face, double em, int window_left, int window_width) override;
  // Falls back to other system fonts from now on (the choices made so far are forgotten).
  void use_system_fonts(platform::Fonts* system_fonts);

 private:
  struct Face;
  // The face a text's typeface draws in, and what has to be made up.
  struct Styled {
    int face = 0;
    bool embolden = false;
    bool slant = false;
    bool found = true;
  };
  struct Shaped;
  struct Glyph {
    int left = 0, top = 0;  // from the pen on the baseline to the top-left dot
    int width = 0, rows = 0;
    std::vector<std::uint8_t> dots;
  };
  struct GlyphKey {
    int face;
    unsigned glyph;
    int em_26_6;
    bool embolden, slant;
    bool operator==(const GlyphKey&) const = default;
  };
  struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const {
      return (static_cast<std::size_t>(k.face) * 0x9E3779B97F4A7C15ull) ^ (std::size_t{k.glyph} << 20) ^
             (static_cast<std::size_t>(k.em_26_6) << 2) ^ (k.embolden ? 1u : 0u) ^ (k.slant ? 2u : 0u);
    }
  };
  static constexpr std::size_t kMaxCachedGlyphs = 8192;
  int adopt(void* ft_face, bool fallback);
  int open_memory(std::span<const unsigned char> font);
  int face_for(char32_t c);
  Styled styled(const FaceChoice& choice);
  Shaped shape(std::string_view text, const Styled& primary, bool bold, bool italic, double em);
  // The glyph's dots, or nullptr when FreeType cannot draw it.
  const Glyph* glyph_dots(const GlyphKey& key);
  DrawnLine render(const Shaped& shaped, double em, int baseline, int height, int window_left, int window_width);

  platform::Fonts* system_fonts_;
  std::mutex mutex_;
  void* library_ = nullptr;  // FT_Library
  std::vector<std::unique_ptr<Face>> faces_;  // [0] the bundled font
  std::unordered_map<char32_t, int> chosen_;
  std::unordered_map<std::string, int> opened_;  // system font file and index -> face, -1 unusable
  std::unordered_map<std::string, Styled> styles_;  // lower-case family and style -> face
  std::unordered_map<GlyphKey, std::optional<Glyph>, GlyphKeyHash> glyphs_;
};

}  // namespace tarvik::layout
