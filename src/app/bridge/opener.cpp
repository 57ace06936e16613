/*
 * Checks addresses and paths before handing them to two callables held by Opener, one for
 * launching and one for revealing. system_opener picks that pair once, from the environment:
 * either both append to a log file, or they reach the desktop. The checks in Opener run first in
 * both cases, so refused requests never reach the log.
 */
#include "app/bridge/opener.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace tarvik::app {

bool is_openable_url(std::string_view url) {
  auto colon = url.find(':');
  // A relative address or one starting with a colon has no scheme to judge.
  if (colon == std::string_view::npos || colon == 0) return false;
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel";
}

bool is_revealable_path(std::string_view path) {
  // Absolute in either system's form: "/...", "C:\..." (or "C:/..."), "\\server\...".
  auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // "C:file" fails here because it is relative to the drive's current folder; a separator must
  // follow the colon.
  bool absolute = path.starts_with('/') || path.starts_with("\\\\") ||
                  (path.size() >= 3 && is_letter(path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/'));
  if (!absolute) return false;
  return std::none_of(path.begin(), path.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

Status Opener::open_url(const std::string& url) {
  if (!is_openable_url(url)) return fail(fmt::format("Not allowed to open {}", url));
  return launch_(url);
}

Status Opener::reveal_item_in_dir(const std::string& path) {
  // An Opener built without a reveal callable refuses every path, as calling an empty
  // std::function would throw.
  if (!is_revealable_path(path) || !reveal_) return fail(fmt::format("Not allowed to reveal {}", path));
  return reveal_(path);
}

namespace {

Status append_to_log(const std::string& path, const std::string& line) {
  std::ofstream log(path, std::ios::app);
  // A stream that failed to open also fails this write, so one test covers both.
  if (!(log << line << '\n')) return fail(fmt::format("Failed to open {}: cannot write {}", line, path));
  return ok();
}

}  // namespace

Opener system_opener(platform::Launcher& launcher) {
  const char* log = std::getenv("TARVIK_OPENER_LOG");
  if (log && *log) {
    std::string path = log;
    return Opener([path](const std::string& url) { return append_to_log(path, url); },
                  [path](const std::string& file) { return append_to_log(path, "reveal " + file); });
  }
  // The launcher is captured by reference and must outlive the returned Opener.
  return Opener(launch_default_handler, [&launcher](const std::string& file) -> Status {
    auto shown = launcher.reveal_in_folder(file);
    if (!shown) return fail(fmt::format("Failed to reveal {}: {}", file, shown.error()));
    return ok();
  });
}

}  // namespace tarvik::app
