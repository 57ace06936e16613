#include "platform/windows/windows_platform.h"

namespace tarvik::platform::windows_impl {

// librsvg would bring GLib, cairo and Pango into a build that links everything
// statically; until a small rasteriser is carried, SVG pictures stay Linux-only.
Result<RgbaImage> NoSvgRasteriser::rasterise(const std::string&, int, int) {
  return fail("SVG pictures can't be printed by this edition; use PNG instead.");
}

}  // namespace tarvik::platform::windows_impl
