#pragma once

// Draws TSPL jobs the way a label printer would print them: one image per
// printed label at the printer's dots (8 per millimetre unless told), and a
// diagnostic for every line it did not understand or could only partly draw.
// Pure code: no platform calls.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "raster/bitmap.h"

namespace tarvik::tspl {

struct Diagnostic {
  int line = 0;  // 1-based line of the job
  std::string message;
  bool operator==(const Diagnostic&) const = default;
};

struct RenderedLabel {
  raster::Bitmap image;             // as it leaves the printer, DIRECTION applied
  std::uint32_t copies = 1; // labels printed of this image (PRINT sets x copies)
  bool cut = false;         // the cutter cuts after it
  bool fed = false;         // a blank label fed by FORMFEED
  int line = 0;             // the PRINT or FORMFEED line
};

struct RenderResult {
  std::vector<RenderedLabel> labels;
  std::vector<Diagnostic> diagnostics;
};

// The longest line a job of ours holds: a BITMAP as large as the largest label
// (4096 x 16384 dots) with its header. A longer line is skipped unread.
inline constexpr std::size_t max_line_bytes = 64 + std::size_t{4096 / 8} * 16384;

// The label size used when a job draws or prints before any SIZE: 4 x 6 inches.
inline constexpr int default_label_width = 812;
inline constexpr int default_label_height = 1218;

// A printer's state across lines and jobs: label size, reference point,
// direction, cutter and the image buffer, which PRINT leaves as it is (only CLS
// clears it), as on the printer.
class Renderer {
 public:
  // A printer of `dots_per_mm` (8, 12 or 24): lengths in mm and inches become its dots.
  explicit Renderer(std::uint32_t dots_per_mm = 8) : dots_per_mm_(static_cast<double>(dots_per_mm)) {}

  // One line without its line end (a BITMAP line with all its data bytes);
  // `number` is used in diagnostics.
  void feed_line(std::string_view line, int number);
  // A line that was not kept: it is reported and skipped.
  void skip_long_line(int number, std::uint64_t length);

  std::vector<RenderedLabel> take_labels();
  // Labels printed and not taken yet.
  std::size_t pending_labels() const { return labels_.size(); }
  std::vector<Diagnostic> take_diagnostics();

 private:
  void note(int line, std::string message);
  raster::Bitmap& buffer(int line);
  void print(int line, std::uint32_t sets, std::uint32_t copies);

  double dots_per_mm_ = 8;
  std::optional<raster::Bitmap> buffer_;
  int width_ = 0, height_ = 0;  // dots, 0 until SIZE
  std::int64_t reference_x_ = 0, reference_y_ = 0;
  bool turned_ = false, mirrored_ = false;
  bool cutter_ = false;
  std::vector<RenderedLabel> labels_;
  std::vector<Diagnostic> diagnostics_;
  friend struct CommandRunner;
};

// A whole job from a fresh printer: lines end in LF or CR LF (after a BITMAP's
// data bytes, which may hold any byte); a last line without a line end counts
// too.
RenderResult render_tspl_job(std::string_view job, std::uint32_t dots_per_mm = 8);

}  // namespace tarvik::tspl
