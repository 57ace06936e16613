/*
 * Maps a request path to one of the files compiled into the program. The query or fragment is cut
 * off, escapes are decoded, leading slashes go and parent segments are refused, in that order,
 * before an exact match is tried. A miss whose last segment has no dot falls back to index.html.
 */
#include "app/bridge/embedded_files.h"

#include <string>

namespace tarvik::app {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Malformed escapes such as "%zz", or a "%4" at the end, are copied through unchanged; "%41"
    // becomes "A".
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = hex_value(text[i + 1]);
      int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

const EmbeddedFile* find(std::string_view path, std::span<const EmbeddedFile> files) {
  for (const auto& file : files) {
    if (file.path == path) return &file;
  }
  return nullptr;
}

}  // namespace

const EmbeddedFile* resolve_page_file(std::string_view request_path, std::span<const EmbeddedFile> files) {
  // Cut before decoding, so an escaped "%3F" stays part of the name.
  auto end = request_path.find_first_of("?#");
  std::string path = percent_decode(request_path.substr(0, end));
  std::size_t start = path.find_first_not_of('/');
  path = start == std::string::npos ? std::string() : path.substr(start);
  if (path.empty()) return find("index.html", files);
  // Nothing above the site root, whatever the spelling.
  if (path == ".." || path.starts_with("../") || path.find("/../") != std::string::npos || path.ends_with("/.."))
    return nullptr;
  if (const auto* file = find(path, files)) return file;
  std::string_view last = path;
  if (auto slash = last.rfind('/'); slash != std::string_view::npos) last = last.substr(slash + 1);
  // "/jobs/12" gets index.html, while a missing "/assets/gone.js" gets nullptr.
  if (last.find('.') == std::string_view::npos) return find("index.html", files);
  return nullptr;
}

}  // namespace tarvik::app
