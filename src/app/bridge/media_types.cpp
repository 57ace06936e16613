/*
 * Derives a Content-Type from the last extension in a path, using a small fixed table. The
 * extension is cut out, lower-cased and compared with the entries in turn; a name without a dot,
 * or with an extension not listed, gets the generic binary type.
 */
#include "app/bridge/media_types.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tarvik::app {

namespace {

struct Entry {
  std::string_view extension;
  std::string_view media_type;
};

// Extensions are written in lower case without the dot, because the lookup compares them with a
// lower-cased copy.
constexpr Entry entries[] = {
    {"html", "text/html; charset=utf-8"},
    {"htm", "text/html; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"json", "application/json"},
    {"map", "application/json"},
    {"webmanifest", "application/manifest+json"},
    {"txt", "text/plain; charset=utf-8"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"avif", "image/avif"},
    {"svg", "image/svg+xml"},
    {"ico", "image/x-icon"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"wasm", "application/wasm"},
    {"mp3", "audio/mpeg"},
    {"wav", "audio/wav"},
    {"ogg", "audio/ogg"},
};

}  // namespace

std::string_view media_type_for(std::string_view path) {
  auto slash = path.rfind('/');
  // Dots in folder names must not count: "v1.2/readme" has no extension, while "a/logo.min.JS"
  // gives "js".
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  std::string extension(name.substr(dot + 1));
  // The unsigned char parameter matters, since std::tolower is undefined for negative char values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& entry : entries) {
    if (entry.extension == extension) return entry.media_type;
  }
  return "application/octet-stream";
}

}  // namespace tarvik::app
