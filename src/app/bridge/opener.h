#pragma once

// The opener: hands web, mail and telephone addresses to the system's default
// handler. Only these four schemes ever leave the application, and an address
// is passed as one value to the launcher, never through a shell.

#include <functional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace tarvik::app {

// True for an absolute address whose scheme is http, https, mailto or tel
// (any letter case) and that carries no control characters.
bool is_openable_url(std::string_view url);

class Opener {
 public:
  using Launch = std::function<Status(const std::string& url)>;
  explicit Opener(Launch launch) : launch_(std::move(launch)) {}

  // Fails with "Not allowed to open {}" for any other address, or with the
  // launcher's text.
  Status open_url(const std::string& url);

 private:
  Launch launch_;
};

// The real opener: the system's default handler for the address, or, when
// TARVIK_OPENER_LOG names a file, one line per address appended to that file
// (what the tests read; nothing is launched then).
Opener system_opener();

}  // namespace tarvik::app
