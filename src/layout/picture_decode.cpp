// The one place stb_image is compiled: only the formats a label takes, from
// memory only.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <climits>
#include <cstring>

#include "layout/picture.h"

namespace tarvik::layout {

namespace {

// stb refuses a PNG whose header promises more than a gigabyte before telling
// its size; such a picture is still one that is too large, not an unreadable one.
bool png_header_over_limit(std::string_view bytes) {
  if (bytes.size() < 24 || bytes.substr(0, 8) != "\x89PNG\r\n\x1a\n" || bytes.substr(12, 4) != "IHDR") return false;
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return be32(16) > static_cast<std::uint32_t>(max_picture_side) || be32(20) > static_cast<std::uint32_t>(max_picture_side);
}

}  // namespace

Result<platform::RgbaImage> decode_raster_picture(std::string_view bytes) {
  if (bytes.size() > max_picture_bytes) return fail(std::string(picture_too_big_text));
  if (bytes.empty() || bytes.size() > INT_MAX) return fail(std::string(picture_unreadable_text));
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // The header alone, so a huge picture is refused before any memory is taken.
  if (!stbi_info_from_memory(data, size, &width, &height, &channels) || width <= 0 || height <= 0) {
    if (png_header_over_limit(bytes)) return fail(std::string(picture_too_many_pixels_text));
    return fail(std::string(picture_unreadable_text));
  }
  if (width > max_picture_side || height > max_picture_side) return fail(std::string(picture_too_many_pixels_text));
  stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
  if (!pixels) return fail(std::string(picture_unreadable_text));
  platform::RgbaImage out{width, height, {}};
  out.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return out;
}

}  // namespace tarvik::layout
