/*
 * Turns a ZPL job into labels, each a bitmap with a copy count and a cut flag, plus diagnostics
 * that give byte positions in the job. run() cuts the job into commands, and command() either
 * changes the settings of the open format or collects the parts of the open field. Nothing is
 * drawn until ^FS, when draw_field() picks a drawer by the field's kind and the dots land on one
 * shared page. ^XZ turns that page into a label. Most problems are noted and reading goes on, so
 * one bad command does not cost the rest of the job.
 */
#include "printer/zpl/reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "layout/symbols.h"
#include "raster/text.h"
#include "printer/zpl/graphic_field.h"

namespace tarvik::zpl {

namespace {

using raster::Bitmap;

// The result has at least one entry, since empty text gives one empty parameter. Empty places are
// kept so that positions hold: "a,,b" gives three entries, the middle one empty. The views point
// into the text passed in.
std::vector<std::string_view> zpl_parameters(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t from = 0;
  while (true) {
    auto at = text.find(',', from);
    out.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

// The whole text has to be the number once spaces at both ends are gone: " 12 " gives 12, while
// "12a", "1 2" and empty text give nothing. A value too large for 64 bits gives nothing too.
std::optional<std::int64_t> zpl_number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

int zpl_rotation(char orientation) {
  switch (orientation) {
    case 'R': return 90;
    case 'I': return 180;
    case 'B': return 270;
    default: return 0;
  }
}

// Turns clockwise, swapping width and height for 90 and 270. In a shape 3 wide and 2 high, the dot
// at (0, 0) goes to (1, 0) under 90, to (2, 1) under 180 and to (0, 2) under 270. Only set dots
// are copied, so the new bitmap has to start out clear.
raster::Bitmap turned_shape(const raster::Bitmap& shape, int rotation) {
  if (rotation == 0) return shape;
  const bool sideways = rotation == 90 || rotation == 270;
  raster::Bitmap out(sideways ? shape.height : shape.width, sideways ? shape.width : shape.height);
  for (int y = 0; y < shape.height; ++y) {
    for (int x = 0; x < shape.width; ++x) {
      if (!shape.at(x, y)) continue;
      switch (rotation) {
        case 90: out.set(shape.height - 1 - y, x); break;
        case 180: out.set(shape.width - 1 - x, shape.height - 1 - y); break;
        default: out.set(y, shape.width - 1 - x); break;
      }
    }
  }
  return out;
}

// One field between its origin and ^FS.
struct ZplField {
  // Byte offset of the field's ^FO or ^FT. Problems found while drawing are reported here, not at
  // the ^FS that set off the drawing.
  std::size_t position = 0;
  // As given by ^FO or ^FT; the ^LH home is added only when the field is drawn.
  std::int64_t x = 0, y = 0;
  bool typeset = false;  // ^FT: the origin is the baseline (text) or bottom-left (the rest)
  bool reverse = false;
  std::optional<char> hex_indicator;
  std::string data;
  bool has_data = false;
  // It can also be "skip", for a ^GF already reported as unreadable, which ^FS then drops without
  // a second note.
  std::string kind;  // "" text, "B?" a barcode, "GB", "GF"
  // Views into the job's text, not copies, so the job has to outlive the field.
  std::vector<std::string_view> parameters;
  std::string graphic;  // ^GF's data
  char font_orientation = 'N';
  std::int64_t font_height = 0, font_width = 0;
  bool font_given = false;
};

// Reads one job and is then used up, because run() moves its result out. The open format, the open
// field and the page are its state between commands.
class ZplReader {
 public:
  ZplResult run(std::string_view job) {
    std::size_t at = 0;
    while (at < job.size()) {
      char c = job[at];
      if (c != '^' && c != '~') {
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t') note(at, fmt::format("0x{:02X} outside any command", c));
        ++at;
        continue;
      }
      // A command needs its prefix and two more characters; with fewer left there is nothing more
      // to read.
      if (at + 3 > job.size()) {
        note(at, "a command cut short at the end of the job");
        break;
      }
      std::string name(job.substr(at, 3));
      // Names are compared in capitals, so ^fd is read as ^FD. The parameters keep their case.
      for (auto& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      std::size_t start = at + 3;
      std::size_t end = start;
      if (name == "^FD" || name == "^FV") {
        // A tilde inside field data is text, so only a caret ends it. Other commands end at either
        // prefix.
        end = job.find('^', start);
      } else {
        end = job.find_first_of("^~", start);
      }
      if (end == std::string_view::npos) end = job.size();
      std::string_view rest = job.substr(start, end - start);
      // Line ends between commands are layout, as the printer takes them.
      if (name != "^FD" && name != "^FV") {
        while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.remove_suffix(1);
      }
      command(at, name, rest);
      at = end;
    }
    // Such a format yields no label, even if fields were already drawn, because labels are added
    // at ^XZ.
    if (in_format_) note(job.size(), "the job ends inside a format (no ^XZ)");
    return std::move(result_);
  }

 private:
  void note(std::size_t position, std::string message) { result_.diagnostics.push_back({position, std::move(message)}); }

  // Reads parameter `index`, counted from 0 here and from 1 in the messages. An absent or empty
  // one leaves `out` as it was, so callers put the default there first, and the result is true
  // unless the parameter is required. A malformed or out-of-range value is noted, leaves `out`
  // alone and gives false.
  bool numbers(std::size_t at, std::string_view name, const std::vector<std::string_view>& p, std::size_t index,
               std::int64_t low, std::int64_t high, std::int64_t& out, bool required = false) {
    if (index >= p.size() || p[index].empty()) {
      if (required) note(at, fmt::format("{} needs parameter {}", name, index + 1));
      return !required;
    }
    auto n = zpl_number(p[index]);
    if (!n || *n < low || *n > high) {
      note(at, fmt::format("{}: parameter {} must be {} to {}, not \"{}\"", name, index + 1, low, high, p[index]));
      return false;
    }
    out = *n;
    return true;
  }

  void command(std::size_t at, const std::string& name, std::string_view rest) {
    if (name == "^XA") {
      if (in_format_) note(at, "^XA inside a format");
      in_format_ = true;
      // Settings start from their defaults in each format; the size, home, ^BY values, copies and
      // cut of one format do not reach the next.
      format_ = {};
      format_start_ = at;
      field_.reset();
      return;
    }
    // Handled before the check for an open format, since this command is read only between
    // formats. The label is marked as fed and gets no image here.
    if (name == "~PH" && !in_format_) {
      // One blank label slewed forward.
      ZplLabel fed;
      fed.fed = true;
      result_.labels.push_back(std::move(fed));
      return;
    }
    if (!in_format_) {
      note(at, fmt::format("{} outside a format", name));
      return;
    }
    auto p = zpl_parameters(rest);
    if (name == "^XZ") return end_format(at);
    if (name == "^CI") {
      if (rest != "28") note(at, fmt::format("^CI{}: only ^CI28 (UTF-8) is read", rest));
    } else if (name == "^PW") {
      numbers(at, name, p, 0, 1, max_zpl_side, format_.width, true);
    } else if (name == "^LL") {
      numbers(at, name, p, 0, 1, max_zpl_side, format_.height, true);
    } else if (name == "^LH") {
      // Both values are optional and checked separately, so a bad x still lets a good y through.
      numbers(at, name, p, 0, 0, max_zpl_side, format_.home_x);
      numbers(at, name, p, 1, 0, max_zpl_side, format_.home_y);
    } else if (name == "^MN") {
      if (rest != "Y" && rest != "N" && rest != "M") note(at, fmt::format("^MN{}: media Y, N or M", rest));
    } else if (name == "^MM") {
      if (rest == "C") format_.cut = true;
      else if (rest != "T") note(at, fmt::format("^MM{}: tear-off T or cutter C", rest));
    } else if (name == "^PR") {
      // Speed here, and darkness in the two branches after the next condition, are only checked
      // for range. The values are dropped, as they do not change the drawn image.
      std::int64_t speed = 0;
      numbers(at, name, p, 0, 1, 14, speed, true);
    } else if (name == "~SD") {
      std::int64_t darkness = 0;
      numbers(at, name, p, 0, 0, 30, darkness, true);
    } else if (name == "^MD") {
      std::int64_t darkness = 0;
      numbers(at, name, p, 0, -30, 30, darkness, true);
    } else if (name == "^PQ") {
      std::int64_t copies = 1;
      if (numbers(at, name, p, 0, 1, 99999999, copies, true)) format_.copies = static_cast<std::uint32_t>(copies);
    } else if (name == "^BY") {
      // Each of the three values stands alone: "^BY3,,80" sets the module to 3 and the bar height
      // to 80 and keeps the ratio. They hold for later fields until another ^BY or the end of the
      // format.
      numbers(at, name, p, 0, 1, 10, format_.module);
      if (p.size() > 1 && !p[1].empty()) {
        double ratio = 0;
        auto ec = std::from_chars(p[1].data(), p[1].data() + p[1].size(), ratio).ec;
        if (ec != std::errc() || ratio < 2.0 || ratio > 3.0) note(at, "^BY: the ratio must be 2.0 to 3.0");
        else format_.ratio = ratio;
      }
      numbers(at, name, p, 2, 1, 32000, format_.bar_height);
    } else if (name == "^FO" || name == "^FT") {
      // A fresh field, so font, data, ^FR and ^FH of an earlier one do not carry over.
      field_.emplace();
      field_->position = at;
      field_->typeset = name == "^FT";
      numbers(at, name, p, 0, 0, max_zpl_side, field_->x);
      numbers(at, name, p, 1, 0, max_zpl_side, field_->y);
    } else if (!field_ && is_field_command(name)) {
      note(at, fmt::format("{} outside a field", name));
    } else if (name == "^FH") {
      field_->hex_indicator = rest.empty() ? '_' : rest.front();
    } else if (name == "^FR") {
      field_->reverse = true;
    } else if (name == "^FD") {
      // Stored as sent. ^FH is applied at ^FS, so it works whether it comes before or after the
      // data.
      field_->data = std::string(rest);
      field_->has_data = true;
    } else if (name == "^FS") {
      draw_field();
      field_.reset();
    } else if (name.starts_with("^A")) {
      // ^A0N,h,w: the font letter is the command's third character.
      if (name[2] != '0') note(at, fmt::format("{}: only the scalable font 0 is read", name));
      // With "^A0N,30,20" the name is "^A0" and the rest "N,30,20", so the orientation is
      // parameter 0, the height 1 and the width 2.
      std::string_view o = p.empty() ? std::string_view() : p[0];
      field_->font_orientation = o.empty() ? 'N' : o.front();
      field_->font_given = true;
      numbers(at, name, p, 1, 1, 32000, field_->font_height);
      numbers(at, name, p, 2, 1, 32000, field_->font_width);
    } else if (name == "^BC" || name == "^B3" || name == "^BE" || name == "^B8" || name == "^BU" || name == "^B2" ||
               name == "^BK" || name == "^BQ" || name == "^GB") {
      field_->kind = name.substr(1);
      field_->parameters = p;
    } else if (name == "^GF") {
      field_->kind = "GF";
      // ^GFA,b,c,d,data: the data is everything after the fourth comma.
      std::size_t comma = 0;
      // Each turn looks past the comma found before. In "A,80,80,10,data" the loop stops at the
      // comma after 10, and running out of commas ends it early with npos.
      for (int i = 0; i < 4 && comma != std::string_view::npos; ++i) comma = rest.find(',', i == 0 ? 0 : comma + 1);
      if (comma == std::string_view::npos || p.empty() || p[0] != "A") {
        note(at, "^GF: only ^GFA,total,total,row bytes,data is read");
        field_->kind = "skip";
        return;
      }
      // Split again from the part before the data, because the data may hold commas of its own.
      field_->parameters = zpl_parameters(rest.substr(0, comma));
      field_->graphic = std::string(rest.substr(comma + 1));
    } else {
      note(at, fmt::format("{} is not read", name));
    }
  }

  static bool is_field_command(const std::string& name) {
    return name == "^FH" || name == "^FR" || name == "^FD" || name == "^FS" || name.starts_with("^A") ||
           name == "^BC" || name == "^B3" || name == "^BE" || name == "^B8" || name == "^BU" || name == "^B2" ||
           name == "^BK" || name == "^BQ" || name == "^GB" || name == "^GF";
  }

  // Replaces the indicator and two hex digits by one byte: with '_' as the indicator, "_41"
  // becomes "A". An indicator not followed by two hex digits is kept as text; that is noted,
  // unless fewer than two characters follow it.
  std::string field_text(const ZplField& f) {
    if (!f.hex_indicator) return f.data;
    std::string out;
    for (std::size_t i = 0; i < f.data.size(); ++i) {
      if (f.data[i] == *f.hex_indicator && i + 3 <= f.data.size()) {
        auto hex = std::string_view(f.data).substr(i + 1, 2);
        unsigned value = 0;
        auto [e, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        if (hex.size() == 2 && ec == std::errc() && e == hex.data() + 2) {
          out.push_back(static_cast<char>(value));
          // Steps over the two digits; the loop's own increment passes the indicator.
          i += 2;
          continue;
        }
        note(f.position, fmt::format("^FH: \"{}{}\" is no hex byte", *f.hex_indicator, hex));
      }
      out.push_back(f.data[i]);
    }
    return out;
  }

  // The page is made when the first shape is drawn, with the size known by then. A later ^PW or
  // ^LL no longer changes it. An unknown side counts as 1 dot, so the bitmap is not empty and
  // drawing can go on.
  raster::Bitmap& page() {
    if (!page_) {
      if (format_.width == 0 || format_.height == 0) {
        note(format_start_, "no ^PW or ^LL before the first field: the label's size is unknown");
      }
      page_.emplace(static_cast<int>(format_.width ? format_.width : 1), static_cast<int>(format_.height ? format_.height : 1));
    }
    return *page_;
  }

  // The shape with its top-left corner at (x, y), its dots set, or turned over under ^FR.
  void place(const raster::Bitmap& shape, std::int64_t x, std::int64_t y, bool reverse, std::size_t at) {
    raster::Bitmap& image = page();
    bool outside = false;
    // The columns of the shape that fall on the page. With x = -3 the first is 3; with a page 100
    // wide, x = 90 and a shape 20 wide, the last is 9. Dots beyond them are left out and set the
    // note below, while clear dots outside do not count.
    const std::int64_t from_x = std::max<std::int64_t>(0, -x), to_x = std::min<std::int64_t>(shape.width, image.width - x);
    for (int sy = 0; sy < shape.height; ++sy) {
      const std::uint8_t* row = shape.dots.data() + static_cast<std::size_t>(sy) * shape.width;
      const std::int64_t py = y + sy;
      const bool row_on = py >= 0 && py < image.height;
      for (int sx = 0; sx < shape.width; ++sx) {
        if (!row[sx]) continue;
        if (!row_on || sx < from_x || sx >= to_x) {
          outside = true;
          continue;
        }
        auto& dot = image.dots[static_cast<std::size_t>(py) * image.width + (x + sx)];
        // Dots are 0 or 1, so the exclusive or swaps black and white. Clear dots of the shape
        // leave the page as it is, reversed or not.
        dot = reverse ? static_cast<std::uint8_t>(dot ^ 1) : 1;
      }
    }
    if (outside) note(at, "part of the field lies outside the label");
  }

  // Where the turned shape's top-left corner goes: ^FO gives it; ^FT gives
  // the unturned shape's bottom-left, the point the field turns about.
  void place_field(const ZplField& f, const raster::Bitmap& unturned, int rotation, std::int64_t baseline_drop = 0) {
    raster::Bitmap shape = turned_shape(unturned, rotation);
    std::int64_t x = f.x + format_.home_x, y = f.y + format_.home_y;
    if (f.typeset) {
      const std::int64_t w = unturned.width, h = unturned.height - baseline_drop;
      // x and y hold the point ^FT gives; each case subtracts where that point lies in the turned
      // shape. For a shape 100 wide and 60 high with a drop of 20, h is 40: upright the corner
      // moves up 40, at 90 left 20, at 180 left 100 and up 20, at 270 left 40 and up 100.
      switch (rotation) {
        case 90: y -= 0; x -= baseline_drop; break;
        case 180: x -= w; y -= baseline_drop; break;
        case 270: x -= h; y -= w; break;
        default: y -= h; break;
      }
    }
    place(shape, x, y, f.reverse, f.position);
  }

  void draw_field() {
    const ZplField& f = *field_;
    if (f.kind == "skip") return;
    // Boxes and graphics carry no ^FD, so they leave before the check for data.
    if (f.kind == "GB") return draw_box(f);
    if (f.kind == "GF") return draw_graphic(f);
    if (!f.has_data) {
      note(f.position, "a field without ^FD");
      return;
    }
    std::string data = field_text(f);
    if (f.kind.empty()) return draw_text(f, data);
    if (f.kind == "BQ") return draw_qr(f, data);
    draw_barcode(f, data);
  }

  // Font 0 is drawn in the printer font's cells, scaled to the height asked.
  void draw_text(const ZplField& f, const std::string& data) {
    if (!f.font_given) note(f.position, "text without ^A: drawn in the smallest font");
    std::int64_t height = f.font_height ? f.font_height : 12;
    std::optional<raster::BuiltInFont> font;
    for (const char* name : {"1", "2", "3", "4", "5"}) {
      auto candidate = raster::built_in_font(name);
      // The first font found stands until a later one fits the height asked, so a height below
      // every cell still gets a font.
      if (!font || (candidate && candidate->cell_height <= height)) font = candidate;
    }
    // Whole multiples only, rounded down: a cell 48 high at height 100 is drawn twice as high, 96
    // dots.
    int y_times = std::max<int>(1, static_cast<int>(height / font->cell_height));
    std::int64_t width = f.font_width ? f.font_width : height;
    // The cell's own proportion, stretched as ^A's width to height asks.
    int x_times = std::max<int>(1, static_cast<int>((y_times * width + height / 2) / std::max<std::int64_t>(height, 1)));
    auto text = raster::draw_text(data, *font, x_times, y_times);
    if (text.unknown_characters) note(f.position, "characters outside printable ASCII are drawn as boxes");
    place_field(f, text.image, zpl_rotation(f.font_orientation));
  }

  void draw_barcode(const ZplField& f, const std::string& data) {
    const auto& p = f.parameters;
    std::string_view orientation = p.empty() ? "N" : p[0];
    std::int64_t height = format_.bar_height;
    // ^B3 and ^BK have a check digit parameter before the height, which moves the height and the
    // two readable-line flags one place on.
    std::size_t height_at = f.kind == "B3" || f.kind == "BK" ? 2 : 1;
    // Without a height of its own the barcode keeps the ^BY height; a bad one is noted and the
    // barcode is not drawn.
    if (!numbers(f.position, "^" + f.kind, p, height_at, 1, 32000, height)) return;
    bool readable = p.size() > height_at + 1 && p[height_at + 1] == "Y";
    if (p.size() > height_at + 2 && p[height_at + 2] == "Y") note(f.position, "a human-readable line above the bars is drawn below");
    std::string content = data;
    label::Symbology type = label::Symbology::code128;
    if (f.kind == "BC") {
      // Mode A lets the printer choose the subsets, as TSPL's 128 does; D is GS1-128.
      const std::string_view mode = p.size() > 5 && !p[5].empty() ? p[5] : "N";
      type = mode == "D" ? label::Symbology::gs1_128 : label::Symbology::code128;
      if (mode != "N" && mode != "A" && mode != "D") note(f.position, "^BC: only modes N, A and D are read");
    } else if (f.kind == "B3") type = label::Symbology::code39;
    else if (f.kind == "BE") type = label::Symbology::ean13;
    else if (f.kind == "B8") type = label::Symbology::ean8;
    else if (f.kind == "BU") type = label::Symbology::upca;
    else if (f.kind == "B2") type = label::Symbology::interleaved_2of5;
    else {
      type = label::Symbology::codabar;
      // Start and stop letters are parameters 6 and 7 (A by default).
      std::string start = p.size() > 5 && !p[5].empty() ? std::string(p[5]) : "A";
      std::string stop = p.size() > 6 && !p[6].empty() ? std::string(p[6]) : "A";
      // The start and stop letters are part of what is encoded, so they are joined to the data
      // here.
      content = start + content + stop;
    }
    const int narrow = static_cast<int>(format_.module);
    // The wide bar is the module times the ratio, rounded: 3 dots at 2.5 give 8, and the defaults
    // 2 and 3.0 give 6. It is kept at least one dot wider than the narrow one.
    const int wide = std::max(narrow + 1, static_cast<int>(narrow * format_.ratio + 0.5));
    auto symbol = layout::draw_barcode(
        {type, content, static_cast<int>(height), readable ? 2 : 0, narrow, wide},
        layout::Window{0, max_zpl_side, 0, max_zpl_side});
    if (!symbol) {
      note(f.position, fmt::format("^{} \"{}\" cannot be encoded: {}", f.kind, data, symbol.error()));
      return;
    }
    // ^FT puts the bars' bottom on the line, the human-readable line below it.
    std::int64_t drop = readable ? symbol->height - height : 0;
    place_field(f, symbol->image, zpl_rotation(orientation.empty() ? 'N' : orientation.front()), drop);
  }

  void draw_qr(const ZplField& f, const std::string& data) {
    const auto& p = f.parameters;
    if (!p.empty() && !p[0].empty() && p[0] != "N") note(f.position, "^BQ: a QR code cannot be turned");
    if (p.size() > 1 && !p[1].empty() && p[1] != "2") note(f.position, "^BQ: only model 2 is read");
    std::int64_t cell = 1;
    if (!numbers(f.position, "^BQ", p, 2, 1, 100, cell)) return;
    // "MA,content": the level and automatic input; "MM,Bnnnn..." one byte segment of nnnn bytes.
    const bool level = data.size() >= 3 && data[2] == ',' && std::string_view("HQML").find(data[0]) != std::string_view::npos;
    const bool automatic = level && data[1] == 'A';
    const bool bytes = level && data[1] == 'M' && data.size() >= 8 && data[3] == 'B';
    if (!automatic && !bytes) {
      note(f.position, "^BQ: only field data \"LA,...\" (automatic input) or \"LM,Bnnnn...\" (bytes) is read");
      return;
    }
    std::string_view content = std::string_view(data).substr(3);
    if (bytes) {
      auto count = zpl_number(std::string_view(data).substr(4, 4));
      // In "MM,B0005hello" the count is characters 4 to 7 and the content starts at 8. The count
      // has to match the bytes that follow, after ^FH was applied; otherwise nothing is drawn.
      content = std::string_view(data).substr(8);
      if (!count || static_cast<std::size_t>(*count) != content.size()) {
        note(f.position, fmt::format("^BQ: {} bytes announced, {} given", data.substr(4, 4), content.size()));
        return;
      }
    }
    auto symbol = layout::draw_qr_code(content, data[0], static_cast<int>(cell),
                                       bytes ? layout::QrInput::bytes : layout::QrInput::automatic);
    if (!symbol) {
      note(f.position, fmt::format("^BQ cannot be encoded: {}", symbol.error()));
      return;
    }
    // Zebra's printers draw a ^FO-placed QR code lower by the ^BY height.
    ZplField moved = f;
    if (!f.typeset) moved.y += format_.bar_height;
    place_field(moved, *symbol, 0);
  }

  // The thickness grows inwards from the box's outline.
  void draw_box(const ZplField& f) {
    const auto& p = f.parameters;
    std::int64_t thickness = 1, width = 0, height = 0, rounding = 0;
    // Read before the sides because it is their default, and their least value further down: a box
    // without width and height is a square of the border's thickness.
    if (!numbers(f.position, "^GB", p, 2, 1, 32000, thickness)) return;
    width = thickness, height = thickness;
    if (!numbers(f.position, "^GB", p, 0, 0, 32000, width) || !numbers(f.position, "^GB", p, 1, 0, 32000, height) ||
        !numbers(f.position, "^GB", p, 4, 0, 8, rounding)) {
      return;
    }
    if (rounding) note(f.position, "^GB: rounded corners are drawn square");
    width = std::max(width, thickness);
    height = std::max(height, thickness);
    bool white = p.size() > 3 && p[3] == "W";
    const std::int64_t w = std::min<std::int64_t>(width, max_zpl_side), h = std::min<std::int64_t>(height, max_zpl_side);
    const std::int64_t t = std::min(thickness, std::min(w, h));
    // Under ^FT the point is the box's bottom-left corner, so the top lies h higher.
    const std::int64_t x0 = f.x + format_.home_x, y0 = f.y + format_.home_y - (f.typeset ? h : 0);
    raster::Bitmap& image = page();
    // The outline as four rectangles that do not overlap (one when the border fills the box).
    struct Side {
      std::int64_t x, y, w, h;
    };
    std::vector<Side> sides;
    // Opposite borders that meet leave no hole: at h = 5 and t = 3 the box is one filled
    // rectangle.
    if (2 * t >= w || 2 * t >= h) {
      sides.push_back({x0, y0, w, h});
    } else {
      // Top and bottom take the full width, the sides only the height between them. For 100 by 50
      // with t = 5 the sides are 40 high. If the corners were covered twice, ^FR would turn them
      // over and back again.
      sides = {{x0, y0, w, t}, {x0, y0 + h - t, w, t}, {x0, y0 + t, t, h - 2 * t}, {x0 + w - t, y0 + t, t, h - 2 * t}};
    }
    bool inside = true;
    for (const auto& side : sides) {
      // White clears dots, cut to the page by the loop limits. Under ^FR the colour makes no
      // difference, as the dots are turned over.
      if (white && !f.reverse) {
        for (std::int64_t y = std::max<std::int64_t>(side.y, 0); y < std::min<std::int64_t>(side.y + side.h, image.height); ++y) {
          for (std::int64_t x = std::max<std::int64_t>(side.x, 0); x < std::min<std::int64_t>(side.x + side.w, image.width); ++x) {
            image.dots[static_cast<std::size_t>(y) * image.width + x] = 0;
          }
        }
      } else if (f.reverse) {
        // The call comes before `inside`, so every side is drawn even after one fell outside.
        inside = raster::invert_rect(image, side.x, side.y, side.w, side.h) && inside;
      } else {
        inside = raster::fill_rect(image, side.x, side.y, side.w, side.h) && inside;
      }
    }
    if (!inside && !white) note(f.position, "part of the field lies outside the label");
  }

  void draw_graphic(const ZplField& f) {
    const auto& p = f.parameters;
    std::int64_t total = 0, counted = 0, row = 0;
    if (!numbers(f.position, "^GFA", p, 1, 1, 100000000, total, true) ||
        !numbers(f.position, "^GFA", p, 2, 1, 100000000, counted, true) ||
        !numbers(f.position, "^GFA", p, 3, 1, 100000000, row, true)) {
      return;
    }
    // Differing counts do not stop the drawing; the second one is used for the data's size.
    if (total != counted) note(f.position, "^GFA: the two byte counts differ");
    auto image = read_graphic_field(f.graphic, static_cast<std::uint32_t>(counted), static_cast<std::uint32_t>(row));
    if (!image) {
      note(f.position, fmt::format("^GFA: {}", image.error()));
      return;
    }
    place_field(f, *image, 0);
  }

  void end_format(std::size_t at) {
    // The open field is reported but not drawn, since only ^FS draws.
    if (field_) note(field_->position, "a field without ^FS");
    in_format_ = false;
    field_.reset();
    ZplLabel label;
    // A format without drawn fields still gives a label, blank and of the size set, with 1 dot for
    // an unknown side.
    label.image = page_ ? std::move(*page_) : raster::Bitmap(static_cast<int>(std::max<std::int64_t>(format_.width, 1)),
                                                     static_cast<int>(std::max<std::int64_t>(format_.height, 1)));
    if (!page_ && (format_.width == 0 || format_.height == 0)) note(at, "no ^PW or ^LL: the label's size is unknown");
    // Moving the bitmap out leaves the optional filled. Without the reset the next format would
    // draw on the emptied page instead of making its own.
    page_.reset();
    label.copies = format_.copies;
    label.cut = format_.cut;
    result_.labels.push_back(std::move(label));
  }

  // What the commands of one format have set so far. A width or height of 0 means not given, and
  // the other values are the defaults used when their command is absent.
  struct Format {
    std::int64_t width = 0, height = 0, home_x = 0, home_y = 0;
    std::int64_t module = 2, bar_height = 10;
    double ratio = 3.0;
    std::uint32_t copies = 1;
    bool cut = false;
  };

  ZplResult result_;
  bool in_format_ = false;
  std::size_t format_start_ = 0;
  Format format_;
  // Set from ^FO or ^FT until ^FS, and cleared at ^XA and ^XZ.
  std::optional<ZplField> field_;
  std::optional<raster::Bitmap> page_;
};

}  // namespace

// A new reader for each call, so nothing carries over from one job to the next.
ZplResult render_zpl_job(std::string_view job) { return ZplReader().run(job); }

}  // namespace tarvik::zpl
