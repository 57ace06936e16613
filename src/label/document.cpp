/*
 * Builds label documents, elements and print options from parsed JSON by listing each record's
 * fields in a table and leaving the walk to json::read_struct and json::read_tagged. An element's
 * type tag picks a variant, whose table is the shared base fields followed by its own. Table order
 * matters: the array form of a record assigns values by position, and missing required keys are
 * reported in that order. The tables are function-local statics, built on first use and only read
 * afterwards. The first failure ends the read, and no partial record is returned.
 */
#include "label/document.h"

#include <algorithm>
#include <cmath>

namespace tarvik::label {

using json::Field;
using json::Json;
using json::Source;

namespace {

// These four pair the null check with a value reader, giving the one-argument form a field table
// needs. An explicit null becomes an empty optional, while a value of the wrong type is still an
// error.
auto nullable_u32 = [](const Json& v) { return json::read_nullable<std::uint32_t>(v, json::read_u32); };
auto nullable_f64 = [](const Json& v) { return json::read_nullable<double>(v, json::read_f64); };
auto nullable_bool = [](const Json& v) { return json::read_nullable<bool>(v, json::read_bool); };
auto nullable_string = [](const Json& v) { return json::read_nullable<std::string>(v, json::read_string); };

// Binds a field through a member pointer of T or of its ElementBase.
template <class T, class Owner, class M, class Reader>
Field<T> member_field(std::string_view key, bool required, M Owner::*member, Reader read) {
  // T and Owner are separate because &ElementBase::id points to a member of ElementBase even when
  // the record is a TextElement; json::field would deduce a Field<ElementBase> from it, which does
  // not fit a table for TextElement.
  return Field<T>{key, required, [member, read](const Json& v, T& out) -> std::optional<std::string> {
                    auto r = read(v);
                    if (!r) return r.error();
                    static_cast<Owner&>(out).*member = std::move(r).value();
                    return std::nullopt;
                  }};
}

// Anything but "diffusion" (another text, another type, null) is a threshold.
Result<Dither> read_dither(const Json& v) {
  // The type test must come first, since get_ref throws on a value that is not a string. The
  // comparison is case-sensitive, so "Diffusion" gives threshold.
  return v.is_string() && v.get_ref<const std::string&>() == "diffusion" ? Dither::diffusion : Dither::threshold;
}

// Null falls back to 128 and numbers are held to 0 to 255: 300 gives 255 and -5 gives 0. Another
// type, such as a string, is an error. When the key is left out this reader is not called, and the
// record keeps its initial value.
Result<double> read_threshold(const Json& v) {
  if (v.is_null()) return 128.0;
  auto r = json::read_f64(v);
  if (!r) return r;
  // NaN has to be caught before the clamp, whose comparisons are false for it and would let it
  // through.
  if (std::isnan(*r)) return 128.0;
  return std::clamp(*r, 0.0, 255.0);
}

// Turns null into false so that the record can hold a plain bool; a number or string is still an
// error.
Result<bool> read_invert(const Json& v) {
  auto r = nullable_bool(v);
  if (!r) return std::move(r).take_error();
  return r->value_or(false);
}

template <class T>
std::vector<Field<T>> base_fields() {
  return {
      member_field<T>("id", true, &ElementBase::id, json::read_string),
      member_field<T>("x", true, &ElementBase::x, json::read_f64),
      member_field<T>("y", true, &ElementBase::y, json::read_f64),
      member_field<T>("rotation", false, &ElementBase::rotation, nullable_u32),
  };
}

// Puts the base fields first, which fixes the array form: ["line", "a", 1, 2, null, 30, 3] sets id
// a, x 1, y 2, no rotation, width 30 and thickness 3. Moving or inserting a field shifts the
// positions after it.
template <class T>
std::vector<Field<T>> with_base(std::vector<Field<T>> own) {
  auto fields = base_fields<T>();
  fields.insert(fields.end(), own.begin(), own.end());
  return fields;
}

// Ties a tag to a reader that fills a T and wraps it as a LabelElement. The reader keeps
// `expecting` as a bare pointer, so it must point to text that lives as long, as a string literal
// does.
template <class T>
json::Variant<LabelElement> variant(std::string_view tag, const char* expecting, std::vector<Field<T>> fields) {
  // The joined table is built when the variant is made, not again for each element. `source` is
  // handed on because it decides the error text for surplus array elements.
  return {tag, [expecting, fields = with_base(std::move(fields))](const Json& v, Source source) -> Result<LabelElement> {
            auto r = json::read_struct<T>(v, expecting, fields, source);
            if (!r) return std::move(r).take_error();
            return LabelElement{std::move(r).value()};
          }};
}

}  // namespace

Result<LabelSize> read_label_size(const Json& value) {
  static const std::vector<Field<LabelSize>> fields = {
      json::field("name", true, &LabelSize::name, json::read_string),
      json::field("width", true, &LabelSize::width, json::read_f64),
      json::field("height", true, &LabelSize::height, json::read_f64),
  };
  return json::read_struct(value, "struct LabelSize", fields);
}

// In an object the tag stays in place and is passed over as an unknown key; in the array form
// read_tagged strips it, so the fields begin with id. Tags match exactly: "qrcode" is known,
// "QRCode" is refused.
Result<LabelElement> read_label_element(const Json& value) {
  // Optional fields may be missing only from an object. In the array form read_struct fails once
  // the array is shorter than the table, so an unset value there is written as null.
  static const std::vector<json::Variant<LabelElement>> variants = {
      variant<TextElement>("text", "struct variant LabelElement::Text",
                           {
                               member_field<TextElement>("content", true, &TextElement::content, json::read_string),
                               member_field<TextElement>("fontSize", false, &TextElement::font_size, nullable_string),
                               member_field<TextElement>("bold", false, &TextElement::bold, nullable_bool),
                               member_field<TextElement>("width", false, &TextElement::width, nullable_f64),
                               member_field<TextElement>("height", false, &TextElement::height, nullable_f64),
                               member_field<TextElement>("fontFamily", false, &TextElement::font_family,
                                                         nullable_string),
                               member_field<TextElement>("fontSizePt", false, &TextElement::font_size_pt, nullable_f64),
                               member_field<TextElement>("italic", false, &TextElement::italic, nullable_bool),
                               member_field<TextElement>("align", false, &TextElement::align, nullable_string),
                               member_field<TextElement>("reverse", false, &TextElement::reverse, nullable_bool),
                           }),
      variant<BarcodeElement>(
          "barcode", "struct variant LabelElement::Barcode",
          {
              member_field<BarcodeElement>("content", true, &BarcodeElement::content, json::read_string),
              member_field<BarcodeElement>("barcodeType", true, &BarcodeElement::barcode_type, json::read_string),
              member_field<BarcodeElement>("width", false, &BarcodeElement::width, nullable_f64),
              member_field<BarcodeElement>("height", true, &BarcodeElement::height, json::read_f64),
              member_field<BarcodeElement>("showText", false, &BarcodeElement::show_text, nullable_bool),
          }),
      variant<QrCodeElement>(
          "qrcode", "struct variant LabelElement::QRCode",
          {
              member_field<QrCodeElement>("content", true, &QrCodeElement::content, json::read_string),
              member_field<QrCodeElement>("size", true, &QrCodeElement::size, json::read_f64),
              member_field<QrCodeElement>("errorCorrection", false, &QrCodeElement::error_correction, nullable_string),
          }),
      variant<LineElement>("line", "struct variant LabelElement::Line",
                           {
                               member_field<LineElement>("width", true, &LineElement::width, json::read_f64),
                               member_field<LineElement>("thickness", false, &LineElement::thickness, nullable_u32),
                           }),
      variant<BoxElement>("box", "struct variant LabelElement::Box",
                          {
                              member_field<BoxElement>("width", true, &BoxElement::width, json::read_f64),
                              member_field<BoxElement>("height", true, &BoxElement::height, json::read_f64),
                              member_field<BoxElement>("thickness", false, &BoxElement::thickness, nullable_u32),
                              member_field<BoxElement>("fill", false, &BoxElement::fill, nullable_bool),
                              member_field<BoxElement>("radius", false, &BoxElement::radius, nullable_f64),
                          }),
      variant<ImageElement>("image", "struct variant LabelElement::Image",
                            {
                                member_field<ImageElement>("width", true, &ImageElement::width, json::read_f64),
                                member_field<ImageElement>("height", true, &ImageElement::height, json::read_f64),
                                member_field<ImageElement>("data", true, &ImageElement::data, json::read_string),
                                member_field<ImageElement>("dither", false, &ImageElement::dither, read_dither),
                                member_field<ImageElement>("threshold", false, &ImageElement::threshold, read_threshold),
                                member_field<ImageElement>("invert", false, &ImageElement::invert, read_invert),
                            }),
  };
  return json::read_tagged(value, "type", "LabelElement", variants);
}

namespace {

// Fixes the element reader, so that the sequence read has the one-argument shape json::field
// calls. An empty array gives an empty list.
Result<std::vector<LabelElement>> read_elements(const Json& value) {
  return json::read_sequence(value, read_label_element);
}

}  // namespace

// Both keys are required. An error from a nested reader comes back with its text unchanged, so the
// message for a bad element does not give its index.
Result<LabelDocument> read_label_document(const Json& value) {
  static const std::vector<Field<LabelDocument>> fields = {
      json::field("size", true, &LabelDocument::size, read_label_size),
      json::field("elements", true, &LabelDocument::elements, read_elements),
  };
  return json::read_struct(value, "struct LabelDocument", fields);
}

// All the options may be left out, so {} succeeds. The array form is stricter: it needs all five
// places, and [] fails with "invalid length 0, expected struct PrintOptions with 5 elements".
Result<PrintOptions> read_print_options(const Json& value) {
  static const std::vector<Field<PrintOptions>> fields = {
      json::field("copies", false, &PrintOptions::copies, nullable_u32),
      json::field("density", false, &PrintOptions::density, nullable_u32),
      json::field("speed", false, &PrintOptions::speed, nullable_u32),
      json::field("paperType", false, &PrintOptions::paper_type, nullable_string),
      json::field("autoCut", false, &PrintOptions::auto_cut, nullable_bool),
  };
  return json::read_struct(value, "struct PrintOptions", fields);
}

}  // namespace tarvik::label
