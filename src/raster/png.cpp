/*
 * Converts images to and from PNG data held in memory, using libpng. Its I/O pointer carries the
 * output string or a Reader to the callbacks, which append or copy bytes as libpng asks for them.
 * Errors inside libpng jump back to the setjmp in the calling function, which frees the libpng
 * structs and returns an empty string or a failure.
 */
#include "raster/png.h"

#include <png.h>

#include <cstring>
#include <memory>
#include <vector>

namespace tarvik::raster {

namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

// Given a null flush function, libpng would fall back to its own, which treats the I/O pointer as
// a FILE.
void flush_nothing(png_structp) {}

struct Reader {
  std::string_view bytes;
  size_t offset = 0;
};

void read_bytes(png_structp png, png_bytep data, png_size_t size) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  // png_error does not return, so the copy below runs only when enough bytes remain.
  if (r->bytes.size() - r->offset < size) png_error(png, "the PNG data ends early");
  std::memcpy(data, r->bytes.data() + r->offset, size);
  r->offset += size;
}

}  // namespace

std::string encode_png(const Bitmap& image, Paper paper) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return out;
  }
  std::vector<png_byte> row((static_cast<size_t>(image.width) + 7) / 8);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, append_bytes, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // 8 dots per mm = 8000 per metre, so viewers can show the label at its true size.
  png_set_pHYs(png, info, 8000, 8000, PNG_RESOLUTION_METER);
  // In 1-bit grey the sample 1 is white, so naming it as the transparent level leaves only black
  // visible. This has to be set before png_write_info, which writes the chunk.
  if (paper == Paper::clear) {
    png_color_16 white{};
    white.gray = 1;
    png_set_tRNS(png, info, nullptr, 0, &white);
  }
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    // Each row starts all white, unused bits of the last byte included, and black dots clear their
    // bit. Dot 10 is in byte 1 under mask 0x20.
    std::fill(row.begin(), row.end(), 0xFF);
    const std::uint8_t* dots = image.dots.data() + static_cast<size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x) {
      if (dots[x]) row[x >> 3] &= static_cast<png_byte>(~(0x80 >> (x & 7)));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Result<Bitmap> decode_png(std::string_view bytes) {
  // The length is checked first because the signature comparison reads 8 bytes.
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    return fail("not a PNG file");
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("out of memory");
  }
  Reader reader{bytes};
  Bitmap out;
  std::vector<png_byte> row;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("the PNG file cannot be read");
  }
  png_set_read_fn(png, &reader, read_bytes);
  png_read_info(png, info);
  // Everything to 8-bit grey without alpha, whatever was stored.
  png_set_expand(png);
  png_set_strip_16(png);
  // Alpha is dropped, not blended: the stored colour alone decides, so clear paper from encode_png
  // reads back as white.
  png_set_strip_alpha(png);
  // The 1 converts coloured pixels without a warning; the negative weights select libpng's
  // defaults.
  png_set_rgb_to_gray_fixed(png, 1, -1, -1);
  // Applies the conversions requested above to the info, so the row size read below is that of the
  // converted rows, one byte per pixel.
  png_read_update_info(png, info);
  out = Bitmap(static_cast<int>(png_get_image_width(png, info)), static_cast<int>(png_get_image_height(png, info)));
  row.resize(png_get_rowbytes(png, info));
  for (int y = 0; y < out.height; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (int x = 0; x < out.width; ++x) {
      // 127 becomes black and 128 stays white.
      if (row[x] < 128) out.set(x, y);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return out;
}

}  // namespace tarvik::raster
