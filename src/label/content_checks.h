#pragma once

// Barcode content whose printed symbol would carry another number than the one
// typed: a wrong check digit, a wrong GS1 element string. Such a label is not
// printed. Content a printer merely cannot encode is not judged here.

#include <optional>
#include <string>
#include <string_view>

#include "label/symbology.h"
#include "label/document.h"
#include "util/result.h"

namespace tarvik::label {

// The fault in words, such as "EAN-13 check digit should be 1, not 2: 4006381333931".
std::optional<std::string> content_error(Symbology symbology, std::string_view content);

// The same for a barcode element, by its barcodeType.
std::optional<std::string> content_error(const label::BarcodeElement& barcode);

// The first barcode of the label whose content is wrong, skipping those
// `skip(index)` leaves to a later check (contents filled in from a run's rows).
template <class Skip>
Status check_barcodes(const label::LabelDocument& document, Skip skip) {
  for (std::size_t i = 0; i < document.elements.size(); ++i) {
    const auto* barcode = std::get_if<label::BarcodeElement>(&document.elements[i]);
    if (!barcode || skip(i)) continue;
    if (auto error = content_error(*barcode)) return fail(*error);
  }
  return ok();
}

inline Status check_barcodes(const label::LabelDocument& document) {
  return check_barcodes(document, [](std::size_t) { return false; });
}

}  // namespace tarvik::label
