/*
 * Runs deliver_raw against a FakePlatform and checks both sides of the result: the returned status
 * with its exact text, and what the fakes recorded. A test first sets up the fake (queues, names,
 * refusals, scripted errors), then delivers one job, then reads the fake's logs. The sections
 * follow the kind of target: spooler, TCP, serial. Error texts are compared whole, so a wording
 * change in delivery has to be made here too. The call logs are compared in order, which is how
 * cleanup after a failure is pinned down.
 */
#include "printer/delivery.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace tarvik::printer {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::FakePlatform;
using testing::FakeQueue;

// The span points into the string and owns nothing. A temporary made from a literal lives until
// the end of the full expression, so calling this inside the deliver_raw argument list is fine,
// but keeping the span in a variable would leave it dangling.
std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// ---- spooler ---------------------------------------------------------------

struct SpoolerCase {
  // Becomes the test name suffix through the lambda at the end of the suite, so it must be unique
  // and use just letters, digits and underscores.
  const char* name;
  FakeQueue queue;
  // When false the queue is not registered with the fake, so the open itself fails and the queue
  // field has no effect.
  bool known;
  // The exact spooler log, including the call that failed and the cleanup after it.
  std::vector<std::string> calls;
  const char* error;  // nullptr: success
};

class SpoolerDelivery : public ::testing::TestWithParam<SpoolerCase> {};

TEST_P(SpoolerDelivery, CallsInOrderAndReportsTheFailure) {
  const auto& c = GetParam();
  FakePlatform fake;
  if (c.known) fake.spooler.queues["Label Printer"] = c.queue;

  auto status = deliver_raw(SpoolerTarget{"Label Printer"}, bytes_of("ABCDE"), fake.platform);

  // Checked before the branch on purpose: a failed delivery must still have released what it had
  // started.
  EXPECT_THAT(fake.spooler.calls, ElementsAreArray(c.calls));
  if (c.error) {
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), c.error);
  } else {
    EXPECT_TRUE(status.ok()) << status.error();
    EXPECT_EQ(fake.spooler.queues["Label Printer"].received, "ABCDE");
    EXPECT_EQ(fake.spooler.queues["Label Printer"].document_name, "Tarvik Label Print");
    EXPECT_EQ(fake.spooler.queues["Label Printer"].data_type, "RAW");
  }
}

// Page, document and handle are closed in the reverse order of opening. The 5 is the length of
// "ABCDE", the job the parameterised test sends. Failed writes share this list because they skip
// none of the closing calls.
const std::vector<std::string> full_run = {"open Label Printer", "start_document", "start_page", "write 5",
                                           "end_page",           "end_document",   "close"};

