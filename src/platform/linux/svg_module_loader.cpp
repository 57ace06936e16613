/*
 * Forwards SVG drawing to a rasteriser from a separately loaded module, fetched when the first
 * picture is asked for.
 */
#include "platform/linux/linux_platform.h"
#include "platform/linux/module_loader.h"

namespace tarvik::platform::linux_impl {

Result<RgbaImage> SvgModuleRasteriser::rasterise(const std::string& svg, int width, int height) {
  // Runs once even with several threads; a failed load is not retried, and later calls report its
  // text.
  std::call_once(load_once_, [this] {
    using Entry = SvgRasteriser* (*)();
    if (auto entry = reinterpret_cast<Entry>(module_entry("tarvik-print-svg.so", "tarvik_svg_rasteriser", load_error_)))
      rasteriser_ = entry();
  });
  if (!rasteriser_) return fail("SVG pictures can't be drawn: " + load_error_);
  return rasteriser_->rasterise(svg, width, height);
}

}  // namespace tarvik::platform::linux_impl
