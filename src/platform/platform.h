#pragma once

// The seam between the printer algorithms and the operating system. Each
// interface mirrors the operations the algorithms need; linux/ and windows/
// implement them, and tests implement them with recording fakes.
// No exceptions cross this seam: failures are values carrying the system's text.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "util/result.h"

namespace tarvik::platform {

using Bytes = std::vector<std::uint8_t>;

// ---- spooler ---------------------------------------------------------------

struct SpoolerPrinterInfo {
  std::string name;
  std::string description;  // "name,make-and-model,port" style; third field is the port text
  std::string comment;
  std::uint32_t flags = 0;  // bit 0: the default printer
};

// Job status bits, the spooler's own flag values.
namespace job_status {
constexpr std::uint32_t paused = 0x1;
constexpr std::uint32_t error = 0x2;
constexpr std::uint32_t deleting = 0x4;
constexpr std::uint32_t spooling = 0x8;
constexpr std::uint32_t printing = 0x10;
constexpr std::uint32_t paper_out = 0x40;
constexpr std::uint32_t retained = 0x2000;
}  // namespace job_status

struct SpoolerJobInfo {
  std::uint32_t id = 0;
  std::optional<std::string> document;  // absent when the spooler has none
  std::uint32_t status = 0;
  std::uint32_t total_pages = 0;
};

// An open printer handle. Closing happens in close() or, at the latest, in the
// destructor; the algorithms call close() explicitly to keep the order visible.
class SpoolerPrinter {
 public:
  virtual ~SpoolerPrinter() = default;
  virtual bool start_document(const std::string& document_name, const std::string& data_type) = 0;
  virtual bool start_page() = 0;
  // One write of the whole buffer; `written` receives the count the spooler accepted.
  virtual bool write(const std::uint8_t* data, std::uint32_t size, std::uint32_t& written) = 0;
  virtual bool end_page() = 0;
  // Where the spooler accepts or refuses the job as a whole (CUPS answers the
  // document only here); fails with the spooler's reason, the job withdrawn.
  virtual Status end_document() = 0;
  virtual void close() = 0;
  // At most `max_jobs` jobs in the spooler's order; nullopt when the listing fails.
  virtual std::optional<std::vector<SpoolerJobInfo>> list_jobs(std::uint32_t max_jobs) = 0;
};

// Outcome of clearing a queue, before it is turned into the user's text.
struct QueueClearOutcome {
  enum class Kind { cleared, could_not_run, returned_error };
  Kind kind = Kind::cleared;
  std::string detail;  // system error text, or the clearing tool's error output
};

// One printer and its active jobs, as the device scan reads them.
struct SpoolerQueueListing {
  SpoolerPrinterInfo printer;
  std::vector<SpoolerJobInfo> jobs;  // at most the number asked for, in the spooler's order
};

class Spooler {
 public:
  virtual ~Spooler() = default;
  // Local and connected printers in enumeration order; empty when enumeration fails.
  virtual std::vector<SpoolerPrinterInfo> enumerate_printers() = 0;
  // nullptr when the printer cannot be opened.
  virtual std::unique_ptr<SpoolerPrinter> open_printer(const std::string& name) = 0;
  virtual QueueClearOutcome clear_queue(const std::string& printer_name) = 0;
  // The name of the driver the queue prints through, where the spooler keeps
  // one apart from the make-and-model (CUPS does not: its driver's name is the
  // make-and-model in the description).
  virtual std::optional<std::string> driver_name(const std::string& printer_name) {
    (void)printer_name;
    return std::nullopt;
  }
  // Every printer of enumerate_printers() with what its list_jobs(max_jobs) gives
  // (none when it cannot be opened or listed). This asks queue by queue; a back
  // end that can list every queue's jobs in one request does so instead.
  virtual std::vector<SpoolerQueueListing> enumerate_printers_with_jobs(std::uint32_t max_jobs) {
    std::vector<SpoolerQueueListing> out;
    for (auto& info : enumerate_printers()) {
      SpoolerQueueListing queue{std::move(info), {}};
      if (auto printer = open_printer(queue.printer.name)) {
        if (auto jobs = printer->list_jobs(max_jobs)) queue.jobs = std::move(*jobs);
        printer->close();
      }
      out.push_back(std::move(queue));
    }
    return out;
  }
};

// ---- sockets ---------------------------------------------------------------

// A parsed numeric socket address, kept as text in its canonical form plus the
// raw family data the back end needs.
struct SocketAddress {
  std::string text;
  bool ipv6 = false;
  std::uint8_t bytes[16] = {};
  std::uint16_t port = 0;
  std::uint32_t scope_id = 0;
};

struct SendOutcome {
  std::size_t accepted = 0;
  bool interrupted = false;
  std::optional<std::string> error;  // system error text
};

// A printer that stops reading (paper jam, stalled print server) must not hold
// the command thread for ever: a send that can hand over nothing for this long
// fails with "connection timed out".
inline constexpr std::chrono::seconds send_stall_limit{10};

// What the system may hold of a connection's unsent bytes. A print's progress
// counts what the system took; a small buffer keeps that close to what the
// printer took, so the count is honest and a cancel stops within a few labels
// (the default grows to megabytes: a whole run would seem sent at once).
inline constexpr int send_buffer_bytes = 32 * 1024;

class Connection {
 public:
  virtual ~Connection() = default;  // closes the socket
  virtual SendOutcome send(const std::uint8_t* data, std::size_t size) = 0;
  // What the peer sent, at most `max_bytes`, waiting up to `timeout` for the
  // first byte and returning as soon as something arrived: empty when nothing
  // came in time or the peer closed its end. Fails with the system's error text.
  virtual Result<Bytes> read(std::size_t max_bytes, std::chrono::milliseconds timeout) = 0;
};

class Network {
 public:
  virtual ~Network() = default;
  // Numeric addresses only ("1.2.3.4:9100", "[::1]:9100"); anything else fails
  // with "invalid socket address syntax".
  virtual Result<SocketAddress> parse_address(const std::string& text) = 0;
  // The addresses a host name stands for, in the system's order of preference
  // (getaddrinfo). Fails with the system's reason when the name is unknown.
  virtual Result<std::vector<SocketAddress>> resolve(const std::string& host, std::uint16_t port) = 0;
  // Fails with the system's error text; a time-out gives "connection timed out".
  virtual Result<std::unique_ptr<Connection>> connect(const SocketAddress& address,
                                                      std::chrono::milliseconds timeout) = 0;
};

// ---- serial ports ----------------------------------------------------------

enum class SerialPortType { usb, pci, bluetooth, unknown };

struct SerialPortInfo {
  std::string name;
  SerialPortType type = SerialPortType::unknown;
  std::optional<std::uint16_t> usb_vendor_id;
  std::optional<std::uint16_t> usb_product_id;
  std::optional<std::string> serial_number;
  std::optional<std::string> manufacturer;
  std::optional<std::string> product;
};

// 8 data bits, no parity, 1 stop bit, no flow control, exclusive use; DTR is
// left alone by the open.
struct SerialSettings {
  std::uint32_t baud_rate = 9600;
  std::chrono::milliseconds timeout{8000};
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;  // closes the port
  virtual Status set_dtr(bool level) = 0;
  virtual Status set_rts(bool level) = 0;
  // Writes the whole buffer, retrying partial writes; fails with the error text.
  virtual Status write_all(const std::uint8_t* data, std::size_t size) = 0;
  virtual Status flush() = 0;
  // What the device sent, at most `max_bytes`, waiting up to `timeout` for the
  // first byte and returning as soon as something arrived: empty when nothing
  // came in time. Fails with the system's error text.
  virtual Result<Bytes> read(std::size_t max_bytes, std::chrono::milliseconds timeout) = 0;
};

class Serial {
 public:
  virtual ~Serial() = default;
  virtual Result<std::vector<SerialPortInfo>> list_ports() = 0;
  virtual Result<std::unique_ptr<SerialPort>> open(const std::string& name,
                                                   const SerialSettings& settings) = 0;
};

// ---- bluetooth -------------------------------------------------------------

// One paired device as the system keeps it: its address key and the raw bytes of
// its name (possibly NUL-padded, possibly not valid UTF-8).
struct PairedDeviceEntry {
  std::string address_key;
  std::optional<Bytes> name;  // absent when the entry has no name
};

// One serial-port-profile service instance and the port it is bound to.
struct SppInstanceEntry {
  std::string instance_name;
  std::optional<std::string> port_name;  // absent when it cannot be read
};

// One service key of the Bluetooth enumerator with its instances; SPP services
// are recognised by the name prefix "{00001101-0000-1000-8000-00805F9B34FB}".
struct BluetoothServiceEntry {
  std::string service_key;
  std::vector<SppInstanceEntry> instances;
};

class Bluetooth {
 public:
  virtual ~Bluetooth() = default;
  // Both are empty when the system's Bluetooth stack cannot be read.
  virtual std::vector<PairedDeviceEntry> paired_devices() = 0;
  virtual std::vector<BluetoothServiceEntry> services() = 0;
};

// ---- processes ------------------------------------------------------------

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts argv[0] (looked up on PATH) with the rest as arguments, without a
  // shell, not waited for. Fails with the system error text.
  virtual Status start_detached(const std::vector<std::string>& argv) = 0;
  // The directory of files installed with the application.
  virtual Result<std::string> resource_dir() = 0;
  // The program and arguments that open the system's Bluetooth settings.
  virtual std::vector<std::string> bluetooth_settings_command() = 0;
  // The program and arguments that start the driver installer at `installer_path`.
  virtual std::vector<std::string> installer_command(const std::string& installer_path) = 0;
  // File name of the driver installer inside the resource directory.
  virtual std::string installer_file_name() = 0;
  // Shows the file at the absolute `path` in the file manager: its folder opened
  // with the file selected where the desktop offers that, else the folder opened.
  // Fails with the system error text.
  virtual Status reveal_in_folder(const std::string& path) {
    return fail("showing a file in its folder is not available here: " + path);
  }
};