// Cleanup undoes just the steps that succeeded. A refused document leads straight to close, a
// refused page adds end_document but not end_page, and a failed write runs all three closing
// calls. The count in the text is what the spooler accepted, so an override of 3 gives 3/5. A
// refusal at the end counts as 0/5, although the bytes were taken, and the spooler's own text is
// appended.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpoolerDelivery,
    ::testing::Values(
        SpoolerCase{"delivered", {}, true, full_run, nullptr},
        SpoolerCase{"unknown_printer",
                    {},
                    false,
                    {"open Label Printer"},
                    "Failed to open Windows printer 'Label Printer'. Check if it is plugged in and turned on."},
        SpoolerCase{"document_refused",
                    FakeQueue{.start_document_fails = true},
                    true,
                    {"open Label Printer", "start_document", "close"},
                    "Failed to start print job for 'Label Printer'."},
        SpoolerCase{"page_refused",
                    FakeQueue{.start_page_fails = true},
                    true,
                    {"open Label Printer", "start_document", "start_page", "end_document", "close"},
                    "Failed to start print page for 'Label Printer'."},
        SpoolerCase{"write_failed", FakeQueue{.write_fails = true}, true, full_run,
                    "Failed to write all raw bytes to printer 'Label Printer' (wrote 0/5 bytes)."},
        SpoolerCase{"partial_write", FakeQueue{.written_override = 3}, true, full_run,
                    "Failed to write all raw bytes to printer 'Label Printer' (wrote 3/5 bytes)."},
        // The spooler takes every byte, then refuses the job when it ends.
        SpoolerCase{"refused_at_its_end", FakeQueue{.end_document_error = "Forbidden"}, true, full_run,
                    "Failed to write all raw bytes to printer 'Label Printer' (wrote 0/5 bytes). Forbidden"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpoolerDelivery, TheMessageNamesThisSystemsSpooler) {
  struct Case {
    const platform::SystemWords& words;
    const char* error;
  };
  const Case cases[] = {
      {platform::windows_words, "Failed to open Windows printer 'Gone'. Check if it is plugged in and turned on."},
      {platform::linux_words, "Failed to open the CUPS queue 'Gone'. Check if it is plugged in and turned on."},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    // Built by hand because the system words must differ per case while the fakes stay the same.
    // The arguments go by position. The words are passed by address, so they must outlive the
    // platform. No queue named 'Gone' is registered, which makes the open fail.
    platform::Platform here{fake.spooler, fake.network, fake.serial,   fake.bluetooth, fake.launcher,
                            fake.data,    fake.warnings, fake.fonts, fake.svg,       &c.words};
    auto status = deliver_raw(SpoolerTarget{"Gone"}, bytes_of("X"), here);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), c.error);
  }
}

// An empty job is not cut short: it still makes one write of 0 bytes, and 0 accepted out of 0
// counts as complete.
TEST(SpoolerDeliveryEmpty, AnEmptyJobStartsAndEndsAndSucceeds) {
  FakePlatform fake;
  // Registers the queue with default behaviour; without this entry the open would fail.
  fake.spooler.queues["P"] = {};
  auto status = deliver_raw(SpoolerTarget{"P"}, {}, fake.platform);
  EXPECT_TRUE(status.ok());
  EXPECT_THAT(fake.spooler.calls,
              ElementsAre("open P", "start_document", "start_page", "write 0", "end_page", "end_document", "close"));
}

// ---- tcp -------------------------------------------------------------------

TEST(TcpDelivery, AddressesThatNameNoPrinterFailBeforeAnyLookupOrConnect) {
  for (const char* ip : {"999.1.1.1", "10.0.0", "printer..local", "-printer", "[zz::1]", "::1"}) {
    FakePlatform fake;
    auto status = deliver_raw(TcpTarget{ip, 9100}, bytes_of("X"), fake.platform);
    ASSERT_FALSE(status.ok()) << ip;
    std::string expected = std::string(ip) == "::1" ? "An IPv6 address goes in brackets: [::1]"
                                                     : std::string(ip) + " is not an IP address or a host name";
    EXPECT_EQ(status.error(), expected);
    // Both logs must be empty, which proves the address is checked before the network is touched.
    EXPECT_TRUE(fake.network.resolve_calls.empty()) << ip;
    EXPECT_TRUE(fake.network.connect_calls.empty()) << ip;
  }
}

TEST(TcpDelivery, HostNamesAreResolvedAndTheFirstAddressThatConnectsGetsTheJob) {
  FakePlatform fake;
  fake.network.names["printer.local"] = {"10.0.0.8:0", "10.0.0.9:0"};
  fake.network.refusing["10.0.0.8:9100"] = "Connection refused";
  auto status = deliver_raw(TcpTarget{"printer.local", 9100}, bytes_of("JOB"), fake.platform);
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_THAT(fake.network.resolve_calls, ElementsAre("printer.local"));
  // The order follows the lookup result, and the second address is tried just because the first
  // refused.
  EXPECT_THAT(fake.network.connect_calls, ElementsAre("10.0.0.8:9100", "10.0.0.9:9100"));
  EXPECT_EQ(fake.network.last->sent, "JOB");
}

