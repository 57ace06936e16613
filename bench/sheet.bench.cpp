// A run of labels from an .xlsx file: the waybill of bench/batch.bench.cpp, 10 000
// rows written by openpyxl (Debian's python3-openpyxl), the weight a number in
// "0.0" and the ship date a date in "dd.mm.yyyy". Prints, per run, the time to
// read the sheet, to check every row and to compile the whole run, and the peak
// memory. Goal: 10 000 rows read, checked and compiled in under 1 s, memory flat.
//
// build/bench_sheet            all figures (needs /usr/bin/python3 with openpyxl)
// build/bench_sheet ROWS DIR   one in-process run (used by the above)

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "printer/batch_job.h"
#include "data/data_file.h"
#include "label/document.h"

// POSIX leaves it to the program to declare this; spawn_wait passes it on so that the children run
// with this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tarvik::json::Json;

// The names in double braces must match the header row that writer_py writes: {{Postcode}} is
// filled from the column "Postcode". {{#}} and {{date:...}} have no such column. In this raw
// string, \n stays a backslash and an n until the JSON parser turns it into a line break.
const char* const waybill_json = R"json({
  "size": {"name": "4 x 6 (101.6 x 152.4 mm)", "width": 101.6, "height": 152.4},
  "elements": [
    {"type":"box","id":"frame","x":2,"y":2,"width":97.6,"height":148.4,"thickness":2},
    {"type":"text","id":"carrier","x":5,"y":5,"content":"TARVIK EXPRESS","fontSize":"4","bold":true},
    {"type":"text","id":"service","x":70,"y":6,"content":"{{Service}}","fontSize":"2"},
    {"type":"text","id":"from","x":5,"y":28,"content":"Nordlicht Versand GmbH\nHafenstraße 12\n20457 Hamburg, DE","fontSize":"2"},
    {"type":"text","id":"to","x":5,"y":53,"content":"{{Name}}\n{{Street}}\n{{Postcode}} {{City}}\n{{Country}}","fontSize":"3"},
    {"type":"text","id":"route","x":71,"y":52,"content":"{{Route}}","fontSize":"4"},
    {"type":"text","id":"track-h","x":5,"y":82,"content":"TRACKING #: {{Tracking}}","fontSize":"2"},
    {"type":"barcode","id":"track","x":8,"y":87,"content":"{{Tracking}}","barcodeType":"code128","height":22,"showText":true},
    {"type":"qrcode","id":"qr","x":6,"y":118,"content":"https://tarvik.com/t/{{Tracking}}?dest={{Postcode}}","size":28,"errorCorrection":"Q"},
    {"type":"text","id":"weight","x":38,"y":120,"content":"WT: {{Weight}} kg · {{Shipped}}","fontSize":"1"},
    {"type":"text","id":"ref","x":38,"y":126,"content":"REF: {{Reference}} · printed {{date:DD.MM.YYYY}}","fontSize":"1"},
    {"type":"text","id":"pieces","x":80,"y":120,"content":"{{#}} OF {{Pieces}}","fontSize":"3"}
  ]
})json";

// The write-only workbook streams its rows. Weight and ship date go through WriteOnlyCell because
// a plain value in append has no place for a number format. The values depend on i alone, so every
// run gets the same rows: i = 31 gives weight 2.4, shipped 2027-01-01, postcode 69031 and 2
// pieces.
const char* const writer_py = R"py(
import sys, datetime
from openpyxl import Workbook
rows, path = int(sys.argv[1]), sys.argv[2]
wb = Workbook(write_only=True)
ws = wb.create_sheet("Waybills")
ws.append(["Service", "Name", "Street", "Postcode", "City", "Country", "Route", "Tracking", "Weight", "Shipped",
           "Reference", "Pieces"])
from openpyxl.cell import WriteOnlyCell
for i in range(rows):
    weight = WriteOnlyCell(ws, value=1 + (i % 30) + 0.4)
    weight.number_format = "0.0"
    shipped = WriteOnlyCell(ws, value=datetime.date(2026, 12, 1) + datetime.timedelta(days=i % 60))
    shipped.number_format = "dd.mm.yyyy"
    ws.append(["PRIORITY OVERNIGHT", f"Ms. Élodie Marchand {i}", f"48 Rue de la République; Apt {i % 97}",
               69000 + i % 999, "Lyon", "FRANCE", f"LYS {i % 40}", f"1Z999AA1{10000000 + i}", weight, shipped,
               f"PO-{55821 + i}", 1 + i % 3])
wb.save(path)
)py";

