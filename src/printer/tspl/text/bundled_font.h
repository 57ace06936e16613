#pragma once

#include <span>

namespace tarvik::tspl {

// resources/fonts/DejaVuSans.ttf, compiled into the executable (a generated
// source, cmake/embed_font.cmake).
std::span<const unsigned char> bundled_font();

}  // namespace tarvik::tspl
