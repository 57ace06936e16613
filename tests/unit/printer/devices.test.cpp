/*
 * Follows a printer device from raw text to its place in the final list. The first tests hand
 * made-up values to one step at a time: keyword matching, the JSON record, the choice of the
 * recommended printer and the sort. The last three fill the spooler and serial lists of a
 * FakePlatform and run list_printer_devices over them, so they also cover how those steps combine.
 * Much of the file is about order, because the position of a device in the list is part of the
 * expected result.
 */
#include "printer/devices.h"

#include <gtest/gtest.h>

#include "printer/spooler_devices.h"
#include "support/fake_platform.h"

namespace tarvik::printer {
namespace {

using testing::FakePlatform;

TEST(Keywords, ListsInOrder) {
  EXPECT_EQ(spooler_keywords.front(), "label");
  EXPECT_EQ(spooler_keywords.back(), "d100");
  EXPECT_EQ(port_name_keywords.front(), "print");
  EXPECT_EQ(port_name_keywords.back(), "bluetooth");
  // Apart from the ends, the two lists are the same words in the same order.
  for (std::size_t i = 0; i + 1 < spooler_keywords.size(); ++i) {
    // The shift by one comes from "print" standing in front of the port list: spooler word 0,
    // "label", is compared with port word 1. The loop stops before "d100", which has no partner
    // there.
    EXPECT_EQ(spooler_keywords[i], port_name_keywords[i + 1]) << i;
  }
}

// Both matchers get the same text, so a row with differing flags shows that a word at the end of
// one list decided it.
TEST(Keywords, SubstringTestsOverUnicodeLowerCase) {
  struct Case {
    const char* text;
    bool spooler;
    bool port;
  };
  const Case cases[] = {
      {"Zebra ZD420", true, true},
      {"HP LaserJet 400 M401", false, false},
      {"Office copier in the position by the door", true, true},  // "pos" inside "position"
      {"Microsoft Print to PDF", false, true},                     // "print" is a port keyword only
      {"Bluetooth Device", false, true},
      {"XP-D100", true, false},                                    // "d100" is a spooler keyword only
      {"STAR TSP143", true, true},
      {"Godex", true, true},
      {"", false, false},
      {"ЭТИКЕТКА LABEL ПРИНТЕР", true, true},  // ASCII keyword among Cyrillic
      {"ÉTIQUETTE", false, false},
      {"ＬＡＢＥＬ", false, false},  // full-width letters stay full-width
      {"TARVI\u212A", true, true},   // KELVIN SIGN lower-cases to an ASCII k
      {"TARV\u0130K", false, false}, // dotted capital I becomes i + combining dot, breaking "tarvik"
      {"POS\u0130T\u0130ON", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matches_spooler_keywords(c.text), c.spooler) << c.text;
    EXPECT_EQ(is_likely_printer_name(c.text), c.port) << c.text;
  }
}

// Comparing the dumped text pins the key order as well as the values. Optional fields that are not
// set must appear as null, not be left out.
TEST(PrinterDeviceRecord, AllElevenKeysInOrderWithNulls) {
  PrinterDevice device;
  device.id = "serial-COM3";
  device.name = "COM3 (serial)";
  device.detail = "Serial Port";
  device.device_type = "serial";
  device.port_name = "COM3";
  device.category = "other";
  device.status = "ready";
  EXPECT_EQ(to_json(device).dump(),
            R"j({"id":"serial-COM3","name":"COM3 (serial)","detail":"Serial Port","deviceType":"serial",)j"
            R"j("isLikelyPrinter":false,"portName":"COM3","printerName":null,"jobCount":null,)j"
            R"j("isRecommended":false,"category":"other","status":"ready"})j");
  // The reverse of the first half: a cleared port name turns to null, and a job count of 0 stays a
  // number, since zero jobs is different from an unknown count.
  device.port_name.reset();
  device.printer_name = "P";
  device.job_count = 0;
  auto json = to_json(device);
  EXPECT_TRUE(json["portName"].is_null());
  EXPECT_EQ(json["printerName"], "P");
  EXPECT_TRUE(json["jobCount"].is_number_unsigned());
  // An empty list must come out as an array, not as null.
  EXPECT_EQ(to_json(std::vector<PrinterDevice>{}).dump(), "[]");
}

SpoolerEntry entry(const char* name, bool match, bool is_default) {
  SpoolerEntry e;
  e.name = name;
  e.keyword_match = match;
  e.is_default = is_default;
  return e;
}

// An entry that both matches and is the default wins; failing that, the first match in list order;
// failing that, nothing. With A matching and B matching as default the answer is B, although A
// comes first.
TEST(RecommendedSpoolerPrinter, DefaultMatchFirstThenFirstMatch) {
  struct Case {
    const char* what;
    std::vector<SpoolerEntry> entries;
    std::optional<std::string> recommended;
  };
  const Case cases[] = {
      {"none", {}, std::nullopt},
      {"no match", {entry("A", false, true), entry("B", false, false)}, std::nullopt},
      {"first match", {entry("A", false, true), entry("B", true, false), entry("C", true, false)}, "B"},
      {"default bit on the second match", {entry("A", true, false), entry("B", true, true)}, "B"},
      {"default without a match does not count", {entry("A", false, true), entry("B", true, false)}, "B"},
      {"first of two matching defaults", {entry("A", true, true), entry("B", true, true)}, "A"},
  };
  for (const auto& c : cases) EXPECT_EQ(recommended_spooler_printer(c.entries), c.recommended) << c.what;
}

// Sets the three sort keys, plus an id to recognise the device by after sorting.
PrinterDevice ranked(const char* id, bool recommended, bool likely, const char* category) {
  PrinterDevice d;
  d.id = id;
  d.is_recommended = recommended;
  d.is_likely_printer = likely;
  d.category = category;
  return d;
}

std::vector<std::string> ids(const std::vector<PrinterDevice>& devices) {
  std::vector<std::string> out;
  for (const auto& d : devices) out.push_back(d.id);
  return out;
}

// Recommended outranks likely, which outranks the thermal category: "recommended-odd" is neither
// likely nor thermal, yet precedes "likely-thermal". "system" and "other" rank equal, so other-1,
// system, other-2 keep their input order. This needs a stable sort. recommended-2 is put in before
// recommended-1 so that sorting by id would fail.
TEST(SortDevices, ThreeKeysTrueFirstAndTiesKeepTheirOrder) {
  std::vector<PrinterDevice> devices = {
      ranked("other-1", false, false, "other"),    ranked("system", false, false, "system"),
      ranked("thermal", false, false, "thermal"),  ranked("likely-system", false, true, "system"),
      ranked("other-2", false, false, "other"),    ranked("recommended-2", true, true, "thermal"),
      ranked("likely-thermal", false, true, "thermal"), ranked("recommended-1", true, true, "thermal"),
      ranked("recommended-odd", true, false, "other"),
  };
  sort_devices(devices);
  EXPECT_EQ(ids(devices), (std::vector<std::string>{"recommended-2", "recommended-1", "recommended-odd",
                                                      "likely-thermal", "likely-system", "thermal", "other-1",
                                                      "system", "other-2"}));
}

platform::SerialPortInfo serial_port(const char* name, platform::SerialPortType type) {
  platform::SerialPortInfo info;
  info.name = name;
  info.type = type;
  return info;
}

// The PDF writer is listed first and must end up second. Its name contains "print", which
// is_likely_printer accepts, yet its flag is false: spooler queues are not judged by the port
// keywords.
TEST(ListPrinterDevices, LabelPrinterAheadOfPdfWriter) {
  FakePlatform fake;
  fake.spooler.printers = {{"Microsoft Print to PDF", "Microsoft Print to PDF,Microsoft Print To PDF,PORTPROMPT:", "", 0},
                           {"Label Printer", "Label Printer,Generic,USB002", "", 0}};
  auto devices = list_printer_devices(fake.platform);
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].id, "spooler-Label Printer");
  EXPECT_TRUE(devices[0].is_recommended);
  EXPECT_EQ(devices[1].id, "spooler-Microsoft Print to PDF");
  EXPECT_EQ(devices[1].category, "system");
  EXPECT_FALSE(devices[1].is_likely_printer);
  EXPECT_FALSE(devices[1].is_recommended);
}

