#pragma once

// Recording fakes of the platform seam for unit tests. Each fake logs the calls
// it receives (in order, with timestamps where pacing matters) and answers from
// what the test set up.

#include <algorithm>
#include <cctype>
#include <functional>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tarvik::testing {

using Clock = std::chrono::steady_clock;

// ---- spooler ---------------------------------------------------------------

struct FakeQueue {
  bool open_fails = false;
  bool start_document_fails = false;
  bool start_page_fails = false;
  bool write_fails = false;
  std::optional<std::uint32_t> written_override;  // report fewer bytes than offered
  std::optional<std::string> end_document_error = std::nullopt;  // the spooler refuses the job at its end
  bool list_fails = false;
  std::vector<platform::SpoolerJobInfo> jobs;
  std::string received;  // bytes written to this printer
  std::string document_name;
  std::string data_type;
};

class FakeSpooler : public platform::Spooler {
 public:
  std::vector<platform::SpoolerPrinterInfo> printers;
  std::map<std::string, FakeQueue> queues;  // printers not listed here cannot be opened
  std::map<std::string, platform::QueueClearOutcome> clear_outcomes;
  std::vector<std::string> calls;  // "open X", "start_document", ..., "close"
  std::vector<std::string> cleared;

  std::vector<platform::SpoolerPrinterInfo> enumerate_printers() override;
  std::unique_ptr<platform::SpoolerPrinter> open_printer(const std::string& name) override;
  platform::QueueClearOutcome clear_queue(const std::string& printer_name) override;
  std::map<std::string, std::string> drivers;  // queue -> driver name
  std::optional<std::string> driver_name(const std::string& printer_name) override {
    auto it = drivers.find(printer_name);
    if (it == drivers.end()) return std::nullopt;
    return it->second;
  }
};

// ---- network ---------------------------------------------------------------

struct FakeRead {
  std::size_t max_bytes = 0;
  std::chrono::milliseconds timeout{0};
  std::size_t sent_before = 0;  // bytes sent on the connection before this read
};

struct FakeConnectionLog {
  std::string sent;
  bool closed = false;
  int send_calls = 0;
  std::vector<std::size_t> send_sizes;  // bytes offered by each send
  std::vector<FakeRead> reads;
};

class FakeNetwork : public platform::Network {
 public:
  // Error text for connect, or nullopt to connect.
  std::optional<std::string> connect_error;
  // Scripted send outcomes, used in order; after they run out every send accepts all.
  std::vector<platform::SendOutcome> send_script;
  // What the peer answers, handed out by reads (at most their maximum each);
  // once it is used up a read returns nothing, as after its time-out.
  std::string answer;
  // When set, called with each send's bytes; what it returns joins the answer,
  // so a printer can answer one question and ignore another.
  std::function<std::string(const std::string&)> reply_to;
  std::optional<std::string> read_error;
  std::vector<std::string> connect_calls;  // address texts
  std::vector<std::chrono::milliseconds> connect_timeouts;
  std::shared_ptr<FakeConnectionLog> last;

  // Host names and the address texts ("a.b.c.d:port") they resolve to; a name
  // not listed fails as an unknown name does.
  std::map<std::string, std::vector<std::string>> names;
  std::vector<std::string> resolve_calls;
  // Address texts whose connect fails with this text (before connect_error).
  std::map<std::string, std::string> refusing;

  // Accepts "d.d.d.d:port" and "[v6]:port" by shape only.
  Result<platform::SocketAddress> parse_address(const std::string& text) override;
  Result<std::vector<platform::SocketAddress>> resolve(const std::string& host, std::uint16_t port) override;
  Result<std::unique_ptr<platform::Connection>> connect(const platform::SocketAddress& address,
                                                         std::chrono::milliseconds timeout) override;
};

// ---- serial ----------------------------------------------------------------

struct SerialEvent {
  std::string what;  // "open", "dtr", "rts", "write", "flush", "read", "close"
  Clock::time_point at;
  std::string data;  // bytes of a write or a read
  std::size_t max_bytes = 0;  // of a read
  std::chrono::milliseconds timeout{0};  // of a read
};

class FakeSerial : public platform::Serial {
 public:
  std::optional<std::string> list_error;
  std::vector<platform::SerialPortInfo> ports;
  std::map<std::string, std::string> open_errors;  // port name -> error text
  std::optional<std::string> write_error;
  std::optional<std::string> flush_error;
  // What the device answers, as for FakeNetwork.
  std::string answer;
  std::function<std::string(const std::string&)> reply_to;
  std::optional<std::string> read_error;
  bool dtr_fails = false;
  std::vector<std::string> opened;  // names opened
  std::vector<platform::SerialSettings> settings;
  std::vector<SerialEvent> events;

  Result<std::vector<platform::SerialPortInfo>> list_ports() override;
  Result<std::unique_ptr<platform::SerialPort>> open(const std::string& name,
                                                    const platform::SerialSettings& s) override;

