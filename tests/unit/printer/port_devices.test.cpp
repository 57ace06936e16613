/*
 * Follows serial ports from raw platform data to the device records that are listed. Paired names
 * are decoded into a table, the Bluetooth service entries are looked up in it to give one record
 * per SPP port, those records are joined by port name to the listed ports, and each joined entry
 * is worded as a device. The stages are first tested one by one with tables of input and expected
 * output, then together through port_devices and list_printer_devices on a FakePlatform. The last
 * tests fail the port listing and check the warning and what is still listed.
 */
#include "printer/port_devices.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace tarvik::printer {
namespace {

using platform::SerialPortType;
using testing::FakePlatform;

// Copies exactly the characters of the view, embedded NULs included, which the name decoding tests
// depend on.
platform::Bytes bytes(std::string_view text) { return platform::Bytes(text.begin(), text.end()); }

// Held as a std::string so that suffixes can be added to it and a shortened prefix cut from it.
const std::string spp = std::string(spp_service_prefix);

// Six raw names go in and four come out: a name that is absent, or empty once its NULs are
// stripped, gets no row at all.
TEST(PairedNameTable, DecodesLenientlyStripsNulsAndUpperCasesKeys) {
  // The lengths are given because a std::string made from a bare literal would stop at the first
  // NUL: 11 letters and 3 NULs make the 14 of the first row.
  auto table = paired_name_table({
      {"001122aabbcc", bytes(std::string("Zebra ZQ310\0\0\0", 14))},
      {"0011223344ff", bytes(std::string("\0\0Headset\0", 10))},
      {"AABBCCDDEEFF", bytes("Caf\xC3\xA9 \xFF printer")},
      {"000000000001", bytes(std::string("\0\0\0", 3))},  // nothing left: skipped
      {"000000000002", std::nullopt},                     // no name: skipped
      {"000000000003", bytes(std::string("In\0ner", 6))},  // only the ends are stripped
  });
  EXPECT_EQ(table.get("001122AABBCC"), "Zebra ZQ310");
  // The table upper-cases keys when it is built but not when it is asked, so callers must look up
  // an upper-case address.
  EXPECT_EQ(table.get("001122aabbcc"), std::nullopt);
  EXPECT_EQ(table.get("0011223344FF"), "Headset");
  // The byte FF cannot occur in UTF-8 and becomes the replacement character, EF BF BD, while the
  // valid pair C3 A9 before it is kept.
  EXPECT_EQ(table.get("AABBCCDDEEFF"), "Caf\xC3\xA9 \xEF\xBF\xBD printer");
  EXPECT_EQ(table.get("000000000001"), std::nullopt);
  EXPECT_EQ(table.get("000000000002"), std::nullopt);
  EXPECT_EQ(table.get("000000000003"), std::string("In\0ner", 6));
  EXPECT_EQ(table.size(), 4u);
}

// Nine service instances give five records, in input order. An instance needs a service key that
// starts with the SPP prefix, compared with case, and a port name; its remote address is then read
// from the end of the instance id.
TEST(SppPortRecords, PrefixLinkAndNameLookup) {
  // Keys are put in upper case here because the lookup does not fold case; the instance ids below
  // use both cases.
  PairedNameTable names;
  names.put("001122AABBCC", "Zebra ZQ310");
  names.put("0011223344FF", "JBL Headset");
  // The address follows the last ampersand and ends at the underscore, if there is one:
  // 7&1a2b3c&0&001122aabbcc_C00000000 gives 001122aabbcc, and 8&x&001122AABBCC gives 001122AABBCC.
  std::vector<platform::BluetoothServiceEntry> services = {
      {spp + "_LOCALMFG&0002",
       {
           {"7&1a2b3c&0&001122aabbcc_C00000000", std::string("COM6")},    // linked by lower-case address
           {"7&1a2b3c&0&0011223344FF_C00000000", std::string("COM8")},    // a headset
           {"7&1a2b3c&0&000000000000_00000002", std::string("COM9")},    // incoming, no remote
           {"7&1a2b3c&0&99887766554_C00000000", std::string("COM10")},  // no paired name
           {"7&1a2b3c&0&001122AABBCC_C00000001", std::nullopt},          // no port name: skipped
       }},
      {"{00001101-0000-1000-8000-00805f9b34fb}_LOCALMFG&0002",  // lower-case GUID: not SPP
       {{"7&0&001122AABBCC_C00000000", std::string("COM11")}}},
      {"{0000110B-0000-1000-8000-00805F9B34FB}_VID&0001", {{"8&001122AABBCC", std::string("COM12")}}},
      {spp.substr(0, 37), {{"8&001122AABBCC", std::string("COM13")}}},  // one character short
      {spp, {{"8&x&001122AABBCC", std::string("COM14")}}},               // exactly the prefix
  };
  auto records = spp_port_records(services, names);
  struct Expected {
    const char* port;
    bool linked;
    const char* device;
    bool printer;
  };
  // An all-zero address means no remote device, so COM9 is unlinked and nameless. COM10 has a
  // remote without a paired name; it gets the stock name Bluetooth Device and still counts as a
  // printer, whereas the name JBL Headset rules COM8 out.
  const Expected expected[] = {
      {"COM6", true, "Zebra ZQ310", true},          {"COM8", true, "JBL Headset", false},
      {"COM9", false, "", false},                   {"COM10", true, "Bluetooth Device", true},
      {"COM14", true, "Zebra ZQ310", true},
  };
  // Stops on a wrong count, since the loop uses one index for both lists.
  ASSERT_EQ(records.size(), std::size(expected));
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].port_name, expected[i].port) << i;
    EXPECT_EQ(records[i].linked, expected[i].linked) << i;
    EXPECT_EQ(records[i].device_name, expected[i].device) << i;
    EXPECT_EQ(records[i].printer, expected[i].printer) << i;
  }
}

