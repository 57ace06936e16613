/*
 * Checks which printer is picked from the devices found, and whether its queue is emptied
 * afterwards. The table test hands ready-made device lists to choose_device and passes the pick on
 * to clears_queue. The other tests fill the spooler, Bluetooth and serial parts of a FakePlatform
 * before calling auto_detect_printer, then compare the returned device and, where something was
 * found, the queue names the fake recorded as cleared. Each of them builds its own fake, so no
 * queue or port carries over.
 */
#include "printer/auto_detect.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace tarvik::printer {
namespace {

using testing::FakePlatform;

PrinterDevice device(const char* id, const char* type, bool likely, bool recommended, const char* category) {
  PrinterDevice d;
  d.id = id;
  d.device_type = type;
  d.is_likely_printer = likely;
  d.is_recommended = recommended;
  d.category = category;
  return d;
}

platform::SerialPortInfo serial_port(const char* name, platform::SerialPortType type) {
  platform::SerialPortInfo info;
  info.name = name;
  info.type = type;
  return info;
}

// In these cases rule 1 takes a recommended, likely spooler printer, rule 2 a recommended, likely
// port, rule 3 the first likely thermal device and rule 4 the first entry of the list. Clearing
// goes with rules 1 and 3, and only when the pick is a spooler printer.
TEST(ChooseDevice, RulesInOrderOverTheSortedList) {
  struct Case {
    const char* what;
    std::vector<PrinterDevice> devices;
    std::optional<std::string> id;
    // Not compared when no id is expected, so the 0 of the empty case is only a filler.
    int rule;
    bool clears;
  };
  const Case cases[] = {
      {"empty", {}, std::nullopt, 0, false},
      {"recommended spooler beats an earlier recommended port",
       {device("serial-A", "serial", true, true, "thermal"), device("spooler-B", "spooler", true, true, "thermal")},
       "spooler-B", 1, true},
      {"recommended port",
       {device("spooler-A", "spooler", true, false, "thermal"), device("serial-B", "serial", true, true, "thermal")},
       "serial-B", 2, false},
      {"recommended but not likely is skipped by rules 1 and 2",
       {device("spooler-A", "spooler", false, true, "thermal"), device("spooler-B", "spooler", true, false, "thermal")},
       "spooler-B", 3, true},
      {"rule 3 on a serial port clears nothing",
       {device("serial-A", "serial", true, false, "thermal"), device("spooler-B", "spooler", true, false, "thermal")},
       "serial-A", 3, false},
      {"likely but not thermal is not rule 3",
       {device("spooler-A", "spooler", true, false, "system"), device("spooler-B", "spooler", false, false, "thermal")},
       "spooler-A", 4, false},
      {"only a PDF writer", {device("spooler-PDF", "spooler", false, false, "system")}, "spooler-PDF", 4, false},
  };
  for (const auto& c : cases) {
    auto choice = choose_device(c.devices);
    // With no choice there is no index to look up, so the checks below must be skipped.
    if (!c.id) {
      EXPECT_FALSE(choice) << c.what;
      continue;
    }
    ASSERT_TRUE(choice) << c.what;
    // The choice holds a position in the list it was given, not a copy of the device, so it has
    // meaning only together with that same list.
    EXPECT_EQ(c.devices[choice->index].id, *c.id) << c.what;
    EXPECT_EQ(choice->rule, c.rule) << c.what;
    EXPECT_EQ(clears_queue(*choice, c.devices[choice->index]), c.clears) << c.what;
  }
}

TEST(AutoDetect, RecommendedSpoolerPrinterReturnedAsScannedAndItsQueueEmptied) {
  FakePlatform fake;
  fake.spooler.printers = {{"Office", "Office,HP,lpd://host", "", 1}, {"Zebra", "Zebra,ZPL,USB001", "", 0}};
  // Two waiting jobs, so that the clearing has something to remove and the scan something to
  // report.
  fake.spooler.queues["Zebra"].jobs = {{1, std::nullopt, 0, 1}, {2, std::nullopt, 0, 1}};
  auto chosen = auto_detect_printer(fake.platform);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->id, "spooler-Zebra");
  // Count and status date from the scan, which ran before the clearing: the device still says 2
  // jobs and "stuck" although the queue is empty by the end of the test.
  EXPECT_EQ(chosen->job_count, 2u);
  EXPECT_EQ(chosen->status, "stuck");
  EXPECT_EQ(fake.spooler.cleared, std::vector<std::string>{"Zebra"});
  EXPECT_TRUE(fake.spooler.queues["Zebra"].jobs.empty());
}

