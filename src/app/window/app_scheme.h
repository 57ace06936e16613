#pragma once

// The studio's own origin in the window: a custom URI scheme that serves the
// embedded front-end files. Registered as secure (local storage, modern APIs)
// and CORS-enabled (module scripts).

#include <webkit2/webkit2.h>

#include <string_view>

namespace tarvik::app {

inline constexpr const char* app_scheme = "tarvik";
inline constexpr const char* app_origin = "tarvik://localhost";
inline constexpr const char* app_start_url = "tarvik://localhost/";

void register_app_scheme(WebKitWebContext* context);

// True for addresses of the studio's own origin (and blobs made by its pages).
bool is_app_uri(std::string_view uri);

}  // namespace tarvik::app
