#include "printer/progress/tracked_delivery.h"

#include <algorithm>

#include <fmt/format.h>

#include "printer/status.h"

namespace tarvik::printer {

Status end_cancelled(RawStream& stream, const PrintProgress& progress) {
  auto ended = stream.finish_early();
  if (!ended) return ended;
  return fail(cancelled_text(progress));
}

std::string failed_part_way(const std::string& error, const PrintProgress& progress, const PrintTarget& target,
                            platform::Platform& platform) {
  std::string text = error;
  if (!text.ends_with('.')) text += '.';
  text += ' ';
  text += stopped_text(progress);
  if (std::holds_alternative<SpoolerTarget>(target)) return text;
  // The job's connection is closed by now, so the printer can be asked afresh.
  auto status = query_printer_status(target, platform);
  if (status && status->byte && *status->byte != 0) text += fmt::format(" The printer reports: {}.", status->text);
  return text;
}

Status deliver_tracked(const PrintTarget& target, std::span<const std::uint8_t> bytes, platform::Platform& platform,
                       PrintProgress& progress, std::size_t piece_size) {
  progress.start(0, bytes.size());
  if (progress.cancel_requested()) return fail(cancelled_text(progress));
  auto stream = open_raw_stream(target, bytes.size(), platform);
  if (!stream) return std::move(stream).take_error();
  // An empty job is one empty write, as deliver_raw makes it.
  do {
    if (progress.cancel_requested()) return end_cancelled(**stream, progress);
    std::size_t end = std::min(piece_size, bytes.size());
    if (end > 0) {
      auto line_end = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(end - 1), bytes.end(), std::uint8_t('\n'));
      end = line_end == bytes.end() ? bytes.size() : static_cast<std::size_t>(line_end - bytes.begin()) + 1;
    }
    auto written = (*stream)->write(bytes.first(end));
    if (!written) {
      if (progress.bytes_sent() == 0) return written;
      return fail(failed_part_way(written.error(), progress, target, platform));
    }
    progress.sent(0, end);
    bytes = bytes.subspan(end);
  } while (!bytes.empty());
  return (*stream)->finish();
}

}  // namespace tarvik::printer
