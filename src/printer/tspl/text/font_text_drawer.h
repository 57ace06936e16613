#pragma once

#include <memory>
#include <mutex>
#include <span>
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
  int adopt(void* ft_face, bool fallback);
  int open_memory(std::span<const unsigned char> font);
  int face_for(char32_t c);
  Styled styled(const FaceChoice& choice);
  Shaped shape(std::string_view text, const Styled& primary, bool bold, bool italic, double em);
  DrawnLine render(const Shaped& shaped, double em, int baseline, int height, int window_left, int window_width);

  platform::Fonts* system_fonts_;
  std::mutex mutex_;
  void* library_ = nullptr;  // FT_Library
  std::vector<std::unique_ptr<Face>> faces_;  // [0] the bundled font
  std::unordered_map<char32_t, int> chosen_;
  std::unordered_map<std::string, int> opened_;  // system font file and index -> face, -1 unusable
  std::unordered_map<std::string, Styled> styles_;  // lower-case family and style -> face
};

}  // namespace tarvik::tspl