// A USB port whose descriptor texts may be missing (nullopt) or present but empty; the tests below
// use both.
platform::SerialPortInfo usb(const char* name, std::optional<std::string> product,
                             std::optional<std::string> manufacturer) {
  platform::SerialPortInfo info;
  info.name = name;
  info.type = SerialPortType::usb;
  info.product = std::move(product);
  info.manufacturer = std::move(manufacturer);
  return info;
}

// A port with just a name and a type; the product and manufacturer keep their defaults.
platform::SerialPortInfo port(const char* name, SerialPortType type) {
  platform::SerialPortInfo info;
  info.name = name;
  info.type = type;
  return info;
}

// Each listed port gives one entry, in the same order, so ports and expected are matched by index.
// A record found by port name decides the kind first; without one, the port's type and name do.
TEST(PortEntries, KindsDescriptionsAndFlags) {
  // The lower-case com6 joins the port COM6 and, being first, hides the second record for it.
  // COM99 matches no port and so produces no entry.
  std::vector<SppPortRecord> spp_records = {
      {"com6", true, "Zebra ZQ310", true},
      {"COM6", true, "Shadowed", false},  // the first record that joins wins
      {"COM8", true, "JBL Headset", false},
      {"COM9", false, "", false},
      {"COM99", true, "Unjoined", true},
  };
  // COM9 is typed as USB on purpose: its unlinked record makes it incoming all the same, which
  // shows that the record outranks the type.
  std::vector<platform::SerialPortInfo> ports = {
      port("COM6", SerialPortType::unknown),
      port("COM8", SerialPortType::bluetooth),
      port("COM9", SerialPortType::usb),
      port("COM1", SerialPortType::pci),
      port("COM20", SerialPortType::bluetooth),
      port("Incoming COM21", SerialPortType::bluetooth),
      port("incoming-COM22", SerialPortType::bluetooth),
      port("COM23 INCOMING", SerialPortType::unknown),
      port("/dev/ttyS0", SerialPortType::unknown),
      port("/dev/rfcomm-printer", SerialPortType::unknown),
      usb("COM3", std::string("Label Printer"), std::string("Tarvik")),
      usb("COM4", std::nullopt, std::nullopt),
      usb("COM5", std::string("CH340 serial"), std::string("")),
      usb("COM7", std::string("USB-Serial"), std::string("Printer Works Ltd")),
  };
  struct Expected {
    const char* kind;
    const char* description;
    std::optional<std::string> paired;
    bool printer;
  };
  // The printer flag of a port without a record comes from its texts: the port name in
  // /dev/rfcomm-printer, the product for COM3, the manufacturer for COM7. The description adds the
  // manufacturer in brackets, except when it is empty, as for COM5. With neither text, COM4 is
  // described as USB Device.
  const Expected expected[] = {
      {"bluetooth", "", "Zebra ZQ310", true},
      {"bluetooth", "", "JBL Headset", false},
      {"incoming", "", std::nullopt, false},
      {"serial", "PCI Serial Port", std::nullopt, false},
      {"bluetooth", "Bluetooth SPP Link", std::nullopt, false},
      {"incoming", "", std::nullopt, false},
      {"bluetooth", "Bluetooth SPP Link", std::nullopt, false},  // "Incoming" is case-sensitive here
      {"incoming", "", std::nullopt, false},                     // ...and not for unknown ports
      {"serial", "Serial Port", std::nullopt, false},
      {"serial", "Serial Port", std::nullopt, true},
      {"usb", "Label Printer (Tarvik)", std::nullopt, true},
      {"usb", "USB Device", std::nullopt, false},
      {"usb", "CH340 serial", std::nullopt, false},
      {"usb", "USB-Serial (Printer Works Ltd)", std::nullopt, true},
  };
  auto entries = port_entries(ports, spp_records);
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].port_name, ports[i].name);
    EXPECT_EQ(entries[i].kind, expected[i].kind) << ports[i].name;
    EXPECT_EQ(entries[i].description, expected[i].description) << ports[i].name;
    EXPECT_EQ(entries[i].paired_name, expected[i].paired) << ports[i].name;
    EXPECT_EQ(entries[i].printer, expected[i].printer) << ports[i].name;
  }
}

