#include "platform/linux/linux_platform.h"

// The entry the executable looks up after loading this module: librsvg (with
// GLib and cairo) loads only with it.
extern "C" __attribute__((visibility("default"))) tarvik::platform::SvgRasteriser* tarvik_svg_rasteriser() {
  static tarvik::platform::linux_impl::RsvgRasteriser rasteriser;
  return &rasteriser;
}
