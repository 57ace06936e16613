/*
 * Reads, writes and names the two settings that describe a printer. read_printer_model gives each
 * JSON key its own reader, which refuses values outside the supported set, and to_json writes the
 * same spellings back. The dpi functions translate between dots per millimetre and the nominal dpi
 * shown to people.
 */
#include "label/printer_model.h"

#include <fmt/format.h>

namespace tarvik::label {

namespace {

// language_name indexes this by the enum's value, so the order must follow PrinterLanguage.
constexpr std::string_view language_names[] = {"tspl", "zpl"};

Result<PrinterLanguage> read_language(const json::Json& value) {
  if (!value.is_string()) return fail(json::invalid_type(value, "enum PrinterLanguage"));
  auto language = language_named(value.get_ref<const std::string&>());
  if (!language) {
    return fail(json::unknown_variant(value.get_ref<const std::string&>(),
                                      {std::begin(language_names), std::end(language_names)}));
  }
  return *language;
}

Result<std::uint32_t> read_dots_per_mm(const json::Json& value) {
  auto n = json::read_u32(value);
  if (!n) return n;
  if (!is_printer_resolution(*n)) return fail(json::invalid_value(value, "8, 12 or 24 dots per mm"));
  return n;
}

}  // namespace

std::string_view language_name(PrinterLanguage language) {
  return language_names[static_cast<int>(language)];
}

// Letter case counts, so "ZPL" is not found. A new language needs a line here as well as a name in
// language_names.
std::optional<PrinterLanguage> language_named(std::string_view name) {
  if (name == "tspl") return PrinterLanguage::tspl;
  if (name == "zpl") return PrinterLanguage::zpl;
  return std::nullopt;
}

bool is_printer_resolution(std::uint32_t dots_per_mm) {
  return dots_per_mm == 8 || dots_per_mm == 12 || dots_per_mm == 24;
}

std::uint32_t dpi_of(std::uint32_t dots_per_mm) {
  // The known resolutions use nominal figures: 12 * 25.4 is 304.8, yet the answer is 300. Other
  // values are converted and rounded, so 6 gives 152.
  switch (dots_per_mm) {
    case 8: return 203;
    case 12: return 300;
    case 24: return 600;
    default: return static_cast<std::uint32_t>(dots_per_mm * 25.4 + 0.5);
  }
}

std::optional<std::uint32_t> dots_per_mm_of_dpi(std::uint32_t dpi) {
  switch (dpi) {
    case 203: return 8;
    case 300: return 12;
    case 600: return 24;
    default: return std::nullopt;
  }
}

Result<PrinterModel> read_printer_model(const json::Json& value) {
  // Built on the first call and reused by later ones.
  static const std::vector<json::Field<PrinterModel>> fields = {
      json::field("language", false, &PrinterModel::language, read_language),
      json::field("dotsPerMm", false, &PrinterModel::dots_per_mm, read_dots_per_mm),
  };
  return json::read_struct(value, "struct PrinterModel", fields);
}

json::Json to_json(const PrinterModel& printer) {
  json::Json out = json::Json::object();
  out["language"] = language_name(printer.language);
  out["dotsPerMm"] = printer.dots_per_mm;
  return out;
}

std::string printer_model_text(const PrinterModel& printer) {
  return fmt::format("{} · {} dpi", printer.language == PrinterLanguage::zpl ? "ZPL" : "TSPL",
                     dpi_of(printer.dots_per_mm));
}

}  // namespace tarvik::label
