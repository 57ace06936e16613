#pragma once

// The opener: hands web, mail and telephone addresses to the system's default
// handler, and shows files in the file manager. Only these four schemes ever
// leave the application, and an address or path is passed as one value to the
// launcher, never through a shell.

#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "util/result.h"

namespace tarvik::app {

// True for an absolute address whose scheme is http, https, mailto or tel
// (any letter case) and that carries no control characters.
bool is_openable_url(std::string_view url);

// True for an absolute path ("/...", or Windows' "C:\..." and "\\server\...")
// without control characters.
bool is_revealable_path(std::string_view path);

class Opener {
 public:
  using Launch = std::function<Status(const std::string& url)>;
  using Reveal = std::function<Status(const std::string& path)>;
  explicit Opener(Launch launch, Reveal reveal = nullptr) : launch_(std::move(launch)), reveal_(std::move(reveal)) {}

  // Fails with "Not allowed to open {}" for any other address, or with the
  // launcher's text.
  Status open_url(const std::string& url);
  // Shows the file in its folder. Fails with "Not allowed to reveal {}" for a
  // path that is not absolute, or with the launcher's text.
  Status reveal_item_in_dir(const std::string& path);

 private:
  Launch launch_;
  Reveal reveal_;
};

// The system's default handler for an address (default_handler.cpp; a Windows
// one in app/windows). Fails with "Failed to open {}: {}".
Status launch_default_handler(const std::string& url);

// The real opener: the system's default handler for the address and the
// platform launcher's file manager for a file, or, when TARVIK_OPENER_LOG names
// a file, one line per request appended to that file ("{url}" or "reveal
// {path}"; what the tests read; nothing is launched then).
Opener system_opener(platform::Launcher& launcher);

}  // namespace tarvik::app
