// Long print runs through the bridge's router and the real platform: progress
// that grows while the run goes on, a cancel that leaves the printer with whole
// labels only, other commands answering meanwhile, and two runs to one printer
// one after the other. The printers are paced capture printers on loopback and
// a pseudo-terminal pair at 9600 baud.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/bridge/bridge_call.h"
#include "app/bridge/command_router.h"
#include "app/bridge/opener.h"
#include "printer/progress/print_progress.h"
#include "support/tspl_job.h"
#include "label/document.h"
#include "support/capture_printer.h"
#include "support/pty_pair.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

// About 600 bytes a label: long enough that a paced printer takes seconds.
json label_document(const std::string& name) {
  json elements = json::array();
  elements.push_back({{"type", "text"}, {"id", "n"}, {"x", 4}, {"y", 4}, {"content", name}, {"fontSize", "3"}});
  elements.push_back(
      {{"type", "barcode"}, {"id", "b"}, {"x", 4}, {"y", 14}, {"content", name}, {"barcodeType", "code128"}, {"height", 10}});
  // The eight lines sit at y 26 to 33, inside the height of 40, and take ids f0 to f7 so that no
  // id repeats.
  for (int i = 0; i < 8; ++i) {
    elements.push_back({{"type", "text"}, {"id", "f" + std::to_string(i)}, {"x", 4}, {"y", 26 + i},
                        {"content", "Fixed line of the label, number " + std::to_string(i)}, {"fontSize", "1"}});
  }
  return {{"size", {{"name", "58 x 40"}, {"width", 58}, {"height", 40}}}, {"elements", elements}};
}

// Both batch_call and single_jobs take these, since the byte comparisons need the same density and
// speed on both sides. Copies must stay 1: labels_in counts the text PRINT 1,1.
const json options = {{"copies", 1}, {"density", 8}, {"speed", 4}};

std::string row_name(const std::string& prefix, std::size_t i) { return prefix + " " + std::to_string(i); }

// The document carries a placeholder in its text and its barcode, and each row brings the Name
// that fills it. The job_id is the handle the tests later pass to get_print_progress and
// cancel_print.
json batch_call(const json& target, const std::string& prefix, std::size_t rows, const std::string& job_id) {
  json data = json::array();
  for (std::size_t i = 0; i < rows; ++i) data.push_back({{"Name", row_name(prefix, i)}});
  return {{"target", target}, {"document", label_document("{{Name}}")}, {"options", options}, {"rows", data},
          {"jobId", job_id}};
}

// The jobs print_document sends for rows [0, count), one after another.
std::string single_jobs(const std::string& prefix, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    // The name stands in the document already, with no placeholder left to fill, so comparing this
    // with a batch run also tests the filling of rows.
    auto document = label::read_label_document(label_document(row_name(prefix, i)));
    auto opts = label::read_print_options(options);
    out += testing::tspl_job(*document, *opts);
  }
  return out;
}

// Counts labels by their print command. A label cut off before that command isn't counted, but its
// bytes remain in the text, so the comparison with single_jobs still fails on them.
std::size_t labels_in(const std::string& sent) {
  std::size_t n = 0;
  for (auto at = sent.find("PRINT 1,1\r\n"); at != std::string::npos; at = sent.find("PRINT 1,1\r\n", at + 1)) ++n;
  return n;
}

// The bridge as the window and browser mode run it, on the real platform.
class Bridge {
 public:
  Bridge() : platform_(platform::system_platform()), opener_(app::system_opener(platform_.launcher)) {}

  std::future<commands::CommandResult> post(const std::string& command, json args) {
    auto answer = std::make_shared<std::promise<commands::CommandResult>>();
    auto future = answer->get_future();
    router_.post(app::BridgeCall{command, std::move(args)}, [this, answer](const app::BridgeCall& call) {
      answer->set_value(app::run_bridge_call(call, platform_, opener_));
    });
    return future;
  }

  commands::CommandResult call(const std::string& command, json args) { return post(command, std::move(args)).get(); }

