// Discovery, queue, probe and auto-detect commands through `tarvik-print invoke`,
// against a private cupsd, loopback listeners and socat pseudo-terminals.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <map>

#include <nlohmann/json.hpp>

#include "support/capture_printer.h"
#include "support/private_cupsd.h"
#include "support/process.h"
#include "support/pty_pair.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using testing::CapturePrinter;
using testing::PrivateCupsd;
using testing::PtyPair;
using testing::QueueOptions;

struct Answer {
  int exit_code = -1;
  Json json;
  std::string raw;
};

// One command through the real executable; it inherits CUPS_SERVER from this process.
Answer invoke(const std::string& command, const Json& args = Json::object()) {
  auto r = testing::run_process({TARVIK_PRINT_EXE, "invoke", command, args.dump()});
  Answer answer{r.exit_code, Json::parse(r.out, nullptr, false), r.out};
  return answer;
}

std::vector<Json> of_type(const Json& devices, const std::string& type) {
  std::vector<Json> out;
  for (const auto& d : devices) {
    if (d["deviceType"] == type) out.push_back(d);
  }
  return out;
}

Json spooler_target(const std::string& name) { return {{"type", "spooler"}, {"printerName", name}}; }

class Discovery : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "a private cupsd needs root";
    if (access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "cupsd is not installed";
    cupsd_ = std::make_unique<PrivateCupsd>();
    ASSERT_TRUE(cupsd_->ok()) << cupsd_->error();
  }

  void add_queue(const std::string& name, QueueOptions options = {}) {
    ASSERT_TRUE(cupsd_->add_queue(name, options)) << cupsd_->error();
  }
  // A disabled queue: what is submitted stays queued.
  void add_stuck_queue(const std::string& name, QueueOptions options = {}) {
    options.hold = true;
    add_queue(name, options);
  }
  std::uint32_t submit(const std::string& queue, const std::string& title, bool hold = false) {
    auto id = cupsd_->submit(queue, "SIZE 58 mm,40 mm\r\nPRINT 1,1\r\n", title, hold);
    EXPECT_TRUE(id) << cupsd_->error();
    return static_cast<std::uint32_t>(id.value_or(0));
  }
  std::size_t queued(const std::string& queue) {
    auto a = invoke("get_printer_queue", {{"printerName", queue}});
    EXPECT_EQ(a.exit_code, 0) << a.raw;
    return a.json.is_array() ? a.json.size() : 0;
  }

  // A label printer behind a URI with a password, a PDF writer, the default printer
  // (with a keyword), a stuck queue and one that matches nothing.
  void add_office() {
    QueueOptions shelf;
    shelf.info = "Shelf labels, aisle 3";
    shelf.uri = "capture://clerk:hunter2@shelf/Shelf_Label";
    add_queue("Shelf_Label", shelf);
    add_queue("Office_PDF");
    QueueOptions dock;
    dock.make_default = true;
    dock.model = "Zebra ZD420";
    add_queue("Dock", dock);
    add_stuck_queue("Stuck_Thermal");
    add_queue("Upstairs");
  }

  std::unique_ptr<PrivateCupsd> cupsd_;
};

