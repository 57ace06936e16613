/*
 * Turns the bytes of an .xlsx or .ods archive into a table of the texts a sheet displays.
 * read_spreadsheet tells the formats apart by the archive's entries and calls the reader for that
 * format. Both readers stream XML through parse_xml into lambdas that keep their state in local
 * variables, and pass finished cells and rows to a RowCollector. The .xlsx reader has to load the
 * workbook, shared strings and styles before the sheet, whose cells refer to them by index, while
 * the .ods reader needs a single pass over one entry.
 */
#include "data/sheet_reader.h"

#include <expat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <unordered_set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "data/number_format.h"
#include "data/placeholders.h"
#include "data/zip_archive.h"

namespace tarvik::data {

namespace {

// Columns past this are surely not data (both formats stop at 16 384).
constexpr std::size_t max_columns = 16384;

using Attributes = const XML_Char**;

// Expat passes names and values alternately, ended by a null pointer. The name must match in full,
// prefix included. A missing attribute and an empty one both give an empty view.
std::string_view attribute(Attributes attrs, std::string_view name) {
  for (std::size_t i = 0; attrs[i]; i += 2) {
    if (name == attrs[i]) return attrs[i + 1];
  }
  return {};
}

// Element names without their namespace prefix: files name the prefixes freely.
std::string_view local(const XML_Char* name) {
  std::string_view n = name;
  auto colon = n.find(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// Ignores the prefix of the attribute, so "id" finds "r:id" whatever prefix the file chose.
std::string_view local_attribute(Attributes attrs, std::string_view name) {
  for (std::size_t i = 0; attrs[i]; i += 2) {
    if (local(attrs[i]) == name) return attrs[i + 1];
  }
  return {};
}

// Callbacks for one XML document; those left unset are skipped. Expat may deliver the text of one
// element in several pieces, so a text handler has to append.
struct XmlHandlers {
  std::function<void(std::string_view, Attributes)> start;
  std::function<void(std::string_view)> end;
  std::function<void(std::string_view)> text;
};

// Runs a whole document through expat, calling h along the way. Handlers may already have run for
// the part before an error, so what they collected is incomplete when this fails.
Status parse_xml(std::string_view xml, XmlHandlers& h, std::string_view what) {
  XML_Parser parser = XML_ParserCreate("UTF-8");
  if (!parser) return fail("out of memory");
  // Expat takes plain function pointers, so the lambdas below capture nothing and reach h through
  // the user data.
  XML_SetUserData(parser, &h);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attrs) {
        auto* h = static_cast<XmlHandlers*>(data);
        if (h->start) h->start(local(name), attrs);
      },
      [](void* data, const XML_Char* name) {
        auto* h = static_cast<XmlHandlers*>(data);
        if (h->end) h->end(local(name));
      });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int len) {
    auto* h = static_cast<XmlHandlers*>(data);
    if (h->text) h->text(std::string_view(s, static_cast<std::size_t>(len)));
  });
  // Big sheets arrive in one piece; expat takes an int length.
  bool done = false;
  XML_Status status = XML_STATUS_OK;
  while (!done && status == XML_STATUS_OK) {
    // Pieces of at most 16 MiB fit expat's int. The piece that takes all the rest is marked as the
    // last. Empty input still makes one final call, which expat reports as an error.
    std::size_t piece = std::min<std::size_t>(xml.size(), 1 << 24);
    done = piece == xml.size();
    status = XML_Parse(parser, xml.data(), static_cast<int>(piece), done);
    xml.remove_prefix(piece);
  }
  // The error code has to be fetched before the parser is freed.
  std::string error = status == XML_STATUS_OK ? "" : XML_ErrorString(XML_GetErrorCode(parser));
  XML_ParserFree(parser);
  if (!error.empty()) return fail(fmt::format("{} is damaged ({})", what, error));
  return ok();
}

