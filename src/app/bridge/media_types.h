#pragma once

#include <string_view>

namespace tarvik::app {

// The Content-Type for a built front-end file, by its extension (case-insensitive);
// "application/octet-stream" for extensions the front end does not produce.
std::string_view media_type_for(std::string_view path);

}  // namespace tarvik::app
