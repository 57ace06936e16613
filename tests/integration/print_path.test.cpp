// The whole print path through real parts: `tarvik-print invoke` reading the
// arguments, compiling, and delivering to a loopback TCP printer, a
// pseudo-terminal and a private CUPS daemon.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/capture_printer.h"
#include "support/private_cupsd.h"
#include "support/process.h"
#include "support/pty_pair.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::run_process;

// The price holds a dollar sign and a comma, the character that also separates TSPL arguments, so
// it shows that text passes through unchanged.
const std::string small_document =
    R"({"size":{"name":"58 x 40","width":58,"height":40},"elements":[)"
    R"({"type":"text","id":"t","x":4,"y":4,"content":"Price: $4,99","fontSize":"3"},)"
    R"({"type":"barcode","id":"b","x":4,"y":14,"content":"12345678","barcodeType":"code128","height":10},)"
    R"({"type":"box","id":"x","x":1,"y":1,"width":56,"height":38}]})";

// What small_document and small_options must compile to, at 8 dots per mm: the barcode's y of 14
// mm is 112 and its height of 10 mm is 80. BOX takes the far corner rather than a size, so 1 + 56
// and 1 + 38 mm give 456 and 312. The TCP and the CUPS test both compare with it.
const std::string small_job =
    "SIZE 58 mm,40 mm\r\nGAP 2 mm,0 mm\r\nDIRECTION 0,0\r\nREFERENCE 0,0\r\nSPEED 4\r\nDENSITY 8\r\nCLS\r\n"
    "TEXT 32,32,\"3\",0,1,1,\"Price: $4,99\"\r\n"
    "BARCODE 32,112,\"128\",80,1,0,2,4,\"12345678\"\r\n"
    "BOX 8,8,456,312,4\r\n"
    "PRINT 1,2\r\n";

// These put the SPEED and DENSITY lines into small_job and the 2 into its PRINT line.
const std::string small_options = R"({"copies":2,"density":8,"speed":4})";

// The "-" makes the program read its arguments from standard input, so their size is not bound by
// the limit on a command line; the 10 MB test depends on that.
testing::ProcessResult invoke(const std::string& command, const std::string& args) {
  return run_process({TARVIK_PRINT_EXE, "invoke", command, "-"}, args);
}

// Returns JSON text, not an object, because the tests splice it into larger argument strings.
std::string tcp_target(const testing::CapturePrinter& printer) {
  return json{{"type", "tcp"}, {"ip", printer.host_text()}, {"port", printer.port()}}.dump();
}

// A loopback port with nothing listening: bind one, note it, close it.
std::uint16_t unused_port() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  // The port stays zero from the initialisation, which asks the system to choose a free one.
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  // The chosen port is known only after bind, so it is read back from the socket.
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  // The address holds the port in network byte order; callers print it as a number.
  return ntohs(a.sin_port);
}

// ---- TCP -------------------------------------------------------------------

TEST(TcpPrintPath, DocumentArrivesByteForByte) {
  // Each pass has a printer of its own, so job 0 belongs to the address family being tested.
  for (bool ipv6 : {false, true}) {
    testing::CapturePrinter printer(ipv6);
    ASSERT_TRUE(printer.ok()) << printer.error();
    auto r = invoke("print_document", R"({"target":)" + tcp_target(printer) + R"(,"document":)" + small_document +
                                          R"(,"options":)" + small_options + "}");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "null\n");
    ASSERT_TRUE(printer.wait_for_jobs(1, 5s));
    EXPECT_EQ(printer.jobs().at(0), small_job) << (ipv6 ? "over [::1]" : "over 127.0.0.1");
  }
}

