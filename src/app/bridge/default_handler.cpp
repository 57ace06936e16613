/*
 * Passes an address to GIO, which launches the default application for it, and copies the GError's
 * text into the failed Status before freeing it.
 */
#include <fmt/format.h>
#include <gio/gio.h>

#include "app/bridge/opener.h"

namespace tarvik::app {

Status launch_default_handler(const std::string& url) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    std::string text = fmt::format("Failed to open {}: {}", url, error ? error->message : "unknown error");
    if (error) g_error_free(error);
    return fail(std::move(text));
  }
  return ok();
}

}  // namespace tarvik::app