// The same record is tried against two spellings of its port. The first differs in the case of a
// non-ASCII letter and must stay a plain serial port; the second differs in ASCII letters alone
// and must join.
TEST(PortEntries, JoinIgnoresOnlyAsciiCase) {
  // "é" and "É" have the same length in UTF-8, so only the case rule tells them apart.
  std::vector<SppPortRecord> records = {{"/dev/rfcomm\xC3\xA9", true, "Zebra", true}};
  auto entries = port_entries({port("/dev/RFCOMM\xC3\x89", SerialPortType::unknown)}, records);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, "serial");
  entries = port_entries({port("/DEV/RFCOMM\xC3\xA9", SerialPortType::unknown)}, records);
  EXPECT_EQ(entries[0].kind, "bluetooth");
}

// Compares the whole dumped JSON, so key order and the null fields are fixed as well. A paired
// port is named after its device and an unpaired one after its port, with the kind in brackets.
// The printer flag alone moves category from other to thermal and sets isRecommended; it also
// chooses between the two detail texts of a paired port.
TEST(PortDeviceRecord, NamesAndDetails) {
  struct Case {
    PortEntry entry;
    const char* json;
  };
  const Case cases[] = {
      {{"COM6", "bluetooth", "", std::string("Zebra ZQ310"), true},
       R"j({"id":"serial-COM6","name":"Zebra ZQ310 (COM6)","detail":"Wireless Bluetooth SPP • Paired as 'Zebra ZQ310'","deviceType":"serial","isLikelyPrinter":true,"portName":"COM6","printerName":null,"jobCount":null,"isRecommended":true,"category":"thermal","status":"ready"})j"},
      {{"COM8", "bluetooth", "", std::string("JBL Headset"), false},
       R"j({"id":"serial-COM8","name":"JBL Headset (COM8)","detail":"Bluetooth Device • 'JBL Headset'","deviceType":"serial","isLikelyPrinter":false,"portName":"COM8","printerName":null,"jobCount":null,"isRecommended":false,"category":"other","status":"ready"})j"},
      {{"COM20", "bluetooth", "Bluetooth SPP Link", std::nullopt, false},
       R"j({"id":"serial-COM20","name":"COM20 (Bluetooth Wireless)","detail":"Bluetooth SPP Link","deviceType":"serial","isLikelyPrinter":false,"portName":"COM20","printerName":null,"jobCount":null,"isRecommended":false,"category":"other","status":"ready"})j"},
      {{"COM3", "usb", "Label Printer (Tarvik)", std::nullopt, true},
       R"j({"id":"serial-COM3","name":"COM3 (usb)","detail":"Label Printer (Tarvik)","deviceType":"serial","isLikelyPrinter":true,"portName":"COM3","printerName":null,"jobCount":null,"isRecommended":true,"category":"thermal","status":"ready"})j"},
      {{"COM1", "serial", "PCI Serial Port", std::nullopt, false},
       R"j({"id":"serial-COM1","name":"COM1 (serial)","detail":"PCI Serial Port","deviceType":"serial","isLikelyPrinter":false,"portName":"COM1","printerName":null,"jobCount":null,"isRecommended":false,"category":"other","status":"ready"})j"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_json(port_device_record(c.entry)).dump(), c.json) << c.entry.port_name;
}

// Runs the stages in one call, with the address cases deliberately mixed: the pairing of the
// printer is in lower case and its service entry in upper case, and the other way round for the
// speaker.
TEST(PortDevices, PairedPrinterOnRfcommPortEndToEnd) {
  FakePlatform fake;
  fake.bluetooth.paired = {{"001122aabbcc", bytes(std::string("Tarvik P1\0\0", 11))},
                           {"A1B2C3D4E5F6", bytes("Sound Bar")}};
  fake.bluetooth.service_entries = {
      {spp + "_LOCALMFG&0000",
       {{"7&0&001122AABBCC_C00000000", std::string("COM6")},
        {"7&0&a1b2c3d4e5f6_C00000000", std::string("COM8")},
        {"7&0&000000000000_00000002", std::string("COM9")},
        {"7&0&0A0B0C0D0E0F_C00000000", std::string("COM10")}}},
  };
  // COM9 comes first so that dropping it shifts the rest: devices[0] is the second port listed.
  // The port com6 joins the record COM6 but is shown in the port list's own spelling.
  fake.serial.ports = {port("COM9", SerialPortType::bluetooth), port("com6", SerialPortType::bluetooth),
                       port("COM8", SerialPortType::bluetooth), port("COM10", SerialPortType::bluetooth)};
  auto devices = port_devices(fake.platform);
  ASSERT_EQ(devices.size(), 3u);  // COM9 is an incoming port and is not listed
  EXPECT_EQ(devices[0].name, "Tarvik P1 (com6)");
  EXPECT_EQ(devices[0].detail, "Wireless Bluetooth SPP \u2022 Paired as 'Tarvik P1'");
  EXPECT_EQ(devices[0].category, "thermal");
  EXPECT_TRUE(devices[0].is_recommended);
  EXPECT_EQ(devices[1].name, "Sound Bar (COM8)");
  EXPECT_EQ(devices[1].detail, "Bluetooth Device \u2022 'Sound Bar'");
  EXPECT_EQ(devices[1].category, "other");
  EXPECT_FALSE(devices[1].is_likely_printer);
  EXPECT_FALSE(devices[1].is_recommended);
  // The address 0A0B0C0D0E0F has no pairing, so the stock name is used and the device is taken for
  // a printer.
  EXPECT_EQ(devices[2].name, "Bluetooth Device (COM10)");
  EXPECT_EQ(devices[2].detail, "Wireless Bluetooth SPP \u2022 Paired as 'Bluetooth Device'");
  EXPECT_TRUE(devices[2].is_likely_printer);
  // A run in which nothing fails must not write a warning.
  EXPECT_TRUE(fake.warnings.str().empty());
}

// The service entry for COM6 is there to show that Bluetooth records add to listed ports and never
// make a device by themselves.
TEST(PortDevices, PortListFailureWarnsOnceAndContributesNothing) {
  FakePlatform fake;
  fake.bluetooth.service_entries = {{spp, {{"7&0&001122AABBCC_C0", std::string("COM6")}}}};
  fake.serial.list_error = "Unable to determine number of Ports GUIDs";
  EXPECT_TRUE(port_devices(fake.platform).empty());
  // The whole text is compared, so a second warning would fail the test.
  EXPECT_EQ(fake.warnings.str(), "Warning: failed to enumerate serial ports: Unable to determine number of Ports GUIDs\n");
}

// list_printer_devices puts spooler printers and ports in one list; a failure in the port half
// costs a warning and leaves the spooler half as it was.
TEST(PortDevices, SpoolerPrintersStillListedWhenPortsFail) {
  FakePlatform fake;
  fake.spooler.printers = {{"Zebra", "Zebra,ZPL,USB001", "", 0}};
  fake.serial.list_error = "no sysfs";
  auto devices = list_printer_devices(fake.platform);
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].id, "spooler-Zebra");
  EXPECT_EQ(fake.warnings.str(), "Warning: failed to enumerate serial ports: no sysfs\n");
}

}  // namespace
}  // namespace tarvik::printer
