/*
 * Lists the serial ports by joining two sources. The setup classes come first, since their device
 * records give the bus, the USB ids, the serial number and the maker's texts; the registry's
 * SERIALCOMM map then adds names not listed yet, with an unknown type. Failing to get the GUIDs of
 * a class fails the whole listing, while a device or registry value that can't be read is left
 * out.
 */
#include <windows.h>
#include <setupapi.h>

#include <algorithm>
#include <cwctype>

#include "platform/windows/windows_platform.h"

namespace tarvik::platform::windows_impl {
namespace {

// Reads a registry string in two calls, the first for its size and the second for its data. A
// missing value or one of another type gives nullopt; variables in a REG_EXPAND_SZ are not
// expanded.
std::optional<std::wstring> string_value(HKEY key, const wchar_t* name) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
  // The size is in bytes, and a registry string may lack its terminator. "COM3" stored with one
  // takes 10 bytes: 6 characters are reserved here, cut to 5 below, and the terminator is then
  // dropped to leave 4.
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS)
    return std::nullopt;
  value.resize(std::min<std::size_t>(value.size(), size / sizeof(wchar_t)));
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  return value;
}

// The size passed on is one character short of the buffer, so the text ends in a zero even if the
// property has none. A property that doesn't fit counts as absent, as does an empty one.
std::optional<std::string> device_property(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
  wchar_t buffer[512] = {};
  DWORD type = 0;
  if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, reinterpret_cast<BYTE*>(buffer),
                                         sizeof buffer - sizeof(wchar_t), nullptr))
    return std::nullopt;
  std::string text = narrow(buffer);
  if (text.empty()) return std::nullopt;
  return text;
}

std::wstring upper(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

// "USB\VID_1A86&PID_7523\5&2A0C3C1&0&2": the kind of bus, and for USB the ids
// and the serial number (the last part, when the device gave one: Windows makes
// up one with '&' in it otherwise).
void describe_instance(const std::wstring& instance, SerialPortInfo& info) {
  // Prefixes and keys are matched in upper case, but the serial number is cut from the original
  // instance, so it keeps its case.
  std::wstring id = upper(instance);
  if (id.starts_with(L"USB\\") || id.starts_with(L"FTDIBUS\\")) {
    info.type = SerialPortType::usb;
    // Takes the four characters after the key and accepts them only if all are hex digits, so the
    // value fits 16 bits: "VID_1A86" gives 0x1A86, or 6790.
    auto hex_after = [&](const wchar_t* key) -> std::optional<std::uint16_t> {
      auto at = id.find(key);
      if (at == std::wstring::npos) return std::nullopt;
      std::wstring digits = id.substr(at + wcslen(key), 4);
      if (digits.size() != 4 || !std::all_of(digits.begin(), digits.end(), iswxdigit)) return std::nullopt;
      return static_cast<std::uint16_t>(std::wcstoul(digits.c_str(), nullptr, 16));
    };
    info.usb_vendor_id = hex_after(L"VID_");
    info.usb_product_id = hex_after(L"PID_");
    auto last = instance.rfind(L'\\');
    // The search for '&' starts at the last backslash, so the one between VID and PID doesn't
    // count. A last part such as "5&2A0C3C1&0&2" leaves the serial number unset, as does an empty
    // one.
    if (last != std::wstring::npos && instance.find(L'&', last) == std::wstring::npos && last + 1 < instance.size())
      info.serial_number = narrow(instance.substr(last + 1));
  } else if (id.starts_with(L"BTHENUM\\")) {
    info.type = SerialPortType::bluetooth;
  } else if (id.starts_with(L"PCI\\")) {
    info.type = SerialPortType::pci;
  } else {
    info.type = SerialPortType::unknown;
  }
}

Result<std::vector<SerialPortInfo>> setup_class_ports(const wchar_t* class_name) {
  DWORD count = 0;
  // This call has no room for results and only fills in count, so its return value is not looked
  // at. No GUIDs gives an empty list, not an error.
  SetupDiClassGuidsFromNameW(class_name, nullptr, 0, &count);
  if (count == 0) return std::vector<SerialPortInfo>{};
  std::vector<GUID> guids(count);
  if (!SetupDiClassGuidsFromNameW(class_name, guids.data(), count, &count))
    return fail("Unable to determine number of " + narrow(class_name) + " GUIDs");

  std::vector<SerialPortInfo> out;
  for (const GUID& guid : guids) {
    HDEVINFO set = SetupDiGetClassDevsW(&guid, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) continue;
    SP_DEVINFO_DATA device{};
    // SetupAPI checks cbSize and refuses the structure if it isn't set before the first call.
    device.cbSize = sizeof device;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &device); ++i) {
      HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
      // This function signals failure with INVALID_HANDLE_VALUE, not with a null key.
      if (key == INVALID_HANDLE_VALUE) continue;
      auto port_name = string_value(key, L"PortName");
      RegCloseKey(key);
      // The "Ports" class holds parallel ports too, so LPT names are dropped. The key is already
      // closed, so skipping here leaks nothing.
      if (!port_name || port_name->empty() || upper(*port_name).starts_with(L"LPT")) continue;

      SerialPortInfo info;
      info.name = narrow(*port_name);
      wchar_t instance[512] = {};
      if (SetupDiGetDeviceInstanceIdW(set, &device, instance, 511, nullptr)) describe_instance(instance, info);
      if (info.type == SerialPortType::usb) {
        info.manufacturer = device_property(set, device, SPDRP_MFG);
        info.product = device_property(set, device, SPDRP_FRIENDLYNAME);
      }
      out.push_back(std::move(info));
    }
    SetupDiDestroyDeviceInfoList(set);
  }
  return out;
}

// The kernel's map of serial devices to port names; it also holds ports that
// no setup class lists (virtual ports, some Bluetooth stacks, Wine's ports).
std::vector<std::string> serialcomm_ports() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return {};
  std::vector<std::string> out;
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    // RegEnumValueW overwrites both sizes with the lengths it found, so they are set anew on each
    // pass. The name's size counts characters, the data's counts bytes.
    DWORD name_size = 256;
    wchar_t data[256] = {};
    DWORD data_size = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    LONG rc = RegEnumValueW(key, i, name, &name_size, nullptr, &type, reinterpret_cast<BYTE*>(data), &data_size);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
    std::string port = narrow(data);
    if (!port.empty()) out.push_back(port);
  }
  RegCloseKey(key);
  return out;
}

}  // namespace

Result<std::vector<SerialPortInfo>> Win32Serial::list_ports() {
  std::vector<SerialPortInfo> out;
  // The classes go before the registry map so that a port found in both keeps its detailed entry.
  for (const wchar_t* class_name : {L"Ports", L"Modem"}) {
    auto ports = setup_class_ports(class_name);
    if (!ports) return ports;
    for (auto& p : *ports) out.push_back(std::move(p));
  }
  for (const auto& name : serialcomm_ports()) {
    // The comparison is case-sensitive. Because out grows in this loop, a name that the map holds
    // twice is added only once.
    bool listed = std::any_of(out.begin(), out.end(), [&](const SerialPortInfo& p) { return p.name == name; });
    if (listed) continue;
    SerialPortInfo info;
    info.name = name;
    info.type = SerialPortType::unknown;
    out.push_back(std::move(info));
  }
  return out;
}

}  // namespace tarvik::platform::windows_impl
