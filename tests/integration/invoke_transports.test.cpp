// The whole print path through `tarvik-print invoke` on the real Linux back ends:
// raw bytes reach a loopback capture printer, a pseudo-terminal and a private cupsd
// queue unchanged, and the queue commands see and clear stuck jobs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "support/capture_printer.h"
#include "support/private_cupsd.h"
#include "support/process.h"
#include "support/pty_pair.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::CapturePrinter;
using testing::PrivateCupsd;
using testing::PtyPair;
using testing::QueueOptions;
using testing::run_process;

std::string invoke(const std::string& command, const std::string& args) {
  auto r = run_process({TARVIK_PRINT_EXE, "invoke", command, args});
  return r.out;
}

// "[72,73,0,255]" for the bytes of `s`.
std::string json_bytes(const std::string& s) {
  std::string out = "[";
  for (unsigned char c : s) out += (out.size() > 1 ? "," : "") + std::to_string(c);
  return out + "]";
}

std::string job_bytes() {
  std::string s = "SIZE 50 mm,30 mm\r\nCLS\r\n";
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s + "PRINT 1,1\r\n";
}

// One private cupsd for the suite; every test uses queue names of its own.
class InvokeTransports : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (geteuid() == 0 && access("/usr/sbin/cupsd", X_OK) == 0) cupsd_ = new PrivateCupsd();
  }
  static void TearDownTestSuite() {
    delete cupsd_;
    cupsd_ = nullptr;
  }
  void need_cupsd() {
    if (cupsd_ == nullptr) GTEST_SKIP() << "a private cupsd needs root and cups-daemon";
    ASSERT_TRUE(cupsd_->ok()) << cupsd_->error();
  }
  static PrivateCupsd* cupsd_;
};
PrivateCupsd* InvokeTransports::cupsd_ = nullptr;

TEST_F(InvokeTransports, PrintRawOverTcpArrivesUnchanged) {
  for (bool ipv6 : {false, true}) {
    CapturePrinter printer(ipv6);
    ASSERT_TRUE(printer.ok()) << printer.error();
    std::string ip = ipv6 ? "[::1]" : "127.0.0.1";
    std::string target = R"({"type":"tcp","ip":")" + ip + R"(","port":)" + std::to_string(printer.port()) + "}";
    EXPECT_EQ(invoke("print_raw", R"({"target":)" + target + R"(,"data":)" + json_bytes(job_bytes()) + "}"),
              "null\n");
    ASSERT_TRUE(printer.wait_for_jobs(1, 5s));
    EXPECT_EQ(printer.jobs().front(), job_bytes());
  }
}

TEST_F(InvokeTransports, TcpFailuresCarryTheSystemText) {
  int port;
  {
    CapturePrinter closed;
    port = closed.port();
  }  // nothing listens there any more
  std::string target = R"({"type":"tcp","ip":"127.0.0.1","port":)" + std::to_string(port) + "}";
  EXPECT_EQ(invoke("print_raw", R"({"target":)" + target + R"(,"data":[1]})"),
            "\"Failed to connect to printer at 127.0.0.1:" + std::to_string(port) + ": Connection refused\"\n");
  EXPECT_EQ(invoke("probe_printer_connection", R"({"target":)" + target + "}"),
            R"({"reachable":false,"jobCount":0,"statusText":"TCP Connection Failed","error":"Connection refused"})"
            "\n");
}

TEST_F(InvokeTransports, PrintRawOverSerialArrivesUnchanged) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok()) << pty.error();
  std::string target = R"j({"type":"serial","portName":")j" + pty.device() + R"j( (Bluetooth remark)","baudRate":0})j";
  EXPECT_EQ(invoke("print_raw", R"({"target":)" + target + R"(,"data":)" + json_bytes(job_bytes()) + "}"), "null\n");
  EXPECT_EQ(pty.read_peer(job_bytes().size(), 5s), job_bytes());
  EXPECT_EQ(invoke("probe_printer_connection", R"({"target":)" + target + "}"),
            R"({"reachable":true,"jobCount":0,"statusText":"Port )" + pty.device() +
                R"j( (Bluetooth remark) is OPEN & ready (Baud: 9600)","error":null})j"
                "\n");
}

TEST_F(InvokeTransports, ASerialPortHeldElsewhereIsReportedOffline) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok()) << pty.error();
  int holder = open(pty.device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  std::string target = R"({"type":"serial","portName":")" + pty.device() + R"("})";
  EXPECT_EQ(invoke("print_raw", R"({"target":)" + target + R"(,"data":[1]})"),
            "\"Failed to open port '" + pty.device() + "' at 9600 baud: " + pty.device() +
                " is in use by another program. Make sure the printer is turned ON and within Bluetooth range.\"\n");
  EXPECT_EQ(invoke("probe_printer_connection", R"({"target":)" + target + "}"),
            R"({"reachable":false,"jobCount":0,"statusText":"Bluetooth / Serial device offline","error":"Cannot open port ')" +
                pty.device() + "': " + pty.device() +
                R"( is in use by another program. Make sure the printer is turned on and paired."})"
                "\n");
  close(holder);
}