TEST(TcpPrintPath, FeedAndTestLabel) {
  testing::CapturePrinter printer;
  ASSERT_TRUE(printer.ok()) << printer.error();
  auto target = R"({"target":)" + tcp_target(printer) + "}";
  ASSERT_EQ(invoke("feed_label", target).exit_code, 0);
  ASSERT_EQ(invoke("test_print", target).exit_code, 0);
  // Both commands have finished in turn, so the feed is job 0 and the test label job 1.
  ASSERT_TRUE(printer.wait_for_jobs(2, 5s));
  EXPECT_EQ(printer.jobs().at(0), "FORMFEED\r\n");
  const auto label = printer.jobs().at(1);
  // rfind with position 0 can match only at the start, so this tests for a prefix without
  // searching the whole job.
  EXPECT_EQ(label.rfind("SIZE 58 mm,40 mm\r\nGAP 2 mm,0 mm\r\n", 0), 0u);
  // The label names the target it was sent to. The port differs from run to run, so the text is
  // built from the printer's own.
  EXPECT_NE(label.find("TEXT 32,68,\"2\",0,1,1,\"Target: 127.0.0.1:" + std::to_string(printer.port()) + "\"\r\n"),
            std::string::npos);
  EXPECT_TRUE(label.ends_with("PRINT 1,1\r\n"));
}

TEST(TcpPrintPath, NothingListening) {
  // The port is closed again by now, so the connection is refused at once instead of timing out.
  auto port = unused_port();
  auto r = invoke("feed_label", R"({"target":{"type":"tcp","ip":"127.0.0.1","port":)" + std::to_string(port) + "}}");
  EXPECT_EQ(r.exit_code, 1);
  // On failure `invoke` writes the message to standard output as a JSON string, so it is parsed
  // before the comparison.
  EXPECT_EQ(json::parse(r.out).get<std::string>(),
            "Failed to connect to printer at 127.0.0.1:" + std::to_string(port) + ": Connection refused");
}

