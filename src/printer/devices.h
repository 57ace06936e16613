#pragma once

// The discovered-device record, the keyword tests that decide which devices
// look like label printers, and the ordering of the device list.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/read.h"
#include "platform/platform.h"

namespace tarvik::printer {

struct PrinterDevice {
  std::string id;
  std::string name;
  std::string detail;
  std::string device_type;  // "spooler" or "serial"
  bool is_likely_printer = false;
  std::optional<std::string> port_name;
  std::optional<std::string> printer_name;
  std::optional<std::uint32_t> job_count;
  bool is_recommended = false;
  std::string category;  // "thermal", "system" or "other"
  std::string status;    // "ready" or "stuck"
};

// All eleven keys, always, in record order; absent values as null.
json::Json to_json(const PrinterDevice& device);
json::Json to_json(const std::vector<PrinterDevice>& devices);

inline constexpr std::array<std::string_view, 23> spooler_keywords = {
    "label", "pos", "thermal", "receipt", "barcode", "tarvik", "zebra", "dymo",
    "rollo", "munbyn", "brother", "epson", "star", "bixolon", "tsc", "citizen",
    "sato", "godex", "intermec", "honeywell", "xprinter", "zjiang", "d100"};

// The spooler list with "print" in front and "bluetooth" in place of "d100".
inline constexpr std::array<std::string_view, 24> port_name_keywords = {
    "print", "label", "pos", "thermal", "receipt", "barcode", "tarvik", "zebra",
    "dymo", "rollo", "munbyn", "brother", "epson", "star", "bixolon", "tsc",
    "citizen", "sato", "godex", "intermec", "honeywell", "xprinter", "zjiang", "bluetooth"};

// Plain substring tests over the fully Unicode lower-cased text.
bool matches_spooler_keywords(std::string_view text);
bool is_likely_printer_name(std::string_view text);

struct SpoolerEntry;

// The first keyword-matching default printer, else the first keyword-matching
// one, else none.
std::optional<std::string> recommended_spooler_printer(const std::vector<SpoolerEntry>& entries);

// Stable: recommended first, then likely printers, then thermal ones.
void sort_devices(std::vector<PrinterDevice>& devices);

// Every transport's devices (spooler printers, then serial ports), sorted. Never fails: a source that
// cannot be read contributes nothing.
std::vector<PrinterDevice> list_printer_devices(platform::Platform& platform);

}  // namespace tarvik::printer
