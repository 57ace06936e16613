/*
 * Pins the exact TSPL text compiled from a label document and its print options. Most tests are
 * table driven: a case supplies JSON, compile() runs it through the document and options readers
 * into tspl_job, and the result is compared with the expected lines joined by CR LF. The Job
 * tables vary the frame around the drawing, while the Element tables vary one element inside a
 * fixed 58 x 40 mm frame. Two closing tests cover several elements together and a document built
 * in code without JSON. Positions and sizes are given in millimetres and expected in dots, 8 to
 * the millimetre.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/tspl_job.h"
#include "label/document.h"

namespace tarvik::tspl {
namespace {

using testing::tspl_job;

using json::Json;

// Lines as the printer receives them, each ended by CR LF.
std::string lines(const std::vector<std::string>& lines) {
  // The last line gets its CR LF too, so a job that ends without one fails the comparison.
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

// Compiles through the same readers the print command uses. `options` is
// nullptr when the job has none.
std::string compile(const std::string& document, const char* options) {
  // Both readers return either a value or an error, so each result is tested before it is
  // dereferenced.
  auto doc = label::read_label_document(Json::parse(document));
  if (!doc) {
    // ADD_FAILURE is used because the ASSERT macros need a function returning void. The empty
    // string returned next then also fails the caller's comparison, and the reader's error appears
    // in the output.
    ADD_FAILURE() << "document did not read: " << doc.error();
    return {};
  }
  // Stays empty when options is nullptr. The text "{}" instead gives a present PrintOptions with
  // no key set, a different input to tspl_job that the Frame table expects to compile to the same
  // job.
  std::optional<label::PrintOptions> opts;
  if (options) {
    auto read = label::read_print_options(Json::parse(options));
    if (!read) {
      ADD_FAILURE() << "options did not read: " << read.error();
      return {};
    }
    opts = *read;
  }
  return tspl_job(*doc, opts);
}

// Shared by both case types, since each has a name field. GoogleTest needs these names to be
// unique within one instantiation and made of letters, digits and underscores, or registration
// fails.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// Without options there must be no SPEED or DENSITY line, so the printer's own settings are left
// alone. The size name "58 x 40" must not reach the job either.
TEST(TsplJob, EmptyLabelIsExactlySixLinesEndedByCrLf) {
  EXPECT_EQ(compile(R"({"size":{"name":"58 x 40","width":58,"height":40},"elements":[]})", nullptr),
            "SIZE 58 mm,40 mm\r\nGAP 2 mm,0 mm\r\nDIRECTION 0,0\r\nREFERENCE 0,0\r\nCLS\r\nPRINT 1,1\r\n");
}

// The frame of a job: size, stock, speed and density, copies, cut.
struct JobCase {
  std::string name;
  std::string document;
  // Kept as a pointer so that a case can tell "no options" from "options with nothing in them".
  const char* options;  // nullptr: no options at all
  // Lines without their CR LF; lines() adds it to each.
  std::vector<std::string> expected;
};

// Found by GoogleTest through argument-dependent lookup, so a failure shows the case name and not
// the bytes of the struct.
void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }


// Empty on purpose: the cases share no state, and the class only ties TEST_P to its instantiation.
class Job : public ::testing::TestWithParam<JobCase> {};

TEST_P(Job, CompilesToExactText) {
  const auto& c = GetParam();
  EXPECT_EQ(compile(c.document, c.options), lines(c.expected));
}

// Width and height are pasted in as JSON text, not converted from numbers, so a case controls the
// spelling: "58.0", "40.00" and "1e21" reach the parser exactly as written.
std::string sized(const std::string& width, const std::string& height) {
  return R"({"size":{"name":"","width":)" + width + R"(,"height":)" + height + R"(},"elements":[]})";
}

// Must agree with the SIZE line that small_job writes, because the Frame cases pair the two.
const std::string small = sized("58", "40");

// Builds the expected lines for the document in `small`. The settings land between REFERENCE and
// CLS, and the tail after PRINT, which is where CUT belongs. A case states only what differs from
// the plain job.
std::vector<std::string> small_job(const std::string& stock, std::vector<std::string> settings,
                                   const std::string& print, std::vector<std::string> tail = {}) {
  std::vector<std::string> out = {"SIZE 58 mm,40 mm", stock, "DIRECTION 0,0", "REFERENCE 0,0"};
  out.insert(out.end(), settings.begin(), settings.end());
  out.push_back("CLS");
  out.push_back(print);
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Frame, Job,
    ::testing::Values(
        JobCase{"shipping_label_with_every_option",
                R"({"size":{"name":"4 x 6","width":101.6,"height":152.4},
                    "elements":[{"type":"line","id":"l","x":2,"y":10,"width":97.6}]})",
                R"({"copies":3,"density":20,"speed":0,"paperType":"bline","autoCut":true})",
                {"SIZE 101.6 mm,152.4 mm", "BLINE 2 mm,0 mm", "DIRECTION 0,0", "REFERENCE 0,0", "SPEED 1",
                 "DENSITY 15", "CLS", "BAR 16,80,781,4", "PRINT 1,3", "CUT"}},
        JobCase{"options_with_every_key_absent_print_like_no_options", small, "{}",
                small_job("GAP 2 mm,0 mm", {}, "PRINT 1,1")},
        JobCase{"options_with_every_key_null_print_like_no_options", small,
                R"({"copies":null,"density":null,"speed":null,"paperType":null,"autoCut":null})",
                small_job("GAP 2 mm,0 mm", {}, "PRINT 1,1")},
        JobCase{"continuous", small, R"({"paperType":"continuous"})", small_job("GAP 0 mm,0 mm", {}, "PRINT 1,1")},
        JobCase{"cont", small, R"({"paperType":"cont"})", small_job("GAP 0 mm,0 mm", {}, "PRINT 1,1")},
        JobCase{"capitalised_continuous_is_not_recognised", small, R"({"paperType":"Continuous"})",
                small_job("GAP 2 mm,0 mm", {}, "PRINT 1,1")},
        JobCase{"black", small, R"({"paperType":"black"})", small_job("BLINE 2 mm,0 mm", {}, "PRINT 1,1")},
        JobCase{"upper_case_bline_is_not_recognised", small, R"({"paperType":"BLINE"})",
                small_job("GAP 2 mm,0 mm", {}, "PRINT 1,1")},
        JobCase{"gap", small, R"({"paperType":"gap"})", small_job("GAP 2 mm,0 mm", {}, "PRINT 1,1")},
        JobCase{"unknown_paper", small, R"({"paperType":""})", small_job("GAP 2 mm,0 mm", {}, "PRINT 1,1")},
        JobCase{"copies_zero_prints_one", small, R"({"copies":0})", small_job("GAP 2 mm,0 mm", {}, "PRINT 1,1")},
        // The TSPL manual takes at most 999 999 999 copies.
        JobCase{"copies_at_the_manual_maximum", small, R"({"copies":999999999})",
                small_job("GAP 2 mm,0 mm", {}, "PRINT 1,999999999")},
        JobCase{"copies_above_the_maximum_written_as_it", small, R"({"copies":1000000000})",
                small_job("GAP 2 mm,0 mm", {}, "PRINT 1,999999999")},
        JobCase{"copies_largest", small, R"({"copies":4294967295})",
                small_job("GAP 2 mm,0 mm", {}, "PRINT 1,999999999")},
        JobCase{"speed_before_density_within_limits", small, R"({"density":8,"speed":3})",
                small_job("GAP 2 mm,0 mm", {"SPEED 3", "DENSITY 8"}, "PRINT 1,1")},
        JobCase{"speed_and_density_upper_limits", small, R"({"density":16,"speed":7})",
                small_job("GAP 2 mm,0 mm", {"SPEED 6", "DENSITY 15"}, "PRINT 1,1")},
        JobCase{"speed_and_density_at_their_limits", small, R"({"density":15,"speed":6})",
                small_job("GAP 2 mm,0 mm", {"SPEED 6", "DENSITY 15"}, "PRINT 1,1")},
        JobCase{"density_zero_alone", small, R"({"density":0})",
                small_job("GAP 2 mm,0 mm", {"DENSITY 1"}, "PRINT 1,1")},
        JobCase{"speed_largest_alone", small, R"({"speed":4294967295})",
                small_job("GAP 2 mm,0 mm", {"SPEED 6"}, "PRINT 1,1")},
        JobCase{"auto_cut_false", small, R"({"autoCut":false})", small_job("GAP 2 mm,0 mm", {}, "PRINT 1,1")},
        JobCase{"auto_cut_true", small, R"({"autoCut":true})",
                small_job("GAP 2 mm,0 mm", {}, "PRINT 1,1", {"CUT"})},
        JobCase{"size_written_as_float_is_whole", sized("58.0", "40.00"), nullptr,
                small_job("GAP 2 mm,0 mm", {}, "PRINT 1,1")},
        JobCase{"size_half_and_tenth", sized("0.5", "0.1"), nullptr,
                {"SIZE 0.5 mm,0.1 mm", "GAP 2 mm,0 mm", "DIRECTION 0,0", "REFERENCE 0,0", "CLS", "PRINT 1,1"}},
        JobCase{"size_never_in_exponent_form", sized("1e21", "1e-7"), nullptr,
                {"SIZE 1000000000000000000000 mm,0.0000001 mm", "GAP 2 mm,0 mm", "DIRECTION 0,0",
                 "REFERENCE 0,0", "CLS", "PRINT 1,1"}},
        JobCase{"size_shortest_round_trip", sized("62.300000000000004", "25.4"), nullptr,
                {"SIZE 62.300000000000004 mm,25.4 mm", "GAP 2 mm,0 mm", "DIRECTION 0,0", "REFERENCE 0,0", "CLS",
                 "PRINT 1,1"}},
        JobCase{"negative_size_written_as_given", sized("-3", "40"), nullptr,
                {"SIZE -3 mm,40 mm", "GAP 2 mm,0 mm", "DIRECTION 0,0", "REFERENCE 0,0", "CLS", "PRINT 1,1"}}),
    case_name<JobCase>);

// The drawing lines of one element on a 58 x 40 label without options.
struct ElementCase {
  std::string name;
  // One JSON object, pasted as it stands into the elements array.
  std::string element;
  // Only what the element adds between CLS and PRINT; an empty list means it draws nothing.
  std::vector<std::string> expected;
};

void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.name; }


// Used by five instantiations, Text, Barcode, QrCode, LineAndBox and Position, which all run
// through the one test below.
class Element : public ::testing::TestWithParam<ElementCase> {};

// The frame is spelled out around each case, so an element that leaked a line before CLS or after
// PRINT would fail as surely as one drawn wrongly.
TEST_P(Element, DrawsExactLines) {
  const auto& c = GetParam();
  std::string document = R"({"size":{"name":"","width":58,"height":40},"elements":[)" + c.element + "]}";
  std::vector<std::string> expected = {"SIZE 58 mm,40 mm", "GAP 2 mm,0 mm", "DIRECTION 0,0", "REFERENCE 0,0", "CLS"};
  expected.insert(expected.end(), c.expected.begin(), c.expected.end());
  expected.push_back("PRINT 1,1");
  EXPECT_EQ(compile(document, nullptr), lines(expected));
}

// `more` is pasted in just before the closing brace, so when given it must start with a comma. The
// position of 4,4 mm is why the Text cases start at 32,32 dots.
std::string text(const std::string& content, const std::string& more = "") {
  // dump() escapes quotes, breaks and control characters for JSON, so the content reaches the
  // compiler exactly as the C++ string holds it.
  return R"({"type":"text","id":"t","x":4,"y":4,"content":)" + Json(content).dump() + more + "}";
}

// Two lines show the font name, both multipliers and the line step.
std::string font(const std::string& font_size_json) {
  // The argument is JSON text, not a plain value: R"("4")" sends the string 4, while null sends a
  // JSON null.
  return text("A\nB", R"(,"fontSize":)" + font_size_json);
}

// Sizes 1 to 3 name the font directly; 4 is font 3 doubled and 5 is font 4 doubled. Other 32-bit
// numbers take font 3, and text that is no such number prints like an absent size. "+5" and "004"
// do count as numbers. The line step belongs to the size: 108 - 32 = 76 dots for size 4. A break
// ends a line, so "A\n" is one line and "A\n\n" two. The bold copy follows the text direction, to
// x 31 at 180 degrees, but at x 0 it goes to 1, as there is no dot below 0. The control character
// case passes length 11 to keep its zero byte.
INSTANTIATE_TEST_SUITE_P(
    Text, Element,
    ::testing::Values(
        ElementCase{"font_4_two_lines", font(R"("4")"),
                    {R"(TEXT 32,32,"3",0,2,2,"A")", R"(TEXT 32,108,"3",0,2,2,"B")"}},
        ElementCase{"font_absent", text("A\nB"), {R"(TEXT 32,32,"2",0,1,1,"A")", R"(TEXT 32,56,"2",0,1,1,"B")"}},
        ElementCase{"font_null", font("null"), {R"(TEXT 32,32,"2",0,1,1,"A")", R"(TEXT 32,56,"2",0,1,1,"B")"}},
        ElementCase{"font_1", font(R"("1")"), {R"(TEXT 32,32,"1",0,1,1,"A")", R"(TEXT 32,48,"1",0,1,1,"B")"}},
        ElementCase{"font_2", font(R"("2")"), {R"(TEXT 32,32,"2",0,1,1,"A")", R"(TEXT 32,56,"2",0,1,1,"B")"}},
        ElementCase{"font_3", font(R"("3")"), {R"(TEXT 32,32,"3",0,1,1,"A")", R"(TEXT 32,62,"3",0,1,1,"B")"}},
        ElementCase{"font_5", font(R"("5")"), {R"(TEXT 32,32,"4",0,2,2,"A")", R"(TEXT 32,136,"4",0,2,2,"B")"}},
        ElementCase{"font_0_is_another_number", font(R"("0")"),
                    {R"(TEXT 32,32,"3",0,1,1,"A")", R"(TEXT 32,62,"3",0,1,1,"B")"}},
        ElementCase{"font_9_is_another_number", font(R"("9")"),
                    {R"(TEXT 32,32,"3",0,1,1,"A")", R"(TEXT 32,62,"3",0,1,1,"B")"}},
        ElementCase{"font_largest_number", font(R"("4294967295")"),
                    {R"(TEXT 32,32,"3",0,1,1,"A")", R"(TEXT 32,62,"3",0,1,1,"B")"}},
        ElementCase{"font_leading_zeros", font(R"("004")"),
                    {R"(TEXT 32,32,"3",0,2,2,"A")", R"(TEXT 32,108,"3",0,2,2,"B")"}},
        ElementCase{"font_plus_sign", font(R"("+5")"),
                    {R"(TEXT 32,32,"4",0,2,2,"A")", R"(TEXT 32,136,"4",0,2,2,"B")"}},
        ElementCase{"font_plus_2", font(R"("+2")"), {R"(TEXT 32,32,"2",0,1,1,"A")", R"(TEXT 32,56,"2",0,1,1,"B")"}},
        ElementCase{"font_fraction", font(R"("2.5")"),
                    {R"(TEXT 32,32,"2",0,1,1,"A")", R"(TEXT 32,56,"2",0,1,1,"B")"}},
        ElementCase{"font_empty", font(R"("")"), {R"(TEXT 32,32,"2",0,1,1,"A")", R"(TEXT 32,56,"2",0,1,1,"B")"}},
        ElementCase{"font_plus_alone", font(R"("+")"), {R"(TEXT 32,32,"2",0,1,1,"A")", R"(TEXT 32,56,"2",0,1,1,"B")"}},
        ElementCase{"font_minus_sign", font(R"("-4")"), {R"(TEXT 32,32,"2",0,1,1,"A")", R"(TEXT 32,56,"2",0,1,1,"B")"}},
        ElementCase{"font_with_space", font(R"(" 4")"), {R"(TEXT 32,32,"2",0,1,1,"A")", R"(TEXT 32,56,"2",0,1,1,"B")"}},
        ElementCase{"font_letters", font(R"("large")"),
                    {R"(TEXT 32,32,"2",0,1,1,"A")", R"(TEXT 32,56,"2",0,1,1,"B")"}},
        ElementCase{"font_beyond_32_bits", font(R"("4294967296")"),
                    {R"(TEXT 32,32,"2",0,1,1,"A")", R"(TEXT 32,56,"2",0,1,1,"B")"}},
        ElementCase{"crlf_break", text("A\r\nB"), {R"(TEXT 32,32,"2",0,1,1,"A")", R"(TEXT 32,56,"2",0,1,1,"B")"}},
        ElementCase{"trailing_break_adds_no_line", text("A\n"), {R"(TEXT 32,32,"2",0,1,1,"A")"}},
        ElementCase{"trailing_crlf_adds_no_line", text("A\r\n"), {R"(TEXT 32,32,"2",0,1,1,"A")"}},
        ElementCase{"empty_content_draws_nothing", text(""), {}},
        ElementCase{"lone_break_is_one_empty_line", text("\n"), {R"(TEXT 32,32,"2",0,1,1,"")"}},
        ElementCase{"inner_empty_lines_kept", text("A\n\n\nB"),
                    {R"(TEXT 32,32,"2",0,1,1,"A")", R"(TEXT 32,56,"2",0,1,1,"")", R"(TEXT 32,80,"2",0,1,1,"")",
                     R"(TEXT 32,104,"2",0,1,1,"B")"}},
        ElementCase{"two_trailing_breaks_keep_one_empty_line", text("A\n\n"),
                    {R"(TEXT 32,32,"2",0,1,1,"A")", R"(TEXT 32,56,"2",0,1,1,"")"}},
        ElementCase{"rotation_written_unchanged", text("R", R"(,"rotation":45)"), {R"(TEXT 32,32,"2",45,1,1,"R")"}},
        ElementCase{"rotation_moves_no_line", text("A\nB", R"(,"rotation":90)"),
                    {R"(TEXT 32,32,"2",90,1,1,"A")", R"(TEXT 32,56,"2",90,1,1,"B")"}},
        ElementCase{"rotation_null", text("R", R"(,"rotation":null)"), {R"(TEXT 32,32,"2",0,1,1,"R")"}},
        ElementCase{"width_height_have_no_effect", text("B", R"(,"width":30,"height":9)"),
                    {R"(TEXT 32,32,"2",0,1,1,"B")"}},
        // Bold: each line again one dot further along it.
        ElementCase{"bold", text("A\nB", R"(,"bold":true,"width":30,"height":9)"),
                    {R"(TEXT 32,32,"2",0,1,1,"A")", R"(TEXT 33,32,"2",0,1,1,"A")", R"(TEXT 32,56,"2",0,1,1,"B")",
                     R"(TEXT 33,56,"2",0,1,1,"B")"}},
        ElementCase{"bold_false", text("B", R"(,"bold":false)"), {R"(TEXT 32,32,"2",0,1,1,"B")"}},
        ElementCase{"bold_90", text("B", R"(,"bold":true,"rotation":90)"),
                    {R"(TEXT 32,32,"2",90,1,1,"B")", R"(TEXT 32,33,"2",90,1,1,"B")"}},
        ElementCase{"bold_180", text("B", R"(,"bold":true,"rotation":180)"),
                    {R"(TEXT 32,32,"2",180,1,1,"B")", R"(TEXT 31,32,"2",180,1,1,"B")"}},
        ElementCase{"bold_270", text("B", R"(,"bold":true,"rotation":270)"),
                    {R"(TEXT 32,32,"2",270,1,1,"B")", R"(TEXT 32,31,"2",270,1,1,"B")"}},
        ElementCase{"bold_180_at_the_edge", R"({"type":"text","id":"t","x":0,"y":0,"content":"B","bold":true,"rotation":180})",
                    {R"(TEXT 0,0,"2",180,1,1,"B")", R"(TEXT 1,0,"2",180,1,1,"B")"}},
        ElementCase{"punctuation_unchanged", text("Total: $1,299.00 (50% off!) 'x' & <y> #1; a\\b"),
                    {R"(TEXT 32,32,"2",0,1,1,"Total: $1,299.00 (50% off!) 'x' & <y> #1; a\b")"}},
        // A quote would end the string and let the rest run as commands.
        ElementCase{"quote_escaped", text(R"(A",0,1,1,"B)"), {R"(TEXT 32,32,"2",0,1,1,"A\["],0,1,1,\["]B")"}},
        ElementCase{"quote_cannot_smuggle_a_command", text("X\"\r\nPRINT 99\r\nTEXT 0,0,\"2\",0,1,1,\"Y"),
                    {R"(TEXT 32,32,"2",0,1,1,"X\["]")", R"(TEXT 32,56,"2",0,1,1,"PRINT 99")",
                     R"(TEXT 32,80,"2",0,1,1,"TEXT 0,0,\["]2\["],0,1,1,\["]Y")"}},
        ElementCase{"lone_carriage_return_dropped", text("A\rB\r"), {R"(TEXT 32,32,"2",0,1,1,"AB")"}},
        ElementCase{"control_characters_dropped", text(std::string("T\tA\x01" "B\x1f" "C\x7f" "D\0E", 11)),
                    {R"(TEXT 32,32,"2",0,1,1,"TABCDE")"}}),
    case_name<ElementCase>);

// `more` replaces the default height and does not add to it, so a case that passes its own must
// repeat the height. 10 mm gives the 80 dots seen in barcode_line's default.
std::string barcode(const std::string& type, const std::string& more = R"(,"height":10)") {
  return R"({"type":"barcode","id":"b","x":2,"y":3,"content":"123456","barcodeType":)" + Json(type).dump() + more + "}";
}

// `rest` holds bar height, readable-text mode and rotation. The fixed 2,4 that follow are the
// narrow and wide bar widths used when the element has no width.
std::string barcode_line(const std::string& type, const std::string& rest = "80,1,0") {
  return "BARCODE 16,24,\"" + type + "\"," + rest + ",2,4,\"123456\"";
}

// Type names match in any letter case, and an unknown one prints as 128. Heights below 20 dots are
// raised to 20: 2 mm is 16 dots and becomes 20, while 2.625 mm keeps its 21. A width picks the bar
// size. Code 128 needs five 11-module symbols and a 13-module stop, 68 in all, so 30 mm or 240
// dots gives 240 / 68 = 3 whole dots. Code 39 at 60 mm gives 480 / 103 = 4, with wide bars of 8.
// Too narrow a frame still prints at 1. The text then takes 22 dots, leaving 80 - 22 = 58, and its
// mode changes from 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Barcode, Element,
    ::testing::Values(
        ElementCase{"code128", barcode("CODE128"), {barcode_line("128")}},
        ElementCase{"code128_lower", barcode("code128"), {barcode_line("128")}},
        ElementCase{"number_128", barcode("128"), {barcode_line("128")}},
        ElementCase{"code39", barcode("Code39"), {barcode_line("39")}},
        ElementCase{"number_39", barcode("39"), {barcode_line("39")}},
        ElementCase{"ean13", barcode("ean13"), {barcode_line("EAN13")}},
        ElementCase{"ean8", barcode("EAN8"), {barcode_line("EAN8")}},
        ElementCase{"upc_a_lower", barcode("upc-a"), {barcode_line("UPCA")}},
        ElementCase{"upca", barcode("UpcA"), {barcode_line("UPCA")}},
        ElementCase{"itf", barcode("itf"), {barcode_line("25")}},
        ElementCase{"itf25", barcode("ITF25"), {barcode_line("25")}},
        // Full upper-casing: the dotless i (U+0131) becomes I.
        ElementCase{"itf_with_dotless_i", barcode("\u0131tf"), {barcode_line("25")}},
        ElementCase{"itf25_with_dotless_i", barcode("\u0131tf25"), {barcode_line("25")}},
        ElementCase{"fullwidth_letters_are_not_ascii", barcode("\uFF29\uFF34\uFF26"), {barcode_line("128")}},
        ElementCase{"codabar", barcode("Codabar"), {barcode_line("CODA")}},
        ElementCase{"short_names_are_not_accepted", barcode("CODA"), {barcode_line("128")}},
        ElementCase{"number_25_is_not_accepted", barcode("25"), {barcode_line("128")}},
        ElementCase{"qr_is_not_a_barcode", barcode("QR"), {barcode_line("128")}},
        ElementCase{"empty_type", barcode(""), {barcode_line("128")}},
        ElementCase{"type_with_space", barcode("EAN 13"), {barcode_line("128")}},
        ElementCase{"height_2mm_raised_to_20", barcode("128", R"(,"height":2)"), {barcode_line("128", "20,1,0")}},
        ElementCase{"height_20_dots_becomes_20", barcode("128", R"(,"height":2.5)"),
                    {barcode_line("128", "20,1,0")}},
        ElementCase{"height_21_dots_kept", barcode("128", R"(,"height":2.625)"), {barcode_line("128", "21,1,0")}},
        ElementCase{"negative_height", barcode("128", R"(,"height":-5)"), {barcode_line("128", "20,1,0")}},
        ElementCase{"show_text_false", barcode("128", R"(,"height":10,"showText":false)"),
                    {barcode_line("128", "80,0,0")}},
        ElementCase{"show_text_null", barcode("128", R"(,"height":10,"showText":null)"),
                    {barcode_line("128", "80,1,0")}},
        ElementCase{"show_text_true", barcode("128", R"(,"height":10,"showText":true)"),
                    {barcode_line("128", "80,1,0")}},
        ElementCase{"rotation", barcode("128", R"(,"height":10,"rotation":270)"), {barcode_line("128", "80,1,270")}},
        // With a width the bars fit the frame (Code 128 "123456" is 68 modules,
        // Code 39 103 narrow bars) and the line takes 22 of the height's dots.
        ElementCase{"width_30_fits_the_bars", barcode("128", R"(,"height":10,"width":30)"),
                    {R"(BARCODE 16,24,"128",58,2,0,3,3,"123456")"}},
        ElementCase{"width_30_without_line", barcode("128", R"(,"height":10,"width":30,"showText":false)"),
                    {R"(BARCODE 16,24,"128",80,0,0,3,3,"123456")"}},
        ElementCase{"width_too_small_prints_at_1", barcode("128", R"(,"height":10,"width":5)"),
                    {R"(BARCODE 16,24,"128",58,2,0,1,1,"123456")"}},
        ElementCase{"width_two_widths_keep_their_ratio", barcode("39", R"(,"height":10,"width":60)"),
                    {R"(BARCODE 16,24,"39",58,2,0,4,8,"123456")"}},
        ElementCase{"width_rotated", barcode("128", R"(,"height":10,"width":30,"rotation":90)"),
                    {R"(BARCODE 16,24,"128",58,2,90,3,3,"123456")"}},
        ElementCase{"width_null_keeps_2_and_4", barcode("128", R"(,"height":10,"width":null)"), {barcode_line("128")}},
        ElementCase{"content_quote_escaped",
                    R"({"type":"barcode","id":"b","x":0,"y":0,"content":"12\"34","barcodeType":"128","height":10})",
                    {R"(BARCODE 0,0,"128",80,1,0,2,4,"12\["]34")"}}),
    case_name<ElementCase>);

// `size` is JSON number text in millimetres, and `more` must start with a comma when given.
// Position 1,1 mm is the 8,8 in qr_line.
std::string qr(const std::string& size, const std::string& more = "") {
  return R"({"type":"qrcode","id":"q","x":1,"y":1,"content":"https://tarvik.com","size":)" + size + more + "}";
}

// The arguments stand in the order of the QRCODE command, where the cell width comes after the
// level.
std::string qr_line(const std::string& level, const std::string& cell, const std::string& rotation = "0") {
  return "QRCODE 8,8," + level + "," + cell + ",A," + rotation + ",M2,\"https://tarvik.com\"";
}

// The cell width is the size in dots divided by the symbol's modules, rounded down and held to 1
// to 10. This address needs 25 modules at level M, so 18 mm gives 144 / 25 = 5, and 31.25 mm gives
// 250 / 25, exactly 10. At 31.1 mm the 249 dots fall one short and give 9. Level H needs 29
// modules for the same text, so 144 / 29 drops to 4. A level other than an exact capital letter
// becomes M, which also keeps commands hidden in that field out of the job.
INSTANTIATE_TEST_SUITE_P(
    QrCode, Element,
    ::testing::Values(
        ElementCase{"size_18", qr("18"), {qr_line("M", "5")}},
        ElementCase{"size_24", qr("24"), {qr_line("M", "7")}},
        ElementCase{"size_8", qr("8"), {qr_line("M", "2")}},
        ElementCase{"size_3_does_not_fit_and_prints_at_1", qr("3"), {qr_line("M", "1")}},
        ElementCase{"size_31_largest_cell", qr("31.25"), {qr_line("M", "10")}},
        ElementCase{"size_31_just_short_of_largest_cell", qr("31.1"), {qr_line("M", "9")}},
                        ElementCase{"size_1000", qr("1000"), {qr_line("M", "10")}},
        ElementCase{"size_negative", qr("-100"), {qr_line("M", "1")}},
        ElementCase{"level_l", qr("18", R"(,"errorCorrection":"L")"), {qr_line("L", "5")}},
        ElementCase{"level_q", qr("18", R"(,"errorCorrection":"Q")"), {qr_line("Q", "5")}},
        ElementCase{"level_h_has_more_modules", qr("18", R"(,"errorCorrection":"H")"), {qr_line("H", "4")}},
        ElementCase{"level_lower_case_q", qr("18", R"(,"errorCorrection":"q")"), {qr_line("M", "5")}},
        ElementCase{"level_two_letters", qr("18", R"(,"errorCorrection":"HQ")"), {qr_line("M", "5")}},
        ElementCase{"level_null", qr("18", R"(,"errorCorrection":null)"), {qr_line("M", "5")}},
        ElementCase{"level_cannot_inject", qr("18", R"(,"errorCorrection":"H,9,A,0,\"x\"\r\nCUT\r\nQRCODE 0,0,H")"),
                    {qr_line("M", "5")}},
        ElementCase{"rotation", qr("18", R"(,"rotation":180)"), {qr_line("M", "5", "180")}},
        ElementCase{"content_quote_and_breaks",
                    R"({"type":"qrcode","id":"q","x":0,"y":0,"size":20,"content":"BEGIN:VCARD\r\nN:\"Ann\"\r\nEND:VCARD"})",
                    {R"(QRCODE 0,0,M,6,A,0,M2,"BEGIN:VCARDN:\["]Ann\["]END:VCARD")"}}),
    case_name<ElementCase>);

// Thickness counts for two dots per unit, with at least one unit: 3 gives 6, 0 gives 2, and an
// absent or null one gives 4. The doubling is done in 32 bits, so 2147483650 x 2 = 4294967300
// wraps to 4. BAR takes a width, but BOX takes its far corner: x 2 and width 50 give 16 + 400 =
// 416. Position and size are rounded before they are added, so 0.0625 + 0.0625 mm becomes 1 + 1 =
// 2 dots, although the exact sum is 1.
INSTANTIATE_TEST_SUITE_P(
    LineAndBox, Element,
    ::testing::Values(
        ElementCase{"line_without_thickness", R"({"type":"line","id":"l","x":2,"y":5,"width":54})", {"BAR 16,40,432,4"}},
        ElementCase{"line_thickness_3", R"({"type":"line","id":"l","x":2,"y":5,"width":54,"thickness":3})",
                    {"BAR 16,40,432,6"}},
        ElementCase{"line_thickness_null", R"({"type":"line","id":"l","x":2,"y":5,"width":54,"thickness":null})",
                    {"BAR 16,40,432,4"}},
        ElementCase{"line_thickness_0", R"({"type":"line","id":"l","x":2,"y":5,"width":54,"thickness":0})",
                    {"BAR 16,40,432,2"}},
        ElementCase{"line_thickness_1", R"({"type":"line","id":"l","x":2,"y":5,"width":54,"thickness":1})",
                    {"BAR 16,40,432,2"}},
        ElementCase{"line_thickness_2", R"({"type":"line","id":"l","x":2,"y":5,"width":54,"thickness":2})",
                    {"BAR 16,40,432,4"}},
        ElementCase{"line_thickness_wraps_at_32_bits",
                    R"({"type":"line","id":"l","x":2,"y":5,"width":54,"thickness":2147483650})", {"BAR 16,40,432,4"}},
        ElementCase{"line_rotation_other_than_90_prints_flat",
                    R"({"type":"line","id":"l","x":2,"y":5,"width":54,"rotation":180})", {"BAR 16,40,432,4"}},
        ElementCase{"box", R"({"type":"box","id":"r","x":2,"y":3,"width":50,"height":30})", {"BOX 16,24,416,264,4"}},
        ElementCase{"box_thickness_1", R"({"type":"box","id":"r","x":2,"y":3,"width":50,"height":30,"thickness":1})",
                    {"BOX 16,24,416,264,2"}},
        ElementCase{"box_thickness_5", R"({"type":"box","id":"r","x":2,"y":3,"width":50,"height":30,"thickness":5})",
                    {"BOX 16,24,416,264,10"}},
        // Ends are summed from converted values and wrap like 32-bit unsigned numbers.
        ElementCase{"box_end_wraps", R"({"type":"box","id":"r","x":536870911.875,"y":0,"width":1,"height":1})",
                    {"BOX 4294967295,0,7,8,4"}},
        ElementCase{"box_sums_rounded_parts", R"({"type":"box","id":"r","x":0.0625,"y":0.0625,"width":0.0625,"height":0.0625})",
                    {"BOX 1,1,2,2,4"}},
        ElementCase{"box_rotation_has_no_effect",
                    R"({"type":"box","id":"r","x":2,"y":3,"width":50,"height":30,"rotation":90})",
                    {"BOX 16,24,416,264,4"}}),
    case_name<ElementCase>);

// A position is multiplied by 8, rounded to the nearest dot with halves away from zero, then held
// to the range of an unsigned 32-bit number. So 0.1875 mm is 1.5 and becomes 2, and 0.0624 mm is
// 0.4992 and becomes 0. The y of 536870911.9375 mm is 4294967295.5 dots, which would round to one
// past the maximum and so stops at it. Nothing is clipped to the label: x 100 mm on a 58 mm label
// is still written as 800.
INSTANTIATE_TEST_SUITE_P(
    Position, Element,
    ::testing::Values(
        ElementCase{"negative_x_is_zero", R"({"type":"line","id":"l","x":-1,"y":0,"width":1})", {"BAR 0,0,8,4"}},
        ElementCase{"half_dot_rounds_away_from_zero", R"({"type":"line","id":"l","x":0.0625,"y":0.1875,"width":1})",
                    {"BAR 1,2,8,4"}},
        ElementCase{"below_half_dot_rounds_down", R"({"type":"line","id":"l","x":0.0624,"y":0,"width":1})",
                    {"BAR 0,0,8,4"}},
        ElementCase{"negative_half_dot_is_zero", R"({"type":"line","id":"l","x":-0.0625,"y":0,"width":1})",
                    {"BAR 0,0,8,4"}},
        ElementCase{"huge_values_saturate", R"({"type":"line","id":"l","x":1e12,"y":536870911.9375,"width":1e300})",
                    {"BAR 4294967295,4294967295,4294967295,4"}},
        ElementCase{"outside_the_label_written_as_is", R"({"type":"line","id":"l","x":100,"y":200,"width":10})",
                    {"BAR 800,1600,80,4"}},
        ElementCase{"integer_coordinates", R"({"type":"line","id":"l","x":4,"y":4,"width":4})", {"BAR 32,32,32,4"}}),
    case_name<ElementCase>);

// Order matters because later elements print over earlier ones, so the list must not be sorted or
// grouped by type.
TEST(TsplJob, DrawsElementsInListOrderBetweenClsAndPrint) {
  // The elements use all five types, each with numbers of its own, so a swapped pair cannot go
  // unnoticed. The QR code asks for 60 mm, or 480 dots, and is held to cell width 10.
  std::string document = R"({"size":{"name":"","width":58,"height":40},"elements":[
      {"type":"box","id":"frame","x":1,"y":1,"width":56,"height":38},
      {"type":"text","id":"t","x":2,"y":2,"content":"Item","fontSize":"3"},
      {"type":"barcode","id":"b","x":2,"y":10,"content":"4006381333931","barcodeType":"ean13","height":12},
      {"type":"qrcode","id":"q","x":40,"y":10,"content":"SKU-1","size":60,"errorCorrection":"H"},
      {"type":"line","id":"l","x":2,"y":30,"width":54,"thickness":1}]})";
  // Every option is set here, so SPEED, DENSITY and CUT must appear around the elements in their
  // fixed places.
  EXPECT_EQ(compile(document, R"({"copies":2,"speed":4,"density":9,"paperType":"gap","autoCut":true})"),
            lines({"SIZE 58 mm,40 mm", "GAP 2 mm,0 mm", "DIRECTION 0,0", "REFERENCE 0,0", "SPEED 4", "DENSITY 9",
                   "CLS", "BOX 8,8,456,312,4", R"(TEXT 16,16,"3",0,1,1,"Item")",
                   R"(BARCODE 16,80,"EAN13",96,1,0,2,4,"4006381333931")", R"(QRCODE 320,80,H,10,A,0,M2,"SKU-1")",
                   "BAR 16,240,432,2", "PRINT 1,2", "CUT"}));
}

TEST(TsplJob, NotANumberGeometryCompilesToZeroDots) {
  // JSON cannot carry NaN, but a record built in code can; it must still compile.
  label::LabelDocument document{{"", 58, 40}, {}};
  // Thickness is left unset, which accounts for the 4 at the end of the expected BAR.
  label::LineElement line;
  line.x = std::nan("");
  // An ordinary value beside the two NaNs: the 8 in BAR 0,8,0,4 shows that one bad field does not
  // disturb its neighbour.
  line.y = 1;
  line.width = std::nan("");
  document.elements.push_back(line);
  label::QrCodeElement code;
  // Zero dots would give a cell width of 0, which is raised to 1 like a size that is too small.
  // The position is left at its defaults and prints as 0,0.
  code.size = std::nan("");
  code.content = "x";
  document.elements.push_back(code);
  // This calls tspl_job directly, since compile() takes only JSON text.
  EXPECT_EQ(tspl_job(document, std::nullopt),
            lines({"SIZE 58 mm,40 mm", "GAP 2 mm,0 mm", "DIRECTION 0,0", "REFERENCE 0,0", "CLS", "BAR 0,8,0,4",
                   R"(QRCODE 0,0,M,1,A,0,M2,"x")", "PRINT 1,1"}));
}

}  // namespace
}  // namespace tarvik::tspl
