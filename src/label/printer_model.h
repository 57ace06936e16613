#pragma once

// What a printer speaks and at how many dots per millimetre it prints: the one
// fact about the printer that a label's bytes depend on.

#include <cstdint>
#include <optional>
#include <string_view>

#include "json/read.h"
#include "util/result.h"

namespace tarvik::label {

enum class PrinterLanguage { tspl, zpl };

struct PrinterModel {
  PrinterLanguage language = PrinterLanguage::tspl;
  std::uint32_t dots_per_mm = 8;

  bool operator==(const PrinterModel&) const = default;
};

// The printer every job was made for before printers differed.
inline constexpr PrinterModel default_printer{};

std::string_view language_name(PrinterLanguage language);
std::optional<PrinterLanguage> language_named(std::string_view name);

// 8, 12 and 24 dots per mm are the 203, 300 and 600 dpi printers.
bool is_printer_resolution(std::uint32_t dots_per_mm);
std::uint32_t dpi_of(std::uint32_t dots_per_mm);
std::optional<std::uint32_t> dots_per_mm_of_dpi(std::uint32_t dpi);

// {"language": "tspl" | "zpl", "dotsPerMm": 8 | 12 | 24}; each key may be left
// out and reads as the default printer's.
Result<PrinterModel> read_printer_model(const json::Json& value);
json::Json to_json(const PrinterModel& printer);

// "ZPL · 300 dpi".
std::string printer_model_text(const PrinterModel& printer);

}  // namespace tarvik::label