TEST_F(Discovery, ListsEveryQueueRankedWithItsRecord) {
  add_office();
  submit("Stuck_Thermal", "Shipping label");
  submit("Stuck_Thermal", "Price tag", /*hold=*/true);
  submit("Stuck_Thermal", "Shelf tag");

  auto a = invoke("list_printer_devices");
  ASSERT_EQ(a.exit_code, 0) << a.raw;
  ASSERT_TRUE(a.json.is_array()) << a.raw;
  auto spooler = of_type(a.json, "spooler");
  const char* const expected[] = {
      R"j({"id":"spooler-Dock","name":"Dock","detail":"System Port (capture:/Dock) • Direct Driver","deviceType":"spooler","isLikelyPrinter":true,"portName":"capture:/Dock","printerName":"Dock","jobCount":0,"isRecommended":true,"category":"thermal","status":"ready"})j",
      R"j({"id":"spooler-Shelf_Label","name":"Shelf_Label","detail":"System Port (capture://shelf/Shelf_Label) • Direct Driver","deviceType":"spooler","isLikelyPrinter":true,"portName":"capture://shelf/Shelf_Label","printerName":"Shelf_Label","jobCount":0,"isRecommended":false,"category":"thermal","status":"ready"})j",
      R"j({"id":"spooler-Stuck_Thermal","name":"Stuck_Thermal","detail":"Port: capture:/Stuck_Thermal • ⚠️ 3 stuck job(s) in queue (Click Clear Queue)","deviceType":"spooler","isLikelyPrinter":true,"portName":"capture:/Stuck_Thermal","printerName":"Stuck_Thermal","jobCount":3,"isRecommended":false,"category":"thermal","status":"stuck"})j",
      R"j({"id":"spooler-Upstairs","name":"Upstairs","detail":"System Port (capture:/Upstairs) • Direct Driver","deviceType":"spooler","isLikelyPrinter":false,"portName":"capture:/Upstairs","printerName":"Upstairs","jobCount":0,"isRecommended":false,"category":"thermal","status":"ready"})j",
      R"j({"id":"spooler-Office_PDF","name":"Office_PDF","detail":"Virtual System Document Printer (capture:/Office_PDF)","deviceType":"spooler","isLikelyPrinter":false,"portName":"capture:/Office_PDF","printerName":"Office_PDF","jobCount":0,"isRecommended":false,"category":"system","status":"ready"})j",
  };
  ASSERT_EQ(spooler.size(), std::size(expected)) << a.raw;
  for (std::size_t i = 0; i < spooler.size(); ++i) EXPECT_EQ(spooler[i].dump(), expected[i]);
  // The recommended printer leads the whole list, ports included.
  EXPECT_EQ(a.json[0]["id"], "spooler-Dock");
  EXPECT_EQ(a.raw.find("hunter2"), std::string::npos);
  EXPECT_EQ(a.raw.find("clerk"), std::string::npos);
  for (const auto& port : of_type(a.json, "serial")) {
    EXPECT_TRUE(port["printerName"].is_null());
    EXPECT_TRUE(port["jobCount"].is_null());
  }
}

TEST_F(Discovery, QueueListingStatusesAndTheCap) {
  add_stuck_queue("Stuck_Thermal");
  std::uint32_t pending = submit("Stuck_Thermal", "Shipping label");
  std::uint32_t held = submit("Stuck_Thermal", "Price tag", /*hold=*/true);

  auto a = invoke("get_printer_queue", {{"printerName", "Stuck_Thermal"}});
  ASSERT_EQ(a.exit_code, 0) << a.raw;
  EXPECT_EQ(a.json.dump(), Json::parse(R"j([
      {"id":)j" + std::to_string(pending) + R"j(,"document_name":"Shipping label","status":"Queued / Pending","pages":0},
      {"id":)j" + std::to_string(held) + R"j(,"document_name":"Price tag","status":"Paused","pages":0}])j")
                               .dump());

  auto unknown = invoke("get_printer_queue", {{"printerName", "No_Such_Queue"}});
  EXPECT_EQ(unknown.exit_code, 0);
  EXPECT_EQ(unknown.json.dump(), "[]");

  for (int i = 0; i < 23; ++i) submit("Stuck_Thermal", "job " + std::to_string(i));
  auto full = invoke("get_printer_queue", {{"printerName", "Stuck_Thermal"}});
  ASSERT_EQ(full.json.size(), 20u) << full.raw;
  EXPECT_EQ(full.json[0]["id"], pending);
  auto devices = invoke("list_printer_devices");
  EXPECT_EQ(of_type(devices.json, "spooler").at(0)["jobCount"], 20);
  auto probe = invoke("probe_printer_connection", {{"target", spooler_target("Stuck_Thermal")}});
  EXPECT_EQ(probe.json["jobCount"], 20);
}