// "localhost" may resolve to ::1 before 127.0.0.1; the printer listens on the
// IPv4 one only, so the job also shows that the first address that connects gets it.
TEST(TcpPrintPath, HostNamesAreResolvedWhenTheJobConnects) {
  testing::CapturePrinter printer;
  ASSERT_TRUE(printer.ok()) << printer.error();
  auto port = std::to_string(printer.port());
  auto r = invoke("print_raw", R"({"target":{"type":"tcp","ip":"localhost","port":)" + port + R"(},"data":[65,0,255,10]})");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  ASSERT_TRUE(printer.wait_for_jobs(1, 5s));
  // The length is given because the data has a zero byte, at which a string made from the literal
  // alone would end.
  EXPECT_EQ(printer.jobs().at(0), std::string("A\0\xff\n", 4));

  struct Case {
    const char* ip;
    const char* error;
  };
  // One name that cannot be found, as .invalid is a reserved top-level domain, and one that looks
  // like an address but is out of range. The two must be told apart in the message.
  const Case refused[] = {
      {"printer.invalid", "Could not find the printer 'printer.invalid'"},
      {"999.1.1.1", "999.1.1.1 is not an IP address or a host name"},
  };
  for (const auto& c : refused) {
    auto f = invoke("print_raw", std::string(R"({"target":{"type":"tcp","ip":")") + c.ip + R"(","port":)" + port +
                                     R"(},"data":[65]})");
    EXPECT_EQ(f.exit_code, 1) << c.ip;
    EXPECT_EQ(json::parse(f.out).get<std::string>(), c.error);
  }
  // The refused targets used this printer's port, so the count also shows that nothing was sent to
  // it by another route.
  EXPECT_EQ(printer.jobs().size(), 1u);
}

TEST(TcpPrintPath, LargeInputs) {
  testing::CapturePrinter printer;
  ASSERT_TRUE(printer.ok()) << printer.error();

  // 10 MB of raw bytes, every value 0..255, through standard input.
  const std::size_t size = 10 * 1024 * 1024;
  std::string bytes(size, '\0');
  std::string args = R"({"target":)" + tcp_target(printer) + R"(,"data":[)";
  // A value takes at most three digits and a comma, so four characters per byte are enough and the
  // string need not grow while it is filled.
  args.reserve(size * 4 + 100);
  for (std::size_t i = 0; i < size; ++i) {
    // Since 7 is odd, i * 7 % 256 goes through all 256 values before it repeats: 0, 7, 14 and so
    // on. A lost or doubled byte therefore shifts the pattern and is noticed.
    bytes[i] = static_cast<char>(i * 7 % 256);
    if (i) args += ',';
    args += std::to_string(i * 7 % 256);
  }
  args += "]}";
  auto r = invoke("print_raw", args);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  ASSERT_TRUE(printer.wait_for_jobs(1, 20s));
  EXPECT_TRUE(printer.jobs().at(0) == bytes) << "the 10 MB job arrives unchanged";

  // A document with 100 000 elements compiles to one drawing line each.
  std::string doc = R"({"size":{"name":"","width":100,"height":100},"elements":[)";
  for (int i = 0; i < 100000; ++i) {
    if (i) doc += ',';
    doc += R"({"type":"line","id":"l)" + std::to_string(i) + R"(","x":1,"y":2,"width":3})";
  }
  doc += "]}";
  r = invoke("print_document", R"({"target":)" + tcp_target(printer) + R"(,"document":)" + doc + "}");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  ASSERT_TRUE(printer.wait_for_jobs(2, 20s));
  const auto job = printer.jobs().at(1);
  // The six other lines are SIZE, GAP, DIRECTION, REFERENCE, CLS and PRINT; without options there
  // is no SPEED or DENSITY line.
  EXPECT_EQ(std::count(job.begin(), job.end(), '\n'), 6 + 100000);
  // 1, 2 and 3 mm become 8, 16 and 24 dots; the elements give no thickness, so the 4 is the
  // default.
  EXPECT_NE(job.find("CLS\r\nBAR 8,16,24,4\r\nBAR 8,16,24,4\r\n"), std::string::npos);
}

// ---- serial ----------------------------------------------------------------

TEST(SerialPrintPath, RawBytesArriveAtTheOtherEndAtTheGivenBaudRate) {
  testing::PtyPair pty;
  ASSERT_TRUE(pty.ok()) << pty.error();
  std::string data;
  std::string list;
  // 300 bytes cover all values from 0 to 255 and then start again. Among them are control
  // characters that a terminal in its usual mode would change or act on, so the port has to be set
  // to raw.
  for (int i = 0; i < 300; ++i) {
    data += static_cast<char>(i % 256);
    list += (i ? "," : "") + std::to_string(i % 256);
  }
  // The remark after the space is not part of the port's path.
  auto target = json{{"type", "serial"}, {"portName", pty.device() + " (Bluetooth printer)"}, {"baudRate", 19200}};
  auto r = invoke("print_raw", R"({"target":)" + target.dump() + R"(,"data":[)" + list + "]}");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(pty.read_peer(300, 3s), data);
  // Read from the device after the program has ended; 19200 differs from the default of 9600, so
  // the setting must have come from the target.
  EXPECT_EQ(testing::PtyPair::output_baud(pty.device()), 19200u);
}

TEST(SerialPrintPath, APortHeldByAnotherProgramIsRefused) {
  testing::PtyPair pty;
  ASSERT_TRUE(pty.ok()) << pty.error();
  // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test process.
  int held = open(pty.device().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(held, 0);
  // The lock belongs to this open descriptor, so it must stay open until `invoke` has returned;
  // closing it releases the lock.
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

  auto r = invoke("feed_label", R"({"target":{"type":"serial","portName":")" + pty.device() + R"("}})");
  close(held);
  EXPECT_EQ(r.exit_code, 1);
  auto text = json::parse(r.out).get<std::string>();
  // Only the start and the end of the message are compared; the reason in between is left open.
  // The target gives no baud rate, hence the default of 9600.
  EXPECT_EQ(text.rfind("Failed to open port '" + pty.device() + "' at 9600 baud: ", 0), 0u) << text;
  EXPECT_TRUE(text.ends_with(". Make sure the printer is turned ON and within Bluetooth range.")) << text;
}

TEST(SerialPrintPath, PathsThatAreNotTerminalsAreRefusedBeforeAnyByte) {
  auto dir = std::filesystem::temp_directory_path() / ("tarvik-notatty-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / "victim.txt";
  // Content that can be checked later: a port opened carelessly could overwrite or truncate an
  // ordinary file.
  std::ofstream(file) << "keep me";

  for (const std::string& path : {file.string(), dir.string()}) {
    auto r = invoke("feed_label", R"({"target":{"type":"serial","portName":")" + path + R"("}})");
    EXPECT_EQ(r.exit_code, 1) << path;
    auto text = json::parse(r.out).get<std::string>();
    EXPECT_EQ(text.rfind("Failed to open port '" + path + "' at 9600 baud: ", 0), 0u) << text;
  }
  std::ifstream in(file);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  // Read back after both refusals; the same text means the file was neither written to nor cut
  // short.
  EXPECT_EQ(content, "keep me");
  std::filesystem::remove_all(dir);
}

// ---- CUPS ------------------------------------------------------------------

TEST(SpoolerPrintPath, DocumentPassesThroughCupsByteForByte) {
  testing::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.ok()) << cupsd.error();
  ASSERT_TRUE(cupsd.add_queue("Label_Printer")) << cupsd.error();

  auto r = invoke("print_document", R"({"target":{"type":"spooler","printerName":"Label_Printer"},"document":)" +
                                        small_document + R"(,"options":)" + small_options + "}");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  ASSERT_TRUE(cupsd.wait_for_captures(1, 20s));
  auto jobs = cupsd.captured_jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].queue, "Label_Printer");
  // The same bytes as over TCP. The two copies are part of the job itself, as PRINT 1,2, so the
  // queue must receive it once.
  EXPECT_EQ(jobs[0].bytes, small_job);
}

