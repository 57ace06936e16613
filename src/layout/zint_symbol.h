#pragma once

// zint's symbol record, owned, and its modules read from the encoded rows.

#include <zint.h>

#include <memory>

namespace tarvik::layout {

struct ZintDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using ZintSymbol = std::unique_ptr<zint_symbol, ZintDeleter>;

inline bool module_set(const zint_symbol& symbol, int row, int column) {
  return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

}  // namespace tarvik::layout
