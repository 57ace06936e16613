/*
 * Turns an image element's data URL into black and white dots and adds them to the label as one
 * placed block. The entry point for placing, append_image, works out which part of the block shows
 * and asks image_dots for it; that looks in a small shared cache and on a miss runs compute_dots,
 * which reads the URL, decodes or rasterises the picture and hands the RGBA pixels to
 * picture_dots. Scaling, greying and dithering all happen in that last step, for the requested
 * area alone. The cache is the shared state, guarded by a mutex that is not held while dots are
 * computed. Failures travel back up as Result errors and are cached like successes.
 */
#include "layout/picture.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "util/base64.h"

namespace tarvik::layout {

namespace {

Error unreadable() { return fail(std::string(picture_unreadable_text)); }
Error too_big() { return fail(std::string(picture_too_big_text)); }

// Changes ASCII letters only, so the result does not depend on the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Undoes percent encoding: "%41" becomes 4 * 16 + 1 = 65, the letter A. A plus sign stays a plus
// sign, and one malformed escape fails the whole text.
std::optional<std::string> percent_decoded(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must still be there: "%4" at the end has i + 2 equal to the size and fails.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

// Composited over white, then grey: 0.299 R + 0.587 G + 0.114 B.
double grey_of(const std::uint8_t* p) {
  // With alpha 0 the colour drops out and the result is 255, so a transparent background counts as
  // white whatever colour its pixels hold.
  const double a = p[3];
  auto over_white = [a](double c) { return (c * a + 255.0 * (255.0 - a)) / 255.0; };
  return 0.299 * over_white(p[0]) + 0.587 * over_white(p[1]) + 0.114 * over_white(p[2]);
}

// The source pixels under target dot k of n along a side of `source` pixels:
// [k * source / n, (k + 1) * source / n), each with its overlap.
struct Cover {
  // Index of the first source pixel touched; weights[n] belongs to pixel first + n.
  std::int64_t first = 0;
  std::vector<double> weights;
  // Sum of the weights, the divisor that turns a weighted sum into an average.
  double total = 0;
};

// Needs n above zero and k in [0, n). With 10 source pixels on 4 dots, dot 1 spans 2.5 to 5: first
// is 2, the weights are 0.5, 1 and 1, and the total is 2.5. When enlarging, the span may lie
// inside a single pixel, which then gets a weight below 1.
Cover cover(std::int64_t k, std::int64_t n, std::int64_t source) {
  const double begin = static_cast<double>(k * source) / static_cast<double>(n);
  const double end = static_cast<double>((k + 1) * source) / static_cast<double>(n);
  Cover c;
  c.first = static_cast<std::int64_t>(std::floor(begin));
  // Capped at the side's length, so rounding in the last dot's end can't reach a pixel past the
  // picture.
  const auto last = std::min<std::int64_t>(source, static_cast<std::int64_t>(std::ceil(end)));
  for (std::int64_t s = c.first; s < last; ++s) {
    const double w = std::min(end, static_cast<double>(s + 1)) - std::max(begin, static_cast<double>(s));
    c.weights.push_back(w);
    c.total += w;
  }
  return c;
}

}  // namespace

// Splits the URL at its first comma: the header before it gives the type and the encoding, the
// rest is the payload. Scheme, type and the base64 marker are matched without regard to case.
Result<PictureFile> read_picture_data_url(std::string_view url) {
  if (url.size() < 5 || lowered(url.substr(0, 5)) != "data:") return unreadable();
  const auto comma = url.find(',');
  if (comma == std::string_view::npos) return unreadable();
  std::string_view header = url.substr(5, comma - 5);
  const std::string_view payload = url.substr(comma + 1);

  const auto semicolon = header.find(';');
  const std::string mime = lowered(trimmed(header.substr(0, semicolon)));
  bool base64 = false;
  // The marker is accepted at any place among the parameters, not just the last.
  for (std::string_view rest = semicolon == std::string_view::npos ? "" : header.substr(semicolon + 1); !rest.empty();) {
    const auto next = rest.find(';');
    if (lowered(trimmed(rest.substr(0, next))) == "base64") base64 = true;
    rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
  }
  PictureFile file;
  if (mime == "image/svg+xml") {
    file.svg = true;
  } else if (mime != "image/png" && mime != "image/jpeg" && mime != "image/jpg" && mime != "image/bmp" &&
             mime != "image/x-ms-bmp" && mime != "image/gif") {
    return unreadable();
  }

  if (base64) {
    // Measured before decoding: a picture too big is never held twice.
    std::size_t padding = 0;
    for (auto it = payload.rbegin(); it != payload.rend() && *it == '=' && padding < 2; ++it) ++padding;
    // Four characters carry three bytes, less the padding: 8 characters ending in "==" give 6 - 2
    // = 4. The inner min keeps the unsigned subtraction from wrapping when the payload is nothing
    // but padding.
    if (payload.size() / 4 * 3 - std::min(payload.size() / 4 * 3, padding) > max_picture_bytes) return too_big();
    auto bytes = base64_decode(payload);
    if (!bytes) return unreadable();
    file.bytes = std::move(*bytes);
  } else {
    // A byte takes at most three characters, as in "%41", so a third of the length is the least
    // the payload can decode to. Anything over the limit here is certain to be too big.
    if (payload.size() / 3 > max_picture_bytes) return too_big();
    auto bytes = percent_decoded(payload);
    if (!bytes) return unreadable();
    file.bytes = std::move(*bytes);
  }
  // The checks before decoding are estimates from the text's length; this one measures the real
  // bytes.
  if (file.bytes.size() > max_picture_bytes) return too_big();
  if (file.bytes.empty()) return unreadable();
  return file;
}

// Averages in two passes: each source row is first reduced to the target columns, then the reduced
// rows are blended with the weights of the target row. The area is given in target dots and must
// lie within width x height; an empty area or picture gives an empty bitmap.
raster::Bitmap picture_dots(const platform::RgbaImage& picture, std::int64_t width, std::int64_t height,
                            const DotSettings& settings, const BlockRect& area) {
  const std::int64_t columns = area.right - area.left, rows = area.bottom - area.top;
  if (columns <= 0 || rows <= 0 || picture.width <= 0 || picture.height <= 0) return {};
  raster::Bitmap out(static_cast<int>(columns), static_cast<int>(rows));
  const std::int64_t sw = picture.width, sh = picture.height;

  std::vector<Cover> across;
  across.reserve(static_cast<std::size_t>(columns));
  for (std::int64_t i = area.left; i < area.right; ++i) across.push_back(cover(i, width, sw));
  // Only source columns [first_sx, end_sx) lie under the area, so the others are not turned grey.
  const std::int64_t first_sx = across.front().first;
  const std::int64_t end_sx = across.back().first + static_cast<std::int64_t>(across.back().weights.size());

  // One source row reduced to the target's columns (unnormalised); the last
  // two are kept, as neighbouring target rows share a source row.
  std::vector<double> grey(static_cast<std::size_t>(end_sx - first_sx));
  std::vector<double> slots[2] = {std::vector<double>(static_cast<std::size_t>(columns)),
                                  std::vector<double>(static_cast<std::size_t>(columns))};
  // No source row is numbered -1, so both slots start out unmatched.
  std::int64_t slot_row[2] = {-1, -1};
  int recent = 0;
  // The reference points into a slot that a later call may overwrite, so the caller has to finish
  // with one row before asking for the next.
  auto reduced = [&](std::int64_t sy) -> const std::vector<double>& {
    for (int k = 0; k < 2; ++k) {
      if (slot_row[k] == sy) {
        recent = k;
        return slots[k];
      }
    }
    // The slot not used last is overwritten, which keeps the row that the next target row may
    // share. With 10 source rows on 4, target row 0 reads 0, 1 and 2, and row 1 starts again with
    // 2.
    const int k = 1 - recent;
    const std::uint8_t* row = picture.pixels.data() + static_cast<std::size_t>(sy * sw) * 4;
    for (std::int64_t sx = first_sx; sx < end_sx; ++sx) grey[static_cast<std::size_t>(sx - first_sx)] = grey_of(row + sx * 4);
    for (std::size_t i = 0; i < across.size(); ++i) {
      double sum = 0;
      const Cover& c = across[i];
      for (std::size_t n = 0; n < c.weights.size(); ++n)
        sum += c.weights[n] * grey[static_cast<std::size_t>(c.first - first_sx) + n];
      slots[k][i] = sum;
    }
    slot_row[k] = sy;
    recent = k;
    return slots[k];
  };

  const bool diffuse = settings.dither == label::Dither::diffusion;
  const double t = settings.threshold;
  std::vector<double> value(static_cast<std::size_t>(columns));
  // Error for the current row and for the one below. Column i sits at index i + 1, and the two
  // spare entries take what falls off the left and right edges, which is then dropped.
  std::vector<double> carried(static_cast<std::size_t>(columns) + 2, 0.0), next(static_cast<std::size_t>(columns) + 2, 0.0);
  for (std::int64_t j = area.top; j < area.bottom; ++j) {
    const Cover down = cover(j, height, sh);
    std::fill(value.begin(), value.end(), 0.0);
    for (std::size_t n = 0; n < down.weights.size(); ++n) {
      const auto& r = reduced(down.first + static_cast<std::int64_t>(n));
      for (std::size_t i = 0; i < value.size(); ++i) value[i] += down.weights[n] * r[i];
    }
    std::uint8_t* dots = out.dots.data() + static_cast<std::size_t>(j - area.top) * static_cast<std::size_t>(columns);
    for (std::size_t i = 0; i < value.size(); ++i) {
      // The sums are still unnormalised in both directions; dividing by both totals brings the
      // value back to 0..255.
      double v = value[i] / (across[i].total * down.total);
      bool black;
      if (diffuse) {
        // carried/next are shifted by one so that i - 1 stays in range.
        v += carried[i + 1];
        const double printed = v < t ? 0.0 : 255.0;
        black = printed == 0.0;
        // The error is shared out in sixteenths that add up to the whole. A value of 100 under a
        // threshold of 128 prints black with error 100: 43.75 goes right, 18.75 down-left, 31.25
        // down and 6.25 down-right.
        const double e = v - printed;
        carried[i + 2] += e * 7 / 16;
        next[i] += e * 3 / 16;
        next[i + 1] += e * 5 / 16;
        next[i + 2] += e * 1 / 16;
      } else {
        black = v < t;
      }
      // Inverting comes after the error is worked out, so the inverted picture is the exact
      // complement of the plain one.
      dots[i] = (black != settings.invert) ? 1 : 0;
    }
    if (diffuse) {
      // What was gathered for the row below becomes current, and the used row must be cleared
      // before it collects again.
      std::swap(carried, next);
      std::fill(next.begin(), next.end(), 0.0);
    }
  }
  return out;
}

namespace {

// The pictures of the last few elements compiled, keyed by everything their
// dots depend on, so a run of labels with one logo decodes it once.
struct CacheEntry {
  std::size_t hash;
  // Kept whole, because two pictures may share a hash.
  std::string data;
  std::int64_t width, height;
  DotSettings settings;
  BlockRect area;
  // Compared as part of the key and not owned; the cache makes no calls through it.
  platform::SvgRasteriser* svg;
  // An error is kept too. The shared pointer lets a caller go on using dots whose entry has been
  // dropped.
  Result<std::shared_ptr<const raster::Bitmap>> dots;

