/*
 * Renders SVG text through librsvg onto a cairo surface of the asked size, then converts the
 * surface's pixels into an RgbaImage. The handle and surface belong to the one call, and a picture
 * that fails to parse or draw gives the same user text.
 */
#include <cairo.h>
#include <librsvg/rsvg.h>

#include "platform/linux/linux_platform.h"

namespace tarvik::platform::linux_impl {

namespace {

constexpr const char* kUnreadable = "This file is not a picture the studio can read (PNG, JPEG, BMP, GIF or SVG).";

}  // namespace

// Loaded from memory with no base address, so the picture cannot pull in
// other files or anything from the network.
Result<RgbaImage> RsvgRasteriser::rasterise(const std::string& svg, int width, int height) {
  // An empty size gives an empty picture, not a failure, before any library call.
  if (width <= 0 || height <= 0) return RgbaImage{};
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return fail(kUnreadable);
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  g_object_unref(handle);
  if (error) g_error_free(error);
  // Creating the surface is not checked above; a failure there shows up in this status.
  if (!drawn || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return fail(kUnreadable);
  }
  cairo_surface_flush(surface);

  // cairo keeps premultiplied 0xAARRGGBB words; the pipeline takes plain RGBA.
  RgbaImage out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // Rows are stride bytes apart, which may be more than width * 4. Reading whole words keeps the
    // shifts below right on either byte order.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      std::uint8_t* o = &out.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      // Undoes the premultiplication, rounding to nearest: alpha 128 with a stored 64 gives (64 *
      // 255 + 64) / 128 = 128. Alpha 0 has no colour to recover and would divide by zero.
      auto plain = [a](std::uint32_t c) { return static_cast<std::uint8_t>(a ? (c * 255 + a / 2) / a : 0); };
      o[0] = plain((p >> 16) & 0xFF);
      o[1] = plain((p >> 8) & 0xFF);
      o[2] = plain(p & 0xFF);
      o[3] = static_cast<std::uint8_t>(a);
    }
  }
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace tarvik::platform::linux_impl
