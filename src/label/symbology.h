#pragma once

// The symbologies a barcode element names in its barcodeType, whatever printer
// language draws them.

#include <string_view>

namespace tarvik::label {

enum class Symbology {
  code128,
  code39,
  ean13,
  ean8,
  upca,
  interleaved_2of5,
  codabar,
  itf14,
  gs1_128,
  datamatrix,
  gs1_datamatrix,
  pdf417,
  aztec,
  maxicode,
};

// barcodeType matched without regard to letter case; anything unknown is Code 128.
Symbology symbology_of(std::string_view barcode_type);

// Two-dimensional symbols fill their element's frame rather than a bar height.
bool is_two_dimensional(Symbology symbology);

// Content read as a GS1 element string.
bool is_gs1(Symbology symbology);

// "EAN-13", "GS1-128", "Data Matrix": the name in messages.
std::string_view symbology_name(Symbology symbology);

}  // namespace tarvik::label
