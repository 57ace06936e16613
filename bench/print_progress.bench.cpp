// What progress reporting costs a long run: 10 000 waybills (the 4 x 6 waybill
// with the recipient from the row, about 12 MiB of TSPL) sent to a loopback
// printer that drops what it reads, through the real TCP delivery. Compared:
//   plain     the run written one row per write, nothing counted or looked at
//   progress  print_batch as it is: the same writes, the count of labels and
//             bytes updated after each row, a cancel looked at before each
//   polled    the same with a thread asking for the progress 10 times a second,
//             as the studio's progress query does
// Nine rounds, the three by turns, each first in a third of them; medians. Goal: under 2 % over "plain".
// Then, once, the run in 64 KiB pieces as it went before runs could be
// followed: through the small send buffer each large write waits on the
// receiver's delayed acknowledgement, which is why a run is written row by row.
//
// build/bench_print_progress [ROWS]

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "printer/batch_job.h"
#include "printer/delivery.h"
#include "printer/progress/print_progress.h"
#include "support/waybill.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarvik::json::Json;

struct DiscardPrinter {
  int fd = -1;
  std::uint16_t port = 0;
  std::atomic<std::size_t> bytes{0};
  std::thread thread;

  DiscardPrinter() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd, 4);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    thread = std::thread([this] {
      for (;;) {
        int c = accept(fd, nullptr, nullptr);
        if (c < 0) return;
        char buf[65536];
        ssize_t n;
        while ((n = read(c, buf, sizeof buf)) > 0) bytes += static_cast<std::size_t>(n);
        close(c);
      }
    });
  }
  ~DiscardPrinter() {
    shutdown(fd, SHUT_RDWR);
    close(fd);
    thread.join();
  }
};

tarvik::printer::BatchJob waybill_run(std::size_t rows) {
  Json document = Json::parse(tarvik::testing::waybill_json);
  for (auto& element : document["elements"]) {
    if (element["id"] == "to") element["content"] = "{{Name}}\n{{Street}}\n69002 Lyon\nFRANCE";
    if (element["id"] == "track") element["content"] = "{{Tracking}}";
  }
  tarvik::printer::BatchJob job;
  job.document = *tarvik::label::read_label_document(document);
  job.options = *tarvik::label::read_print_options(Json::parse(tarvik::testing::waybill_options_json));
  tarvik::data::DataTable table{{"Name", "Street", "Tracking"}, {}};
  for (std::size_t i = 0; i < rows; ++i) {
    table.add_row(tarvik::data::Cells{"Ms. Élodie Marchand " + std::to_string(i),
                                       "48 Rue de la République, Apt " + std::to_string(i % 97),
                                       "1Z999AA1" + std::to_string(10000000 + i)});
  }
  job.data = std::move(table);
  return job;
}

double run_in_pieces(const tarvik::printer::BatchJob& job, const tarvik::printer::PrintTarget& target) {
  auto start = Clock::now();
  auto run = tarvik::printer::CheckedRun::check(job, tarvik::layout::bundled_text_drawer());
  auto stream = tarvik::printer::open_raw_stream(target, run->total_bytes(), tarvik::platform::system_platform());
  if (!stream) return -1;
  auto sent = run->compile([&](std::span<const std::uint8_t> piece) { return (*stream)->write(piece); });
  if (!sent || !(*stream)->finish()) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double run_plain(const tarvik::printer::BatchJob& job, const tarvik::printer::PrintTarget& target) {
  auto start = Clock::now();
  auto run = tarvik::printer::CheckedRun::check(job, tarvik::layout::bundled_text_drawer());
  auto stream = tarvik::printer::open_raw_stream(target, run->total_bytes(), tarvik::platform::system_platform());
  if (!stream) return -1;
  std::string piece;
  for (std::size_t r = 0; r < run->rows(); ++r) {
    piece.clear();
    run->append_row(piece, r);
    if (!(*stream)->write({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()})) return -1;
  }
  if (!(*stream)->finish()) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double run_now(const tarvik::printer::BatchJob& job, const tarvik::printer::PrintTarget& target, bool polled,
               std::size_t& polls) {
  tarvik::printer::PrintProgress progress("bench");
  std::atomic<bool> done{false};
  std::thread poller;
  if (polled) {
    poller = std::thread([&] {
      while (!done) {
        auto answer = tarvik::printer::to_json(progress.snapshot()).dump();
        if (!answer.empty()) ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  auto start = Clock::now();
  auto printed = tarvik::printer::print_batch(job, target, tarvik::platform::system_platform(), progress);
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  done = true;
  if (poller.joinable()) poller.join();
  return printed ? ms : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t rows = argc > 1 ? std::stoul(argv[1]) : 10000;
  DiscardPrinter printer;
  tarvik::printer::PrintTarget target = tarvik::printer::TcpTarget{"127.0.0.1", printer.port};
  auto job = waybill_run(rows);
  auto checked = tarvik::printer::CheckedRun::check(job, tarvik::layout::bundled_text_drawer());
  if (!checked) {
    std::fprintf(stderr, "%s\n", checked.error().c_str());
    return 1;
  }
  std::printf("%zu rows, %.1f MiB of TSPL, to a loopback printer that drops what it reads\n", rows,
              checked->total_bytes() / 1048576.0);
  std::vector<double> before, now, polled;
  std::size_t polls = 0;
  for (int round = 0; round < 9; ++round) {
    // Each variant goes first in turn: the first run of a round pays for a cold start.
    for (int k = 0; k < 3; ++k) {
      switch ((round + k) % 3) {
        case 0: before.push_back(run_plain(job, target)); break;
        case 1: now.push_back(run_now(job, target, false, polls)); break;
        case 2: polled.push_back(run_now(job, target, true, polls)); break;
      }
    }
    if (before.back() < 0 || now.back() < 0 || polled.back() < 0) {
      std::fprintf(stderr, "a run failed\n");
      return 1;
    }
  }
  double b = median(before), n = median(now), p = median(polled);
  std::printf("plain (a write per row)             | median %7.1f ms | min %7.1f ms\n", b,
              *std::min_element(before.begin(), before.end()));
  std::printf("progress                            | median %7.1f ms | min %7.1f ms | %+5.1f %%\n", n,
              *std::min_element(now.begin(), now.end()), (n / b - 1) * 100);
  std::printf("progress, polled 10 times a second  | median %7.1f ms | min %7.1f ms | %+5.1f %% (%zu polls)\n", p,
              *std::min_element(polled.begin(), polled.end()), (p / b - 1) * 100, polls);
  std::printf("once: 64 KiB pieces, no progress    | %7.1f ms\n", run_in_pieces(job, target));
  return 0;
}
