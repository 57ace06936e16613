#include "printer/progress/tracked_delivery.h"

#include <algorithm>

#include <fmt/format.h>

#include "printer/device/device.h"
#include "printer/tspl/line_reader.h"

namespace tarvik::printer {

Status end_cancelled(RawStream& stream, const PrintProgress& progress) {
  auto ended = stream.finish_early();
  if (!ended) return ended;
  return fail(cancelled_text(progress));
}

std::string failed_part_way(const std::string& error, const PrintProgress& progress, Device& device,
                            platform::Platform& platform) {
  std::string text = error;
  if (!text.ends_with('.')) text += '.';
  text += ' ';
  text += stopped_text(progress);
  // The job's connection is closed by now, so the printer can be asked afresh;
  // a spooler queue refuses the question without touching anything.
  auto status = device.status(platform, label::PrinterLanguage::tspl);
  if (status && status->byte && *status->byte != 0) text += fmt::format(" The printer reports: {}.", status->text);
  return text;
}

namespace {

// The end of the command line that starts at `start`: a BITMAP's data may hold
// line ends of its own, so its W*H bytes are stepped over first, as the printer
// reads them.
std::size_t line_end(std::span<const std::uint8_t> bytes, std::size_t start) {
  std::string_view rest(reinterpret_cast<const char*>(bytes.data()) + start, bytes.size() - start);
  std::size_t from = 0;
  if (auto header = tspl::read_bitmap_header(rest)) {
    std::uint64_t skip = header->length + header->payload;
    if (skip >= rest.size()) return bytes.size();
    from = static_cast<std::size_t>(skip);
  }
  std::size_t nl = rest.find('\n', from);
  return nl == std::string_view::npos ? bytes.size() : start + nl + 1;
}

// Where the next piece ends: at least `piece_size` bytes, and never inside a
// command, so a cancel leaves the printer whole commands only.
std::size_t piece_end(std::span<const std::uint8_t> bytes, std::size_t piece_size) {
  std::size_t end = 0;
  while (end < bytes.size() && end < piece_size) end = line_end(bytes, end);
  return end;
}

}  // namespace

Status deliver_tracked(const PrintTarget& target, std::span<const std::uint8_t> bytes, platform::Platform& platform,
                       PrintProgress& progress, std::size_t piece_size) {
  progress.start(0, bytes.size());
  if (progress.cancel_requested()) return fail(cancelled_text(progress));
  auto device = make_device(target);
  auto stream = open_raw_stream(*device, bytes.size(), platform);
  if (!stream) return std::move(stream).take_error();
  // An empty job is one empty write, as deliver_raw makes it.
  do {
    if (progress.cancel_requested()) return end_cancelled(**stream, progress);
    std::size_t end = piece_end(bytes, piece_size);
    auto written = (*stream)->write(bytes.first(end));
    if (!written) {
      if (progress.bytes_sent() == 0) return written;
      return fail(failed_part_way(written.error(), progress, *device, platform));
    }
    progress.sent(0, end);
    bytes = bytes.subspan(end);
  } while (!bytes.empty());
  return (*stream)->finish();
}

}  // namespace tarvik::printer
