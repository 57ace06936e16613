/*
 * Checks the status query sent to a printer: three bytes go out, at most one comes back, and its
 * bits become words. The same query is run over TCP and over a serial port, with fakes that record
 * connections, writes, reads and closing. No answer is a normal result with a null byte, while a
 * failed connect, write or read is an error. Several tests run deliver_raw against the same
 * failure and expect the same message, so the wording of both paths has to change together. A
 * spooler queue is turned down before it is opened.
 */
#include "printer/status.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "printer/delivery.h"
#include "support/fake_platform.h"

namespace tarvik::printer {
namespace {

using ::testing::ElementsAre;
using testing::FakePlatform;
using namespace std::chrono_literals;

// Folds success and failure into one string, so a single comparison covers both; the prefix keeps
// an error text from passing as a record.
std::string status_json(const PrintTarget& target, FakePlatform& fake) {
  auto r = query_printer_status(target, fake.platform);
  if (!r) return "failed: " + r.error();
  return to_json(*r).dump();
}

// The words follow the bits from lowest to highest. 0xA2 is 0x80 + 0x20 + 0x02 and reads "paper
// jam, printing, other error". Bit 0x40 has no word and is given by its value, still in its place
// between 0x20 and 0x80.
TEST(PrinterStatusWords, EveryBitInBitOrder) {
  struct Case {
    std::uint8_t byte;
    const char* words;
  };
  const Case cases[] = {
      {0x00, "ready"},
      {0x01, "head open"},
      {0x02, "paper jam"},
      {0x04, "out of paper"},
      {0x08, "out of ribbon"},
      {0x10, "paused"},
      {0x20, "printing"},
      {0x80, "other error"},
      {0x40, "unknown status bit 0x40"},
      {0x05, "head open, out of paper"},
      {0xA2, "paper jam, printing, other error"},
      {0xFF,
       "head open, paper jam, out of paper, out of ribbon, paused, printing, unknown status bit 0x40, other error"},
  };
  for (const auto& c : cases) EXPECT_EQ(status_words(c.byte), c.words) << int(c.byte);
}

TEST(PrinterStatusTcp, SendsTheQueryThenReadsOneByteWithinASecond) {
  FakePlatform fake;
  // The explicit length 2 keeps the zero byte, at which a plain literal would end. The first byte
  // is 0x24 = 36 = 0x20 + 0x04, hence printing and out of paper.
  fake.network.answer = std::string("\x24\x00", 2);  // the second byte is left unread
  EXPECT_EQ(status_json(TcpTarget{"192.168.1.50", 9100}, fake), R"({"byte":36,"text":"out of paper, printing"})");
  EXPECT_EQ(fake.network.connect_calls, std::vector<std::string>{"192.168.1.50:9100"});
  EXPECT_EQ(fake.network.connect_timeouts, std::vector<std::chrono::milliseconds>{2000ms});
  ASSERT_TRUE(fake.network.last);
  EXPECT_EQ(fake.network.last->sent, "\x1b!?");
  ASSERT_EQ(fake.network.last->reads.size(), 1u);
  EXPECT_EQ(fake.network.last->reads[0].max_bytes, 1u);
  EXPECT_EQ(fake.network.last->reads[0].timeout, 1000ms);
  // The three bytes are ESC, "!" and "?".
  EXPECT_EQ(fake.network.last->reads[0].sent_before, 3u) << "the answer is waited for after the whole query";
  EXPECT_TRUE(fake.network.last->closed);
}

TEST(PrinterStatusTcp, ReadyAndNoAnswer) {
  FakePlatform ready;
  // One zero byte is an answer and means ready. Written as the literal "\0" it would become an
  // empty string, which is the silent case below.
  ready.network.answer = std::string(1, '\0');
  EXPECT_EQ(status_json(TcpTarget{"10.0.0.2", 9100}, ready), R"({"byte":0,"text":"ready"})");
  FakePlatform silent;  // nothing within the time-out (or the printer closed)
  EXPECT_EQ(status_json(TcpTarget{"10.0.0.2", 9100}, silent), R"({"byte":null,"text":"no status answer"})");
  EXPECT_TRUE(silent.network.last->closed);
}

// A printer that cannot be reached reads as it does when printing to it.
TEST(PrinterStatusTcp, FailuresReadAsDeliveryTheirs) {
  struct Case {
    const char* name;
    TcpTarget target;
    std::optional<std::string> connect_error;
    std::optional<platform::SendOutcome> send;
    const char* error;
  };
  const Case cases[] = {
      {"unknown host name", {"printer.local", 9100}, {}, {}, "Could not find the printer 'printer.local'"},
      {"not an address", {"999.1.1.1", 9100}, {}, {}, "999.1.1.1 is not an IP address or a host name"},
      {"refused", {"10.0.0.9", 9100}, "Connection refused", {},
       "Failed to connect to printer at 10.0.0.9:9100: Connection refused"},
      {"send fails", {"10.0.0.9", 9100}, {}, platform::SendOutcome{0, false, "Broken pipe"},
       "Failed to send data: Broken pipe"},
  };
  for (const auto& c : cases) {
    // Two fakes with the same script keep the status query and the delivery apart, so neither uses
    // up the other's scripted send or mixes into its log.
    FakePlatform asked, printed;
    for (FakePlatform* f : {&asked, &printed}) {
      f->network.connect_error = c.connect_error;
      if (c.send) f->network.send_script = {*c.send};
    }
    EXPECT_EQ(status_json(c.target, asked), std::string("failed: ") + c.error) << c.name;
    // One byte is enough to make delivery send something, which the row with the failing send
    // needs.
    const std::uint8_t job[] = {'X'};
    auto delivered = deliver_raw(c.target, job, printed.platform);
    ASSERT_FALSE(delivered.ok()) << c.name;
    EXPECT_EQ(delivered.error(), c.error) << c.name;
    // A row that fails before connecting may have no connection to look at. Where there is one, no
    // answer may have been waited for after the failure.
    if (asked.network.last) {
      EXPECT_TRUE(asked.network.last->reads.empty()) << c.name;
    }
  }
}

// A read error is reported as a failure with the address, unlike silence, which gives a record
// with a null byte.
TEST(PrinterStatusTcp, AFailedReadNamesThePrinter) {
  FakePlatform fake;
  fake.network.read_error = "Connection reset by peer";
  EXPECT_EQ(status_json(TcpTarget{"10.0.0.9", 9100}, fake),
            "failed: Failed to read the status of the printer at 10.0.0.9:9100: Connection reset by peer");
  EXPECT_TRUE(fake.network.last->closed);
}

TEST(PrinterStatusSerial, OpensTheBasePortRaisesTheLinesAndReadsAfterTheQuery) {
  FakePlatform fake;
  fake.serial.answer = "\x10";
  // The text after the device path is a label for people and has to be cut off before the port is
  // opened.
  EXPECT_EQ(status_json(SerialTarget{"/dev/rfcomm0 (Bluetooth printer)", 115200}, fake),
            R"({"byte":16,"text":"paused"})");
  EXPECT_THAT(fake.serial.opened, ElementsAre("/dev/rfcomm0"));
  EXPECT_EQ(fake.serial.settings[0].baud_rate, 115200u);
  EXPECT_THAT(fake.serial.what(), ElementsAre("open", "dtr", "rts", "write", "read", "close"));
  EXPECT_THAT(fake.serial.writes(), ElementsAre("\x1b!?"));
  // Counting from 0, event 4 is the read in the sequence checked above.
  const auto& read = fake.serial.events[4];
  EXPECT_EQ(read.max_bytes, 1u);
  EXPECT_EQ(read.timeout, 1000ms);
}

TEST(PrinterStatusSerial, NoAnswerAndFailures) {
  FakePlatform silent;
  EXPECT_EQ(status_json(SerialTarget{"/dev/ttyUSB0", std::nullopt}, silent),
            R"({"byte":null,"text":"no status answer"})");
  // With no baud rate in the target, the port is opened at 9600.
  EXPECT_EQ(silent.serial.settings[0].baud_rate, 9600u);

  FakePlatform closed;
  closed.serial.open_errors["/dev/ttyUSB0"] = "No such file or directory";
  std::string open_error = status_json(SerialTarget{"/dev/ttyUSB0", 9600}, closed);
  // The empty job does not matter, since opening the port fails before there is anything to write.
  auto delivered = deliver_raw(SerialTarget{"/dev/ttyUSB0", 9600}, {}, closed.platform);
  EXPECT_EQ(open_error, "failed: " + delivered.error());
  EXPECT_EQ(open_error,
            "failed: Failed to open port '/dev/ttyUSB0' at 9600 baud: No such file or directory. Make sure the "
            "printer is turned ON and within Bluetooth range.");

  FakePlatform unwritable;
  unwritable.serial.write_error = "Input/output error";
  EXPECT_EQ(status_json(SerialTarget{"/dev/rfcomm1", 9600}, unwritable),
            "failed: Failed to send data to '/dev/rfcomm1': Input/output error. Check printer power and Bluetooth "
            "connection.");
  // The fake logs no "write" for one that failed, so "close" comes straight after the lines are
  // raised.
  EXPECT_THAT(unwritable.serial.what(), ElementsAre("open", "dtr", "rts", "close")) << "no read after a failed write";

  FakePlatform unreadable;
  unreadable.serial.read_error = "Input/output error";
  EXPECT_EQ(status_json(SerialTarget{"/dev/rfcomm1", 9600}, unreadable),
            "failed: Failed to read the status from '/dev/rfcomm1': Input/output error");
  EXPECT_EQ(unreadable.serial.what().back(), "close");
}

TEST(PrinterStatusSpooler, AQueueIsRefusedWithoutTouchingIt) {
  FakePlatform fake;
  // Naming the queue creates it, so the refusal cannot be put down to an unknown queue.
  fake.spooler.queues["Label"];
  EXPECT_EQ(status_json(SpoolerTarget{"Label"}, fake),
            "failed: The printer status can only be asked of a TCP or serial printer; the queue 'Label' passes no "
            "answer back.");
  EXPECT_TRUE(fake.spooler.calls.empty());
}

}  // namespace
}  // namespace tarvik::printer