// "BC12" -> 54 (from 0); nullopt without letters.
std::optional<std::size_t> column_of(std::string_view ref) {
  std::size_t col = 0, letters = 0;
  for (char c : ref) {
    if (c < 'A' || c > 'Z') break;
    // Base 26 with digits from 1 to 26: "B" gives 2, then "C" gives 2 * 26 + 3 = 55, and the
    // return takes off 1.
    col = col * 26 + static_cast<std::size_t>(c - 'A' + 1);
    ++letters;
  }
  if (letters == 0) return std::nullopt;
  return col - 1;
}

// Collects rows of cells by position, leaving out those that hold nothing: the
// first row kept names the columns, the others go straight into the table, so
// a large sheet costs little more than its values.
class RowCollector {
 public:
  // Empty values and those beyond the header return before any_ is set, so a row with nothing else
  // counts as empty and is dropped.
  void cell(std::size_t column, std::string_view value) {
    if (value.empty() || column >= max_columns) return;
    if (header_ && column >= header_->size()) return;  // beyond the header: no column to go to
    if (cells_.size() <= column) cells_.resize(column + 1);
    cells_[column].assign(value);
    any_ = true;
  }
  void end_row(std::size_t repeat = 1) {
    // The first row that holds something becomes the header. Setting repeat to 0 keeps it out of
    // the data, even when the file repeats it.
    if (any_ && !header_) {
      header_ = std::move(cells_);
      table_ = DataTable(*header_);
      repeat = 0;
    }
    // A row the file says repeats is that many rows; an absurd count is cut short.
    if (any_) {
      // Each row gets the header's length, with empty texts where no cell was given. values_ views
      // the strings in cells_, so cells_ may be cleared only after the rows are added.
      values_.assign(header_->size(), std::string_view());
      for (std::size_t c = 0; c < cells_.size(); ++c) values_[c] = cells_[c];
      for (std::size_t k = 0; k < std::min<std::size_t>(repeat, 1000000); ++k) table_.add_row(values_);
    }
    cells_.clear();
    any_ = false;
  }

  // Moves the table out, so it is to be called once, after the last row. Header names are compared
  // trimmed, so "Lot" and "Lot " clash, while blank ones may repeat.
  Result<DataTable> table() {
    if (!header_) return fail("the sheet is empty");
    std::unordered_set<std::string_view> seen;
    for (const auto& name : *header_) {
      auto trimmed = trim_name(name);
      if (!trimmed.empty() && !seen.insert(trimmed).second) {
        return fail(fmt::format("Column \"{}\" appears twice in the header.", trimmed));
      }
    }
    return std::move(table_);
  }

 private:
  std::vector<std::string> cells_;
  std::vector<std::string_view> values_;
  bool any_ = false;
  std::optional<std::vector<std::string>> header_;
  DataTable table_;
};

// Reads an entry the file cannot do without: a failed read passes its error on, and an absent
// entry becomes an error here.
Result<std::string> member(const ZipArchive& zip, std::string_view name) {
  auto bytes = zip.read(name);
  if (!bytes) return std::move(bytes).take_error();
  if (!*bytes) return fail(fmt::format("it lacks {}", name));
  return std::move(**bytes);
}

Error no_sheet(const std::string& name, const std::vector<std::string>& sheets) {
  std::vector<std::string> quoted;
  for (const auto& s : sheets) quoted.push_back("\"" + s + "\"");
  return fail(ErrorKind::no_such_sheet,
              fmt::format("There is no sheet \"{}\"; the file has {}.", name, fmt::join(quoted, ", ")));
}

// A leading slash means the path starts at the archive's root. Other targets are relative to xl/,
// so "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
std::string xlsx_path(std::string_view target) {
  if (target.starts_with('/')) return std::string(target.substr(1));
  return "xl/" + std::string(target);
}

