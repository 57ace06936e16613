#pragma once

// The encoding of a CSV file, found from its bytes: UTF-16 by its byte-order
// mark, else UTF-8 when the bytes are UTF-8, else Windows-1252 (what older
// spreadsheet programs write on Windows). The text comes back as UTF-8.

#include <string>
#include <string_view>

namespace tarvik::data {

enum class TextEncoding { utf8, utf16le, utf16be, windows1252 };

struct DecodedText {
  std::string text;  // UTF-8, without a byte-order mark
  TextEncoding encoding = TextEncoding::utf8;
};

bool is_utf8(std::string_view bytes);
DecodedText decode_text(std::string bytes);

// "UTF-8", "UTF-16", "Windows-1252".
std::string_view encoding_name(TextEncoding encoding);

void append_utf8(std::string& out, char32_t cp);

}  // namespace tarvik::data
