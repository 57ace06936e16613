#pragma once

// TSPL's BARCODE type names of the linear symbologies, both ways.

#include <optional>
#include <string_view>

#include "label/symbology.h"

namespace tarvik::tspl {

// "128", "EAN13", "25", ...; a symbology TSPL has no BARCODE type for is "128".
std::string_view barcode_type(label::Symbology symbology);

// The symbology of a type name spelt exactly as printers know it, or nullopt
// for a type the renderer does not draw.
std::optional<label::Symbology> symbology_of_type(std::string_view type);

}  // namespace tarvik::tspl