// ---- stored data ----------------------------------------------------------

// The folder holding the front end's memory, one small file per storage key.
// Names are plain file names, checked by the commands before they get here.
// Failures carry one text naming the path and the system's reason.
class DataFolder {
 public:
  virtual ~DataFolder() = default;
  // Where the files live (the folder may not exist yet).
  virtual Result<std::string> location() = 0;
  // Names of the files in the folder; empty when it does not exist yet.
  virtual Result<std::vector<std::string>> list() = 0;
  virtual Result<std::string> read(const std::string& name) = 0;
  // Atomic and durable: once it succeeds the new content is on disk under
  // `name`; when it fails the old content is still there whole. Creates the
  // folder when it is missing.
  virtual Status write(const std::string& name, const std::string& content) = 0;
  // Durable too; a name that is not there is no failure.
  virtual Status remove(const std::string& name) = 0;
  // Within the folder; used to keep a file that cannot be read aside.
  virtual Status rename(const std::string& from, const std::string& to) = 0;
};

// ---- fonts ----------------------------------------------------------------

// A font file of the system; `index` picks a face in a collection (.ttc).
struct FontFile {
  std::string path;
  int index = 0;
};

// A face of an installed family and what it is: a family without a bold or
// italic face answers its regular one, and the drawer makes up the rest.
struct FamilyFace {
  FontFile file;
  bool bold = false;
  bool italic = false;
};