// Zebra leads as the recommended printer and COM5 follows as a likely one. Office, COM9 and COM4
// tie, so they stay as gathered: spooler before serial, and ports as enumerated, which is why COM9
// precedes COM4.
TEST(ListPrinterDevices, SpoolerPrintersStayAheadOfPortsWithinAGroup) {
  FakePlatform fake;
  fake.spooler.printers = {{"Office", "Office,HP,lpd://host/queue", "", 1},
                           {"Zebra", "Zebra,ZPL,USB001", "", 0}};
  fake.serial.ports = {serial_port("COM9", platform::SerialPortType::pci),
                       serial_port("COM4", platform::SerialPortType::unknown),
                       serial_port("COM5", platform::SerialPortType::usb)};
  // Index 2 is COM5. This text contains the port keyword "print".
  fake.serial.ports[2].product = "Receipt Printer";
  auto devices = list_printer_devices(fake.platform);
  EXPECT_EQ(ids(devices), (std::vector<std::string>{"spooler-Zebra", "serial-COM5", "spooler-Office", "serial-COM9",
                                                      "serial-COM4"}));
}

// Finding no devices is a normal result, so it must not leave a warning either.
TEST(ListPrinterDevices, NothingFoundIsAnEmptyList) {
  FakePlatform fake;
  EXPECT_TRUE(list_printer_devices(fake.platform).empty());
  EXPECT_TRUE(fake.warnings.str().empty());
}

}  // namespace
}  // namespace tarvik::printer