// The scan lists every queue's jobs at once: each job counts for its own queue
// only (a name that starts another's included), and the cap of 20 holds per
// queue, so a full queue listed first leaves the others their jobs.
TEST_F(Discovery, EachQueueCountsItsOwnJobs) {
  add_stuck_queue("Stuck_Thermal");
  add_stuck_queue("Stuck");
  add_stuck_queue("Back_Office");
  add_queue("Idle");
  for (int i = 0; i < 23; ++i) submit("Stuck_Thermal", "job " + std::to_string(i));
  submit("Stuck", "Shipping label");
  submit("Back_Office", "Price tag", /*hold=*/true);
  submit("Stuck", "Shelf tag", /*hold=*/true);

  auto a = invoke("list_printer_devices");
  ASSERT_EQ(a.exit_code, 0) << a.raw;
  std::map<std::string, Json> by_name;
  for (const auto& d : of_type(a.json, "spooler")) by_name[d["printerName"]] = d;
  const std::pair<const char*, int> expected[] = {{"Stuck_Thermal", 20}, {"Stuck", 2}, {"Back_Office", 1}, {"Idle", 0}};
  ASSERT_EQ(by_name.size(), std::size(expected)) << a.raw;
  for (const auto& [name, jobs] : expected) {
    EXPECT_EQ(by_name[name]["jobCount"], jobs) << name;
    EXPECT_EQ(by_name[name]["status"], jobs ? "stuck" : "ready") << name;
    EXPECT_EQ(static_cast<int>(queued(name)), jobs) << name;
  }
}

TEST_F(Discovery, SpoolerProbeReadsTheQueue) {
  add_stuck_queue("Stuck_Thermal");
  add_queue("Idle");
  for (const char* title : {"a", "b", "c"}) submit("Stuck_Thermal", title);

  struct Case {
    const char* printer;
    const char* json;
  };
  const Case cases[] = {
      {"Stuck_Thermal",
       R"j({"reachable":true,"jobCount":3,"statusText":"Online with 3 pending/stuck print job(s)","error":"Queue has 3 job(s) waiting. Click 'Clear Queue' if printing is blocked."})j"},
      {"Idle", R"j({"reachable":true,"jobCount":0,"statusText":"Spooler Ready (0 queued jobs)","error":null})j"},
      {"Stuck_Thermall", R"j({"reachable":true,"jobCount":0,"statusText":"Spooler Ready (0 queued jobs)","error":null})j"},
  };
  for (const auto& c : cases) {
    auto a = invoke("probe_printer_connection", {{"target", spooler_target(c.printer)}});
    EXPECT_EQ(a.exit_code, 0) << a.raw;
    EXPECT_EQ(a.json.dump(), c.json) << c.printer;
  }
}

TEST_F(Discovery, ClearingEmptiesOneQueueOrReportsTheRefusal) {
  add_stuck_queue("Stuck_Thermal");
  add_stuck_queue("Other");
  QueueOptions guarded;
  guarded.no_cancel = true;
  add_stuck_queue("Guarded", guarded);
  submit("Stuck_Thermal", "one");
  submit("Stuck_Thermal", "two", /*hold=*/true);
  submit("Other", "keep me");
  submit("Guarded", "stays");

  auto cleared = invoke("clear_printer_jobs", {{"printerName", "Stuck_Thermal"}});
  EXPECT_EQ(cleared.exit_code, 0) << cleared.raw;
  EXPECT_TRUE(cleared.json.is_null()) << cleared.raw;
  EXPECT_EQ(queued("Stuck_Thermal"), 0u);
  EXPECT_EQ(queued("Other"), 1u);

  auto again = invoke("clear_printer_jobs", {{"printerName", "Stuck_Thermal"}});
  EXPECT_EQ(again.exit_code, 0) << again.raw;

  auto refused = invoke("clear_printer_jobs", {{"printerName", "Guarded"}});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.json, "Queue clear returned error: Forbidden");
  EXPECT_EQ(queued("Guarded"), 1u);

  auto missing = invoke("clear_printer_jobs", {{"printername", "Other"}});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.json,
            "invalid args `printerName` for command `clear_printer_jobs`: command clear_printer_jobs missing required "
            "key printerName");
  EXPECT_EQ(queued("Other"), 1u);
}

