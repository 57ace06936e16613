#include "data/csv_table.h"

#include <csv.h>

#include <memory>
#include <unordered_set>

#include <fmt/format.h>

#include "data/placeholders.h"
#include "data/text_encoding.h"

namespace tarvik::data {

namespace {

constexpr std::string_view bom = "\xEF\xBB\xBF";

// Collects libcsv's fields and records, naming each record by the line it starts on.
struct Reader {
  DataTable table;
  std::vector<std::string> header;
  std::string row_text;                // the record's values back to back
  std::vector<std::size_t> row_ends;   // where each value ends in row_text
  std::size_t line = 0;       // the physical line being fed, from 1
  std::size_t row_start = 0;  // line where the record in progress began
  bool in_row = false;
  bool header_done = false;
  std::size_t text_size = 0;  // the whole file's, a bound for the values
  std::optional<std::string> error;

  void field(const char* data, std::size_t size) {
    if (error) return;
    if (data) row_text.append(data, size);
    row_ends.push_back(row_text.size());
  }

  void end_row() {
    in_row = false;
    if (error) return;
    std::vector<std::string_view> values;
    values.reserve(row_ends.size());
    std::size_t begin = 0;
    for (std::size_t end : row_ends) {
      values.push_back(std::string_view(row_text).substr(begin, end - begin));
      begin = end;
    }
    if (!header_done) {
      std::unordered_set<std::string_view> seen;
      for (auto name : values) header.emplace_back(name);
      for (const auto& name : header) {
        if (!seen.insert(trim_name(name)).second) {
          error = fmt::format("Column \"{}\" appears twice in the header.", trim_name(name));
          break;
        }
      }
      table = DataTable(header);
      table.reserve_text(text_size);
      header_done = true;
    } else if (values.size() != header.size()) {
      error = fmt::format("Line {} has {} {}; the header has {}.", row_start, values.size(),
                          values.size() == 1 ? "field" : "fields", header.size());
    } else {
      table.add_row(values);
    }
    row_text.clear();
    row_ends.clear();
  }
};

void on_field(void* data, std::size_t size, void* reader) {
  static_cast<Reader*>(reader)->field(static_cast<const char*>(data), size);
}

void on_row(int, void* reader) { static_cast<Reader*>(reader)->end_row(); }

int no_space(unsigned char) { return 0; }

struct ParserDeleter {
  void operator()(csv_parser* p) const {
    csv_free(p);
    delete p;
  }
};

// The next physical line, its break included: ends at "\n", "\r\n" or a lone "\r".
std::string_view next_line(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') return text.substr(0, i + 1);
    if (text[i] == '\r') {
      bool crlf = i + 1 < text.size() && text[i + 1] == '\n';
      return text.substr(0, i + (crlf ? 2 : 1));
    }
  }
  return text;
}

bool blank(std::string_view line) { return line.find_first_not_of("\r\n") == std::string_view::npos; }

}  // namespace

char detect_separator(std::string_view text) {
  if (text.starts_with(bom)) text.remove_prefix(bom.size());
  std::size_t comma = 0, semicolon = 0, tab = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    comma += c == ',';
    semicolon += c == ';';
    tab += c == '\t';
  }
  if (semicolon > comma && semicolon >= tab) return ';';
  if (tab > comma && tab > semicolon) return '\t';
  return ',';
}

Result<DataTable> read_csv(std::string_view text) {
  if (text.starts_with(bom)) text.remove_prefix(bom.size());
  std::unique_ptr<csv_parser, ParserDeleter> parser(new csv_parser);
  // Strict: a stray quote or a quote never closed is an error naming its line,
  // not a value silently read some other way.
  if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) return fail("Could not start reading the CSV data.");
  csv_set_delim(parser.get(), static_cast<unsigned char>(detect_separator(text)));
  // Spaces are part of the values, as in the studio's reader.
  csv_set_space_func(parser.get(), no_space);

  Reader reader;
  reader.text_size = text.size();
  while (!text.empty() && !reader.error) {
    std::string_view line = next_line(text);
    text.remove_prefix(line.size());
    ++reader.line;
    if (!is_utf8(line)) return fail(fmt::format("Line {} is not UTF-8 text.", reader.line));
    if (!reader.in_row && !blank(line)) {
      reader.in_row = true;
      reader.row_start = reader.line;
    }
    if (csv_parse(parser.get(), line.data(), line.size(), on_field, on_row, &reader) != line.size()) {
      if (csv_error(parser.get()) == CSV_EPARSE) {
        return fail(fmt::format("Line {}: a quote out of place (a value holding quotes must be quoted as a whole, "
                                "its quotes doubled).",
                                reader.line));
      }
      return fail(fmt::format("Line {} could not be read: {}.", reader.line, csv_strerror(csv_error(parser.get()))));
    }
  }
  if (reader.error) return fail(*reader.error);
  if (csv_fini(parser.get(), on_field, on_row, &reader) != 0) {
    return fail(fmt::format("Line {}: a quoted value is never closed.", reader.row_start));
  }
  if (reader.error) return fail(*reader.error);
  if (!reader.header_done) return fail("The CSV data has no header row.");
  return std::move(reader.table);
}

}  // namespace tarvik::data
