/*
 * Reads paired Bluetooth devices and enumerator services from the local machine's registry. Both
 * methods open a fixed root key, walk its subkeys and open each child through its parent's handle,
 * with Key closing the handles. A root that cannot be opened gives an empty list, and one
 * unreadable child does not stop the walk.
 */
#include <windows.h>

#include <cwctype>

#include "platform/windows/windows_platform.h"

namespace tarvik::platform::windows_impl {
namespace {

constexpr const wchar_t* kPairedDevices = L"SYSTEM\\CurrentControlSet\\Services\\BTHPORT\\Parameters\\Devices";
constexpr const wchar_t* kBluetoothEnum = L"SYSTEM\\CurrentControlSet\\Enum\\BTHENUM";

// Owns one registry handle opened for reading. Copying is disabled because two owners would close
// the same handle; test the object before using it, since a failed open leaves it null.
class Key {
 public:
  Key(HKEY parent, const std::wstring& path) {
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  explicit operator bool() const { return key_ != nullptr; }
  HKEY get() const { return key_; }

  std::vector<std::wstring> subkeys() const {
    std::vector<std::wstring> out;
    for (DWORD i = 0;; ++i) {
      wchar_t name[256];
      // Set again each round: the call takes the buffer's size in characters and replaces it with
      // the name's length.
      DWORD size = 256;
      LONG rc = RegEnumKeyExW(key_, i, name, &size, nullptr, nullptr, nullptr, nullptr);
      if (rc == ERROR_NO_MORE_ITEMS) break;
      // A name too long for the buffer is passed over and the walk goes on; other errors end it
      // with the names found so far.
      if (rc == ERROR_SUCCESS) out.emplace_back(name, size);
      else if (rc != ERROR_MORE_DATA) break;
    }
    return out;
  }

  // Asks for the size, then for the bytes. The value's registry type is not looked at, so the
  // caller decides how to read them. A value that grew between the two calls counts as absent.
  std::optional<std::vector<BYTE>> raw_value(const wchar_t* name) const {
    DWORD size = 0;
    if (RegQueryValueExW(key_, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    std::vector<BYTE> data(size);
    if (RegQueryValueExW(key_, name, nullptr, nullptr, data.data(), &size) != ERROR_SUCCESS) return std::nullopt;
    // The second call may have returned fewer bytes than the first announced.
    data.resize(size);
    return data;
  }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

std::vector<PairedDeviceEntry> RegistryBluetooth::paired_devices() {
  Key devices(HKEY_LOCAL_MACHINE, kPairedDevices);
  if (!devices) return {};
  std::vector<PairedDeviceEntry> out;
  for (const auto& address : devices.subkeys()) {
    Key device(devices.get(), address);
    if (!device) continue;
    PairedDeviceEntry entry;
    entry.address_key = narrow(address);
    // UTF-8 bytes, usually NUL-padded; decoding is the shared code's.
    if (auto name = device.raw_value(L"Name")) entry.name = Bytes(name->begin(), name->end());
    out.push_back(std::move(entry));
  }
  return out;
}

std::vector<BluetoothServiceEntry> RegistryBluetooth::services() {
  Key bthenum(HKEY_LOCAL_MACHINE, kBluetoothEnum);
  if (!bthenum) return {};
  std::vector<BluetoothServiceEntry> out;
  for (const auto& service_name : bthenum.subkeys()) {
    BluetoothServiceEntry service;
    service.service_key = narrow(service_name);
    // Only serial-port-profile services are looked into (the shared code applies the same test).
    if (!service.service_key.starts_with("{00001101-0000-1000-8000-00805F9B34FB}")) {
      // Other services are still listed, with no instances.
      out.push_back(std::move(service));
      continue;
    }
    Key service_key(bthenum.get(), service_name);
    // An unreadable serial service, by contrast, is left out entirely.
    if (!service_key) continue;
    for (const auto& instance_name : service_key.subkeys()) {
      SppInstanceEntry instance;
      instance.instance_name = narrow(instance_name);
      Key parameters(service_key.get(), instance_name + L"\\Device Parameters");
      if (parameters) {
        // The bytes are UTF-16 text: COM5 with its terminator is 10 bytes, so 5 units, and the
        // loop below drops the NUL. An odd last byte is ignored by the division.
        if (auto port = parameters.raw_value(L"PortName"); port && port->size() >= sizeof(wchar_t)) {
          std::wstring text(reinterpret_cast<const wchar_t*>(port->data()), port->size() / sizeof(wchar_t));
          while (!text.empty() && text.back() == L'\0') text.pop_back();
          instance.port_name = narrow(text);
        }
      }
      service.instances.push_back(std::move(instance));
    }
    out.push_back(std::move(service));
  }
  return out;
}

}  // namespace tarvik::platform::windows_impl