// The shared objects the process loaded, from the dynamic loader's own trace.
std::string loaded_objects(const std::vector<std::string>& argv) {
  auto r = run_process(argv, {}, {{"LD_DEBUG", "files"}});
  std::string names;
  std::size_t at = 0;
  while ((at = r.err.find("file=", at)) != std::string::npos) {
    at += 5;
    names += r.err.substr(at, r.err.find_first_of(" \t\n[", at) - at) + "\n";
  }
  return names;
}

// A print to a TCP or serial printer loads none of what only other commands
// need (CUPS with its TLS and Kerberos libraries, GIO, the HTTP server's
// OpenSSL); the commands that need them still find them.
TEST_F(InvokeTransports, APrintLoadsOnlyWhatItsTransportNeeds) {
  CapturePrinter printer;
  ASSERT_TRUE(printer.ok()) << printer.error();
  PtyPair pty;
  ASSERT_TRUE(pty.ok()) << pty.error();
  const std::string tcp = R"({"type":"tcp","ip":"127.0.0.1","port":)" + std::to_string(printer.port()) + "}";
  const std::string serial = R"({"type":"serial","portName":")" + pty.device() + R"("})";
  const std::vector<std::string> spooler_libraries = {"tarvik-print-cups.so", "libcups.so", "libgnutls.so",
                                                      "libgssapi_krb5.so"};
  const std::vector<std::string> other_libraries = {"tarvik-print-dbus.so", "libgio-2.0.so", "libglib-2.0.so",
                                                    "tarvik-print-serve.so", "libssl.so", "libcrypto.so",
                                                    "tarvik-print-window.so", "libgtk-3.so",
                                                    "tarvik-print-svg.so", "librsvg-2.so", "libcairo.so"};
  const std::vector<std::string> svg_libraries = {"tarvik-print-svg.so", "librsvg-2.so", "libcairo.so"};
  // A label with a PNG logo: stb_image is in the executable, librsvg only in its module.
  const std::string logo_label =
      R"({"size":{"name":"","width":20,"height":10},"elements":[{"type":"image","id":"i","x":1,"y":1,"width":2,)"
      R"("height":2,"data":"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNgAAAAAgAB4iG8MwAAAABJRU5ErkJggg=="}]})";
  struct Case {
    std::string name;
    std::vector<std::string> argv;
    bool loads_spooler;
  };
  const Case cases[] = {
      {"tcp print", {TARVIK_PRINT_EXE, "invoke", "print_raw", R"({"target":)" + tcp + R"(,"data":[65,10]})"}, false},
      {"serial print", {TARVIK_PRINT_EXE, "invoke", "print_raw", R"({"target":)" + serial + R"(,"data":[65,10]})"},
       false},
      {"queue listing", {TARVIK_PRINT_EXE, "invoke", "get_printer_queue", R"({"printerName":"None"})"}, true},
  };
  for (const auto& c : cases) {
    std::string loaded = loaded_objects(c.argv);
    ASSERT_NE(loaded.find("libc.so"), std::string::npos) << c.name << ": no loader trace\n" << loaded;
    for (const auto& lib : spooler_libraries)
      EXPECT_EQ(loaded.find(lib) != std::string::npos, c.loads_spooler) << c.name << ": " << lib << "\n" << loaded;
    for (const auto& lib : other_libraries)
      EXPECT_EQ(loaded.find(lib), std::string::npos) << c.name << ": " << lib << "\n" << loaded;
  }
  // print_document loads the text module (and with it GLib) only for a line it draws; a PNG picture adds
  // nothing of librsvg's.
  const std::vector<std::string> text_libraries = {"tarvik-print-text.so", "libharfbuzz.so", "libglib-2.0.so"};
  const std::string plain_label =
      R"({"size":{"name":"","width":20,"height":10},"elements":[{"type":"text","id":"t","x":1,"y":1,)"
      R"("content":"PLAIN 123"}]})";
  const std::string script_label =
      R"({"size":{"name":"","width":20,"height":10},"elements":[{"type":"text","id":"t","x":1,"y":1,)"
      R"("content":"Größe"}]})";
  const std::string cjk_label =
      R"({"size":{"name":"","width":20,"height":10},"elements":[{"type":"text","id":"t","x":1,"y":1,)"
      R"("content":"東京"}]})";
  struct DocumentCase {
    std::string name;
    std::string label;
    bool loads_text;
  };
  const DocumentCase documents[] = {{"a PNG logo", logo_label, false},
                                    {"printer text", plain_label, false},
                                    {"printer text beyond ASCII, from the printer font's glyphs", script_label, false},
                                    {"text in another script", cjk_label, true}};
  for (const auto& d : documents) {
    std::string loaded = loaded_objects(
        {TARVIK_PRINT_EXE, "invoke", "print_document", R"({"target":)" + tcp + R"(,"document":)" + d.label + "}"});
    ASSERT_NE(loaded.find("libc.so"), std::string::npos) << d.name << ": no loader trace\n" << loaded;
    for (const auto& lib : svg_libraries) EXPECT_EQ(loaded.find(lib), std::string::npos) << d.name << ": " << lib;
    for (const auto& lib : text_libraries)
      EXPECT_EQ(loaded.find(lib) != std::string::npos, d.loads_text) << d.name << ": " << lib << "\n" << loaded;
  }
  EXPECT_EQ(pty.read_peer(2, 5s), "A\n");
  ASSERT_TRUE(printer.wait_for_jobs(5, 5s));
}