TEST(AutoDetect, ClearingFailureDoesNotChangeTheAnswer) {
  FakePlatform fake;
  fake.spooler.printers = {{"Zebra", "Zebra,ZPL,USB001", "", 0}};
  // The clearing is made to fail. The name still shows up in the cleared list below, which proves
  // that it was tried and its failure then ignored.
  fake.spooler.clear_outcomes["Zebra"] = {platform::QueueClearOutcome::Kind::could_not_run, "boom"};
  auto chosen = auto_detect_printer(fake.platform);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->id, "spooler-Zebra");
  EXPECT_EQ(fake.spooler.cleared, std::vector<std::string>{"Zebra"});
}

TEST(AutoDetect, BluetoothPrinterWithoutSpoolerClearsNothing) {
  FakePlatform fake;
  // The address 001122AABBCC ties the parts together: it stands in the paired device and again
  // inside the service entry, which names COM6. That is how the port gets the name "My Printer
  // (COM6)", while COM1 has no such entry.
  fake.bluetooth.paired = {{"001122AABBCC", platform::Bytes{'M', 'y', ' ', 'P', 'r', 'i', 'n', 't', 'e', 'r'}}};
  fake.bluetooth.service_entries = {
      {"{00001101-0000-1000-8000-00805F9B34FB}_LOCALMFG", {{"7&0&001122AABBCC_C0", std::string("COM6")}}}};
  fake.serial.ports = {serial_port("COM1", platform::SerialPortType::pci),
                       serial_port("COM6", platform::SerialPortType::bluetooth)};
  auto chosen = auto_detect_printer(fake.platform);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->id, "serial-COM6");
  EXPECT_EQ(chosen->name, "My Printer (COM6)");
  EXPECT_TRUE(fake.spooler.cleared.empty());
}

// Rule 3 on a spooler printer is reachable only when the recommendation went
// elsewhere; a keyword-matching virtual printer can be recommended but is not likely.
TEST(AutoDetect, RuleThreeSpoolerPrinterClearedByPrinterName) {
  FakePlatform fake;
  // "Label PDF" takes the recommendation but is not likely, so rules 1 and 2 pass it over and
  // "Star" is reached by rule 3.
  fake.spooler.printers = {{"Label PDF", "Label PDF,x,FILE:", "", 1}, {"Star", "Star,x,USB001", "", 0}};
  auto chosen = auto_detect_printer(fake.platform);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->id, "spooler-Star");
  EXPECT_EQ(chosen->name, "Star (USB)");  // the display name is not the queue's name
  // Without the recommendation the pick cannot have come from rule 1 or 2, so the clearing below
  // belongs to rule 3.
  EXPECT_FALSE(chosen->is_recommended);
  EXPECT_EQ(fake.spooler.cleared, std::vector<std::string>{"Star"});
}

TEST(AutoDetect, OnlyAPdfWriterIsReturnedWithoutClearing) {
  FakePlatform fake;
  // The only device is reached by rule 4, which hands it back but leaves its queue alone.
  fake.spooler.printers = {{"Microsoft Print to PDF", "Microsoft Print to PDF,x,PORTPROMPT:", "", 1}};
  auto chosen = auto_detect_printer(fake.platform);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->id, "spooler-Microsoft Print to PDF");
  EXPECT_TRUE(fake.spooler.cleared.empty());
}

TEST(AutoDetect, NothingFound) {
  FakePlatform fake;
  auto chosen = auto_detect_printer(fake.platform);
  // Finding nothing is a failure carrying a text for the user, not a success with an empty device.
  ASSERT_FALSE(chosen);
  EXPECT_EQ(chosen.error(), "No printer found. Please connect USB cable or turn on Bluetooth.");
}

}  // namespace
}  // namespace tarvik::printer
