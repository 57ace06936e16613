#pragma once

// The Linux back ends of the platform seam, one class per transport; each is
// implemented in the file named after it.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tarvik::platform::linux_impl {

// Waits until `fd` has input or `deadline` passes, resuming an interrupted wait:
// poll's revents for the descriptor, 0 when the time ran out.
Result<short> wait_for_input(int fd, std::chrono::steady_clock::time_point deadline);

// "/sys", or TARVIK_SYSFS_ROOT when set (tests point it at a fake tree).
std::string default_sysfs_root();

// One bound RFCOMM tty as sysfs shows it.
struct RfcommPort {
  std::string device;          // "/dev/rfcomm0"
  std::string address_digits;  // 12 upper-case hex digits; "000000000000" when unbound
  int channel = 0;
};

// The RFCOMM ttys under `<sysfs_root>/class/tty`, sorted by number; empty when unreadable.
std::vector<RfcommPort> read_rfcomm_ports(const std::string& sysfs_root);

// A device URI fit for display: any "user:password@" removed, so no secret reaches
// the screen, and commas escaped ("%2C") because the description is read back as
// comma-separated fields.
std::string displayable_device_uri(const std::string& uri);

// The system's fonts as fontconfig chooses them for a character.
class FontconfigFonts final : public Fonts {
 public:
  std::vector<FontFile> fonts_for(char32_t character) override;
  std::vector<std::string> families() override;
  std::optional<FamilyFace> face_of(const std::string& family, bool bold, bool italic) override;
};

// The fonts of system_platform(): FontconfigFonts from tarvik-print-text.so,
// loaded at the first character the bundled font lacks. Without the module
// there are no system fonts.
class TextModuleFonts final : public Fonts {
 public:
  std::vector<FontFile> fonts_for(char32_t character) override;
  std::vector<std::string> families() override;
  std::optional<FamilyFace> face_of(const std::string& family, bool bold, bool italic) override;

 private:
  Fonts* module();

  std::once_flag load_once_;
  Fonts* fonts_ = nullptr;
};

// SVG pictures drawn by librsvg.
class RsvgRasteriser final : public SvgRasteriser {
 public:
  Result<RgbaImage> rasterise(const std::string& svg, int width, int height) override;
};

// The rasteriser of system_platform(): RsvgRasteriser from tarvik-print-svg.so
// (librsvg brings GLib and cairo), loaded at the first SVG picture.
class SvgModuleRasteriser final : public SvgRasteriser {
 public:
  Result<RgbaImage> rasterise(const std::string& svg, int width, int height) override;

 private:
  std::once_flag load_once_;
  SvgRasteriser* rasteriser_ = nullptr;
  std::string load_error_;
};

class CupsSpooler final : public Spooler {
 public:
  std::vector<SpoolerPrinterInfo> enumerate_printers() override;
  std::unique_ptr<SpoolerPrinter> open_printer(const std::string& name) override;
  QueueClearOutcome clear_queue(const std::string& printer_name) override;
  std::vector<SpoolerQueueListing> enumerate_printers_with_jobs(std::uint32_t max_jobs) override;
};

// The spooler of system_platform(): CupsSpooler from tarvik-print-cups.so,
// loaded at the first spooler call (module_loader.h). Without the module there
// are no printers, and clearing a queue cannot run.
class CupsModuleSpooler final : public Spooler {
 public:
  std::vector<SpoolerPrinterInfo> enumerate_printers() override;
  std::unique_ptr<SpoolerPrinter> open_printer(const std::string& name) override;
  QueueClearOutcome clear_queue(const std::string& printer_name) override;
  std::vector<SpoolerQueueListing> enumerate_printers_with_jobs(std::uint32_t max_jobs) override;

 private:
  Spooler* loaded();
  std::once_flag load_once_;
  Spooler* spooler_ = nullptr;
  std::string error_;
};

// The calls that speak D-Bus through GIO, in tarvik-print-dbus.so.
struct DbusCalls {
  // Paired devices as BlueZ lists them; empty when the system bus or BlueZ does not answer.
  std::vector<PairedDeviceEntry> (*paired_devices)();
  // Asks the file manager to show the file: 1 when one took the request, 0 when
  // none answered, -1 when `path` has no file URI (`error` says why).
  int (*show_in_file_manager)(const std::string& path, std::string& error);
};

// Loaded at the first call; nullptr when the module cannot be loaded.
const DbusCalls* dbus_calls();

// Implemented in the D-Bus module (bluez_dbus.cpp, file_manager_dbus.cpp).
std::vector<PairedDeviceEntry> bluez_paired_devices();
int file_manager_show_items(const std::string& path, std::string& error);

class PosixNetwork final : public Network {
 public:
  Result<SocketAddress> parse_address(const std::string& text) override;
  Result<std::vector<SocketAddress>> resolve(const std::string& host, std::uint16_t port) override;
  Result<std::unique_ptr<Connection>> connect(const SocketAddress& address,
                                              std::chrono::milliseconds timeout) override;
};

// Ports come from libserialport, plus the RFCOMM ttys it leaves out (they have no
// parent device in sysfs).
class PosixSerial final : public Serial {
 public:
  explicit PosixSerial(std::string sysfs_root = {});
  Result<std::vector<SerialPortInfo>> list_ports() override;
  Result<std::unique_ptr<SerialPort>> open(const std::string& name,
                                           const SerialSettings& settings) override;

 private:
  std::string sysfs_root_;
};

// `sysfs_root` replaces "/sys" (tests point it at a fake tree); empty means
// TARVIK_SYSFS_ROOT from the environment, else "/sys".
class BluezBluetooth final : public Bluetooth {
 public:
  explicit BluezBluetooth(std::string sysfs_root = {});
  std::vector<PairedDeviceEntry> paired_devices() override;
  std::vector<BluetoothServiceEntry> services() override;

 private:
  std::string sysfs_root_;
};

class PosixLauncher final : public Launcher {
 public:
  Status start_detached(const std::vector<std::string>& argv) override;
  Result<std::string> resource_dir() override;
  std::vector<std::string> bluetooth_settings_command() override;
  std::vector<std::string> installer_command(const std::string& installer_path) override;
  std::string installer_file_name() override;
  // org.freedesktop.FileManager1 ShowItems on the session bus; without a file
  // manager there (or without the D-Bus module), `xdg-open` on the folder.
  Status reveal_in_folder(const std::string& path) override;
};

// Files in `folder`, or, when it is empty, in $XDG_DATA_HOME/tarvik-print/data
// (~/.local/share when XDG_DATA_HOME is unset or not absolute). Each write goes
// to a temporary file in the same folder, is flushed to disk and renamed over
// the old file, and the folder is flushed too.
class PosixDataFolder final : public DataFolder {
 public:
  explicit PosixDataFolder(std::string folder = {});
  Result<std::string> location() override;
  Result<std::vector<std::string>> list() override;
  Result<std::string> read(const std::string& name) override;
  Status write(const std::string& name, const std::string& content) override;
  Status remove(const std::string& name) override;
  Status rename(const std::string& from, const std::string& to) override;

 private:
  std::string folder_;
};

}  // namespace tarvik::platform::linux_impl
