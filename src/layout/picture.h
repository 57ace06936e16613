#pragma once

// Pictures on a label: read from a data URL, decoded, scaled to the element's
// dots by area averaging, turned grey and then black or white by a threshold or
// by Floyd-Steinberg diffusion.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "label/document.h"
#include "layout/dot_block.h"
#include "raster/bitmap.h"
#include "util/result.h"

namespace tarvik::layout {

// The largest picture file (after base64) and picture the studio takes.
inline constexpr std::size_t max_picture_bytes = 10'000'000;
inline constexpr int max_picture_side = 4000;
// The most dots one picture is turned into (the largest label's area).
inline constexpr std::int64_t max_picture_dots = std::int64_t{4096} * 16384;

inline constexpr std::string_view picture_unreadable_text =
    "This file is not a picture the studio can read (PNG, JPEG, BMP, GIF or SVG).";
inline constexpr std::string_view picture_too_big_text = "This picture is over 10 MB; choose a smaller file.";
inline constexpr std::string_view picture_too_many_pixels_text =
    "This picture is over 4000 × 4000 pixels; choose a smaller one.";
inline constexpr std::string_view picture_too_many_dots_text = "This picture is too large to print; make it smaller.";

// The file inside a data URL.
struct PictureFile {
  bool svg = false;
  std::string bytes;
};

// "data:image/png;base64,...", image/jpeg, image/bmp, image/gif, image/svg+xml
// (SVG also percent-encoded, without base64); fails with one of the texts above.
Result<PictureFile> read_picture_data_url(std::string_view url);

// PNG, JPEG, BMP or GIF (its first frame) as RGBA; the size is checked before
// anything is decoded.
Result<platform::RgbaImage> decode_raster_picture(std::string_view bytes);

struct DotSettings {
  label::Dither dither = label::Dither::threshold;
  double threshold = 128;
  bool invert = false;
};

// The dots of `area` of the picture scaled to width x height dots: one byte
// per dot (1 = printed), `area`'s rows top to bottom. Diffusion carries error
// right and down, so its area must start at the block's top-left corner.
raster::Bitmap picture_dots(const platform::RgbaImage& picture, std::int64_t width, std::int64_t height,
                            const DotSettings& settings, const BlockRect& area);

// The dots of `area` of the element's picture at its size in dots, or the text
// that says why it cannot be printed. SVG pictures are drawn by `svg` (none: refused).
// Recent results are kept, so a run of labels with one logo decodes it once.
Result<std::shared_ptr<const raster::Bitmap>> image_dots(const label::ImageElement& element, std::int64_t width,
                                                         std::int64_t height, const BlockRect& area,
                                                         platform::SvgRasteriser* svg);

// The image element as printed: the picture's dots turned about (x, y) and
// clipped to the label, as one BITMAP; the reason it is left off otherwise.
Status append_image(layout::Marks& out, const label::ImageElement& element, std::int64_t width, std::int64_t height,
                    const BlockPlacement& place, platform::SvgRasteriser* svg);

}  // namespace tarvik::layout