  bool matches(std::size_t h, const label::ImageElement& e, std::int64_t w, std::int64_t ht, const BlockRect& a,
               platform::SvgRasteriser* s) const {
    // The cheap fields come first, so the long data strings are compared only when all else
    // agrees.
    return hash == h && width == w && height == ht && settings.dither == e.dither && settings.threshold == e.threshold &&
           settings.invert == e.invert && area.left == a.left && area.right == a.right && area.top == a.top &&
           area.bottom == a.bottom && svg == s && data == e.data;
  }
};

constexpr std::size_t kCachedPictures = 4;
// Larger results are not kept: memory matters more than time for them.
constexpr std::size_t kLargestCachedDots = 16u << 20;

std::mutex cache_mutex;
// Newest first. A hit does not move its entry, so the one added earliest is the one dropped.
std::deque<CacheEntry> cache;

Result<std::shared_ptr<const raster::Bitmap>> compute_dots(const label::ImageElement& element, std::int64_t width,
                                                           std::int64_t height, const BlockRect& area,
                                                           platform::SvgRasteriser* svg) {
  auto file = read_picture_data_url(element.data);
  if (!file) return std::move(file).take_error();
  // Starts as an error merely to have a value; both branches below replace it.
  Result<platform::RgbaImage> picture = unreadable();
  // An SVG is drawn at no more than 4000 dots a side: for a width of 6000 it is drawn 4000 wide
  // and picture_dots enlarges it.
  if (file->svg) {
    if (!svg) return fail("SVG pictures can't be printed by this edition; use PNG instead.");
    // Drawn at the target size, within the largest picture the studio takes.
    picture = svg->rasterise(file->bytes, static_cast<int>(std::min<std::int64_t>(width, max_picture_side)),
                             static_cast<int>(std::min<std::int64_t>(height, max_picture_side)));
  } else {
    picture = decode_raster_picture(file->bytes);
  }
  if (!picture) return std::move(picture).take_error();
  const DotSettings settings{element.dither, element.threshold, element.invert};
  return std::make_shared<const raster::Bitmap>(picture_dots(*picture, width, height, settings, area));
}

}  // namespace

Result<std::shared_ptr<const raster::Bitmap>> image_dots(const label::ImageElement& element, std::int64_t width,
                                                         std::int64_t height, const BlockRect& area,
                                                         platform::SvgRasteriser* svg) {
  if (area.empty()) return std::make_shared<const raster::Bitmap>();
  // Dividing instead of multiplying the sides avoids overflow; the check for an empty area has to
  // come first, since the height is the divisor.
  if ((area.right - area.left) > max_picture_dots / (area.bottom - area.top))
    return fail(std::string(picture_too_many_dots_text));
  const std::size_t hash = std::hash<std::string_view>{}(element.data);
  {
    std::lock_guard lock(cache_mutex);
    for (const auto& entry : cache) {
      if (entry.matches(hash, element, width, height, area, svg)) return entry.dots;
    }
  }
  auto dots = compute_dots(element, width, height, area, svg);
  // Testing for failure first also guards the dereference. Keeping failures spares a run of labels
  // from reading the same bad picture again.
  if (!dots || (*dots)->dots.size() <= kLargestCachedDots) {
    std::lock_guard lock(cache_mutex);
    cache.push_front(CacheEntry{hash, element.data, width, height,
                                DotSettings{element.dither, element.threshold, element.invert}, area, svg, dots});
    if (cache.size() > kCachedPictures) cache.pop_back();
  }
  return dots;
}

Status append_image(layout::Marks& out, const label::ImageElement& element, std::int64_t width, std::int64_t height,
                    const BlockPlacement& place, platform::SvgRasteriser* svg) {
  if (width <= 0 || height <= 0) return ok();
  BlockRect visible = visible_part(place);
  // The scaled picture ends at width x height, and picture_dots must not be asked for dots beyond
  // that.
  visible.right = std::min(visible.right, width);
  visible.bottom = std::min(visible.bottom, height);
  if (visible.empty()) return ok();
  // Diffusion carries error rightwards and down (also down-left): the visible
  // dots depend on everything above them and on what lies up to one column
  // further right per row above.
  BlockRect area = visible;
  // Starting at the corner is what picture_dots needs for diffusion. If the visible part ends at
  // column 100 and row 50 of a block 400 wide, columns 0 to 150 and rows 0 to 50 are computed.
  if (element.dither == label::Dither::diffusion) area = {0, std::min(width, visible.right + visible.bottom), 0, visible.bottom};
  auto dots = image_dots(element, width, height, area, svg);
  if (!dots) return std::move(dots).take_error();
  const raster::Bitmap& block = **dots;
  // The block is handed over with its offset in the whole picture, since area may start past the
  // corner. The local shared pointer keeps the dots alive through the call.
  append_turned_block(out, place, DotBlock{area.left, area.top, block.width, block.height, block.dots.data()});
  return ok();
}

}  // namespace tarvik::layout
