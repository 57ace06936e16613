// A run of labels from a CSV file: the 4 x 6 waybill with placeholders, 1 000,
// 10 000 and 100 000 rows. Prints, per run, the time to read the CSV, to check
// every row, and to compile the whole run, and the peak memory of a process
// doing only that; then the same through `tarvik-print print` to a loopback
// printer that discards what it receives. Goal: 10 000 rows checked and compiled
// in under 1 s, memory flat in the number of labels.
//
// build/bench_batch            all figures
// build/bench_batch ROWS DIR   one in-process run (used by the above)

#include <netinet/in.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "printer/batch_job.h"
#include "data/csv_table.h"
#include "label/document.h"

// Measures the time and peak memory of a label run at three sizes. Without arguments, main writes
// the template and the CSV files to a temporary folder, then starts a child process per
// measurement, so that one run's peak memory cannot show in the next. The first series starts this
// same program with ROWS and DIR, which leads to run_once, and that child prints its own line. The
// second starts tarvik-print against a DiscardPrinter, and the parent prints what
// spawn_and_measure and the printer's counters report.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tarvik::json::Json;

// The waybill of bench/compile.bench.cpp with its variable parts taken from the row.
const char* const waybill_json = R"json({
  "name": "Waybill",
  "size": {"name": "4 x 6 (101.6 x 152.4 mm)", "width": 101.6, "height": 152.4},
  "elements": [
    {"type":"box","id":"frame","x":2,"y":2,"width":97.6,"height":148.4,"thickness":2},
    {"type":"text","id":"carrier","x":5,"y":5,"content":"TARVIK EXPRESS","fontSize":"4","bold":true},
    {"type":"text","id":"service","x":70,"y":6,"content":"{{Service}}","fontSize":"2"},
    {"type":"line","id":"rule1","x":2,"y":22,"width":97.6,"thickness":2},
    {"type":"text","id":"from-h","x":5,"y":24,"content":"FROM:","fontSize":"1"},
    {"type":"text","id":"from","x":5,"y":28,"content":"Nordlicht Versand GmbH\nHafenstraße 12\n20457 Hamburg, DE","fontSize":"2"},
    {"type":"line","id":"rule2","x":2,"y":46,"width":97.6},
    {"type":"text","id":"to-h","x":5,"y":48,"content":"SHIP TO:","fontSize":"1"},
    {"type":"text","id":"to","x":5,"y":53,"content":"{{Name}}\n{{Street}}\n{{Postcode}} {{City}}\n{{Country}}","fontSize":"3"},
    {"type":"box","id":"route-box","x":68,"y":48,"width":28,"height":22,"thickness":3},
    {"type":"text","id":"route","x":71,"y":52,"content":"{{Route}}","fontSize":"4"},
    {"type":"line","id":"rule3","x":2,"y":80,"width":97.6,"thickness":2},
    {"type":"text","id":"track-h","x":5,"y":82,"content":"TRACKING #: {{Tracking}}","fontSize":"2"},
    {"type":"barcode","id":"track","x":8,"y":87,"content":"{{Tracking}}","barcodeType":"code128","height":22,"showText":true},
    {"type":"line","id":"rule4","x":2,"y":116,"width":97.6},
    {"type":"qrcode","id":"qr","x":6,"y":118,"content":"https://tarvik.com/t/{{Tracking}}?dest={{Postcode}}","size":28,"errorCorrection":"Q"},
    {"type":"text","id":"weight","x":38,"y":120,"content":"WT: {{Weight}} kg","fontSize":"1"},
    {"type":"text","id":"ref","x":38,"y":126,"content":"REF: {{Reference}}","fontSize":"1"},
    {"type":"barcode","id":"ref-bc","x":38,"y":131,"content":"4006381333931","barcodeType":"ean13","height":10,"showText":false},
    {"type":"text","id":"pieces","x":80,"y":120,"content":"{{#}} OF {{Pieces}}","fontSize":"3"},
    {"type":"line","id":"rule5","x":2,"y":144,"width":97.6,"thickness":1},
    {"type":"text","id":"footer","x":5,"y":146,"content":"Handle with care - keep dry","fontSize":"1","rotation":0}
  ],
  "exportedAt": "2026-12-15T08:30:00.000Z"
})json";