TEST(SpoolerPrintPath, AJobRefusedAtItsEndIsAFailureAndNotLeftQueued) {
  testing::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.ok()) << cupsd.error();
  testing::QueueOptions refusing;
  // The queue exists but turns the document down, so the failure comes after the job was begun and
  // not when the queue is opened.
  refusing.refuse_documents = true;
  ASSERT_TRUE(cupsd.add_queue("Refusing", refusing)) << cupsd.error();

  auto r = invoke("feed_label", R"({"target":{"type":"spooler","printerName":"Refusing"}})");
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  // The ten bytes are FORMFEED with its carriage return and line feed.
  EXPECT_EQ(json::parse(r.out).get<std::string>(),
            "Failed to write all raw bytes to printer 'Refusing' (wrote 0/10 bytes). Unauthorized");
  auto queue = invoke("get_printer_queue", R"({"printerName":"Refusing"})");
  EXPECT_EQ(queue.out, "[]\n");
  // Asks CUPS itself as well as the program. The "?" stands in when lpstat gives no result, so a
  // tool that fails is not mistaken for an empty queue.
  EXPECT_EQ(cupsd.run_tool({"lpstat", "-o", "Refusing"}).value_or("?"), "");
}

// The daemon runs but has no queue, so the message concerns the name and not an unreachable
// server.
TEST(SpoolerPrintPath, UnknownQueue) {
  testing::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.ok()) << cupsd.error();
  auto r = invoke("feed_label", R"({"target":{"type":"spooler","printerName":"No_Such_Queue"}})");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(json::parse(r.out).get<std::string>(),
            "Failed to open the CUPS queue 'No_Such_Queue'. Check if it is plugged in and turned on.");
}

}  // namespace
}  // namespace tarvik
