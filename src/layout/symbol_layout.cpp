#include "layout/symbol_layout.h"

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "layout/symbols.h"
#include "label/symbology.h"

namespace tarvik::layout {

namespace {

// The wide bar of the two-width symbologies, in narrow bars.
constexpr std::uint32_t kWideRatio = 2;
// The smallest QR symbol, for content no symbol holds.
constexpr std::uint32_t kSmallestQr = 21;

// The linear symbology a barcode element prints in: a two-dimensional name
// here is Code 128, like any unknown one.
label::Symbology linear_symbology(std::string_view requested) {
  const label::Symbology symbology = label::symbology_of(requested);
  return layout::is_linear(symbology) ? symbology : label::Symbology::code128;
}

// What the printer encodes: the quoted argument carries no control characters.
std::string as_printed(std::string_view content) {
  std::string out;
  out.reserve(content.size());
  for (char c : content) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b != 0x7F) out.push_back(c);
  }
  return out;
}

// Encoding a symbol to measure it costs far more than the rest of its line
// (a QR symbol is masked eight times): the measures of recent contents are kept.
template <class Value>
class Measures {
 public:
  template <class Measure>
  Value get(std::string key, const Measure& measure) {
    {
      std::lock_guard lock(mutex_);
      auto it = kept_.find(key);
      if (it != kept_.end()) return it->second;
    }
    Value value = measure();
    std::lock_guard lock(mutex_);
    if (kept_.size() >= kLimit) kept_.clear();
    kept_.emplace(std::move(key), value);
    return value;
  }

 private:
  static constexpr std::size_t kLimit = 4096;
  std::mutex mutex_;
  std::unordered_map<std::string, Value> kept_;
};

std::optional<int> measured_qr_modules(const std::string& content, char level, layout::QrInput input) {
  static Measures<std::optional<int>> kept;
  const char mode = input == layout::QrInput::bytes ? 'B' : 'A';
  return kept.get(std::string{level, mode} + content, [&]() -> std::optional<int> {
    auto modules = layout::qr_modules(content, level, input);
    return modules ? std::optional<int>(*modules) : std::nullopt;
  });
}

std::optional<layout::BarcodeMeasure> measured_barcode(label::Symbology symbology, const std::string& content) {
  static Measures<std::optional<layout::BarcodeMeasure>> kept;
  return kept.get(std::string{static_cast<char>(symbology)} + content, [&]() -> std::optional<layout::BarcodeMeasure> {
    auto measure = layout::measure_barcode(symbology, content);
    return measure ? std::optional<layout::BarcodeMeasure>(*measure) : std::nullopt;
  });
}

std::string_view qr_level(const std::optional<std::string>& level) {
  if (level && (*level == "L" || *level == "M" || *level == "Q" || *level == "H")) return *level;
  return "M";
}

}  // namespace

QrLayout qr_layout(const label::QrCodeElement& e, double dots_per_mm, layout::QrInput input) {
  QrLayout out;
  out.level = qr_level(e.error_correction);
  auto modules = measured_qr_modules(as_printed(e.content), out.level[0], input);
  out.encodable = modules.has_value();
  out.fit = layout::fit_qr(modules ? static_cast<std::uint32_t>(*modules) : kSmallestQr, e.size, dots_per_mm,
                        tspl_max_qr_cell);
  if (!out.encodable) out.fit.fits = false;
  return out;
}

BarcodeLayout barcode_layout(const label::BarcodeElement& e, double dots_per_mm) {
  BarcodeLayout out;
  out.symbology = linear_symbology(e.barcode_type);
  const bool show_text = e.show_text.value_or(true);
  if (!e.width) {
    // Without a frame width the symbol keeps the bars of old: 2 and 4 dots,
    // the line left-aligned below a bar of the element's height.
    out.height = layout::to_dots(e.height, dots_per_mm);
    if (out.height < 21) out.height = 20;
    out.readable = show_text ? 1 : 0;
    return out;
  }
  out.framed = true;
  out.readable = show_text ? 2 : 0;
  out.split = layout::split_height(e.height, dots_per_mm, show_text ? layout::human_readable_height : 0);
  out.height = out.split.bars;
  auto measure = measured_barcode(out.symbology, as_printed(e.content));
  out.encodable = measure.has_value();
  if (!measure) return out;
  const bool two_widths = measure->narrow_and_wide;
  const auto units = static_cast<std::uint32_t>(
      two_widths ? measure->narrow_elements + kWideRatio * measure->wide_elements : measure->modules);
  out.width = layout::fit_bars(units, two_widths ? kWideRatio : 1, show_text ? measure->text_width : 0, *e.width,
                            dots_per_mm, tspl_max_bar);
  out.narrow = out.width.narrow;
  out.wide = out.width.wide;
  return out;
}

}  // namespace tarvik::layout
