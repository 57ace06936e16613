#pragma once

// The label and its job options as they arrive from the front end. Geometry
// stays in millimetres; only the layout converts to the printer's dots.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "json/read.h"
#include "util/result.h"

namespace tarvik::label {

struct LabelSize {
  std::string name;
  double width = 0;
  double height = 0;
};

// Fields every element kind carries. The rotation is drawn by text, barcode,
// QR code and image; a line takes 90 (vertical) and prints anything else flat.
struct ElementBase {
  std::string id;
  double x = 0;
  double y = 0;
  std::optional<std::uint32_t> rotation;
};

struct TextElement : ElementBase {
  std::string content;
  std::optional<std::string> font_size;
  std::optional<bool> bold;
  std::optional<double> width;
  std::optional<double> height;
  // Absent or "printer": the printer's fonts. Any other name is a typeface the
  // host draws, with the fields below.
  std::optional<std::string> font_family;
  std::optional<double> font_size_pt;  // 10 when absent
  std::optional<bool> italic;
  std::optional<std::string> align;  // "left", "center", "right"; anything else is left
  std::optional<bool> reverse;       // white on black over the text's box
};

struct BarcodeElement : ElementBase {
  std::string content;
  std::string barcode_type;
  std::optional<double> width;
  double height = 0;
  std::optional<bool> show_text;
};

struct QrCodeElement : ElementBase {
  std::string content;
  double size = 0;
  std::optional<std::string> error_correction;
};

struct LineElement : ElementBase {
  double width = 0;
  std::optional<std::uint32_t> thickness;
};

struct BoxElement : ElementBase {
  double width = 0;
  double height = 0;
  std::optional<std::uint32_t> thickness;
  std::optional<bool> fill;      // solid black
  std::optional<double> radius;  // of the corners, mm
};

enum class Dither { threshold, diffusion };

// A picture (PNG, JPEG, BMP, GIF or SVG as a data URL) printed as dots.
struct ImageElement : ElementBase {
  double width = 0;
  double height = 0;
  std::string data;
  Dither dither = Dither::threshold;
  double threshold = 128;  // 0..255, grey below it prints
  bool invert = false;
};

using LabelElement =
    std::variant<TextElement, BarcodeElement, QrCodeElement, LineElement, BoxElement, ImageElement>;

struct LabelDocument {
  LabelSize size;
  std::vector<LabelElement> elements;
};

struct PrintOptions {
  std::optional<std::uint32_t> copies;
  std::optional<std::uint32_t> density;
  std::optional<std::uint32_t> speed;
  std::optional<std::string> paper_type;
  std::optional<bool> auto_cut;
};

Result<LabelSize> read_label_size(const json::Json& value);
Result<LabelElement> read_label_element(const json::Json& value);
Result<LabelDocument> read_label_document(const json::Json& value);
Result<PrintOptions> read_print_options(const json::Json& value);

// The content of a text, barcode or QR code; null for the kinds without one.
inline std::string* content_of(LabelElement& element) {
  return std::visit(
      [](auto& e) -> std::string* {
        if constexpr (requires { e.content; }) {
          return &e.content;
        } else {
          return nullptr;
        }
      },
      element);
}

}  // namespace tarvik::label
