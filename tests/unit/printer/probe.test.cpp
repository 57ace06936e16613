/*
 * Checks what a connection probe reports for each kind of target: TCP, spooler queue and serial
 * port. A printer that cannot be reached is still a successful probe, with reachable false and the
 * reason in the error field; the probe itself fails for an address that is not one. The tests run
 * against a FakePlatform, which records connects, opens and line changes, so they also check that
 * the probe closes what it opened and, over TCP, sends nothing.
 */
#include "printer/probe.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace tarvik::printer {
namespace {

using testing::FakePlatform;

// Turns either outcome into one string. The prefix keeps a probe that failed apart from one that
// succeeded in reporting an unreachable printer.
std::string probe_json(const PrintTarget& target, FakePlatform& fake) {
  auto r = probe_printer_connection(target, fake.platform);
  if (!r) return "failed: " + r.error();
  return to_json(*r).dump();
}

TEST(ProbeTcp, ConnectedClosesAtOnceWithinTwoSeconds) {
  FakePlatform fake;
  EXPECT_EQ(probe_json(TcpTarget{"127.0.0.1", 9100}, fake),
            R"j({"reachable":true,"jobCount":0,"statusText":"TCP Printer connected at 127.0.0.1:9100","error":null})j");
  EXPECT_EQ(fake.network.connect_calls, std::vector<std::string>{"127.0.0.1:9100"});
  EXPECT_EQ(fake.network.connect_timeouts, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(2000)});
  // Stops here if no connection was made, since the next lines read through the pointer.
  ASSERT_TRUE(fake.network.last);
  EXPECT_TRUE(fake.network.last->closed);
  // A probe must leave the printer as it was, so not even an empty send is allowed.
  EXPECT_EQ(fake.network.last->send_calls, 0);
}

// The system's text is passed on unchanged in the error field, under one fixed status text.
TEST(ProbeTcp, ConnectFailureIsADiagnosticNotAnError) {
  for (const char* text : {"Connection refused", "connection timed out"}) {
    FakePlatform fake;
    fake.network.connect_error = text;
    EXPECT_EQ(probe_json(TcpTarget{"[::1]", 9}, fake),
              std::string(R"j({"reachable":false,"jobCount":0,"statusText":"TCP Connection Failed","error":")j") + text +
                  "\"}");
  }
}

TEST(ProbeTcp, AnAddressThatNamesNoPrinterIsTheOnlyFailure) {
  FakePlatform fake;
  EXPECT_EQ(probe_json(TcpTarget{"999.1.1.1", 9100}, fake), "failed: 999.1.1.1 is not an IP address or a host name");
  // The address is checked before the network is touched.
  EXPECT_TRUE(fake.network.connect_calls.empty());
}

TEST(ProbeTcp, HostNamesAreLookedUpAndAnUnknownOneIsUnreachable) {
  FakePlatform fake;
  fake.network.names["printer.local"] = {"10.0.0.9:0"};
  EXPECT_EQ(probe_json(TcpTarget{"printer.local", 9100}, fake),
            R"j({"reachable":true,"jobCount":0,"statusText":"TCP Printer connected at printer.local:9100","error":null})j");
  EXPECT_EQ(probe_json(TcpTarget{"gone.example.lan", 9100}, fake),
            R"j({"reachable":false,"jobCount":0,"statusText":"TCP Connection Failed","error":"Could not find the printer 'gone.example.lan'"})j");
  // One call for two probes: a name that is not found never gets as far as connecting.
  EXPECT_EQ(fake.network.connect_calls, std::vector<std::string>{"10.0.0.9:9100"});
}