TEST_F(Discovery, AutoDetectReturnsTheRecommendedPrinterAsScannedAndEmptiesItsQueue) {
  add_office();
  submit("Dock", "held 1", /*hold=*/true);
  submit("Dock", "held 2", /*hold=*/true);
  submit("Stuck_Thermal", "not mine");

  auto a = invoke("auto_detect_printer");
  ASSERT_EQ(a.exit_code, 0) << a.raw;
  EXPECT_EQ(a.json["id"], "spooler-Dock");
  EXPECT_EQ(a.json["jobCount"], 2);
  EXPECT_EQ(a.json["status"], "stuck");
  EXPECT_EQ(a.json["detail"], "Port: capture:/Dock • ⚠️ 2 stuck job(s) in queue (Click Clear Queue)");
  EXPECT_EQ(queued("Dock"), 0u);
  EXPECT_EQ(queued("Stuck_Thermal"), 1u);
}

TEST_F(Discovery, AutoDetectWithOnlyAPdfWriterClearsNothing) {
  add_stuck_queue("Office_PDF");
  submit("Office_PDF", "report");
  auto a = invoke("auto_detect_printer");
  ASSERT_EQ(a.exit_code, 0) << a.raw;
  // A serial port that looks like a printer would win over the PDF writer; none is expected here.
  if (a.json["deviceType"] == "serial") {
    GTEST_SKIP() << "this machine has a serial port that looks like a printer: " << a.raw;
  }
  EXPECT_EQ(a.json["id"], "spooler-Office_PDF");
  EXPECT_EQ(a.json["category"], "system");
  EXPECT_EQ(queued("Office_PDF"), 1u);
}

// ---- TCP and serial probes (no spooler) ---------------------------------------

std::uint16_t closed_loopback_port() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);  // nothing listens there afterwards
  return ntohs(a.sin_port);
}

Json tcp_target(const std::string& ip, std::uint16_t port) { return {{"type", "tcp"}, {"ip", ip}, {"port", port}}; }

TEST(ProbeTcp, ListenerAnswersAndReceivesNothing) {
  for (bool ipv6 : {false, true}) {
    CapturePrinter printer(ipv6);
    if (!printer.ok() && ipv6) GTEST_SKIP() << "no IPv6 loopback: " << printer.error();
    ASSERT_TRUE(printer.ok()) << printer.error();
    auto a = invoke("probe_printer_connection", {{"target", tcp_target(printer.host_text(), printer.port())}});
    ASSERT_EQ(a.exit_code, 0) << a.raw;
    std::string address = printer.host_text() + ":" + std::to_string(printer.port());
    EXPECT_EQ(a.json.dump(), R"j({"reachable":true,"jobCount":0,"statusText":"TCP Printer connected at )j" + address +
                                 R"j(","error":null})j");
    ASSERT_TRUE(printer.wait_for_jobs(1, 5s));
    EXPECT_EQ(printer.jobs(), std::vector<std::string>{""});
  }
}

TEST(ProbeTcp, NothingListeningIsUnreachable) {
  auto a = invoke("probe_printer_connection", {{"target", tcp_target("127.0.0.1", closed_loopback_port())}});
  ASSERT_EQ(a.exit_code, 0) << a.raw;
  EXPECT_EQ(a.json.dump(),
            R"j({"reachable":false,"jobCount":0,"statusText":"TCP Connection Failed","error":"Connection refused"})j");
}

TEST(ProbeTcp, AnAddressThatNamesNoPrinterFailsWithoutTraffic) {
  auto a = invoke("probe_printer_connection", {{"target", tcp_target("999.1.1.1", 9100)}});
  EXPECT_EQ(a.exit_code, 1);
  EXPECT_EQ(a.json, "999.1.1.1 is not an IP address or a host name");
}

