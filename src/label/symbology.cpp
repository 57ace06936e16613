/*
 * Maps the free-form barcode type of an element to a Symbology and answers simple questions about
 * the result. symbology_of folds the text to upper case and compares it with the accepted
 * spellings, so it yields a usable value for whatever it is given. The other functions depend on
 * nothing but that value.
 */
#include "label/symbology.h"

#include <string>

#include "util/unicode.h"

namespace tarvik::label {

Symbology symbology_of(std::string_view barcode_type) {
  bool ascii = true;
  // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative and pass
  // as ASCII.
  for (unsigned char c : barcode_type) ascii = ascii && c < 0x80;
  // Plain ASCII needs no case tables.
  std::string upper;
  if (ascii) {
    upper.assign(barcode_type);
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  } else {
    upper = to_upper(barcode_type);
  }
  // The whole string must match, hyphens included. The display names from symbology_name do not
  // all read back: "EAN-13" is not listed and ends as Code 128.
  if (upper == "CODE128" || upper == "128") return Symbology::code128;
  if (upper == "CODE39" || upper == "39") return Symbology::code39;
  if (upper == "EAN13") return Symbology::ean13;
  if (upper == "EAN8") return Symbology::ean8;
  if (upper == "UPC-A" || upper == "UPCA") return Symbology::upca;
  if (upper == "ITF" || upper == "ITF25") return Symbology::interleaved_2of5;
  if (upper == "CODABAR") return Symbology::codabar;
  if (upper == "ITF14") return Symbology::itf14;
  if (upper == "GS1-128") return Symbology::gs1_128;
  if (upper == "DATAMATRIX") return Symbology::datamatrix;
  if (upper == "GS1-DATAMATRIX") return Symbology::gs1_datamatrix;
  if (upper == "PDF417") return Symbology::pdf417;
  if (upper == "AZTEC") return Symbology::aztec;
  if (upper == "MAXICODE") return Symbology::maxicode;
  return Symbology::code128;
}

bool is_two_dimensional(Symbology s) {
  // A new two-dimensional symbology has to be added here, or it is treated as having a bar height.
  return s == Symbology::datamatrix || s == Symbology::gs1_datamatrix || s == Symbology::pdf417 ||
         s == Symbology::aztec || s == Symbology::maxicode;
}

bool is_gs1(Symbology s) { return s == Symbology::gs1_128 || s == Symbology::gs1_datamatrix; }

std::string_view symbology_name(Symbology s) {
  // Without a default case, a compiler that warns about switches can point out an enumerator with
  // no name.
  switch (s) {
    case Symbology::code128: return "Code 128";
    case Symbology::code39: return "Code 39";
    case Symbology::ean13: return "EAN-13";
    case Symbology::ean8: return "EAN-8";
    case Symbology::upca: return "UPC-A";
    case Symbology::interleaved_2of5: return "Interleaved 2 of 5";
    case Symbology::codabar: return "Codabar";
    case Symbology::itf14: return "ITF-14";
    case Symbology::gs1_128: return "GS1-128";
    case Symbology::datamatrix: return "Data Matrix";
    case Symbology::gs1_datamatrix: return "GS1 Data Matrix";
    case Symbology::pdf417: return "PDF417";
    case Symbology::aztec: return "Aztec";
    case Symbology::maxicode: return "MaxiCode";
  }
  return "Code 128";
}

}  // namespace tarvik::label
