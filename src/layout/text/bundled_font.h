#pragma once

#include <span>

namespace tarvik::layout {

// resources/fonts/DejaVuSans.ttf, compiled into the executable (a generated
// source, cmake/embed_font.cmake).
std::span<const unsigned char> bundled_font();

// Work Sans, the studio's own face: the latin WOFF files of
// @fontsource/work-sans at weights 400 and 700, upright and italic, compiled in
// the same way.
std::span<const unsigned char> work_sans_regular();
std::span<const unsigned char> work_sans_bold();
std::span<const unsigned char> work_sans_italic();
std::span<const unsigned char> work_sans_bold_italic();
inline std::span<const unsigned char> work_sans_font(bool bold, bool italic) {
  if (bold) return italic ? work_sans_bold_italic() : work_sans_bold();
  return italic ? work_sans_italic() : work_sans_regular();
}

}  // namespace tarvik::layout
