#pragma once

// The front end's built files, compiled into the executable by the build
// (a generated source holds the bytes). Nothing is read from disk at run time.

#include <span>
#include <string_view>

namespace tarvik::app {

struct EmbeddedFile {
  std::string_view path;  // relative to the site root, without a leading slash: "assets/index-x.js"
  std::string_view media_type;
  std::string_view bytes;
};

// Every embedded file, from the generated source.
std::span<const EmbeddedFile> embedded_files();

// The file a request path names, "/" being "index.html". A path that names no
// file and whose last segment has no extension is a client-side route and gets
// "index.html", so routes survive a reload. Query and fragment are ignored and
// %XX escapes decoded. nullptr when there is no such file.
const EmbeddedFile* resolve_page_file(std::string_view request_path, std::span<const EmbeddedFile> files);

}  // namespace tarvik::app
