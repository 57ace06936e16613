/*
 * Checks how a print run is counted, reported, stopped and cancelled. A PrintProgress holds the
 * totals and what has been sent; the delivery code updates it and looks at its cancel flag, and
 * the texts and JSON are made from it. The tests go from the wording alone, through whole runs on
 * a FakePlatform that stalls or fails, to the commands that find a running job by its id. Runs of
 * labels are counted in labels, single raw jobs in bytes.
 */
#include "printer/progress/print_progress.h"

#include <gtest/gtest.h>

#include "commands/print_commands.h"
#include "printer/batch_job.h"
#include "printer/progress/print_runs.h"
#include "printer/progress/progress_text.h"
#include "layout/text/bundled_font.h"
#include "printer/progress/tracked_delivery.h"
#include "support/fake_platform.h"

namespace tarvik::printer {
namespace {

using json::Json;
using testing::FakePlatform;

TEST(ProgressTexts, CountsAreGroupedAndTimesRounded) {
  struct Case {
    std::size_t n;
    const char* text;
  } groups[] = {{0, "0"}, {340, "340"}, {1000, "1 000"}, {10000, "10 000"}, {1100000, "1 100 000"}};
  for (const auto& c : groups) EXPECT_EQ(grouped(c.n), c.text);

  struct Time {
    double seconds;
    const char* text;
  } times[] = {{12, "less than a minute left"}, {363, "about 6 min left"}, {3600, "about 1 h left"},
               {4800, "about 1 h 20 min left"}};
  for (const auto& t : times) EXPECT_EQ(time_left_text(t.seconds), t.text);
}

TEST(ProgressTexts, CancelAndStopSayHowFarTheRunCame) {
  PrintProgress run;
  // The arguments are labels, then bytes; the same order holds for sent.
  run.start(1000, 1100000);
  run.sent(340, 374000);
  EXPECT_EQ(cancelled_text(run), "Printing cancelled after 340 of 1 000 labels.");
  EXPECT_EQ(stopped_text(run), "Printing stopped after 340 of 1 000 labels.");
  // Cut to 19 characters, the length of the expected text, as the line may go on after the count.
  EXPECT_EQ(progress_line(run.snapshot()).substr(0, 19), "340 of 1 000 labels");

  PrintProgress single;
  // Zero labels marks a job whose labels are not counted, so the texts fall back to bytes and
  // labelsSent is null in the JSON, not 0.
  single.start(0, 1100000);
  single.sent(0, 4096);
  EXPECT_EQ(cancelled_text(single), "Printing cancelled after 4 096 of 1 100 000 bytes.");
  auto snapshot = to_json(single.snapshot());
  EXPECT_EQ(snapshot["labelsSent"], Json(nullptr));
  EXPECT_EQ(snapshot["bytesSent"], 4096);
  EXPECT_EQ(snapshot["bytesTotal"], 1100000);
}

// Three rows of about the same job, to a fake TCP printer.
printer::BatchJob three_rows() {
  printer::BatchJob job;
  job.document = *label::read_label_document(Json::parse(
      R"({"size":{"name":"","width":50,"height":30},"elements":[{"type":"text","id":"a","x":1,"y":1,"content":"{{Name}}"}]})"));
  // The first option is the number of copies: three rows at 2 copies give the 6 labels in the
  // messages below.
  job.options = label::PrintOptions{2, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  // The names have three letters each so that the rows come out equally long, which row_size
  // relies on.
  job.data = data::DataTable{{"Name"}, {{"One"}, {"Two"}, {"Six"}}};
  return job;
}

// The bytes of one row with both its copies. Dividing the checked run's total by 3 is exact
// because the rows are the same size.
std::size_t row_size() {
  auto job = three_rows();
  auto run = printer::CheckedRun::check(job, layout::bundled_text_drawer());
  return run->total_bytes() / 3;
}

// After a stall, the error is built from the send failure, the labels that went out and, if the
// printer names a problem, its status. Two whole rows of 2 copies were taken before the stall,
// hence 4 of 6. An answer of 04 reads as out of paper; a zero byte means ready and, like no
// answer, adds nothing.
TEST(TrackedRun, AStallSaysHowManyLabelsWentOutAndWhatThePrinterReports) {
  struct Case {
    const char* name;
    std::string status_answer;
    const char* expected;
  } cases[] = {
      {"out of paper", "\x04",
       "Failed to send data: connection timed out. Printing stopped after 4 of 6 labels. The printer reports: out of "
       "paper."},
      {"no status answer", "",
       "Failed to send data: connection timed out. Printing stopped after 4 of 6 labels."},
      {"ready", std::string(1, '\0'),
       "Failed to send data: connection timed out. Printing stopped after 4 of 6 labels."},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    // Two rows of two copies taken whole, then nothing for the stall limit.
    fake.network.send_script = {{row_size(), false, std::nullopt},
                                {row_size(), false, std::nullopt},
                                {0, false, std::string("connection timed out")}};
    fake.network.answer = c.status_answer;
    PrintProgress progress;
    auto printed = printer::print_batch(three_rows(), TcpTarget{"10.0.0.5", 9100}, fake.platform, progress);
    ASSERT_FALSE(printed.ok()) << c.name;
    EXPECT_EQ(printed.error(), c.expected) << c.name;
    EXPECT_EQ(fake.network.connect_calls.size(), 2u) << c.name << ": the run, then the status query";
    // The fake's last connection is the second one, so it holds the status query alone and none of
    // the label data.
    EXPECT_EQ(fake.network.last->sent, "\x1b!?") << c.name;
  }
}

// The message ends after the label count: a status query belongs to the network connection and has
// no counterpart here. The byte count is for the whole run, three rows, with none of it written.
TEST(TrackedRun, ASpoolerIsNotAskedForItsStatus) {
  FakePlatform fake;
  fake.spooler.queues["Shelf"] = {};
  fake.spooler.queues["Shelf"].write_fails = true;
  auto printed = printer::print_batch(three_rows(), SpoolerTarget{"Shelf"}, fake.platform);
  ASSERT_FALSE(printed.ok());
  EXPECT_EQ(printed.error(), "Failed to write all raw bytes to printer 'Shelf' (wrote 0/" +
                                 std::to_string(3 * row_size()) + " bytes). Printing stopped after 0 of 6 labels.");
}

// A cancel that arrives before the run begins must not be lost when the run sets its totals, which
// the 0 of 6 shows were already set.
TEST(TrackedRun, ACancelBeforeTheStartSendsNothing) {
  FakePlatform fake;
  PrintProgress progress;
  progress.cancel();
  auto printed = printer::print_batch(three_rows(), TcpTarget{"10.0.0.5", 9100}, fake.platform, progress);
  EXPECT_EQ(printed.error(), "Printing cancelled after 0 of 6 labels.");
  EXPECT_TRUE(fake.network.connect_calls.empty());

  std::string job = "SIZE 50 mm,30 mm\r\nCLS\r\nPRINT 1,1\r\n";
  // The same progress object is passed on, so the earlier cancel still holds for this second
  // delivery. Having no label count, it reports bytes. The span points into job, which must
  // outlive the call.
  auto single = deliver_tracked(TcpTarget{"10.0.0.5", 9100},
                                {reinterpret_cast<const std::uint8_t*>(job.data()), job.size()}, fake.platform, progress);
  EXPECT_EQ(single.error(), "Printing cancelled after 0 of " + std::to_string(job.size()) + " bytes.");
}

TEST(TrackedRun, ASingleJobGoesInPiecesThatEndAfterALineFeed) {
  FakePlatform fake;
  // With a limit of 10 bytes the pieces are 18, 15, 30, 11 and 3 bytes long. CLS and its line end
  // make 5, too few, so the TEXT line of 25 goes with them; END has no line feed and is sent as
  // the remainder.
  std::string job = "SIZE 50 mm,30 mm\r\nGAP 2 mm,0 mm\r\nCLS\r\nTEXT 8,8,\"3\",0,1,1,\"Hi\"\r\nPRINT 1,1\r\nEND";
  PrintProgress progress;
  ASSERT_TRUE(deliver_tracked(TcpTarget{"10.0.0.5", 9100},
                              {reinterpret_cast<const std::uint8_t*>(job.data()), job.size()}, fake.platform, progress,
                              10)
                  .ok());
  EXPECT_EQ(fake.network.last->sent, job);
  // Pieces: up to the first line feed at or past 10 bytes each.
  EXPECT_EQ(fake.network.last->send_calls, 5);
  // The last piece counts too, so a finished job shows all its bytes as sent.
  EXPECT_EQ(progress.bytes_sent(), job.size());
}

TEST(TrackedRun, APieceNeverEndsInsideABitmapsData) {
  // The image's bytes hold line feeds of their own; a piece (and so a cancel)
  // must not end among them, or the printer would read the next job as image.
  FakePlatform fake;
  // One byte wide and three rows high makes 3 data bytes, here all line feeds. Cutting at the
  // first line feed past 10 bytes would end the piece after byte 23, with two data bytes still to
  // come.
  std::string bitmap = std::string("BITMAP 0,0,1,3,1,") + "\n\n\n" + "\r\n";
  std::string job = "CLS\r\n" + bitmap + "PRINT 1,1\r\n";
  PrintProgress progress;
  ASSERT_TRUE(deliver_tracked(TcpTarget{"10.0.0.5", 9100},
                              {reinterpret_cast<const std::uint8_t*>(job.data()), job.size()}, fake.platform, progress,
                              10)
                  .ok());
  EXPECT_EQ(fake.network.last->sent, job);
  // The first piece runs to the end of the bitmap, 5 + 22 = 27 bytes, and the PRINT line makes the
  // second.
  EXPECT_EQ(fake.network.last->send_sizes, (std::vector<std::size_t>{5 + bitmap.size(), 11}));
}

// The lane key identifies the printer itself, so different ways of naming it must agree:
// /dev/rfcomm0 with and without a display text give one key, and the baud rate is left out. A
// target that cannot be read gives an empty key.
TEST(PrintLanes, OnePrinterOneLane) {
  struct Case {
    const char* command;
    Json args;
    const char* key;
  } cases[] = {
      {"print_batch", {{"target", {{"type", "tcp"}, {"ip", "10.0.0.5"}, {"port", 9100}}}}, "tcp:10.0.0.5:9100"},
      {"test_print", {{"target", {{"type", "serial"}, {"portName", "/dev/rfcomm0 Label printer"}, {"baudRate", 9600}}}},
       "serial:/dev/rfcomm0"},
      {"feed_label", {{"target", {{"type", "serial"}, {"portName", "/dev/rfcomm0"}}}}, "serial:/dev/rfcomm0"},
      {"print_raw", {{"target", {{"type", "spooler"}, {"printerName", "Zebra"}}}}, "spooler:Zebra"},
      {"print_document", {{"target", "nowhere"}}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(commands::is_print_command(c.command)) << c.command;
    EXPECT_EQ(commands::print_lane_key(c.args), c.key) << c.args.dump();
  }
  // Asking for progress and cancelling are not print commands, and neither are probing, listing or
  // drawing.
  for (const char* other : {"probe_printer_connection", "query_printer_status", "list_printer_devices",
                            "get_print_progress", "cancel_print", "render_document"}) {
    EXPECT_FALSE(commands::is_print_command(other)) << other;
  }
}

TEST(PrintRuns, AProgressQueryAndACancelReachTheRunByItsId) {
  FakePlatform fake;
  // Without a jobId the answer is a list of runs, empty when none is registered.
  auto none = commands::dispatch("get_print_progress", Json::object(), fake.platform);
  EXPECT_EQ(none.value(), Json::array());
  // Cancelling an unknown run is no error; the answer is false.
  EXPECT_EQ(commands::dispatch("cancel_print", {{"jobId", "run-7"}}, fake.platform).value(), Json(false));
  {
    // The run can be found by its id for as long as this object lives, so the inner block marks
    // the length of the run.
    RunRegistration run("run-7");
    run.progress().start(10, 1000);
    run.progress().sent(3, 300);
    auto progress = commands::dispatch("get_print_progress", {{"jobId", "run-7"}}, fake.platform);
    EXPECT_EQ(progress->at("labelsSent"), 3);
    EXPECT_EQ(progress->at("labelsTotal"), 10);
    EXPECT_EQ(progress->at("started"), true);
    EXPECT_EQ(commands::dispatch("cancel_print", {{"jobId", "run-7"}}, fake.platform).value(), Json(true));
    // The flag is read from the run's own progress, which shows that the command reached this
    // object and not a copy.
    EXPECT_TRUE(run.progress().cancel_requested());
  }
  // The registration has gone with the block, and a known id that has ended gives null, not an
  // error.
  EXPECT_EQ(commands::dispatch("get_print_progress", {{"jobId", "run-7"}}, fake.platform).value(), Json(nullptr));
  // Here the jobId is required, unlike for the progress query: a cancel without one is refused
  // before it can reach a run.
  EXPECT_EQ(commands::dispatch("cancel_print", Json::object(), fake.platform).error(),
            "invalid args `jobId` for command `cancel_print`: command cancel_print missing required key jobId");
}

}  // namespace
}  // namespace tarvik::printer