TEST(TcpDelivery, HostNameFailuresSayWhatWasNotFoundOrReached) {
  struct Case {
    const char* name;
    const char* host;
    bool resolves;
    const char* error;
    // False for the .invalid name: that ending is reserved and can't resolve, so delivery gives
    // the same "Could not find" text without a lookup.
    bool asked;  // whether the system's lookup was asked
  };
  const Case cases[] = {
      {"unknown name", "zebra-dock-3.example.lan", false, "Could not find the printer 'zebra-dock-3.example.lan'", true},
      {"reserved .invalid name", "printer.invalid", false, "Could not find the printer 'printer.invalid'", false},
      {"every address refuses", "printer.local", true,
       "Failed to connect to printer at printer.local:9100: Connection refused", true},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    if (c.resolves) {
      // One IPv4 and one IPv6 result, both refusing. The IPv6 address keeps its brackets when the
      // port is put in. The error then names the host and port as given in the target, not the
      // addresses tried.
      fake.network.names[c.host] = {"10.0.0.8:0", "[fd00::8]:0"};
      fake.network.refusing["10.0.0.8:9100"] = "Connection refused";
      fake.network.refusing["[fd00::8]:9100"] = "Connection refused";
    }
    auto status = deliver_raw(TcpTarget{c.host, 9100}, bytes_of("X"), fake.platform);
    ASSERT_FALSE(status.ok()) << c.name;
    EXPECT_EQ(status.error(), c.error) << c.name;
    EXPECT_EQ(fake.network.resolve_calls.size(), c.asked ? 1u : 0u) << c.name;
  }
}

TEST(TcpDelivery, AllAddressesOfANameShareOneTimeOut) {
  FakePlatform fake;
  fake.network.names["printer.local"] = {"10.0.0.8:0", "10.0.0.9:0"};
  fake.network.refusing["10.0.0.8:9100"] = "connection timed out";
  auto status = deliver_raw(TcpTarget{"printer.local", 9100}, bytes_of("X"), fake.platform);
  ASSERT_TRUE(status.ok()) << status.error();
  ASSERT_EQ(fake.network.connect_timeouts.size(), 2u);
  EXPECT_EQ(fake.network.connect_timeouts[0], std::chrono::milliseconds(5000));
  // The second attempt gets what is left of the 5000 ms. How much that is depends on the time
  // already spent, so just the upper bound can be checked. With a fresh time-out per address, a
  // name with many dead addresses would block for a multiple of it.
  EXPECT_LE(fake.network.connect_timeouts[1], std::chrono::milliseconds(5000));
}

TEST(TcpDelivery, ConnectFailureNamesTheAddressAndTheSystemText) {
  FakePlatform fake;
  fake.network.connect_error = "connection timed out";
  auto status = deliver_raw(TcpTarget{"10.0.0.9", 9100}, bytes_of("X"), fake.platform);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "Failed to connect to printer at 10.0.0.9:9100: connection timed out");
  // A single entry shows that a literal address is tried once, with the full time-out.
  EXPECT_THAT(fake.network.connect_timeouts, ElementsAre(std::chrono::milliseconds(5000)));
}

struct SendCase {
  const char* name;
  // What successive sends report: bytes accepted, whether the send was interrupted, and an error
  // text. Once the script runs out the fake takes the rest, so an empty script means one whole
  // send.
  std::vector<platform::SendOutcome> script;
  // The bytes that got through before the loop ended, including those sent ahead of a failure.
  const char* sent;
  const char* error;
};

class TcpSendLoop : public ::testing::TestWithParam<SendCase> {};

TEST_P(TcpSendLoop, SendsEverythingOrStopsWithTheText) {
  const auto& c = GetParam();
  FakePlatform fake;
  fake.network.send_script = c.script;
  auto status = deliver_raw(TcpTarget{"127.0.0.1", 9100}, bytes_of("ABCDEFGH"), fake.platform);
  // Must stop the test here, as the next lines dereference the connection.
  ASSERT_TRUE(fake.network.last);
  EXPECT_EQ(fake.network.last->sent, c.sent);
  EXPECT_TRUE(fake.network.last->closed) << "the socket is closed on every path";
  if (c.error) {
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), c.error);
  } else {
    EXPECT_TRUE(status.ok()) << status.error();
  }
}

