/*
 * Lists paired Bluetooth devices with a single blocking call to BlueZ on a private system bus
 * connection. The reply holds BlueZ's whole object tree, which is then walked locally, keeping
 * paired devices with a well-formed address. No bus, no BlueZ or a timeout all give an empty list,
 * not an error.
 */
#include <gio/gio.h>

#include "platform/linux/gio_bus.h"
#include "platform/linux/linux_platform.h"

namespace tarvik::platform::linux_impl {
namespace {

// BlueZ answers at once when it runs; a hung bus must not stall a device scan.
constexpr int kCallTimeoutMs = 1000;

using gio::CharsPtr;
using gio::ConnectionPtr;
using gio::ErrorPtr;
using gio::VariantPtr;

// The lookup yields null both for a missing key and for a value of another type. The text is
// copied because it belongs to `value`, which is released on return.
std::optional<std::string> string_property(GVariant* properties, const char* key) {
  VariantPtr value(g_variant_lookup_value(properties, key, G_VARIANT_TYPE_STRING));
  if (!value) return std::nullopt;
  return std::string(g_variant_get_string(value.get(), nullptr));
}

bool paired(GVariant* properties) {
  VariantPtr value(g_variant_lookup_value(properties, "Paired", G_VARIANT_TYPE_BOOLEAN));
  return value && g_variant_get_boolean(value.get());
}

// "AA:BB:CC:DD:EE:FF" -> "AABBCCDDEEFF"; empty when the text is not an address.
std::string address_key(const std::string& address) {
  std::string key;
  for (char c : address) {
    if (c == ':') continue;
    if (!g_ascii_isxdigit(c)) return {};
    key += g_ascii_toupper(c);
  }
  return key.size() == 12 ? key : std::string{};
}

// BlueZ makes up an alias from the address ("AA-BB-CC-DD-EE-FF") when a device has no
// name; that is no name for our purposes.
bool alias_is_address(const std::string& alias, const std::string& key) {
  // Upper-cased to match `key`, so "aa-bb-cc-dd-ee-ff" equals "AABBCCDDEEFF".
  std::string digits;
  for (char c : alias)
    if (c != '-' && c != ':') digits += g_ascii_toupper(c);
  return digits == key;
}

}  // namespace

std::vector<PairedDeviceEntry> bluez_paired_devices() {
  ConnectionPtr bus = gio::private_bus(G_BUS_TYPE_SYSTEM);
  if (!bus) return {};
  GError* raw_error = nullptr;
  // NO_AUTO_START makes the call fail when BlueZ is not running instead of having the bus start
  // it. The given reply type is checked by GIO, so the unpacking below can rely on the shape.
  VariantPtr reply(g_dbus_connection_call_sync(bus.get(), "org.bluez", "/", "org.freedesktop.DBus.ObjectManager",
                                               "GetManagedObjects", nullptr, G_VARIANT_TYPE("(a{oa{sa{sv}}})"),
                                               G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr,
                                               &raw_error));
  ErrorPtr error(raw_error);
  // The reply is held by its own reference, so the connection can be closed before it is read.
  g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
  if (!reply) return {};

  std::vector<PairedDeviceEntry> out;
  VariantPtr objects(g_variant_get_child_value(reply.get(), 0));
  GVariantIter object_iter;
  g_variant_iter_init(&object_iter, objects.get());
  const gchar* path = nullptr;
  GVariant* interfaces_raw = nullptr;
  // "&o" lends the path, while "@" hands over a new reference to the interfaces; `interfaces` must
  // take it on each turn or it would leak.
  while (g_variant_iter_next(&object_iter, "{&o@a{sa{sv}}}", &path, &interfaces_raw)) {
    VariantPtr interfaces(interfaces_raw);
    // Adapters and other BlueZ objects lack this interface and are skipped.
    VariantPtr device(g_variant_lookup_value(interfaces.get(), "org.bluez.Device1", G_VARIANT_TYPE("a{sv}")));
    if (!device || !paired(device.get())) continue;
    auto address = string_property(device.get(), "Address");
    std::string key = address ? address_key(*address) : std::string{};
    if (key.empty()) continue;

    PairedDeviceEntry entry;
    entry.address_key = key;
    auto name = string_property(device.get(), "Name");
    // The alias is consulted only when there is no Name; if it merely spells the address, the
    // entry's name is left unset.
    if (!name) {
      auto alias = string_property(device.get(), "Alias");
      if (alias && !alias_is_address(*alias, key)) name = alias;
    }
    if (name) entry.name = Bytes(name->begin(), name->end());
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace tarvik::platform::linux_impl
