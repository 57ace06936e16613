#pragma once

// Owning pointers for GIO's D-Bus objects and a private bus connection, shared by
// the BlueZ listing and the file manager call (both in tarvik-print-dbus.so).

#include <gio/gio.h>

#include <memory>

namespace tarvik::platform::linux_impl::gio {

struct Unref {
  void operator()(GDBusConnection* p) const { g_object_unref(p); }
  void operator()(GVariant* p) const { g_variant_unref(p); }
  void operator()(GError* p) const { g_error_free(p); }
  void operator()(gchar* p) const { g_free(p); }
};
using ConnectionPtr = std::unique_ptr<GDBusConnection, Unref>;
using VariantPtr = std::unique_ptr<GVariant, Unref>;
using ErrorPtr = std::unique_ptr<GError, Unref>;
using CharsPtr = std::unique_ptr<gchar, Unref>;

// A private connection to the bus, closed when the pointer goes; nullptr when
// there is no such bus.
inline ConnectionPtr private_bus(GBusType bus) {
  GError* raw_error = nullptr;
  CharsPtr address(g_dbus_address_get_for_bus_sync(bus, nullptr, &raw_error));
  ErrorPtr error(raw_error);
  if (!address) return nullptr;
  raw_error = nullptr;
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address.get(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &raw_error);
  error.reset(raw_error);
  return ConnectionPtr(connection);
}

}  // namespace tarvik::platform::linux_impl::gio