Result<Spreadsheet> read_xlsx(const ZipArchive& zip, const std::optional<std::string>& wanted) {
  Spreadsheet book;
  book.kind = SheetKind::xlsx;

  auto workbook = member(zip, "xl/workbook.xml");
  if (!workbook) return std::move(workbook).take_error();
  // Runs parallel to book.sheets: one index gives both a sheet's name and its relationship id.
  std::vector<std::string> ids;
  bool date1904 = false;
  XmlHandlers wb;
  wb.start = [&](std::string_view name, Attributes a) {
    if (name == "sheet") {
      book.sheets.emplace_back(attribute(a, "name"));
      ids.emplace_back(local_attribute(a, "id"));
    } else if (name == "workbookPr") {
      auto v = attribute(a, "date1904");
      date1904 = v == "1" || v == "true";
    }
  };
  if (auto parsed = parse_xml(*workbook, wb, "xl/workbook.xml"); !parsed) return std::move(parsed).take_error();
  if (book.sheets.empty()) return fail("the workbook has no sheets");

  std::size_t chosen = 0;
  if (wanted) {
    auto found = std::find(book.sheets.begin(), book.sheets.end(), *wanted);
    if (found == book.sheets.end()) return no_sheet(*wanted, book.sheets);
    chosen = static_cast<std::size_t>(found - book.sheets.begin());
  }
  book.sheet = book.sheets[chosen];

  // The path by position is a fallback, replaced when a relationship carries the chosen sheet's
  // id. Sheets can be reordered in a workbook, so position and file number need not agree.
  std::string sheet_path = "xl/worksheets/sheet" + std::to_string(chosen + 1) + ".xml";
  if (auto rels = zip.read("xl/_rels/workbook.xml.rels"); rels && *rels) {
    XmlHandlers rh;
    rh.start = [&](std::string_view name, Attributes a) {
      if (name == "Relationship" && attribute(a, "Id") == ids[chosen]) sheet_path = xlsx_path(attribute(a, "Target"));
    };
    if (auto parsed = parse_xml(**rels, rh, "xl/_rels/workbook.xml.rels"); !parsed) return std::move(parsed).take_error();
  }

  std::vector<std::string> shared;
  if (auto strings = zip.read("xl/sharedStrings.xml"); !strings) {
    return std::move(strings).take_error();
  } else if (*strings) {
    int depth_si = 0;
    bool in_t = false, in_phonetic = false;
    XmlHandlers sh;
    sh.start = [&](std::string_view name, Attributes) {
      if (name == "si") {
        // Every si gets an entry, even one without text, because cells refer to strings by
        // position. The t runs of rich text are joined in that entry, and phonetic guides (rPh)
        // are left out.
        shared.emplace_back();
        depth_si = 1;
      } else if (name == "rPh") {
        in_phonetic = true;
      } else if (name == "t" && depth_si) {
        in_t = true;
      }
    };
    sh.end = [&](std::string_view name) {
      if (name == "si") depth_si = 0;
      if (name == "rPh") in_phonetic = false;
      if (name == "t") in_t = false;
    };
    sh.text = [&](std::string_view s) {
      if (in_t && !in_phonetic && !shared.empty()) shared.back().append(s);
    };
    if (auto parsed = parse_xml(**strings, sh, "xl/sharedStrings.xml"); !parsed) return std::move(parsed).take_error();
  }

  std::map<int, std::string> custom_formats;
  std::vector<int> style_formats;  // number format of each cell style
  if (auto styles = zip.read("xl/styles.xml"); !styles) {
    return std::move(styles).take_error();
  } else if (*styles) {
    bool in_cell_xfs = false;
    XmlHandlers st;
    st.start = [&](std::string_view name, Attributes a) {
      if (name == "numFmt") {
        custom_formats[std::atoi(std::string(attribute(a, "numFmtId")).c_str())] = attribute(a, "formatCode");
      } else if (name == "cellXfs") {
        // A cell's style is an index into cellXfs. Other lists in the styles have xf elements too,
        // and counting those would shift the indexes.
        in_cell_xfs = true;
      } else if (name == "xf" && in_cell_xfs) {
        style_formats.push_back(std::atoi(std::string(attribute(a, "numFmtId")).c_str()));
      }
    };
    st.end = [&](std::string_view name) {
      if (name == "cellXfs") in_cell_xfs = false;
    };
    if (auto parsed = parse_xml(**styles, st, "xl/styles.xml"); !parsed) return std::move(parsed).take_error();
  }
  // A custom format wins over a built-in one with the same id. A cell without a style, or with an
  // index past the list, gets "General"; a negative index becomes a huge unsigned one and ends
  // there too.
  auto format_of = [&](std::string_view style) -> std::string_view {
    std::size_t s = static_cast<std::size_t>(std::atoi(std::string(style).c_str()));
    if (style.empty() || s >= style_formats.size()) return "General";
    int id = style_formats[s];
    auto custom = custom_formats.find(id);
    return custom != custom_formats.end() ? std::string_view(custom->second) : builtin_number_format(id);
  };

  auto sheet = member(zip, sheet_path);
  if (!sheet) return std::move(sheet).take_error();
  RowCollector rows;
  // The place of a cell that gives no reference: right after the one before it. After "D2", which
  // is column 3, such a cell goes to column 4.
  std::size_t next_column = 0;
  std::size_t column = 0;
  std::string type, style, value;
  bool in_value = false, in_inline = false, in_phonetic = false;
  XmlHandlers sx;
  sx.start = [&](std::string_view name, Attributes a) {
    if (name == "row") {
      next_column = 0;
    } else if (name == "c") {
      auto ref = column_of(attribute(a, "r"));
      column = ref.value_or(next_column);
      next_column = column + 1;
      type = attribute(a, "t");
      style = attribute(a, "s");
      value.clear();
    } else if (name == "v") {
      in_value = true;
    } else if (name == "is") {
      in_inline = true;
    } else if (name == "rPh") {
      in_phonetic = true;
    } else if (name == "t" && in_inline) {
      in_value = true;
    }
  };
  sx.text = [&](std::string_view s) {
    // in_value is set by v and by t inside is, so the formula text in f is not collected.
    if (in_value && !in_phonetic) value.append(s);
  };
  sx.end = [&](std::string_view name) {
    if (name == "v" || name == "t") {
      in_value = false;
    } else if (name == "is") {
      in_inline = false;
    } else if (name == "rPh") {
      in_phonetic = false;
    } else if (name == "row") {
      rows.end_row();
    } else if (name == "c") {
      std::string shown;
      if (type == "s") {
        // For type "s" the value is an index into shared. One outside the list leaves the cell
        // empty.
        std::size_t i = static_cast<std::size_t>(std::atoll(value.c_str()));
        if (!value.empty() && i < shared.size()) shown = shared[i];
      } else if (type == "b") {
        shown = value.empty() ? "" : value == "1" ? "TRUE" : "FALSE";
      } else if (type == "str" || type == "inlineStr" || type == "e" || type == "d") {
        shown = value;
      } else if (!value.empty()) {
        char* end = nullptr;
        double number = std::strtod(value.c_str(), &end);
        // A value that strtod cannot read to its end is shown as it stands instead of as a number.
        shown = end && *end == '\0' ? format_number(number, format_of(style), date1904) : value;
      }
      rows.cell(column, shown);
    }
  };
  if (auto parsed = parse_xml(*sheet, sx, sheet_path); !parsed) return std::move(parsed).take_error();
  auto table = rows.table();
  if (!table) return fail(ErrorKind::unusable_sheet, fmt::format("Sheet \"{}\": {}", book.sheet, table.error()));
  book.table = std::move(table).value();
  return book;
}

