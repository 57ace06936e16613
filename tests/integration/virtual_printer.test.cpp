/*
 * Starts the real executable as a virtual label printer, on a TCP port or a pseudo-terminal, and
 * checks the labels it draws, the lines it announces and its answers to status and identity
 * queries. Jobs reach it through the same executable's invoke commands or as raw bytes over a
 * socket; the pictures are compared with render_document's or read by zbarimg. VirtualPrinter owns
 * the process and its output directory, and takes the printer's address from the first line of
 * output. Later announcements are read one at a time, so a test has to expect them in the order
 * the jobs were sent. Two tests use a silent socket in place of the printer, and the last one
 * scans rendered symbols without any printer.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "json/read.h"
#include "raster/png.h"
#include "support/background_process.h"
#include "support/process.h"
#include "util/base64.h"

namespace tarvik {
namespace {

using json::Json;
using testing::BackgroundProcess;
using testing::run_process;
using namespace std::chrono_literals;

// Spliced unquoted into the requests below, so it must stay valid JSON. At 8 dots per mm its 58 x
// 40 mm make the 464 x 320 dots that the tests expect.
const char* const kDocument = R"({"size":{"name":"58 x 40","width":58,"height":40},"elements":[
  {"type":"text","id":"t","x":4,"y":4,"content":"Virtual","fontSize":"3"},
  {"type":"barcode","id":"b","x":4,"y":12,"content":"VP-0042","barcodeType":"CODE128","height":10},
  {"type":"qrcode","id":"q","x":40,"y":12,"content":"virtual printer","size":18}]})";
const char* const kOptions = R"({"copies":2,"density":8,"speed":3})";

// Makes a fresh directory and returns its path, or an empty string if that fails; mkdtemp fills in
// the XXXXXX inside pattern.
std::string temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-vp-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : "";
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// A running virtual printer and where to reach it: "127.0.0.1:PORT" or the device.
struct VirtualPrinter {
  // Has to stay declared before process: members are initialised in this order, and the command
  // line that starts the process contains dir.
  std::string dir = temp_dir();
  BackgroundProcess process;
  // Stays empty when no start-up line came in time or it had another wording, which is why tests
  // assert on it before using it.
  std::string where;

  // Builds the command line in a lambda, so that the process can start in the initialiser list
  // with the test's own options after the common ones.
  explicit VirtualPrinter(std::vector<std::string> extra)
      : process([&] {
          std::vector<std::string> argv = {TARVIK_PRINT_EXE, "virtual-printer", "--out", dir};
          argv.insert(argv.end(), extra.begin(), extra.end());
          return argv;
        }()) {
    auto first = process.read_line(5s);
    if (!first) return;
    for (const char* lead : {"Virtual printer listening on ", "Virtual printer on serial port "}) {
      // Keeps what stands between the lead and the first semicolon. Without a semicolon find gives
      // npos, which is still huge after the subtraction, so substr takes the rest of the line.
      if (first->starts_with(lead)) where = first->substr(std::string(lead).size(), first->find(';') - std::string(lead).size());
    }
  }
  // The process is stopped first, so that it no longer writes into the directory being removed.
  ~VirtualPrinter() {
    process.stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// The reference picture: the same document drawn by render_document, with no printer involved.
// Options are JSON text as well, "null" for none. Failures are recorded and give an empty bitmap,
// so the caller's comparison still runs.
raster::Bitmap rendered_by_command(const std::string& document, const std::string& options) {
  auto r = run_process({TARVIK_PRINT_EXE, "invoke", "render_document", "-"},
                       R"({"document":)" + document + R"(,"options":)" + options + "}");
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  Json answer = Json::parse(r.out, nullptr, false);
  if (!answer.is_object()) return {};
  auto png = base64_decode(answer["png"].get<std::string>());
  auto image = raster::decode_png(png.value_or(""));
  EXPECT_TRUE(image.ok());
  return image.ok() ? *image : raster::Bitmap{};
}

// Loads a label that the printer has saved. Call it only after reading the line that announces the
// file; that line is the sign that the file is there.
raster::Bitmap printed(const VirtualPrinter& printer, const std::string& file) {
  auto image = raster::decode_png(read_file(std::filesystem::path(printer.dir) / file));
  EXPECT_TRUE(image.ok()) << file << ": " << image.error();
  return image.ok() ? *image : raster::Bitmap{};
}

// Runs a command that answers null on success. A different output is recorded here without
// stopping, and the exit code is returned so that the caller can stop the test with ASSERT.
int invoke(const std::string& command, const std::string& args) {
  auto r = run_process({TARVIK_PRINT_EXE, "invoke", command, "-"}, args);
  EXPECT_EQ(r.out, "null\n") << r.err;
  return r.exit_code;
}

TEST(VirtualPrinter, PrintOverTcpMatchesRenderDocumentDotForDot) {
  // Port 0 lets the system pick a free port, so tests can run side by side; the real number comes
  // from the start-up line.
  VirtualPrinter printer({"--port", "0"});
  ASSERT_TRUE(printer.where.starts_with("127.0.0.1:")) << printer.process.seen();
  std::string port = printer.where.substr(10);

  std::string target = R"({"type":"tcp","ip":"127.0.0.1","port":)" + port + "}";
  ASSERT_EQ(invoke("print_document", R"({"target":)" + target + R"(,"document":)" + kDocument +
                                         R"(,"options":)" + kOptions + "}"),
            0);
  EXPECT_EQ(printer.process.read_line(5s), "label-0001.png: 464 x 320 dots, 2 copies");
  auto image = printed(printer, "label-0001.png");
  EXPECT_EQ(image.width, 464);
  EXPECT_EQ(image.height, 320);
  // Compares whole bitmaps, so a single differing dot fails. The copies, density and speed go to
  // both commands alike.
  EXPECT_TRUE(image == rendered_by_command(kDocument, kOptions)) << "preview and print differ";

  // The printer keeps running: a feed and a garbage job follow.
  ASSERT_EQ(invoke("feed_label", R"({"target":)" + target + "}"), 0);
  EXPECT_EQ(printer.process.read_line(5s), "label-0002.png: 464 x 320 dots, 1 copy, fed blank")
      << "the label size stays from the last job, as on a printer";
  // The job is given as byte values. Its unknown first line must be reported by number and
  // skipped, without ending the printer.
  ASSERT_EQ(invoke("print_raw", R"({"target":)" + target + R"(,"data":[66,65,68,13,10,67,76,83]})"), 0);
  EXPECT_EQ(printer.process.read_line(5s), "line 1: unknown command \"BAD\"; skipped");
}

TEST(VirtualPrinter, PrintOverItsPseudoTerminal) {
  VirtualPrinter printer({"--serial"});
  ASSERT_TRUE(printer.where.starts_with("/dev/")) << printer.process.seen();
  std::string target = R"({"type":"serial","portName":")" + printer.where + R"(","baudRate":115200})";
  // Both prints go to one printer process, so the file number goes up while the device stays the
  // same.
  for (const char* name : {"label-0001.png", "label-0002.png"}) {
    ASSERT_EQ(invoke("print_document", R"({"target":)" + target + R"(,"document":)" + kDocument + "}"), 0);
    EXPECT_EQ(printer.process.read_line(10s), std::string(name) + ": 464 x 320 dots, 1 copy")
        << "a second print opens the port again";
    auto image = printed(printer, name);
    // The print above sends no options at all, and its picture must equal the one rendered with
    // null options.
    EXPECT_TRUE(image == rendered_by_command(kDocument, "null")) << name;
  }
}

// Sends `bytes` over one connection and collects what comes back within a second.
std::string exchange(int port, const std::string& bytes) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  // Waits for an answer only if the connection was made and the whole text went out in one send;
  // otherwise the result is empty.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::send(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size())) {
    pollfd p{fd, POLLIN, 0};
    char buf[16];
    // The second starts anew after each piece received, so the loop ends after a second of silence
    // or when the printer closes the connection. Answers longer than the 16 bytes of buf are
    // gathered over several passes.
    while (::poll(&p, 1, 1000) > 0) {
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      // Appending with a length keeps zero bytes, which a status answer may contain.
      answer.append(buf, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return answer;
}

TEST(VirtualPrinter, AnswersTheStatusQueryWithItsStatusByteEvenInsideAJob) {
  VirtualPrinter printer({"--port", "0", "--status", "36"});
  ASSERT_TRUE(printer.where.starts_with("127.0.0.1:")) << printer.process.seen();
  int port = std::stoi(printer.where.substr(10));
  // Status 36 is 2 x 16 + 4, hex 24, and comes back as that one raw byte.
  EXPECT_EQ(exchange(port, "\x1b!?"), "\x24");
  // The query sits between the end of the BAR command and its line break. The printer has to
  // answer it at once and take it out of the text, or the bar would be lost.
  EXPECT_EQ(exchange(port, "SIZE 10 mm,5 mm\r\nCLS\r\nBAR 0,0,8,8\x1b!?\r\nPRINT 1\r\n"), "\x24");
  EXPECT_EQ(printer.process.read_line(5s), "label-0001.png: 80 x 40 dots, 1 copy")
      << "the query does not break the line it arrived in";
  auto image = printed(printer, "label-0001.png");
  // The bar is 8 x 8 dots, so exactly 64 dots are set: no trace of the query was drawn.
  EXPECT_EQ(std::count(image.dots.begin(), image.dots.end(), 1), 64);
}

// Returns the raw output, final newline included; a status that was not answered still counts as
// exit code 0.
std::string query_status(const std::string& target) {
  auto r = run_process({TARVIK_PRINT_EXE, "invoke", "query_printer_status", "-"}, R"({"target":)" + target + "}");
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  return r.out;
}

TEST(QueryPrinterStatus, TheVirtualPrintersByteInWordsOverTcp) {
  struct Case {
    const char* status;
    const char* answer;
  };
  // The byte is a set of bits, named from the lowest up: 133 is 1 + 4 + 128, so three conditions
  // are listed. Zero has no bit set and reads as ready.
  const Case cases[] = {
      {"0", R"({"byte":0,"text":"ready"})"},
      {"32", R"({"byte":32,"text":"printing"})"},
      {"133", R"({"byte":133,"text":"head open, out of paper, other error"})"},
  };
  for (const auto& c : cases) {
    // The status is fixed when the printer starts, so each case needs a printer of its own.
    VirtualPrinter printer({"--port", "0", "--status", c.status});
    ASSERT_TRUE(printer.where.starts_with("127.0.0.1:")) << printer.process.seen();
    std::string target = R"({"type":"tcp","ip":"127.0.0.1","port":)" + printer.where.substr(10) + "}";
    EXPECT_EQ(query_status(target), std::string(c.answer) + "\n") << c.status;
  }
}

TEST(QueryPrinterStatus, OverThePseudoTerminalAndAgainAfterAPrint) {
  VirtualPrinter printer({"--serial", "--status", "16"});
  ASSERT_TRUE(printer.where.starts_with("/dev/")) << printer.process.seen();
  // The port name carries " (virtual)" after the device path, and the port must open all the same.
  // The raw string needs the delimiter j because its text contains a bracket followed by a quote,
  // which would end a plain one.
  std::string target = R"({"type":"serial","portName":")" + printer.where + R"j( (virtual)","baudRate":9600})j";
  EXPECT_EQ(query_status(target), "{\"byte\":16,\"text\":\"paused\"}\n");
  ASSERT_EQ(invoke("print_document", R"({"target":)" + target + R"(,"document":)" + kDocument + "}"), 0);
  EXPECT_EQ(printer.process.read_line(10s), "label-0001.png: 464 x 320 dots, 1 copy")
      << "the query left nothing behind that spoils the next job";
  // Asked again to show that the print left the port usable and the status unchanged.
  EXPECT_EQ(query_status(target), "{\"byte\":16,\"text\":\"paused\"}\n");
}

// A listening socket that never answers: the connection is made, the query
// taken, and the answer given up after its time-out.
TEST(QueryPrinterStatus, APrinterThatSendsNothing) {
  // The port is left at zero for bind, so the system chooses a free one; getsockname below writes
  // it back into address for the target.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Listening is enough for a client to connect: the system completes the connection and holds it
  // in the queue, though accept is never called.
  ASSERT_EQ(::listen(fd, 4), 0);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  std::string target = R"({"type":"tcp","ip":"127.0.0.1","port":)" + std::to_string(ntohs(address.sin_port)) + "}";
  auto started = std::chrono::steady_clock::now();
  // The byte is null, not 0, since 0 would mean ready.
  EXPECT_EQ(query_status(target), "{\"byte\":null,\"text\":\"no status answer\"}\n");
  // Only a lower limit, so a slow machine cannot fail it; it shows that the command did wait
  // before giving up.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 900ms) << "waited for the answer";
  ::close(fd);

  // Nobody listens there any more: the text of a print to it.
  auto r = run_process({TARVIK_PRINT_EXE, "invoke", "query_printer_status", "-"}, R"({"target":)" + target + "}");
  // Unlike silence, a refused connection is an error: exit code 1, with the message as a JSON
  // string on the output.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "\"Failed to connect to printer at 127.0.0.1:" + std::to_string(ntohs(address.sin_port)) +
                       ": Connection refused\"\n");
}

// Returns the answer as printed, newline included. Finding nothing out is also exit code 0, with
// nulls in the answer.
std::string identify(const std::string& target) {
  auto r = run_process({TARVIK_PRINT_EXE, "invoke", "identify_printer", "-"}, R"({"target":)" + target + "}");
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  return r.out;
}

// Builds the JSON target for either kind of printer, told apart by how its address begins. An
// empty address would be taken for a serial port, so check where first.
std::string target_of(const VirtualPrinter& printer) {
  if (printer.where.starts_with("127.0.0.1:")) {
    return R"({"type":"tcp","ip":"127.0.0.1","port":)" + printer.where.substr(10) + "}";
  }
  return R"({"type":"serial","portName":")" + printer.where + R"(","baudRate":9600})";
}

TEST(IdentifyPrinter, TheVirtualPrintersOverTcpAndThePseudoTerminal) {
  struct Case {
    std::vector<std::string> args;
    const char* answer;
  };
  // 300 dpi is reported as 12 dots per mm and 600 as 24; without --dpi it is 8. The link makes no
  // difference to the answer.
  const Case cases[] = {
      {{"--port", "0"}, R"({"language":"tspl","dotsPerMm":8,"model":"Tarvik Virtual TSPL"})"},
      {{"--serial"}, R"({"language":"tspl","dotsPerMm":8,"model":"Tarvik Virtual TSPL"})"},
      {{"--port", "0", "--language", "zpl", "--dpi", "300"}, R"({"language":"zpl","dotsPerMm":12,"model":"TARVIK-ZPL"})"},
      {{"--serial", "--language", "zpl", "--dpi", "600"}, R"({"language":"zpl","dotsPerMm":24,"model":"TARVIK-ZPL"})"},
      {{"--port", "0", "--language", "zpl"}, R"({"language":"zpl","dotsPerMm":8,"model":"TARVIK-ZPL"})"},
  };
  for (const auto& c : cases) {
    VirtualPrinter printer(c.args);
    ASSERT_FALSE(printer.where.empty()) << printer.process.seen();
    EXPECT_EQ(identify(target_of(printer)), std::string(c.answer) + "\n") << printer.where;
  }
}

TEST(IdentifyPrinter, APrinterThatAnswersNothingIsUnknown) {
  // The same silent listener as in the status test: the connection succeeds, but no query is ever
  // answered.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(fd, 4), 0);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  std::string target = R"({"type":"tcp","ip":"127.0.0.1","port":)" + std::to_string(ntohs(address.sin_port)) + "}";
  EXPECT_EQ(identify(target), "{\"language\":null,\"dotsPerMm\":null,\"model\":null}\n");
  ::close(fd);
}

TEST(QueryPrinterStatus, TheZplVirtualPrinterAnswersHs) {
  VirtualPrinter printer({"--port", "0", "--language", "zpl", "--dpi", "300", "--status", "20"});
  ASSERT_TRUE(printer.where.starts_with("127.0.0.1:")) << printer.process.seen();
  // Called directly because the request also names the printer's language and resolution, which
  // query_status does not send. Status 20 is 4 + 16 and must read in the same words as from a TSPL
  // printer.
  auto r = run_process({TARVIK_PRINT_EXE, "invoke", "query_printer_status", "-"},
                       R"({"target":)" + target_of(printer) + R"(,"printer":{"language":"zpl","dotsPerMm":12}})");
  EXPECT_EQ(r.out, "{\"byte\":20,\"text\":\"out of paper, paused\"}\n") << r.err;
}

// A hand-written ZPL format over TCP: drawn at the printer's dots, its QR code
// and barcode read back by zbar.
TEST(VirtualPrinter, TheZplPrinterDrawsWhatItReceives) {
  VirtualPrinter printer({"--port", "0", "--language", "zpl", "--dpi", "300"});
  ASSERT_TRUE(printer.where.starts_with("127.0.0.1:")) << printer.process.seen();
  int port = std::stoi(printer.where.substr(10));
  // ^PW600 and ^LL900 give the 600 x 900 dots and ^PQ2 the two copies. In the QR field "MA," sets
  // error correction and input mode and is not content. ^FH makes _5F a hex code for the
  // underscore, hence ZPL_300.
  std::string job =
      "^XA^CI28^PW600^LL900^LH0,0^MNY^MMT^PR4~SD15"
      "^FO60,60^BQN,2,8^FDMA,https://tarvik.com/zpl^FS"
      "^FO60,500^BY3,3,120^BCN,120,Y,N,N^FH^FDZPL_5F300^FS"
      "^FO20,20^GB560,860,4^FS^PQ2^XZ";
  // The brackets round the name switch off argument-dependent lookup: job is a std::string, so
  // std::exchange would otherwise compete with the function above.
  EXPECT_EQ((exchange)(port, job), "") << "nothing asked, nothing answered";
  EXPECT_EQ(printer.process.read_line(5s), "label-0001.png: 600 x 900 dots, 2 copies");
  std::string path = printer.dir + "/label-0001.png";
  auto r = run_process({"zbarimg", "-q", path});
  // The output must match as a whole, so the box drawn round the label must not disturb either
  // symbol.
  EXPECT_EQ(r.out, "QR-Code:https://tarvik.com/zpl\nCODE-128:ZPL_300\n") << r.err;
}

TEST(VirtualPrinter, UsageErrors) {
  // Covers values out of range (ports end at 65535, a status byte at 255), options without their
  // value, an unknown option, and languages or resolutions that are not offered. Each must end
  // with exit code 2 and the usage text on the error output.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--port", "70000"}, {"--port"}, {"--status", "256"}, {"--colour"}, {"--out"}, {"--language", "epl"},
           {"--language", "zpl", "--dpi", "200"}, {"--dpi", "301"}, {"--dpi"}}) {
    std::vector<std::string> argv = {TARVIK_PRINT_EXE, "virtual-printer"};
    argv.insert(argv.end(), args.begin(), args.end());
    auto r = run_process(argv);
    EXPECT_EQ(r.exit_code, 2) << args[0];
    EXPECT_NE(r.err.find("usage: tarvik-print virtual-printer"), std::string::npos) << r.err;
  }
}

// Every symbology the designer offers, and QR, scans back to its content with
// an independent decoder.
TEST(RenderedSymbols, ScanBackToTheirContent) {
  struct Case {
    const char* type;
    const char* content;
    const char* decoded;  // as zbarimg reports it
  };
  // The EAN and UPC contents again lack their check digit, which must appear in the decoded text.
  // No width is given, so these barcodes take whatever width the program chooses.
  const Case cases[] = {
      {"CODE128", "Tarvik-128", "CODE-128:Tarvik-128"},   {"CODE39", "TARVIK 39", "CODE-39:TARVIK 39"},
      {"EAN13", "400638133393", "EAN-13:4006381333931"}, {"EAN8", "9638507", "EAN-8:96385074"},
      {"UPC-A", "03600029145", "UPC-A:036000291452"},     {"ITF", "12345678", "I2/5:12345678"},
      {"CODABAR", "A40156B", "Codabar:A40156B"},
  };
  std::string dir = temp_dir();
  for (const Case& c : cases) {
    std::string document = std::string(R"({"size":{"name":"","width":80,"height":30},"elements":[)") +
                           R"({"type":"barcode","id":"b","x":5,"y":5,"content":")" + c.content +
                           R"(","barcodeType":")" + c.type + R"(","height":15}]})";
    auto image = rendered_by_command(document, "null");
    // Named after the symbology, so the pictures do not overwrite each other in the shared
    // directory.
    std::string path = dir + "/" + c.type + ".png";
    std::ofstream(path, std::ios::binary) << raster::encode_png(image);
    // Enabling both types makes zbarimg report UPC-A under its own name instead of as an EAN-13
    // with a leading zero.
    auto r = run_process({"zbarimg", "-q", "-Supca.enable", "-Sean13.enable", path});
    EXPECT_EQ(r.out, std::string(c.decoded) + "\n") << c.type << r.err;
  }
  // The question mark, equals sign and ampersand in the address must come through unchanged, from
  // a symbol turned by 90 degrees.
  std::string qr = R"({"size":{"name":"","width":40,"height":40},"elements":[{"type":"qrcode","id":"q","x":25,"y":5,)"
                   R"("content":"https://tarvik.com/t/1Z999?x=1&y=2","size":18,"errorCorrection":"H","rotation":90}]})";
  std::string path = dir + "/qr.png";
  std::ofstream(path, std::ios::binary) << raster::encode_png(rendered_by_command(qr, "null"));
  auto r = run_process({"zbarimg", "-q", path});
  EXPECT_EQ(r.out, "QR-Code:https://tarvik.com/t/1Z999?x=1&y=2\n") << r.err;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace tarvik