// With partial sends, 3 and then 2 bytes go out and the remaining "FGH" follows from offset 5. An
// interrupted send moves nothing and is tried again from the same offset. Zero bytes accepted
// without an interruption is an error, since repeating it could loop for ever: after 4 bytes the
// job stops at "ABCD".
INSTANTIATE_TEST_SUITE_P(
    Cases, TcpSendLoop,
    ::testing::Values(
        SendCase{"whole", {}, "ABCDEFGH", nullptr},
        SendCase{"partial_sends_advance", {{3, false, {}}, {2, false, {}}}, "ABCDEFGH", nullptr},
        SendCase{"interrupted_send_is_repeated", {{0, true, {}}, {8, false, {}}}, "ABCDEFGH", nullptr},
        SendCase{"zero_accepted", {{4, false, {}}, {0, false, {}}}, "ABCD",
                 "Failed to send data: failed to write whole buffer"},
        SendCase{"send_error", {{0, false, std::string("Broken pipe")}}, "", "Failed to send data: Broken pipe"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the spooler, which gets a write of 0 bytes, the socket sees no send at all. The address
// is also the accepted counterpart of the bare ::1 rejected above.
TEST(TcpDelivery, AnEmptyBufferConnectsAndClosesWithoutSending) {
  FakePlatform fake;
  auto status = deliver_raw(TcpTarget{"[::1]", 9100}, {}, fake.platform);
  EXPECT_TRUE(status.ok());
  ASSERT_TRUE(fake.network.last);
  EXPECT_EQ(fake.network.last->send_calls, 0);
  EXPECT_TRUE(fake.network.last->closed);
}

// ---- serial ----------------------------------------------------------------

TEST(SerialDelivery, OpensTheBasePortAtTheEffectiveBaudRate) {
  struct Case {
    SerialTarget target;
    std::string port;
    std::uint32_t baud;
  };
  // A missing baud rate and a rate of 0 both mean 9600. The port name is cut at the first space,
  // so "COM7 (Bluetooth printer)" opens COM7, while a tab stays part of the name and the cut comes
  // at the space after "(tab".
  for (const auto& c : std::vector<Case>{
           {{"/dev/ttyUSB0", std::nullopt}, "/dev/ttyUSB0", 9600},
           {{"/dev/ttyUSB0", 0}, "/dev/ttyUSB0", 9600},
           {{"/dev/ttyUSB0", 115200}, "/dev/ttyUSB0", 115200},
           {{"COM7 (Bluetooth printer)", std::nullopt}, "COM7", 9600},
           {{"COM7\t(tab is no separator)", 19200}, "COM7\t(tab", 19200},
       }) {
    FakePlatform fake;
    EXPECT_TRUE(deliver_raw(c.target, {}, fake.platform).ok());
    // Has to hold before settings[0] is read below.
    ASSERT_THAT(fake.serial.opened, ElementsAre(c.port));
    EXPECT_EQ(fake.serial.settings[0].baud_rate, c.baud);
    EXPECT_EQ(fake.serial.settings[0].timeout, std::chrono::milliseconds(8000));
  }
}

// The remark after the port name is dropped from the message, and the rate shown is the effective
// 9600, not the 0 that was passed. The system's text goes in verbatim, with its own full stop.
TEST(SerialDelivery, OpenFailureNamesTheBasePortOnly) {
  FakePlatform fake;
  fake.serial.open_errors["COM7"] = "Access is denied.";
  auto status = deliver_raw(SerialTarget{"COM7 (Printer)", 0}, bytes_of("X"), fake.platform);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(),
            "Failed to open port 'COM7' at 9600 baud: Access is denied.. Make sure the printer is turned ON and "
            "within Bluetooth range.");
}

TEST(SerialDelivery, ChunksOf128WithPacing) {
  FakePlatform fake;
  fake.serial.dtr_fails = true;  // ignored
  std::string job(300, 'x');
  // A running alphabet rather than one repeated letter, so lost or swapped chunks show up. As 128
  // is not a multiple of 26, the three chunks start with different letters: a, y and w.
  for (std::size_t i = 0; i < job.size(); ++i) job[i] = static_cast<char>('a' + i % 26);

  auto start = testing::Clock::now();
  auto status = deliver_raw(SerialTarget{"/dev/ttyS0", 9600}, bytes_of(job), fake.platform);
  auto end = testing::Clock::now();
  ASSERT_TRUE(status.ok()) << status.error();

  // The failed DTR call neither stops the job nor skips RTS. The 300 bytes go out as 128, 128 and
  // 44.
  EXPECT_THAT(fake.serial.what(), ElementsAre("open", "dtr", "rts", "write", "write", "write", "flush", "close"));
  auto writes = fake.serial.writes();
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].size(), 128u);
  EXPECT_EQ(writes[1].size(), 128u);
  EXPECT_EQ(writes[2].size(), 44u);
  EXPECT_EQ(writes[0] + writes[1] + writes[2], job);

  using std::chrono::milliseconds;
  const auto& ev = fake.serial.events;
  // Indexes follow the event list above: 2 is rts, 3 to 5 are the writes, 6 is the flush. The
  // checks are lower bounds, since a busy machine may sleep longer than asked.
  auto gap = [&](std::size_t a, std::size_t b) { return ev[b].at - ev[a].at; };
  EXPECT_GE(gap(2, 3), milliseconds(50)) << "settle after the modem lines";
  EXPECT_GE(gap(3, 4), milliseconds(20));
  EXPECT_GE(gap(4, 5), milliseconds(20));
  EXPECT_GE(gap(5, 6), milliseconds(20)) << "the last chunk is followed by a pause too";
  // Measured up to the return of deliver_raw, so the caller can't go on before the pause is over.
  EXPECT_GE(end - ev[6].at, milliseconds(100)) << "settle after the flush";
}

