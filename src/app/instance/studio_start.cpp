/*
 * Decides whether this start opens a window or hands over to one already running. The label file
 * is read first, so a bad path ends the start before any other instance is contacted. The instance
 * name is claimed next, and the outcome is either an exit code or a StudioStart that owns the
 * listener and the label.
 */
#include "app/instance/studio_start.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace tarvik::app {
namespace {

Result<LabelFileArg> read_label_file(const std::string& path) {
  // UTF-8 on every system (Windows' command line is read as UTF-16 and converted).
  const std::filesystem::path file(std::u8string(path.begin(), path.end()));
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  // Opening a directory as a stream can succeed on Linux, so it is tested separately.
  if (!in || std::filesystem::is_directory(file, ec)) {
    std::string why = std::filesystem::exists(file, ec) ? "it cannot be read" : "no such file";
    return fail("cannot open " + path + ": " + why);
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto name = file.filename().u8string();
  return LabelFileArg{std::string(name.begin(), name.end()), text.str()};
}

}  // namespace

std::variant<int, StudioStart> begin_studio_window(const std::vector<std::string>& files, std::ostream& out,
                                                   std::ostream& err) {
  if (files.size() > 1) {
    err << "tarvik-print: the studio opens one label file at a time\n";
    return 2;
  }
  std::optional<LabelFileArg> label;
  if (!files.empty()) {
    auto read = read_label_file(files.front());
    if (!read) {
      err << "tarvik-print: " << read.error() << "\n";
      return 1;
    }
    label = std::move(read).value();
  }

  // The claim has three outcomes: an error, a null listener when another start holds the name, or
  // a listener to keep.
  auto claim = platform::claim_instance(window_instance_name);
  if (claim && !claim.value()) {
    auto answer = platform::ask_instance(window_instance_name, handover_request(label));
    // Any reply other than handover_done ends with exit code 1, without opening a second window.
    if (answer && answer.value() == handover_done) {
      out << "Tarvik Print is already open; "
          << (label ? "the label " + label->name + " opens in its designer.\n"
                    : "its window is brought to the front.\n");
      return 0;
    }
    err << "tarvik-print: a studio window is open but did not answer ("
        << (answer ? "it refused the request" : answer.error()) << ")\n";
    return 1;
  }
  // A failed claim is only a warning: the window still opens, with a null listener.
  if (!claim) {
    err << "tarvik-print: " << claim.error() << "; a second start will open a second window\n";
    return StudioStart{nullptr, std::move(label)};
  }
  return StudioStart{std::move(claim).value(), std::move(label)};
}

}  // namespace tarvik::app