 private:
  platform::Platform& platform_;
  app::Opener opener_;
  // Declared last and so destroyed first, while the platform and the opener that the posted
  // handlers use still exist.
  app::CommandRouter router_;
};

json tcp_target(const testing::CapturePrinter& printer) {
  return {{"type", "tcp"}, {"ip", printer.host_text()}, {"port", printer.port()}};
}

// A connection that sent nothing counts as a job in the capture printer, as the probe's does;
// dropping those leaves the print jobs alone.
std::vector<std::string> printed(const testing::CapturePrinter& printer) {
  std::vector<std::string> out;
  for (auto& job : printer.jobs())
    if (!job.empty()) out.push_back(job);
  return out;
}

bool ready(const std::future<commands::CommandResult>& f) { return f.wait_for(0s) == std::future_status::ready; }

// Polls the run's progress every 50 ms until `stop` says so; the labels-sent counts seen.
template <class Stop>
std::vector<std::size_t> watch(Bridge& bridge, const std::string& id, const std::future<commands::CommandResult>& run,
                               Stop stop) {
  // Stays empty when the run ends before the first poll. Otherwise a count is stored before stop
  // is asked, so the last entry is the one that ended the watch, unless the run finished first.
  std::vector<std::size_t> seen;
  while (!ready(run)) {
    auto progress = bridge.call("get_print_progress", {{"jobId", id}});
    if (progress && progress->is_object() && progress->at("labelsSent").is_number()) {
      seen.push_back(progress->at("labelsSent").get<std::size_t>());
      if (stop(progress.value())) break;
    }
    std::this_thread::sleep_for(50ms);
  }
  return seen;
}

TEST(LongRun, TcpProgressGrowsOtherCommandsAnswerAndACancelLeavesWholeLabels) {
  testing::CapturePrinter printer(false, 60000);
  ASSERT_TRUE(printer.ok()) << printer.error();
  Bridge bridge;
  // At about 600 bytes a label this is some 240,000 bytes. The expected error text further down
  // spells out 400, so both have to change together.
  const std::size_t rows = 400;
  auto run = bridge.post("print_batch", batch_call(tcp_target(printer), "Bin", rows, "tcp-run"));

  // Other commands while the run goes on: on the ordered thread, not behind the print.
  std::this_thread::sleep_for(300ms);
  for (const char* command : {"probe_printer_connection", "list_printer_devices"}) {
    // Compared as std::string because == on two char pointers would compare addresses. The probe
    // connects to the printer that is busy with the run, which adds the second connection awaited
    // below.
    json args = std::string(command) == "probe_printer_connection" ? json{{"target", tcp_target(printer)}} : json::object();
    auto start = Clock::now();
    auto answer = bridge.call(command, args);
    auto ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%s answered in %.0f ms while the run went on\n", command, ms);
    EXPECT_TRUE(answer.ok()) << answer.error();
    EXPECT_FALSE(ready(run)) << command << " waited for the run";
  }

  // Stops at 200 of 400 labels, so that the cancel has half the run left to cut short.
  auto seen = watch(bridge, "tcp-run", run, [&](const json& p) { return p["labelsSent"].get<std::size_t>() >= rows / 2; });
  auto cancelled = bridge.call("cancel_print", {{"jobId", "tcp-run"}});
  ASSERT_TRUE(cancelled.ok());
  EXPECT_EQ(cancelled.value(), json(true));
  ASSERT_EQ(run.wait_for(20s), std::future_status::ready);
  auto result = run.get();
  ASSERT_FALSE(result.ok()) << "the run was not cancelled";

  // Guards front() and back() below too. is_sorted accepts equal neighbours, so growth needs the
  // strict comparison of last and first.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_GT(seen.back(), seen.front()) << "progress did not grow";
  ASSERT_TRUE(printer.wait_for_jobs(2, 10s));  // the probe's empty connection and the run
  auto jobs = printed(printer);
  ASSERT_EQ(jobs.size(), 1u);
  std::size_t sent = labels_in(jobs[0]);
  EXPECT_GE(sent, rows / 2);
  EXPECT_LT(sent, rows);
  EXPECT_EQ(result.error(), "Printing cancelled after " + std::to_string(sent) + " of 400 labels.");
  EXPECT_TRUE(jobs[0] == single_jobs("Bin", sent)) << "not the first " << sent << " single jobs, byte for byte";
  // Asked without a jobId, the command is expected to answer with an array, empty now that the run
  // is gone.
  EXPECT_EQ(bridge.call("get_print_progress", json::object()).value(), json::array()) << "the run outlived its command";
}