TEST(ProbeSerial, OpenPortReportsTheFullNameAndBaud) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok()) << pty.error();
  struct Case {
    Json target;
    std::string status;
  };
  const Case cases[] = {
      {{{"type", "serial"}, {"portName", pty.device()}},
       "Port " + pty.device() + " is OPEN & ready (Baud: 9600)"},
      {{{"type", "serial"}, {"portName", pty.device() + " (Bluetooth printer)"}, {"baudRate", 0}},
       "Port " + pty.device() + " (Bluetooth printer) is OPEN & ready (Baud: 9600)"},
      {{{"type", "serial"}, {"portName", pty.device()}, {"baudRate", 115200}},
       "Port " + pty.device() + " is OPEN & ready (Baud: 115200)"},
  };
  for (const auto& c : cases) {
    auto a = invoke("probe_printer_connection", {{"target", c.target}});
    ASSERT_EQ(a.exit_code, 0) << a.raw;
    EXPECT_EQ(a.json.dump(), Json({{"reachable", true}, {"jobCount", 0}, {"statusText", c.status}, {"error", nullptr}})
                                 .dump());
  }
  EXPECT_EQ(pty.read_peer(1, 300ms), "") << "a probe sends nothing";
}

TEST(ProbeSerial, PortHeldByAnotherProgramIsOffline) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok()) << pty.error();
  int fd = open(pty.device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  auto a = invoke("probe_printer_connection",
                  {{"target", {{"type", "serial"}, {"portName", pty.device() + " (remark)"}, {"baudRate", 19200}}}});
  close(fd);
  ASSERT_EQ(a.exit_code, 0) << a.raw;
  EXPECT_EQ(a.json.dump(),
            Json({{"reachable", false},
                  {"jobCount", 0},
                  {"statusText", "Bluetooth / Serial device offline"},
                  {"error", "Cannot open port '" + pty.device() + "': " + pty.device() +
                                " is in use by another program. Make sure the printer is turned on and paired."}})
                .dump());
}

TEST(ProbeSerial, MissingPortIsOfflineWithTheSystemText) {
  auto a = invoke("probe_printer_connection",
                  {{"target", {{"type", "serial"}, {"portName", "/dev/tarvik-no-such-port"}}}});
  ASSERT_EQ(a.exit_code, 0) << a.raw;
  EXPECT_EQ(a.json["reachable"], false);
  EXPECT_EQ(a.json["error"],
            "Cannot open port '/dev/tarvik-no-such-port': No such file or directory. Make sure the printer is turned "
            "on and paired.");
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// identify_printer reads a queue's name and make-and-model from the spooler
// and opens nothing, so nothing is queued.
TEST_F(Discovery, IdentifyPrinterReadsTheQueuesMarkers) {
  QueueOptions dock;
  dock.model = "Zebra ZD421-300dpi ZPL";
  add_queue("Dock", dock);
  QueueOptions tsc;
  tsc.model = "TSC TE210";
  add_queue("Shelf", tsc);
  add_queue("Office_PDF");
  struct Case {
    const char* queue;
    const char* answer;
  };
  const Case cases[] = {
      {"Dock", R"({"language":"zpl","dotsPerMm":12,"model":"Zebra ZD421-300dpi ZPL"})"},
      {"Shelf", R"({"language":"tspl","dotsPerMm":null,"model":"TSC TE210"})"},
      {"Office_PDF", nullptr},
  };
  for (const auto& c : cases) {
    auto a = invoke("identify_printer", {{"target", spooler_target(c.queue)}});
    ASSERT_EQ(a.exit_code, 0) << a.raw;
    if (c.answer) {
      EXPECT_EQ(a.json.dump(), c.answer) << c.queue;
    } else {
      EXPECT_TRUE(a.json["language"].is_null() && a.json["dotsPerMm"].is_null()) << a.raw;
    }
    EXPECT_EQ(queued(c.queue), 0u) << c.queue;
  }
  auto gone = invoke("identify_printer", {{"target", spooler_target("Gone")}});
  EXPECT_EQ(gone.exit_code, 1);
  EXPECT_EQ(gone.raw, "\"The printer 'Gone' is not in the system's printer list.\"\n");
}

}  // namespace
}  // namespace tarvik
