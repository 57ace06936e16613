#pragma once

// What printers answer to the questions the studio asks them without printing,
// read strictly: an answer that is not of the documented shape reads as none.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::printer {

// ZPL's ~HI: STX "MODEL,VERSION,DOTS_PER_MM,MEMORY,OPTIONS" ETX (CR LF).
struct ZplHostIdentification {
  std::string model;
  std::string version;
  std::uint32_t dots_per_mm = 0;  // 6, 8, 12 or 24
};
std::optional<ZplHostIdentification> read_zpl_host_identification(std::string_view answer);

// ZPL's ~HS: three STX ... ETX lines; the conditions the studio reports.
struct ZplHostStatus {
  bool paper_out = false;
  bool paused = false;
  bool head_up = false;
  bool ribbon_out = false;
};
std::optional<ZplHostStatus> read_zpl_host_status(std::string_view answer);

// The frames between STX and ETX, in order; text outside them is ignored, an
// unclosed frame is left out.
std::vector<std::string_view> stx_etx_frames(std::string_view answer);

// TSPL's ~!T: the model name, one line of printable ASCII.
std::optional<std::string> read_tspl_model(std::string_view answer);

// TSPL's OUT GETSETTING$("SYSTEM","INFORMATION","DPI"): "203", "300" or "600"
// on one line; the dots per mm they stand for.
std::optional<std::uint32_t> read_tspl_dpi(std::string_view answer);

}  // namespace tarvik::printer