TEST(LongRun, TwoRunsToOnePrinterFollowEachOtherAndAnotherPrinterDoesNotWait) {
  testing::CapturePrinter slow(false, 100000);
  testing::CapturePrinter other;
  ASSERT_TRUE(slow.ok() && other.ok());
  Bridge bridge;
  auto first = bridge.post("print_batch", batch_call(tcp_target(slow), "First", 150, "first"));
  // Gives the first run time to take the printer, so the second is the one that has to wait.
  std::this_thread::sleep_for(100ms);
  auto second = bridge.post("print_batch", batch_call(tcp_target(slow), "Second", 40, "second"));
  auto waiting = bridge.call("get_print_progress", {{"jobId", "second"}});
  ASSERT_TRUE(waiting.ok());
  EXPECT_EQ(waiting->at("started"), json(false)) << "the second run started beside the first";

  auto test_print = bridge.post("test_print", {{"target", tcp_target(other)}});
  ASSERT_EQ(test_print.wait_for(20s), std::future_status::ready);
  EXPECT_TRUE(test_print.get().ok());
  // Means something only while the 150 labels are still being sent, so it's checked right after
  // the test print and before any get() on first.
  EXPECT_FALSE(ready(first)) << "the other printer's test print waited for the run";

  ASSERT_EQ(first.wait_for(60s), std::future_status::ready);
  ASSERT_EQ(second.wait_for(60s), std::future_status::ready);
  auto a = first.get();
  auto b = second.get();
  EXPECT_TRUE(a.ok()) << a.error();
  EXPECT_TRUE(b.ok()) << b.error();
  ASSERT_TRUE(slow.wait_for_jobs(2, 10s));
  // Each connection carries one run whole, never a mix; the slow reader may
  // finish reading the short second run before the buffered end of the first.
  auto jobs = printed(slow);
  ASSERT_EQ(jobs.size(), 2u);
  // Longest first: 150 labels outweigh 40, so index 0 is the first run whichever connection was
  // read to its end sooner.
  std::sort(jobs.begin(), jobs.end(), [](const auto& x, const auto& y) { return x.size() > y.size(); });
  EXPECT_TRUE(jobs[0] == single_jobs("First", 150)) << "the first run did not arrive whole";
  EXPECT_TRUE(jobs[1] == single_jobs("Second", 40)) << "the second run did not arrive whole";
}