// Written row by row, so that this process stays small: a spawned child's peak
// memory starts from its parent's.
void write_rows_csv(const fs::path& path, std::size_t rows) {
  std::ofstream csv(path, std::ios::binary);
  // The column names must match the template's placeholders; only {{#}} has no column. With
  // semicolons between fields, the decimal comma in the weight needs no quotes.
  csv << "Service;Name;Street;Postcode;City;Country;Route;Tracking;Weight;Reference;Pieces\n";
  for (std::size_t i = 0; i < rows; ++i) {
    // The service is quoted for its line break, the street for its semicolon. Row i = 100 gets Apt
    // 3, postcode 69100, LYS 20, tracking 1Z999AA110000100, weight 11,4, PO-55921 and 2 pieces.
    // Adding i to 10000000 keeps the tracking number the same length at all three sizes.
    csv << "\"PRIORITY\nOVERNIGHT\";Ms. Élodie Marchand " + std::to_string(i) +
           ";\"48 Rue de la République; Apt " + std::to_string(i % 97) + "\";" + std::to_string(69000 + i % 999) +
           ";Lyon;FRANCE;LYS " + std::to_string(i % 40) + ";1Z999AA1" + std::to_string(10000000 + i) + ";" +
           std::to_string(1 + i % 30) + ",4;PO-" + std::to_string(55821 + i) + ";" + std::to_string(1 + i % 3) + "\n";
  }
}

std::string read_all(const fs::path& path) {
  // Opened at its end, so that tellg gives the size and the string is allocated once; the seek
  // back to 0 must come before the read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string text(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  return text;
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// This image's peak resident set (VmHWM): unlike getrusage's, it does not
// start from the parent's.
long peak_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // For "VmHWM:     5120 kB" the substr drops the six characters of the label, and stol skips
    // the blanks and stops at the unit, giving 5120.
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  // Reached when the status file cannot be opened or has no such line; the figures then print as
  // 0.
  return 0;
}

// One run in this process: read, check, compile into a sink that drops the bytes.
int run_once(std::size_t rows, const fs::path& dir) {
  // Taken before either file is read. The peak does not fall when memory is freed, so later
  // readings less this one show growth only.
  long base = peak_kib();
  std::string csv_text = read_all(dir / ("rows-" + std::to_string(rows) + ".csv"));
  auto document = tarvik::label::read_label_document(Json::parse(read_all(dir / "waybill.json")));
  tarvik::printer::BatchJob job;
  job.document = *document;
  job.options = tarvik::label::PrintOptions{1, 10, 4, std::string("gap"), false};

  // The clock starts with the file's text already in memory and the template read, so read_ms is
  // the parsing of the CSV without the disk.
  auto start = Clock::now();
  auto table = tarvik::data::read_csv(csv_text);
  if (!table) {
    std::fprintf(stderr, "%s\n", table.error().c_str());
    return 1;
  }
  // Moved, so the run does not hold a second copy of the table that would count in the peak.
  job.data = std::move(table).value();
  double read_ms = ms_since(start);
  // This peak includes the CSV text, which stays alive to the end of the function, and the parsed
  // table. What check and compile add is measured from here.
  long after_read = peak_kib();

  start = Clock::now();
  auto run = tarvik::printer::CheckedRun::check(job, tarvik::layout::bundled_text_drawer());
  if (!run) {
    std::fprintf(stderr, "%s\n", run.error().c_str());
    return 1;
  }
  double check_ms = ms_since(start);

  start = Clock::now();
  std::size_t bytes = 0;
  // The sink only counts, so no finished job piles up here and the peak shows what checking and
  // compiling need themselves.
  auto compiled = run->compile([&](std::span<const std::uint8_t> piece) {
    bytes += piece.size();
    return tarvik::ok();
  });
  double compile_ms = ms_since(start);
  // The bytes delivered must equal the total the checked run announces; otherwise the process
  // exits with 1 and prints no figures.
  if (!compiled || bytes != run->total_bytes()) return 1;
  long peak = peak_kib();

  // Memory readings are in KiB: with 51200 after reading and 56320 at the end, the line shows a
  // peak of 55.0 MiB and +5.0 for the run.
  std::printf("%7zu rows | CSV %6.1f MiB read in %7.1f ms | check %7.1f ms | compile %7.1f ms (%6.1f MiB of TSPL) | "
              "check + compile %7.1f ms | peak RSS %6.1f MiB (%5.1f before reading, %5.1f after, +%4.1f for the run)\n",
              rows, csv_text.size() / 1048576.0, read_ms, check_ms, compile_ms, bytes / 1048576.0,
              check_ms + compile_ms, peak / 1024.0, base / 1024.0, after_read / 1024.0, (peak - after_read) / 1024.0);
  return 0;
}