// A queue that is empty, unknown or cannot be listed reports the same ready text with no jobs.
// Waiting jobs leave the printer reachable but fill the error field with advice. The count stops
// at 20, so 25 jobs are reported as 20.
TEST(ProbeSpooler, OutcomesFollowTheQueue) {
  struct Case {
    const char* printer;
    // Below zero, no queue is created in the fake at all, unlike 0, which creates an empty one.
    int jobs;
    bool listing_fails;
    const char* json;
  };
  const Case cases[] = {
      {"Label", 0, false, R"j({"reachable":true,"jobCount":0,"statusText":"Spooler Ready (0 queued jobs)","error":null})j"},
      {"Misspelt", -1, false,
       R"j({"reachable":true,"jobCount":0,"statusText":"Spooler Ready (0 queued jobs)","error":null})j"},
      {"Label", 5, true, R"j({"reachable":true,"jobCount":0,"statusText":"Spooler Ready (0 queued jobs)","error":null})j"},
      {"Label", 3, false,
       R"j({"reachable":true,"jobCount":3,"statusText":"Online with 3 pending/stuck print job(s)","error":"Queue has 3 job(s) waiting. Click 'Clear Queue' if printing is blocked."})j"},
      {"Label", 25, false,
       R"j({"reachable":true,"jobCount":20,"statusText":"Online with 20 pending/stuck print job(s)","error":"Queue has 20 job(s) waiting. Click 'Clear Queue' if printing is blocked."})j"},
  };
  for (const auto& c : cases) {
    // A new platform for each case, so that jobs do not add up in the shared queue name.
    FakePlatform fake;
    if (c.jobs >= 0) {
      auto& queue = fake.spooler.queues["Label"];
      queue.list_fails = c.listing_fails;
      for (int i = 0; i < c.jobs; ++i) queue.jobs.push_back({static_cast<std::uint32_t>(i + 1), std::nullopt, 0, 1});
    }
    EXPECT_EQ(probe_json(SpoolerTarget{c.printer}, fake), c.json) << c.printer << " " << c.jobs;
  }
}

// The port name is cut at the first space before opening, so a display text such as COM5
// (Bluetooth printer) opens COM5, while the status repeats the full text. A missing baud rate and
// a rate of 0 both become 9600.
TEST(ProbeSerial, OpenedPortNamesTheFullTextAndEffectiveBaud) {
  struct Case {
    SerialTarget target;
    const char* opened;
    std::uint32_t baud;
    const char* status;
  };
  const Case cases[] = {
      {{"COM5 (Bluetooth printer)", std::nullopt}, "COM5", 9600, "Port COM5 (Bluetooth printer) is OPEN & ready (Baud: 9600)"},
      {{"COM5", 0u}, "COM5", 9600, "Port COM5 is OPEN & ready (Baud: 9600)"},
      {{"/dev/ttyUSB0", 115200u}, "/dev/ttyUSB0", 115200, "Port /dev/ttyUSB0 is OPEN & ready (Baud: 115200)"},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    auto r = probe_printer_connection(c.target, fake.platform);
    ASSERT_TRUE(r);
    EXPECT_EQ(to_json(*r).dump(), std::string(R"j({"reachable":true,"jobCount":0,"statusText":")j") + c.status +
                                      R"j(","error":null})j");
    EXPECT_EQ(fake.serial.opened, std::vector<std::string>{c.opened});
    ASSERT_EQ(fake.serial.settings.size(), 1u);
    EXPECT_EQ(fake.serial.settings[0].baud_rate, c.baud);
    EXPECT_EQ(fake.serial.settings[0].timeout, std::chrono::milliseconds(2500));
    // The order matters: both modem lines are set while the port is open, and the port is closed
    // before the probe returns, leaving it free for a print.
    EXPECT_EQ(fake.serial.what(), (std::vector<std::string>{"open", "dtr", "rts", "close"}));
  }
}

// Setting DTR fails here, yet RTS is still tried, the port is closed and the printer counts as
// reachable.
TEST(ProbeSerial, ModemLineFailuresAreIgnored) {
  FakePlatform fake;
  fake.serial.dtr_fails = true;
  auto r = probe_printer_connection(SerialTarget{"COM3", 9600u}, fake.platform);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->reachable);
  EXPECT_EQ(fake.serial.what(), (std::vector<std::string>{"open", "dtr", "rts", "close"}));
}

// The error names COM7, the part that was really opened, not the whole display text.
TEST(ProbeSerial, PortThatWillNotOpenIsOfflineNamingTheBaseName) {
  FakePlatform fake;
  fake.serial.open_errors["COM7"] = "Device or resource busy";
  EXPECT_EQ(
      probe_json(SerialTarget{"COM7 (held by another program)", 19200u}, fake),
      R"j({"reachable":false,"jobCount":0,"statusText":"Bluetooth / Serial device offline","error":"Cannot open port 'COM7': Device or resource busy. Make sure the printer is turned on and paired."})j");
  // A failed open leaves no events, so no line is set and nothing is closed on a port that was
  // never held.
  EXPECT_TRUE(fake.serial.events.empty());
}

}  // namespace
}  // namespace tarvik::printer