TEST(LongRun, SerialAt9600BaudCancelsBetweenLabels) {
  testing::PtyPair pty;
  ASSERT_TRUE(pty.ok()) << pty.error();
  std::atomic<bool> stop{false};
  // Only the reader thread touches this until join() returns; the test reads it afterwards, so it
  // needs no lock.
  std::string received;
  std::thread reader([&] {
    while (!stop) received += pty.read_peer(1 << 20, 100ms);
  });
  Bridge bridge;
  // At 9600 baud with ten bits a byte, 600 bytes take about 0.6 s, so all 60 labels would need
  // some 37 s and half of them about 19 s.
  const std::size_t rows = 60;
  json target = {{"type", "serial"}, {"portName", pty.device()}, {"baudRate", 9600}};
  auto run = bridge.post("print_batch", batch_call(target, "Shelf", rows, "serial-run"));
  auto seen = watch(bridge, "serial-run", run, [&](const json& p) { return p["labelsSent"].get<std::size_t>() >= rows / 2; });
  bridge.call("cancel_print", {{"jobId", "serial-run"}});
  ASSERT_EQ(run.wait_for(30s), std::future_status::ready);
  auto result = run.get();
  // The run's answer can come before the reader has fetched the last bytes from the pair. Stopping
  // at once could lose them and make whole labels look cut.
  std::this_thread::sleep_for(300ms);
  stop = true;
  reader.join();

  ASSERT_FALSE(result.ok());
  EXPECT_GT(seen.back(), seen.front()) << "progress did not grow";
  std::size_t sent = labels_in(received);
  EXPECT_GE(sent, rows / 2);
  EXPECT_LT(sent, rows);
  EXPECT_EQ(result.error(), "Printing cancelled after " + std::to_string(sent) + " of 60 labels.");
  // Equality rules out a tail as well: bytes of a label begun after the last whole one would make
  // received longer.
  EXPECT_TRUE(received == single_jobs("Shelf", sent)) << "the port did not get whole labels only";
}

TEST(LongRun, APrinterThatStopsReadingFailsWithTheLabelsSentAndItsOwnReason) {
  testing::CapturePrinter printer;
  ASSERT_TRUE(printer.ok());
  // Row 0 has the shortest job, as its name has one digit. Rows 10 to 99 are a few bytes longer,
  // so the limit still falls in the 100th label: with 600 bytes for row 0 it is 59,990.
  auto whole = single_jobs("Jam", 1).size();
  // Out of paper within the 100th label; the kernel buffers hold some labels more.
  printer.stop_reading_after(whole * 100 - 10);
  printer.answer_status(0x04);
  Bridge bridge;
  auto start = Clock::now();
  auto result = bridge.call("print_batch", batch_call(tcp_target(printer), "Jam", 1000, "jam"));
  std::printf("the stalled run failed after %.1f s\n", std::chrono::duration<double>(Clock::now() - start).count());
  ASSERT_FALSE(result.ok());
  // Only the count depends on the buffers: read it, then hold the whole text to it.
  auto at = result.error().find("after ");
  ASSERT_NE(at, std::string::npos) << result.error();
  // Skips the six characters of the found text. stoul stops at the first character that isn't a
  // digit, so "120 of" gives 120; a count of 1 000 would read as 1, which the check against 99
  // would reject.
  auto sent = std::stoul(result.error().substr(at + 6));
  EXPECT_GE(sent, 99u);
  EXPECT_LT(sent, 1000u);
  EXPECT_EQ(result.error(), "Failed to send data: connection timed out. Printing stopped after " + printer::grouped(sent) +
                                " of 1 000 labels. The printer reports: out of paper.");
}

TEST(LongRun, TheCanvasDrawingDoesNotWaitBehindAStatusQuery) {
  // The capture printer never answers a status query: the query waits out its time-out.
  testing::CapturePrinter silent;
  ASSERT_TRUE(silent.ok());
  Bridge bridge;
  // Posted, not called, since call() would block here until the time-out and the drawing would
  // never run beside it.
  auto status = bridge.post("query_printer_status", {{"target", tcp_target(silent)}});
  std::this_thread::sleep_for(100ms);
  json document = {{"size", {{"name", "58 x 40"}, {"width", 58}, {"height", 40}}},
                   {"elements", json::array({{{"type", "text"}, {"id", "t1"}, {"x", 4}, {"y", 4}, {"content", "Hello"}}})}};
  auto drawn = bridge.post("render_elements", {{"document", document}});
  ASSERT_EQ(drawn.wait_for(5s), std::future_status::ready);
  // Has to be checked as soon as the drawing is done: once the query has timed out, this says
  // nothing about waiting.
  EXPECT_FALSE(ready(status)) << "the status query answered first: nothing was shown to wait behind it";
  auto answer = drawn.get();
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(answer->at("elements").size(), 1u);
  ASSERT_EQ(status.wait_for(20s), std::future_status::ready);
}


}  // namespace
}  // namespace tarvik
