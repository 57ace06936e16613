/*
 * Checks how print queue jobs are worded, written as JSON, listed and cleared, with a fake spooler
 * in place of a real one. The record tests pass raw job data through queue_job_from, which picks
 * the status text and the document name, and compare the dumped text. The listing tests put jobs
 * or failures into the fake's queues, call list_queue and read the log of spooler calls to see
 * what was asked and in which order. Each test that needs a spooler builds its own FakePlatform,
 * so queues and logs do not carry over.
 */
#include "printer/queue.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace tarvik::printer {
namespace {

using testing::FakePlatform;
namespace js = platform::job_status;

// The rows with several bits fix the order of the rules: printing beats error, error beats paused,
// and paused and paper out both beat retained. Bits without a rule fall through to the whole
// number in decimal, so deleting | spooling is 4 + 8 = 12, and the top bit must print as unsigned.
TEST(JobStatusText, FirstMatchingRuleWins) {
  struct Case {
    std::uint32_t status;
    const char* text;
  };
  const Case cases[] = {
      {0, "Queued / Pending"},
      {js::printing, "Printing"},
      {js::spooling | js::printing, "Printing"},  // 0x18
      {js::printing | js::error | js::paused, "Printing"},
      {js::error, "Error / Blocked"},
      {js::error | js::paused | js::paper_out, "Error / Blocked"},
      {js::paused, "Paused"},
      {js::paused | js::retained, "Paused"},
      {js::paper_out, "Paper Out"},
      {js::paper_out | js::retained, "Paper Out"},
      {js::retained, "Retained / Stuck"},  // 0x2000
      {js::deleting, "Status code: 4"},
      {js::spooling, "Status code: 8"},
      {js::deleting | js::spooling, "Status code: 12"},
      {0x80000000u, "Status code: 2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(job_status_text(c.status), c.text) << "status " << c.status;
}

TEST(QueueJobRecord, WritesKeysInOrderWithUnderscoreName) {
  QueueJob job = queue_job_from({7, std::string("Invoice 12"), js::paused, 3});
  EXPECT_EQ(to_json(job).dump(), R"j({"id":7,"document_name":"Invoice 12","status":"Paused","pages":3})j");
  EXPECT_EQ(to_json(std::vector<QueueJob>{}).dump(), "[]");
}

// Only a missing or empty name gets the fallback. The single space stays as it is, so the name is
// not trimmed.
TEST(QueueJobRecord, MissingOrEmptyDocumentNameIsLabelDocument) {
  EXPECT_EQ(queue_job_from({1, std::nullopt, 0, 1}).document_name, "Label Document");
  EXPECT_EQ(queue_job_from({1, std::string(), 0, 1}).document_name, "Label Document");
  EXPECT_EQ(queue_job_from({1, std::string(" "), 0, 1}).document_name, " ");
}

TEST(ListQueue, ListsInSpoolerOrderAndClosesThePrinter) {
  FakePlatform fake;
  // The ids run 11 then 4, so a list sorted by id would fail here.
  fake.spooler.queues["Label"].jobs = {{11, std::string("a"), 0, 1}, {4, std::string("b"), js::printing, 2}};
  auto jobs = list_queue("Label", fake.platform);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].id, 11u);
  EXPECT_EQ(jobs[0].status, "Queued / Pending");
  EXPECT_EQ(jobs[1].id, 4u);
  EXPECT_EQ(jobs[1].pages, 2u);
  EXPECT_EQ(fake.spooler.calls, (std::vector<std::string>{"open Label", "list_jobs 20", "close"}));
}

TEST(ListQueue, TwentyFiveJobsListTheFirstTwenty) {
  FakePlatform fake;
  for (std::uint32_t i = 1; i <= 25; ++i) fake.spooler.queues["Busy"].jobs.push_back({i, std::nullopt, 0, 1});
  auto jobs = list_queue("Busy", fake.platform);
  ASSERT_EQ(jobs.size(), 20u);
  EXPECT_EQ(jobs.front().id, 1u);
  EXPECT_EQ(jobs.back().id, 20u);
}

// A back end that ignores the cap must still not push the count past 20.
TEST(ListQueue, CapHoldsEvenWhenTheBackEndReturnsMore) {
  // The count passed to list_jobs is ignored and 30 default records come back, so list_queue has
  // to cut the result itself. The other overrides exist to make the class concrete.
  class Overfull : public platform::SpoolerPrinter {
   public:
    bool start_document(const std::string&, const std::string&) override { return false; }
    bool start_page() override { return false; }
    bool write(const std::uint8_t*, std::uint32_t, std::uint32_t&) override { return false; }
    bool end_page() override { return false; }
    Status end_document() override { return fail("refused"); }
    void close() override {}
    std::optional<std::vector<platform::SpoolerJobInfo>> list_jobs(std::uint32_t) override {
      return std::vector<platform::SpoolerJobInfo>(30);
    }
  };
  class OverfullSpooler : public testing::FakeSpooler {
   public:
    std::unique_ptr<platform::SpoolerPrinter> open_printer(const std::string&) override {
      return std::make_unique<Overfull>();
    }
  };
  OverfullSpooler spooler;
  FakePlatform fake;
  // The initializers follow the member order of Platform. The spooler is replaced here, while the
  // other eight back ends still come from the fake.
  platform::Platform p{spooler, fake.network, fake.serial, fake.bluetooth, fake.launcher, fake.data, fake.warnings, fake.fonts, fake.svg};
  EXPECT_EQ(list_queue("any", p).size(), 20u);
}

TEST(ListQueue, FailuresGiveAnEmptyList) {
  FakePlatform fake;
  fake.spooler.queues["Broken"].list_fails = true;
  fake.spooler.queues["Locked"].open_fails = true;
  // The queue holds a job, so an empty result can come from the failed listing and not from an
  // empty queue.
  fake.spooler.queues["Broken"].jobs = {{1, std::nullopt, 0, 1}};
  EXPECT_TRUE(list_queue("Unknown", fake.platform).empty());
  EXPECT_TRUE(list_queue("Locked", fake.platform).empty());
  EXPECT_TRUE(list_queue("Broken", fake.platform).empty());
  // The listing that failed still closed its printer.
  EXPECT_EQ(fake.spooler.calls.back(), "close");
}

TEST(ClearQueue, OutcomesBecomeTheirTexts) {
  using Kind = platform::QueueClearOutcome::Kind;
  struct Case {
    platform::QueueClearOutcome outcome;
    std::optional<std::string> error;
  };
  const Case cases[] = {
      {{Kind::cleared, ""}, std::nullopt},
      {{Kind::could_not_run, "No such file or directory"}, "Failed to execute queue clear: No such file or directory"},
      {{Kind::returned_error, "client-error-not-authorized"},
       "Queue clear returned error: client-error-not-authorized"},
  };
  for (const auto& c : cases) {
    // A new fake for each row keeps the cleared list down to this row's single call.
    FakePlatform fake;
    fake.spooler.clear_outcomes["Label"] = c.outcome;
    auto status = clear_queue("Label", fake.platform);
    EXPECT_EQ(fake.spooler.cleared, std::vector<std::string>{"Label"});
    if (c.error) {
      // ASSERT leaves the test here, so error() is not read from a status that succeeded.
      ASSERT_FALSE(status);
      EXPECT_EQ(status.error(), *c.error);
    } else {
      EXPECT_TRUE(status);
    }
  }
}

}  // namespace
}  // namespace tarvik::printer
