/*
 * Checks the path from an enumerated system printer to the device record shown for it. The
 * description yields a port text, spooler_entry adds the keyword and default flags, and
 * spooler_device_record turns the entry into names, details and a status that are compared as
 * JSON. The last test runs spooler_devices over a fake spooler, where the job count of each
 * printer comes from opening its queue. That test also compares the full call log, so an
 * additional or reordered spooler call makes it fail.
 */
#include "printer/spooler_devices.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace tarvik::printer {
namespace {

using testing::FakePlatform;

// Fields are counted by commas even when they are empty: ",,x" gives "x", while "a,b,,d" gives
// nothing and does not move on to "d". Text after a third comma is dropped, and a lone space
// counts as a port because nothing is trimmed.
TEST(PortText, ThirdCommaFieldWhenPresentAndNotEmpty) {
  struct Case {
    const char* description;
    std::optional<std::string> port;
  };
  const Case cases[] = {
      {"Zebra,ZPL,USB001", "USB001"},
      {"Zebra,ZPL,socket://10.0.0.5:9100,extra", "socket://10.0.0.5:9100"},
      {"Zebra,ZPL,", std::nullopt},
      {"Zebra,ZPL", std::nullopt},
      {"Zebra", std::nullopt},
      {"", std::nullopt},
      {",,x", "x"},
      {"a,b,,d", std::nullopt},
      {"a,b, ", " "},
  };
  for (const auto& c : cases) EXPECT_EQ(port_text_from_description(c.description), c.port) << c.description;
}

TEST(VirtualPrinter, CaseSensitiveMarkersInTheName) {
  struct Case {
    const char* name;
    bool is_virtual;
  };
  const Case cases[] = {
      {"Microsoft Print to PDF", true}, {"Send To OneNote 2016", true}, {"Microsoft XPS Document Writer", true},
      {"Fax", true},                    {"pdf writer", false},          {"Onenote", false},
      {"xps", false},                   {"FAX", false},                 {"Zebra", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_virtual_printer(c.name), c.is_virtual) << c.name;
}

SpoolerEntry make_entry(const char* name, const char* description, const char* comment, std::uint32_t jobs,
                        std::uint32_t flags = 0) {
  // The job count is passed apart from the printer's own fields because the spooler's enumeration
  // does not carry it; it is found by opening the queue.
  return spooler_entry({name, description, comment, flags}, jobs);
}

// In each of the first three rows a single text holds the keyword: the comment, then the
// description, then the name. The fourth row is the control, with the same name and plain texts.
TEST(SpoolerEntry, KeywordTestCoversNameDescriptionAndComment) {
  EXPECT_TRUE(make_entry("Office", "Office,Generic,lpd://x", "Shipping labels", 0).keyword_match);
  EXPECT_TRUE(make_entry("Office", "Office,Zebra ZPL,lpd://x", "", 0).keyword_match);
  EXPECT_TRUE(make_entry("Dymo 450", "", "", 0).keyword_match);
  EXPECT_FALSE(make_entry("Office", "Office,Generic,lpd://x", "Upstairs", 0).keyword_match);
  // The parts are joined with spaces, so no keyword is formed across the seams.
  EXPECT_FALSE(make_entry("xla", "bel", "", 0).keyword_match);
  // The default mark is the lowest bit of the flags, so the value 2, though not zero, does not set
  // it.
  EXPECT_TRUE(make_entry("Office", "", "", 0, 1).is_default);
  EXPECT_FALSE(make_entry("Office", "", "", 0, 2).is_default);
}

struct RecordCase {
  const char* what;
  const char* name;
  const char* description;
  const char* comment;
  std::uint32_t jobs;
  const char* expected;  // the record's JSON
};

// The rows fix which detail text wins. Waiting jobs come first, even for a virtual printer; then
// the virtual text, then the USB text, and last the system port. The category does not follow the
// detail: the virtual printer with 2 jobs stays "system". The " (USB)" suffix depends on the port
// and the name, so "Label" on USB004 gets it even with 20 jobs waiting, while "Rollo usb" does
// not.
TEST(SpoolerDeviceRecord, NamesDetailsAndFlags) {
  // The raw strings need the j delimiter because the JSON contains a parenthesis followed by a
  // quote, as in "Office (USB)", which would end a plain raw string early.
  const RecordCase cases[] = {
      {"USB label printer", "Label Printer", "Label Printer,Generic,USB002", "", 0,
       R"j({"id":"spooler-Label Printer","name":"Label Printer (USB)","detail":"USB Cable (USB002) • Direct System Driver","deviceType":"spooler","isLikelyPrinter":true,"portName":"USB002","printerName":"Label Printer","jobCount":0,"isRecommended":false,"category":"thermal","status":"ready"})j"},
      {"no port text shows USB001 but writes null", "Office", "Office,Generic", "", 0,
       R"j({"id":"spooler-Office","name":"Office (USB)","detail":"USB Cable (USB001) • Direct System Driver","deviceType":"spooler","isLikelyPrinter":false,"portName":null,"printerName":"Office","jobCount":0,"isRecommended":false,"category":"thermal","status":"ready"})j"},
      {"empty third field", "Office", "Office,Generic,", "", 0,
       R"j({"id":"spooler-Office","name":"Office (USB)","detail":"USB Cable (USB001) • Direct System Driver","deviceType":"spooler","isLikelyPrinter":false,"portName":null,"printerName":"Office","jobCount":0,"isRecommended":false,"category":"thermal","status":"ready"})j"},
      {"network port", "Zebra", "Zebra,ZPL,socket://10.0.0.5:9100", "", 0,
       R"j({"id":"spooler-Zebra","name":"Zebra","detail":"System Port (socket://10.0.0.5:9100) • Direct Driver","deviceType":"spooler","isLikelyPrinter":true,"portName":"socket://10.0.0.5:9100","printerName":"Zebra","jobCount":0,"isRecommended":false,"category":"thermal","status":"ready"})j"},
      {"fax is virtual even with a keyword", "Fax", "Fax,Microsoft,SHRFAX:", "thermal paper", 0,
       R"j({"id":"spooler-Fax","name":"Fax","detail":"Virtual System Document Printer (SHRFAX:)","deviceType":"spooler","isLikelyPrinter":false,"portName":"SHRFAX:","printerName":"Fax","jobCount":0,"isRecommended":false,"category":"system","status":"ready"})j"},
      {"virtual printer with stuck jobs", "My PDF", "My PDF,x,PORTPROMPT:", "", 2,
       R"j({"id":"spooler-My PDF","name":"My PDF","detail":"Port: PORTPROMPT: • ⚠️ 2 stuck job(s) in queue (Click Clear Queue)","deviceType":"spooler","isLikelyPrinter":false,"portName":"PORTPROMPT:","printerName":"My PDF","jobCount":2,"isRecommended":false,"category":"system","status":"stuck"})j"},
      {"lower-case usb port, name already says USB", "Rollo usb", "Rollo usb,x,usb003", "", 0,
       R"j({"id":"spooler-Rollo usb","name":"Rollo usb","detail":"USB Cable (usb003) • Direct System Driver","deviceType":"spooler","isLikelyPrinter":true,"portName":"usb003","printerName":"Rollo usb","jobCount":0,"isRecommended":false,"category":"thermal","status":"ready"})j"},
      {"USB in the name in any case", "Thermal-USB-1", "Thermal-USB-1,x,USB001", "", 0,
       R"j({"id":"spooler-Thermal-USB-1","name":"Thermal-USB-1","detail":"USB Cable (USB001) • Direct System Driver","deviceType":"spooler","isLikelyPrinter":true,"portName":"USB001","printerName":"Thermal-USB-1","jobCount":0,"isRecommended":false,"category":"thermal","status":"ready"})j"},
      {"stuck jobs win over USB", "Label", "Label,x,USB004", "", 20,
       R"j({"id":"spooler-Label","name":"Label (USB)","detail":"Port: USB004 • ⚠️ 20 stuck job(s) in queue (Click Clear Queue)","deviceType":"spooler","isLikelyPrinter":true,"portName":"USB004","printerName":"Label","jobCount":20,"isRecommended":false,"category":"thermal","status":"stuck"})j"},
  };
  for (const auto& c : cases) {
    // No recommended name is passed, which is why isRecommended is false in every expected record.
    auto device = spooler_device_record(make_entry(c.name, c.description, c.comment, c.jobs), std::nullopt);
    EXPECT_EQ(to_json(device).dump(), c.expected) << c.what;
  }
}

// The escapes give the UTF-8 bytes themselves, so the comparison does not depend on how this
// source is saved. They also show the three bytes EF B8 8F after the warning sign, which an editor
// does not display.
TEST(SpoolerDeviceRecord, StuckDetailUsesBulletAndWarningSignCodePoints) {
  auto device = spooler_device_record(make_entry("Label", "Label,x,USB001", "", 1), std::nullopt);
  EXPECT_EQ(device.detail,
            "Port: USB001 \xE2\x80\xA2 \xE2\x9A\xA0\xEF\xB8\x8F 1 stuck job(s) in queue (Click Clear Queue)");
}

// The comparison is exact, so "zebra" does not recommend "Zebra", and with no name given nothing
// is recommended.
TEST(SpoolerDeviceRecord, RecommendedByNameEquality) {
  auto entry = make_entry("Zebra", "Zebra,x,USB001", "", 0);
  EXPECT_TRUE(spooler_device_record(entry, std::string("Zebra")).is_recommended);
  EXPECT_FALSE(spooler_device_record(entry, std::string("zebra")).is_recommended);
  EXPECT_FALSE(spooler_device_record(entry, std::nullopt).is_recommended);
}

TEST(SpoolerDevices, CountsEachQueueOnceCappedAtTwenty) {
  FakePlatform fake;
  fake.spooler.printers = {{"Busy Label", "Busy Label,x,USB001", "", 0},
                           {"Locked Label", "Locked Label,x,USB002", "", 1},
                           {"Unopenable", "Unopenable,x,USB003", "", 0}};
  // 25 jobs against a limit of 20 show that the count is capped, so a job_count of 20 means 20 or
  // more.
  for (std::uint32_t i = 0; i < 25; ++i) fake.spooler.queues["Busy Label"].jobs.push_back({i + 1, std::nullopt, 0, 1});
  // This queue opens but cannot be listed. Its printer stays in the result with 0 jobs, as does
  // "Unopenable", which has no queue in the fake.
  fake.spooler.queues["Locked Label"].list_fails = true;
  auto devices = spooler_devices(fake.platform);
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0].job_count, 20u);
  EXPECT_EQ(devices[0].status, "stuck");
  EXPECT_EQ(devices[1].job_count, 0u);
  EXPECT_EQ(devices[2].job_count, 0u);
  // The default flag sits on the second keyword match, so that one is recommended.
  EXPECT_FALSE(devices[0].is_recommended);
  EXPECT_TRUE(devices[1].is_recommended);
  EXPECT_FALSE(devices[2].is_recommended);
  // Each printer is opened once, in enumeration order, and closed even when the listing fails. The
  // last open has no close after it because it gave no printer to close.
  EXPECT_EQ(fake.spooler.calls,
            (std::vector<std::string>{"enumerate", "open Busy Label", "list_jobs 20", "close", "open Locked Label",
                                      "list_jobs 20", "close", "open Unopenable"}));
}

}  // namespace
}  // namespace tarvik::printer
