#pragma once

// Reading a CSV file into a DataTable: a header row naming the columns, then one
// row per record. Comma, semicolon or tab, whichever the header line holds most
// of; quoted fields may hold separators, doubled quotes and line breaks; UTF-8
// with or without a byte-order mark. Values are kept exactly, spaces included.

#include <string_view>

#include "data/data_table.h"
#include "util/result.h"

namespace tarvik::data {

// The separator the first line uses most outside quotes; a comma on a tie or
// when it holds none.
char detect_separator(std::string_view text);

// Fails with a text naming the line: a row whose field count differs from the
// header's, a quote never closed, bytes that are not UTF-8; or an empty file and
// a header naming a column twice.
Result<DataTable> read_csv(std::string_view text);

}  // namespace tarvik::data
