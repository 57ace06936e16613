#pragma once

// Reading members of a zip archive held in memory (the container of .xlsx and
// .ods files): the central directory, stored and deflated members (zlib).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace tarvik::data {

class ZipArchive {
 public:
  // Fails when `bytes` holds no readable central directory. `bytes` must outlive the archive.
  static Result<ZipArchive> open(std::string_view bytes);

  bool contains(std::string_view name) const { return find(name) != nullptr; }
  // The member's bytes; nullopt when the archive has no such member. Fails
  // when it cannot be unpacked.
  Result<std::optional<std::string>> read(std::string_view name) const;

 private:
  struct Entry {
    std::string name;
    std::uint16_t method = 0;
    std::size_t compressed = 0;
    std::size_t size = 0;
    std::size_t local_header = 0;
  };
  const Entry* find(std::string_view name) const;

  std::string_view bytes_;
  std::vector<Entry> entries_;
};

}  // namespace tarvik::data
