/*
 * Translates between linear symbologies and BARCODE type names by searching one table in both
 * directions, so the two lookups cannot drift apart.
 */
#include "printer/tspl/barcode_types.h"

namespace tarvik::tspl {

namespace {

using label::Symbology;

struct TypeName {
  Symbology symbology;
  std::string_view type;
};

constexpr TypeName kTypes[] = {
    {Symbology::code128, "128"},  {Symbology::code39, "39"},    {Symbology::ean13, "EAN13"},
    {Symbology::ean8, "EAN8"},    {Symbology::upca, "UPCA"},    {Symbology::interleaved_2of5, "25"},
    {Symbology::codabar, "CODA"}, {Symbology::gs1_128, "EAN128"}, {Symbology::itf14, "ITF14"},
};

}  // namespace

std::string_view barcode_type(Symbology symbology) {
  for (const auto& t : kTypes) {
    if (t.symbology == symbology) return t.type;
  }
  // The fallback does not reverse: symbology_of_type reads "128" as code128, whatever symbology it
  // was written for.
  return "128";
}

std::optional<Symbology> symbology_of_type(std::string_view type) {
  for (const auto& t : kTypes) {
    if (t.type == type) return t.symbology;
  }
  return std::nullopt;
}

}  // namespace tarvik::tspl