// Runs argv and reports its wall time and peak memory.
bool spawn_and_measure(const std::vector<std::string>& args, double& ms, long& peak) {
  std::vector<char*> argv;
  // The pointers refer to the strings in args, which must stay unchanged until the spawn. The cast
  // is needed because posix_spawn takes non-const char pointers.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto start = Clock::now();
  pid_t pid;
  // argv[0] has to be a path, as posix_spawn does not search PATH. ms and peak are set only once a
  // child was started.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  rusage usage{};
  // wait4 gives the resource usage of this one child, where getrusage would mix all children
  // waited for so far. The time includes process start and exit.
  wait4(pid, &status, 0, &usage);
  ms = ms_since(start);
  peak = usage.ru_maxrss;
  // A child ended by a signal counts as failed, like one with a non-zero exit code.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A loopback printer that reads and drops everything, counting connections and bytes.
struct DiscardPrinter {
  int fd = -1;
  std::uint16_t port = 0;
  // Atomic because the accept thread adds to them while main reads them, with that thread still
  // running.
  std::atomic<std::size_t> bytes{0}, connections{0};
  std::thread thread;

  DiscardPrinter() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, so the kernel picks a free one; getsockname below reads it back for
    // the command line of the client.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd, 4);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    // Started last, when the socket already listens and the port is known. The thread keeps a
    // pointer to this object, which must therefore stay in place until the join.
    thread = std::thread([this] {
      while (true) {
        // Connections are served one after another, each read until the client closes it; further
        // clients wait in the listen queue.
        int c = accept(fd, nullptr, nullptr);
        if (c < 0) return;
        ++connections;
        char buf[65536];
        ssize_t n;
        while ((n = read(c, buf, sizeof buf)) > 0) bytes += static_cast<std::size_t>(n);
        close(c);
      }
    });
  }
  ~DiscardPrinter() {
    // The shutdown wakes the thread blocked in accept, which then fails and ends the loop. A join
    // before it would wait for ever, and leaving out the join would terminate the program.
    shutdown(fd, SHUT_RDWR);
    close(fd);
    thread.join();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) return run_once(std::stoul(argv[1]), argv[2]);

  fs::path dir = fs::temp_directory_path() / ("tarvik-bench-batch-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The temporary stream is closed at the end of this statement, so the file is complete before a
  // child reads it.
  std::ofstream(dir / "waybill.json") << waybill_json;
  const std::size_t sizes[] = {1000, 10000, 100000};
  for (auto rows : sizes) write_rows_csv(dir / ("rows-" + std::to_string(rows) + ".csv"), rows);

  std::printf("This process: peak RSS %.1f MiB\n\n", peak_kib() / 1024.0);
  std::printf("In process (read the CSV, check every row, compile into a sink that drops the bytes):\n");
  // The children write to the same output. Without the flush, headings still buffered when output
  // goes to a file or pipe would appear after their lines.
  std::fflush(stdout);
  for (auto rows : sizes) {
    for (int i = 0; i < 3; ++i) {
      double ms;
      long peak;
      // /proc/self/exe leads the child back to this same program, whatever the current folder. Its
      // own line carries the figures, so ms and peak are not used here.
      spawn_and_measure({"/proc/self/exe", std::to_string(rows), dir.string()}, ms, peak);
    }
  }

  std::printf("\nWhole process: tarvik-print print waybill.json --data ROWS.csv --tcp 127.0.0.1:PORT "
              "(a loopback printer that drops the bytes):\n");
  for (auto rows : sizes) {
    // A new printer for each size, so its counters start at 0 and cover just the three runs below.
    DiscardPrinter printer;
    double best = 1e12;
    long peak = 0;
    for (int i = 0; i < 3; ++i) {
      double ms;
      long kib;
      if (!spawn_and_measure({TARVIK_PRINT_EXE, "print", (dir / "waybill.json").string(), "--data",
                              (dir / ("rows-" + std::to_string(rows) + ".csv")).string(), "--tcp",
                              "127.0.0.1:" + std::to_string(printer.port)},
                             ms, kib)) {
        std::printf("tarvik-print print failed\n");
        return 1;
      }
      // Time keeps the smallest value and memory the largest: runs of 410, 395 and 402 ms print as
      // 395.0, while the highest of the three peaks is shown.
      best = std::min(best, ms);
      peak = std::max(peak, kib);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the printer reads the last bytes
    // Connections and received bytes are totals over the three runs, unlike the time, which is
    // that of a single run.
    std::printf("%7zu rows | best of 3: %7.1f ms | peak RSS %6.1f MiB | %zu connections, %.1f MiB received\n", rows,
                best, peak / 1024.0, printer.connections.load(), printer.bytes.load() / 1048576.0);
  }
  fs::remove_all(dir);
  return 0;
}