  std::vector<std::string> what() const;
  std::vector<std::string> writes() const;
};

// ---- bluetooth and launcher -----------------------------------------------

class FakeBluetooth : public platform::Bluetooth {
 public:
  std::vector<platform::PairedDeviceEntry> paired;
  std::vector<platform::BluetoothServiceEntry> service_entries;
  std::vector<platform::PairedDeviceEntry> paired_devices() override { return paired; }
  std::vector<platform::BluetoothServiceEntry> services() override { return service_entries; }
};

class FakeLauncher : public platform::Launcher {
 public:
  std::optional<std::string> start_error;
  Result<std::string> resource = std::string("/opt/tarvik/resources");
  std::vector<std::vector<std::string>> started;
  std::optional<std::string> reveal_error;
  std::vector<std::string> revealed;

  Status start_detached(const std::vector<std::string>& argv) override;
  Result<std::string> resource_dir() override { return resource; }
  std::vector<std::string> bluetooth_settings_command() override { return {"bluetooth-settings"}; }
  std::vector<std::string> installer_command(const std::string& path) override { return {"installer", path}; }
  std::string installer_file_name() override { return "printer-driver-installer"; }
  Status reveal_in_folder(const std::string& path) override {
    revealed.push_back(path);
    if (reveal_error) return fail(*reveal_error);
    return ok();
  }
};

// ---- stored data ----------------------------------------------------------

// The data folder in memory: a write either replaces the whole file or, when it
// is set to fail, leaves the old content untouched, as the real ones promise.
class FakeDataFolder : public platform::DataFolder {
 public:
  std::string folder = "/home/user/.local/share/tarvik-print/data";
  std::map<std::string, std::string> files;
  std::optional<std::string> location_error;
  std::optional<std::string> list_error;
  std::map<std::string, std::string> read_errors;  // file name -> error text
  std::optional<std::string> write_error;
  std::optional<std::string> rename_error;
  std::vector<std::string> calls;  // "write NAME", "remove NAME", "rename FROM TO"

  Result<std::string> location() override;
  Result<std::vector<std::string>> list() override;
  Result<std::string> read(const std::string& name) override;
  Status write(const std::string& name, const std::string& content) override;
  Status remove(const std::string& name) override;
  Status rename(const std::string& from, const std::string& to) override;
};

// ---- fonts ------------------------------------------------------------------

// The system's fonts: `files` per character, every character asked recorded.
struct FakeFonts : platform::Fonts {
  std::map<char32_t, std::vector<platform::FontFile>> files;
  std::vector<char32_t> asked;

  std::vector<platform::FontFile> fonts_for(char32_t character) override {
    asked.push_back(character);
    auto found = files.find(character);
    return found == files.end() ? std::vector<platform::FontFile>{} : found->second;
  }

  // Installed faces per family: the one of the style asked, else the first.
  std::map<std::string, std::vector<platform::FamilyFace>> faces;

  std::vector<std::string> families() override {
    std::vector<std::string> out;
    for (const auto& [family, _] : faces) out.push_back(family);
    return out;
  }
  std::optional<platform::FamilyFace> face_of(const std::string& family, bool bold, bool italic) override {
    for (const auto& [name, list] : faces) {
      if (!std::equal(name.begin(), name.end(), family.begin(), family.end(),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); }) || list.empty())
        continue;
      for (const auto& face : list) {
        if (face.bold == bold && face.italic == italic) return face;
      }
      return list.front();
    }
    return std::nullopt;
  }
};

// ---- pictures ---------------------------------------------------------------

// Draws every SVG as a black rectangle over the middle half of its width and
// height (the rest transparent), or fails with `failure` when set; every call
// recorded.
struct FakeSvgRasteriser : platform::SvgRasteriser {
  struct Call {
    std::string svg;
    int width, height;
  };
  std::vector<Call> calls;
  std::optional<std::string> failure;

  Result<platform::RgbaImage> rasterise(const std::string& svg, int width, int height) override {
    calls.push_back({svg, width, height});
    if (failure) return fail(*failure);
    platform::RgbaImage out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
    for (int y = height / 4; y < height - height / 4; ++y)
      for (int x = width / 4; x < width - width / 4; ++x) out.pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = 255;
    return out;
  }
};

// ---- the whole ------------------------------------------------------------

struct FakePlatform {
  FakeSpooler spooler;
  FakeNetwork network;
  FakeSerial serial;
  FakeBluetooth bluetooth;
  FakeLauncher launcher;
  FakeDataFolder data;
  std::ostringstream warnings;
  FakeFonts fonts;
  FakeSvgRasteriser svg;
  platform::Platform platform{spooler, network, serial, bluetooth, launcher, data, warnings, fonts, svg};
};

}  // namespace tarvik::testing
