#pragma once

// The Windows back ends of the platform seam, one class per transport; each is
// implemented in the file named after it.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tarvik::platform::windows_impl {

// UTF-8 <-> UTF-16 for the wide Windows calls; invalid UTF-16 becomes U+FFFD.
std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

// The system's text for an error code (GetLastError, WSAGetLastError), without
// the trailing line break FormatMessage adds.
std::string system_error_text(unsigned long code);

// One command line from argv, quoted so that the C runtime's parser gives back
// exactly these arguments; an argument with any of cmd's special characters is
// quoted too, so cmd never treats them as operators.
std::wstring command_line(const std::vector<std::string>& argv);

// argv[0] found in the directories of PATH (".exe" added when it has no
// extension); a name with a directory in it is used as it is. The current and the
// application's directories are not searched: a program dropped there must not
// stand in for powershell or cmd. Fails with the file-not-found text.
Result<std::wstring> find_program(const std::string& name);

struct CapturedRun {
  unsigned long exit_code = 0;
  std::string standard_error;
};

// Runs argv to its end without a console window: standard input empty, standard
// output discarded, standard error captured. Fails with the system's text when
// the program cannot be started or waited for.
Result<CapturedRun> run_captured(const std::vector<std::string>& argv);

class WinspoolSpooler final : public Spooler {
 public:
  std::vector<SpoolerPrinterInfo> enumerate_printers() override;
  std::unique_ptr<SpoolerPrinter> open_printer(const std::string& name) override;
  QueueClearOutcome clear_queue(const std::string& printer_name) override;
  std::optional<std::string> driver_name(const std::string& printer_name) override;
};

class WinsockNetwork final : public Network {
 public:
  Result<SocketAddress> parse_address(const std::string& text) override;
  Result<std::vector<SocketAddress>> resolve(const std::string& host, std::uint16_t port) override;
  Result<std::unique_ptr<Connection>> connect(const SocketAddress& address,
                                              std::chrono::milliseconds timeout) override;
};

// Ports from SetupAPI (classes "Ports" and "Modem") and the registry's
// SERIALCOMM map; ports opened as \\.\NAME.
class Win32Serial final : public Serial {
 public:
  Result<std::vector<SerialPortInfo>> list_ports() override;
  Result<std::unique_ptr<SerialPort>> open(const std::string& name,
                                           const SerialSettings& settings) override;
};

// The Bluetooth stack's two registry areas under HKEY_LOCAL_MACHINE.
class RegistryBluetooth final : public Bluetooth {
 public:
  std::vector<PairedDeviceEntry> paired_devices() override;
  std::vector<BluetoothServiceEntry> services() override;
};

class Win32Launcher final : public Launcher {
 public:
  Status start_detached(const std::vector<std::string>& argv) override;
  Result<std::string> resource_dir() override;
  std::vector<std::string> bluetooth_settings_command() override;
  std::vector<std::string> installer_command(const std::string& installer_path) override;
  std::string installer_file_name() override;
  // The shell's SHOpenFolderAndSelectItems; the folder opened when that fails.
  Status reveal_in_folder(const std::string& path) override;
};

// Files in `folder`, or, when it is empty, in %APPDATA%\\Tarvik Print\\data. Each
// write goes to a temporary file in the same folder, is flushed to disk
// (FlushFileBuffers) and moved over the old file with MOVEFILE_WRITE_THROUGH.
class Win32DataFolder final : public DataFolder {
 public:
  explicit Win32DataFolder(std::string folder = {});
  Result<std::string> location() override;
  Result<std::vector<std::string>> list() override;
  Result<std::string> read(const std::string& name) override;
  Status write(const std::string& name, const std::string& content) override;
  Status remove(const std::string& name) override;
  Status rename(const std::string& from, const std::string& to) override;

 private:
  std::string folder_;
};

// The directory of the running executable.
Result<std::string> executable_dir();

// This edition has no SVG rasteriser: every SVG picture is refused.
class NoSvgRasteriser final : public SvgRasteriser {
 public:
  Result<RgbaImage> rasterise(const std::string& svg, int width, int height) override;
};

// The Windows font folder (%WINDIR%\Fonts): the files that usually hold the
// character's script first, then every other font file there.
// Families come from the names inside those files, read once with FreeType.
class FontFolderFonts final : public Fonts {
 public:
  std::vector<FontFile> fonts_for(char32_t character) override;
  std::vector<std::string> families() override;
  std::optional<FamilyFace> face_of(const std::string& family, bool bold, bool italic) override;

 private:
  struct NamedFace {
    std::string family;
    FamilyFace face;
  };
  void list();
  void read_names();

  std::once_flag listed_;
  std::once_flag named_;
  std::string folder_;
  std::vector<std::string> files_;  // every .ttf, .ttc and .otf, sorted
  std::vector<NamedFace> faces_;    // every face of those files with its family
};

}  // namespace tarvik::platform::windows_impl
