#include "app/window_loader.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/window_start.h"
#include "platform/linux/module_loader.h"

namespace tarvik::app {
namespace {

Result<LabelFileArg> read_label_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  if (!in || std::filesystem::is_directory(path, ec)) {
    std::string why = std::filesystem::exists(path, ec) ? "it cannot be read" : "no such file";
    return fail("cannot open " + path + ": " + why);
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LabelFileArg{std::filesystem::path(path).filename().string(), text.str()};
}

}  // namespace

int open_studio_window(platform::Platform& platform, const std::vector<std::string>& files) {
  if (files.size() > 1) {
    std::cerr << "tarvik-print: the studio opens one label file at a time\n";
    return 2;
  }
  std::optional<LabelFileArg> label;
  if (!files.empty()) {
    auto read = read_label_file(files.front());
    if (!read) {
      std::cerr << "tarvik-print: " << read.error() << "\n";
      return 1;
    }
    label = std::move(read).value();
  }

  auto claim = platform::claim_instance(window_instance_name);
  if (claim && !claim.value()) {
    auto answer = platform::ask_instance(window_instance_name, handover_request(label));
    if (answer && answer.value() == R"({"ok":true})") {
      std::cout << "Tarvik Print is already open; "
                << (label ? "the label " + label->name + " opens in its designer.\n" : "its window is brought to the front.\n");
      return 0;
    }
    std::cerr << "tarvik-print: a studio window is open but did not answer ("
              << (answer ? "it refused the request" : answer.error()) << ")\n";
    return 1;
  }
  if (!claim) std::cerr << "tarvik-print: " << claim.error() << "; a second start will open a second window\n";

  std::string error;
  using Entry = int (*)(platform::Platform*, const WindowStart*);
  auto entry = reinterpret_cast<Entry>(platform::linux_impl::module_entry("tarvik-print-window.so", "tarvik_window_main", error));
  if (!entry) {
    std::cerr << "tarvik-print: the studio window is not available (" << error
              << ").\nThe studio is also available in a browser: run `tarvik-print serve`.\n";
    return 1;
  }
  WindowStart start{claim ? claim.value().get() : nullptr, std::move(label)};
  return entry(&platform, &start);
}

}  // namespace tarvik::app