Result<Spreadsheet> read_ods(const ZipArchive& zip, const std::optional<std::string>& wanted) {
  Spreadsheet book;
  book.kind = SheetKind::ods;
  auto content = member(zip, "content.xml");
  if (!content) return std::move(content).take_error();

  // One pass: sheet names are collected as they come, the wanted one's rows kept.
  RowCollector rows;
  bool reading = false, done = false;
  std::size_t column = 0;
  std::size_t row_repeat = 1, cell_repeat = 1;
  int paragraphs = 0;
  bool in_cell = false, in_annotation = false;
  std::string text;
  XmlHandlers h;
  h.start = [&](std::string_view name, Attributes a) {
    if (name == "table") {
      std::string sheet_name(local_attribute(a, "name"));
      book.sheets.push_back(sheet_name);
      // Without a wanted name the first table is taken. Once done is set no other table is read,
      // but the names are still collected.
      reading = !done && (!wanted || *wanted == sheet_name);
      if (reading) book.sheet = sheet_name;
      return;
    }
    if (!reading) return;
    if (name == "table-row") {
      column = 0;
      auto r = local_attribute(a, "number-rows-repeated");
      // Kept until the row ends, when its cells are known. A long run of repeated empty rows adds
      // nothing, as end_row drops rows without values.
      row_repeat = r.empty() ? 1 : static_cast<std::size_t>(std::atoll(std::string(r).c_str()));
    } else if (name == "table-cell" || name == "covered-table-cell") {
      auto r = local_attribute(a, "number-columns-repeated");
      cell_repeat = r.empty() ? 1 : static_cast<std::size_t>(std::atoll(std::string(r).c_str()));
      in_cell = true;
      paragraphs = 0;
      text.clear();
    } else if (name == "annotation") {
      in_annotation = true;
    } else if (in_cell && !in_annotation) {
      if (name == "p") {
        // The break goes between paragraphs, not before the first: "a" and "b" give "a\nb".
        if (paragraphs++ > 0) text.push_back('\n');
      } else if (name == "s") {
        auto c = local_attribute(a, "c");
        // An s element stands for as many spaces as its c attribute says, or for one without it.
        text.append(c.empty() ? 1 : static_cast<std::size_t>(std::atoi(std::string(c).c_str())), ' ');
      } else if (name == "tab") {
        text.push_back('\t');
      } else if (name == "line-break") {
        text.push_back('\n');
      }
    }
  };
  h.text = [&](std::string_view s) {
    // Requiring a paragraph leaves out the white space between a cell's opening and its first p;
    // text of annotations is skipped as well.
    if (reading && in_cell && !in_annotation && paragraphs > 0) text.append(s);
  };
  h.end = [&](std::string_view name) {
    if (name == "table") {
      if (reading) done = true;
      reading = false;
      return;
    }
    if (!reading) return;
    if (name == "annotation") {
      in_annotation = false;
    } else if (name == "table-cell" || name == "covered-table-cell") {
      in_cell = false;
      if (!text.empty()) {
        // A cell repeated 3 times from column 2 fills columns 2, 3 and 4, and the next one goes to
        // 5. Covered cells, which lie under a merged one, take up columns too, so later cells stay
        // in place.
        for (std::size_t k = 0; k < cell_repeat && column + k < max_columns; ++k) rows.cell(column + k, text);
      }
      // Empty cells advance the column as well. The cap keeps a huge repeat count from wrapping it
      // round.
      column += std::min(cell_repeat, max_columns);
    } else if (name == "table-row") {
      rows.end_row(row_repeat);
    }
  };
  if (auto parsed = parse_xml(*content, h, "content.xml"); !parsed) return std::move(parsed).take_error();
  if (book.sheets.empty()) return fail("the file has no sheets");
  // done stays false when no table had the wanted name. Checking after the whole pass lets the
  // message list every sheet.
  if (wanted && !done) return no_sheet(*wanted, book.sheets);
  auto table = rows.table();
  if (!table) return fail(ErrorKind::unusable_sheet, fmt::format("Sheet \"{}\": {}", book.sheet, table.error()));
  book.table = std::move(table).value();
  return book;
}

}  // namespace

// Compares the signature that precedes a zip entry. An archive without entries begins differently
// and gives false.
bool looks_like_zip(std::string_view bytes) { return bytes.starts_with("PK\x03\x04"); }

Result<Spreadsheet> read_spreadsheet(std::string_view bytes, const std::optional<std::string>& sheet) {
  auto zip = ZipArchive::open(bytes);
  if (!zip) return std::move(zip).take_error();
  if (zip->contains("xl/workbook.xml")) return read_xlsx(*zip, sheet);
  auto mimetype = zip->read("mimetype");
  // Comparing only the start of the type lets its longer forms through, such as the one for
  // spreadsheet templates.
  if (mimetype && *mimetype && (**mimetype).starts_with("application/vnd.oasis.opendocument.spreadsheet")) {
    return read_ods(*zip, sheet);
  }
  return fail("it is a zip archive, but neither an .xlsx nor an .ods spreadsheet");
}

}  // namespace tarvik::data
