#include <gio/gio.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/linux/gio_bus.h"
#include "platform/linux/linux_platform.h"

namespace tarvik::platform::linux_impl {
namespace {

// Activating a file manager that is not running yet can take a few seconds.
constexpr int kShowItemsTimeoutMs = 8000;

using gio::CharsPtr;
using gio::ConnectionPtr;
using gio::ErrorPtr;
using gio::VariantPtr;

// True when a file manager on the session bus took the request. A call that
// times out counts as taken: the file manager may still be starting, and
// opening the folder as well would show it twice.
bool show_items(const std::string& uri) {
  ConnectionPtr bus = gio::private_bus(G_BUS_TYPE_SESSION);
  if (!bus) return false;
  const gchar* uris[] = {uri.c_str(), nullptr};
  GError* raw_error = nullptr;
  VariantPtr reply(g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
      "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, kShowItemsTimeoutMs, nullptr,
      &raw_error));
  ErrorPtr error(raw_error);
  g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
  if (reply) return true;
  return error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
}

}  // namespace

int file_manager_show_items(const std::string& path, std::string& error) {
  GError* raw_error = nullptr;
  CharsPtr uri(g_filename_to_uri(path.c_str(), nullptr, &raw_error));
  ErrorPtr uri_error(raw_error);
  if (!uri) {
    error = uri_error ? uri_error->message : std::strerror(EINVAL);
    return -1;
  }
  return show_items(uri.get()) ? 1 : 0;
}

}  // namespace tarvik::platform::linux_impl