// The system's fonts: the typefaces a text may name, and the fonts for the
// characters the chosen face lacks (Chinese, Japanese, Korean, Arabic, Hebrew,
// Thai, Devanagari, emoji).
class Fonts {
 public:
  virtual ~Fonts() = default;
  // Font files that hold `character`, best first; empty when none does. The
  // caller still checks each file for the character.
  virtual std::vector<FontFile> fonts_for(char32_t character) = 0;
  // The installed families' names, sorted, no repeats.
  virtual std::vector<std::string> families() = 0;
  // The face of `family` (named exactly, case aside) nearest to the style
  // asked; none when the family is not installed.
  virtual std::optional<FamilyFace> face_of(const std::string& family, bool bold, bool italic) = 0;
};

// ---- pictures -------------------------------------------------------------

// A picture as 8-bit RGBA, not premultiplied, rows top to bottom.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4
};

// Draws SVG pictures for the label (raster formats are decoded by portable
// code). Safe to call from several threads.
class SvgRasteriser {
 public:
  virtual ~SvgRasteriser() = default;
  // The picture drawn to fill `width` x `height` pixels (its own aspect kept,
  // as its viewBox asks); fails with the text the user sees.
  virtual Result<RgbaImage> rasterise(const std::string& svg, int width, int height) = 0;
};

// ---- the whole ------------------------------------------------------------

// How the messages name this system's own facilities. The Windows words are the
// ones the studio's messages were first written with; on Linux the spooler is
// CUPS and the settings and installer are no Windows ones.
struct SystemWords {
  const char* spooler_printer;     // "Failed to open {} 'NAME'."
  const char* bluetooth_settings;  // "Failed to open {}: ..."
  const char* installer;           // "Failed to find {}: ..."
  const char* driver_installer;    // "Failed to launch {}: ..."
};

inline constexpr SystemWords windows_words{"Windows printer", "Windows Bluetooth settings", "Windows installer",
                                           "Windows driver installer"};
inline constexpr SystemWords linux_words{"the CUPS queue", "the Bluetooth settings", "the driver installer",
                                         "the driver installer"};

struct Platform {
  Spooler& spooler;
  Network& network;
  Serial& serial;
  Bluetooth& bluetooth;
  Launcher& launcher;
  DataFolder& data;
  std::ostream& warnings;  // standard error in the application
  Fonts& fonts;
  SvgRasteriser& svg;
  const SystemWords* words = &windows_words;
};

// The real platform of this build, living for the whole process.
Platform& system_platform();

}  // namespace tarvik::platform
