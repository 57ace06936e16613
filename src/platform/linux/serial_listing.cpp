/*
 * Builds the serial port list from two sources: what libserialport reports, then the RFCOMM
 * devices sysfs knows and libserialport did not name. USB ports get their ids and strings from the
 * library, while native ones are looked up in sysfs to see whether they sit on PCI. A
 * libserialport failure ends the listing with an error, but an RFCOMM scan that finds nothing just
 * adds nothing.
 */
#include <libserialport.h>

#include <algorithm>
#include <filesystem>

#include "platform/linux/linux_platform.h"

namespace tarvik::platform::linux_impl {
namespace {

std::optional<std::string> text_or_none(const char* s) {
  if (s == nullptr || *s == '\0') return std::nullopt;
  return std::string(s);
}

// Only SP_ERR_FAIL has an operating system message behind it, so it must be fetched before other
// calls disturb it. The library allocates that message; it is copied into text and then freed.
std::string sp_error_text(sp_return code) {
  if (code == SP_ERR_FAIL) {
    char* message = sp_last_error_message();
    std::string text = message ? message : "serial port listing failed";
    sp_free_error_message(message);
    return text;
  }
  if (code == SP_ERR_MEM) return "out of memory while listing serial ports";
  return "serial port listing failed";
}

// libserialport calls every on-board port "native"; sysfs tells whether it sits on PCI.
SerialPortType native_type(const std::string& port_name) {
  std::error_code ec;
  auto base = std::filesystem::path(port_name).filename();
  // Resolves the links to the real device directory, so that the parents walked below are the
  // hardware ancestors. A port without a device link ends as unknown.
  auto device = std::filesystem::canonical(std::filesystem::path("/sys/class/tty") / base / "device", ec);
  if (ec) return SerialPortType::unknown;
  // The PCI node may be several levels above the port. A level without a subsystem link only sets
  // ec for that round, and the walk goes on to its parent.
  for (auto p = device; !p.empty() && p != p.root_path(); p = p.parent_path()) {
    auto subsystem = std::filesystem::read_symlink(p / "subsystem", ec);
    if (!ec && subsystem.filename() == "pci") return SerialPortType::pci;
  }
  return SerialPortType::unknown;
}

}  // namespace

PosixSerial::PosixSerial(std::string sysfs_root)
    : sysfs_root_(sysfs_root.empty() ? default_sysfs_root() : std::move(sysfs_root)) {}

Result<std::vector<SerialPortInfo>> PosixSerial::list_ports() {
  sp_port** ports = nullptr;
  sp_return rc = sp_list_ports(&ports);
  if (rc != SP_OK) return fail(sp_error_text(rc));

  std::vector<SerialPortInfo> out;
  // The array ends with a null pointer. Names and strings belong to the port entries, so they are
  // copied into info before sp_free_port_list releases them.
  for (sp_port** p = ports; *p != nullptr; ++p) {
    SerialPortInfo info;
    info.name = sp_get_port_name(*p);
    switch (sp_get_port_transport(*p)) {
      case SP_TRANSPORT_USB: {
        info.type = SerialPortType::usb;
        int vid = 0, pid = 0;
        // The ids stay unset unless the library has both, so a failed lookup does not show up as
        // id 0.
        if (sp_get_port_usb_vid_pid(*p, &vid, &pid) == SP_OK) {
          info.usb_vendor_id = static_cast<std::uint16_t>(vid);
          info.usb_product_id = static_cast<std::uint16_t>(pid);
        }
        info.serial_number = text_or_none(sp_get_port_usb_serial(*p));
        info.manufacturer = text_or_none(sp_get_port_usb_manufacturer(*p));
        info.product = text_or_none(sp_get_port_usb_product(*p));
        break;
      }
      case SP_TRANSPORT_BLUETOOTH:
        info.type = SerialPortType::bluetooth;
        break;
      case SP_TRANSPORT_NATIVE:
      default:
        info.type = native_type(info.name);
        break;
    }
    out.push_back(std::move(info));
  }
  sp_free_port_list(ports);

  for (const auto& rfcomm : read_rfcomm_ports(sysfs_root_)) {
    // The device path is the key: an RFCOMM port already listed keeps its first entry and is not
    // added twice.
    bool listed = std::any_of(out.begin(), out.end(), [&](const auto& p) { return p.name == rfcomm.device; });
    if (listed) continue;
    SerialPortInfo info;
    info.name = rfcomm.device;
    info.type = SerialPortType::bluetooth;
    out.push_back(std::move(info));
  }
  return out;
}

}  // namespace tarvik::platform::linux_impl