TEST(SerialDelivery, AWriteFailureStopsFurtherChunks) {
  FakePlatform fake;
  fake.serial.write_error = "Input/output error";
  auto status = deliver_raw(SerialTarget{"/dev/rfcomm0", 9600}, bytes_of(std::string(300, 'x')), fake.platform);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(),
            "Failed to send data to '/dev/rfcomm0': Input/output error. Check printer power and Bluetooth connection.");
  // The fake logs no event for a failed write. There is no flush either, but the port is still
  // closed.
  EXPECT_THAT(fake.serial.what(), ElementsAre("open", "dtr", "rts", "close"));
}

TEST(SerialDelivery, FlushFailure) {
  FakePlatform fake;
  fake.serial.flush_error = "Device not configured";
  auto status = deliver_raw(SerialTarget{"/dev/ttyUSB1", 9600}, bytes_of("A"), fake.platform);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "Failed to flush port '/dev/ttyUSB1': Device not configured");
  // A failed flush comes after the data was written, and the port must be closed even then.
  EXPECT_EQ(fake.serial.what().back(), "close");
}

TEST(SerialDelivery, AnEmptyJobOpensFlushesAndSucceeds) {
  FakePlatform fake;
  EXPECT_TRUE(deliver_raw(SerialTarget{"/dev/ttyUSB1", 9600}, {}, fake.platform).ok());
  // No write for an empty job, yet the port is still set up and flushed, so a port that can't be
  // opened is reported.
  EXPECT_THAT(fake.serial.what(), ElementsAre("open", "dtr", "rts", "flush", "close"));
}

}  // namespace
}  // namespace tarvik::printer