TEST_F(InvokeTransports, PrintRawThroughCupsArrivesUnchanged) {
  need_cupsd();
  ASSERT_TRUE(cupsd_->add_queue("Raw_Label")) << cupsd_->error();
  auto before = cupsd_->captured_jobs().size();
  EXPECT_EQ(invoke("print_raw", R"({"target":{"type":"spooler","printerName":"Raw_Label"},"data":)" +
                                    json_bytes(job_bytes()) + "}"),
            "null\n");
  ASSERT_TRUE(cupsd_->wait_for_captures(before + 1, 10s));
  auto captured = cupsd_->captured_jobs();
  EXPECT_EQ(captured.back().queue, "Raw_Label");
  EXPECT_EQ(captured.back().bytes, job_bytes());
  EXPECT_EQ(invoke("print_raw", R"({"target":{"type":"spooler","printerName":"Raw_Lable"},"data":[1]})"),
            "\"Failed to open the CUPS queue 'Raw_Lable'. Check if it is plugged in and turned on.\"\n");
}

TEST_F(InvokeTransports, StuckJobsAreListedProbedAndCleared) {
  need_cupsd();
  QueueOptions held;
  held.hold = true;
  ASSERT_TRUE(cupsd_->add_queue("Stuck_Queue", held)) << cupsd_->error();
  auto first = cupsd_->submit("Stuck_Queue", "A", "Shipping label");
  auto second = cupsd_->submit("Stuck_Queue", "B", "Price tag", /*hold=*/true);
  ASSERT_TRUE(first && second) << cupsd_->error();

  EXPECT_EQ(invoke("get_printer_queue", R"({"printerName":"Stuck_Queue"})"),
            "[{\"id\":" + std::to_string(*first) +
                ",\"document_name\":\"Shipping label\",\"status\":\"Queued / Pending\",\"pages\":0},"
                "{\"id\":" + std::to_string(*second) +
                ",\"document_name\":\"Price tag\",\"status\":\"Paused\",\"pages\":0}]\n");
  EXPECT_EQ(invoke("probe_printer_connection", R"({"target":{"type":"spooler","printerName":"Stuck_Queue"}})"),
            R"j({"reachable":true,"jobCount":2,"statusText":"Online with 2 pending/stuck print job(s)",)j"
            R"("error":"Queue has 2 job(s) waiting. Click 'Clear Queue' if printing is blocked."})"
            "\n");
  EXPECT_EQ(invoke("clear_printer_jobs", R"({"printerName":"Stuck_Queue"})"), "null\n");
  EXPECT_EQ(invoke("get_printer_queue", R"({"printerName":"Stuck_Queue"})"), "[]\n");
  EXPECT_EQ(invoke("get_printer_queue", R"({"printerName":"No_Such_Queue"})"), "[]\n");
}

TEST_F(InvokeTransports, TheDeviceListShowsCupsQueuesWithoutSecrets) {
  need_cupsd();
  QueueOptions options;
  options.uri = "capture://user:secret@label-host/bay-4";
  options.info = "Thermal shelf printer";
  ASSERT_TRUE(cupsd_->add_queue("Shelf_Printer", options)) << cupsd_->error();
  std::string list = invoke("list_printer_devices", "{}");
  EXPECT_NE(list.find(R"("id":"spooler-Shelf_Printer")"), std::string::npos) << list;
  EXPECT_NE(list.find(R"("portName":"capture://label-host/bay-4")"), std::string::npos) << list;
  EXPECT_EQ(list.find("secret"), std::string::npos) << list;
}

}  // namespace
}  // namespace tarvik