// Opening at the end makes tellg the file size, so the string is allocated once; the seek back
// must come before the read. The file must exist.
std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string text(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  return text;
}

double ms_since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// VmHWM is the high-water mark of resident memory, so a later call shows growth only where a step
// went above everything before it. Gives 0 when the line is not found.
long peak_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // Skips the six characters of "VmHWM:"; stol then passes over the blanks and stops before the
    // unit.
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return 0;
}

// Measures one size and prints one line; the result is the exit code of the process. The file name
// must be built just as main builds it.
int run_once(std::size_t rows, const fs::path& dir) {
  long base = peak_kib();
  fs::path path = dir / ("rows-" + std::to_string(rows) + ".xlsx");
  // Loaded before the clock starts, so read_ms covers decoding the workbook and not the disk. The
  // size is noted now because the bytes are moved away below.
  std::string bytes = read_all(path);
  std::size_t file_size = bytes.size();
  tarvik::printer::BatchJob job;
  job.document = *tarvik::label::read_label_document(Json::parse(waybill_json));
  job.options = tarvik::label::PrintOptions{1, 10, 4, std::string("gap"), false};

  auto start = Clock::now();
  auto file = tarvik::data::read_data_file(path.string(), std::move(bytes));
  if (!file) {
    std::fprintf(stderr, "%s\n", file.error().c_str());
    return 1;
  }
  job.data = std::move(file->table);
  double read_ms = ms_since(start);
  // Taken between reading and checking, so that the growth printed last belongs to the check and
  // the compile alone.
  long after_read = peak_kib();

  start = Clock::now();
  auto run = tarvik::printer::CheckedRun::check(job, tarvik::layout::bundled_text_drawer());
  if (!run) {
    std::fprintf(stderr, "%s\n", run.error().c_str());
    return 1;
  }
  double check_ms = ms_since(start);
  start = Clock::now();
  std::size_t out = 0;
  // The sink only counts, so neither a device nor a growing buffer enters the time or the memory
  // figure.
  auto compiled = run->compile([&](std::span<const std::uint8_t> piece) {
    out += piece.size();
    return tarvik::ok();
  });
  double compile_ms = ms_since(start);
  // The bytes that came out must equal the total the checked run states, or the run counts as
  // failed and prints no figures.
  if (!compiled || out != run->total_bytes()) return 1;
  long peak = peak_kib();
  // Peaks are in KiB and printed in MiB: 61440 after reading and 66560 at the end print as 60.0
  // and 65.0, with +5.0 for the run.
  std::printf("%7zu rows | .xlsx %5.2f MiB read in %7.1f ms | check %7.1f ms | compile %7.1f ms (%5.1f MiB of TSPL) | "
              "all %7.1f ms | peak RSS %5.1f MiB (%4.1f before reading, %4.1f after, +%4.1f for the run)\n",
              rows, file_size / 1048576.0, read_ms, check_ms, compile_ms, out / 1048576.0,
              read_ms + check_ms + compile_ms, peak / 1024.0, base / 1024.0, after_read / 1024.0,
              (peak - after_read) / 1024.0);
  return 0;
}

// Starts args[0] and waits for it to end. posix_spawn does not search PATH, so args[0] must be a
// path. True only for a normal exit with code 0, not for a child ended by a signal.
bool spawn_wait(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which outlive the call; the list must end with a
  // null pointer.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) return run_once(std::stoul(argv[1]), argv[2]);
  // The process id in the name keeps two benchmarks running at once out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("tarvik-bench-sheet-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before Python opens it.
  std::ofstream(dir / "write.py") << writer_py;
  const std::size_t sizes[] = {1000, 10000, 50000};
  for (auto rows : sizes) {
    if (!spawn_wait({"/usr/bin/python3", (dir / "write.py").string(), std::to_string(rows),
                     (dir / ("rows-" + std::to_string(rows) + ".xlsx")).string()})) {
      std::printf("writing the sheet failed (python3-openpyxl missing?)\n");
      return 1;
    }
  }
  std::printf("In process (read the .xlsx, check every row, compile into a sink that drops the bytes):\n");
  // The children write to the same stdout; without the flush, a heading still buffered here could
  // appear after their lines.
  std::fflush(stdout);
  for (auto rows : sizes) {
    // A fresh process for each run, since a peak left by an earlier run would hide the memory of
    // the next. With two arguments the child takes the run_once branch above.
    for (int i = 0; i < 3; ++i) spawn_wait({"/proc/self/exe", std::to_string(rows), dir.string()});
  }
  fs::remove_all(dir);
  return 0;
}
