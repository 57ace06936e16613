// A job delivered in pieces reaches the target as the same job in one piece would.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "printer/delivery.h"
#include "support/fake_platform.h"

namespace tarvik::printer {
namespace {

using ::testing::ElementsAre;
using testing::FakePlatform;

// Takes a view so that pieces of a job can be passed without copying. The text must stay alive
// until the write returns.
std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The repeating alphabet makes lost, doubled or reordered pieces visible when the received bytes
// are compared.
std::string job_of(std::size_t size) {
  std::string job(size, 'x');
  for (std::size_t i = 0; i < size; ++i) job[i] = static_cast<char>('a' + i % 26);
  return job;
}

// Writes `job` in pieces of the given sizes (the last takes the rest) and finishes.
Status stream(const PrintTarget& target, const std::string& job, std::vector<std::size_t> pieces,
              FakePlatform& fake) {
  // The total length is given up front because errors count against the whole job, not the current
  // piece.
  auto s = open_raw_stream(target, job.size(), fake.platform);
  if (!s) return std::move(s).take_error();
  std::string_view rest = job;
  for (auto size : pieces) {
    // substr clamps a size that runs past the end, but remove_prefix does not, hence the min
    // below.
    auto written = (*s)->write(bytes_of(rest.substr(0, size)));
    // Returns without calling finish, so cleanup after a failed piece falls to the stream itself.
    if (!written) return written;
    rest.remove_prefix(std::min(size, rest.size()));
  }
  // Runs even when the pieces have used up the job, in which case the stream gets an empty write.
  auto written = (*s)->write(bytes_of(rest));
  if (!written) return written;
  return (*s)->finish();
}

TEST(SpoolerStream, OneDocumentManyWrites) {
  FakePlatform fake;
  fake.spooler.queues["Label Printer"] = {};
  std::string job = job_of(300);
  ASSERT_TRUE(stream(SpoolerTarget{"Label Printer"}, job, {100, 150}, fake).ok());
  EXPECT_THAT(fake.spooler.calls, ElementsAre("open Label Printer", "start_document", "start_page", "write 100",
                                              "write 150", "write 50", "end_page", "end_document", "close"));
  EXPECT_EQ(fake.spooler.queues["Label Printer"].received, job);
}

TEST(SpoolerStream, AShortWriteEndsTheJobAndNamesTheWholeLength) {
  FakePlatform fake;
  // Indexing also creates the queue. The first piece of 100 is accepted as 60, so the piece of 150
  // is not sent, and the text counts against the full 300.
  fake.spooler.queues["Label Printer"].written_override = 60;
  auto status = stream(SpoolerTarget{"Label Printer"}, job_of(300), {100, 150}, fake);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "Failed to write all raw bytes to printer 'Label Printer' (wrote 60/300 bytes).");
  EXPECT_THAT(fake.spooler.calls, ElementsAre("open Label Printer", "start_document", "start_page", "write 100",
                                              "end_page", "end_document", "close"));
}

TEST(SpoolerStream, AStreamDroppedUnfinishedStillEndsTheJob) {
  FakePlatform fake;
  fake.spooler.queues["Label Printer"] = {};
  {
    // Announces 10 bytes but writes 5 and skips finish. Leaving the inner scope destroys the
    // stream, which must end the page and the document and close the handle, or the job would stay
    // open in the spooler.
    auto s = open_raw_stream(SpoolerTarget{"Label Printer"}, 10, fake.platform);
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE((*s)->write(bytes_of("ABCDE")).ok());
  }
  EXPECT_THAT(fake.spooler.calls, ElementsAre("open Label Printer", "start_document", "start_page", "write 5",
                                              "end_page", "end_document", "close"));
}

TEST(TcpStream, SuccessiveSendsOnOneConnection) {
  FakePlatform fake;
  std::string job = job_of(1000);
  ASSERT_TRUE(stream(TcpTarget{"10.1.1.9", 9100}, job, {1, 499}, fake).ok());
  EXPECT_EQ(fake.network.connect_calls, std::vector<std::string>{"10.1.1.9:9100"});
  EXPECT_EQ(fake.network.last->sent, job);
  // One send per piece: 1, 499 and the remaining 500.
  EXPECT_EQ(fake.network.last->send_calls, 3);
  EXPECT_TRUE(fake.network.last->closed);
}

TEST(TcpStream, ASendErrorClosesAndRefusesMore) {
  FakePlatform fake;
  // Both outcomes are used up by one write: the first send takes 10 of the 30 bytes, and the send
  // for the other 20 fails.
  fake.network.send_script = {{10, false, std::nullopt}, {0, false, std::string("Broken pipe")}};
  auto s = open_raw_stream(TcpTarget{"10.1.1.9", 9100}, 30, fake.platform);
  ASSERT_TRUE(s.ok());
  auto first = (*s)->write(bytes_of(job_of(30)));
  ASSERT_FALSE(first.ok());
  EXPECT_EQ(first.error(), "Failed to send data: Broken pipe");
  // The stream still exists here, so the close comes from the failure and not from its
  // destruction.
  EXPECT_TRUE(fake.network.last->closed);
  EXPECT_FALSE((*s)->write(bytes_of("x")).ok());
}

TEST(SerialStream, ChunksOf128RunOnAcrossPieces) {
  FakePlatform fake;
  std::string job = job_of(300);
  // Piece ends don't flush a chunk. After 100 and 5 bytes nothing is full; the third piece brings
  // 205, which sends 128 and keeps 77. The last 95 make 172, giving another 128 and a tail of 44.
  ASSERT_TRUE(stream(SerialTarget{"/dev/ttyUSB0", 9600}, job, {100, 5, 100}, fake).ok());
  EXPECT_THAT(fake.serial.what(), ElementsAre("open", "dtr", "rts", "write", "write", "write", "flush", "close"));
  auto writes = fake.serial.writes();
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].size(), 128u);
  EXPECT_EQ(writes[1].size(), 128u);
  EXPECT_EQ(writes[2].size(), 44u);
  EXPECT_EQ(writes[0] + writes[1] + writes[2], job);
  const auto& ev = fake.serial.events;
  EXPECT_GE(ev[4].at - ev[3].at, std::chrono::milliseconds(20)) << "the pacing holds between pieces too";
}

TEST(SerialStream, AChunkFailureStopsTheStream) {
  FakePlatform fake;
  fake.serial.write_error = "Input/output error";
  // The baud rate of 0 and the remark are handled as in a one-piece delivery: the error below
  // names just /dev/rfcomm0.
  auto s = open_raw_stream(SerialTarget{"/dev/rfcomm0 (remark)", 0}, 300, fake.platform);
  ASSERT_TRUE(s.ok());
  EXPECT_TRUE((*s)->write(bytes_of(job_of(100))).ok()) << "held back until a chunk is full";
  // Brings the held bytes to 200, so the first chunk of 128 is tried and the port error surfaces
  // here, one write later than the data it concerns began.
  auto status = (*s)->write(bytes_of(job_of(100)));
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(),
            "Failed to send data to '/dev/rfcomm0': Input/output error. Check printer power and Bluetooth connection.");
  EXPECT_THAT(fake.serial.what(), ElementsAre("open", "dtr", "rts", "close"));
  // A failed stream stays failed: finish must not report success for a job that was cut off.
  EXPECT_FALSE((*s)->finish().ok());
}

}  // namespace
}  // namespace tarvik::printer
