/*
 * Feeds JSON to the readers for label documents, elements, print options and print targets, and
 * pins down what they accept, the exact error texts and the values they store. Three tables of
 * ReadCase go through expect_read, which parses the input, runs one reader and compares the whole
 * error text or, when none is expected, just the success. The Records tests then look inside the
 * results, at field values, absent optionals and the order of the array form, which the tables
 * leave open.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "printer/target.h"
#include "label/document.h"

namespace tarvik {
namespace {

using json::Json;

// `error` empty: the value reads.
struct ReadCase {
  // Becomes the test name suffix through case_name, so within one table it must be unique and made
  // of letters, digits and underscores.
  std::string name;
  // Has to be well-formed JSON even in failing cases: it is parsed before the reader runs, so a
  // syntax error would never reach the code under test.
  std::string input;
  // Compared as a whole, so a change in the wording, the quoting or the named type breaks the
  // case.
  std::string error;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages instead of dumping the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }


// Reader can be any callable that takes a Json and returns a result with ok() and error(), which
// lets three different readers share this check. A failing case asserts first, because error() has
// nothing to compare when the read succeeded. A passing case says nothing about the values that
// were read.
template <class Reader>
void expect_read(Reader read, const ReadCase& c) {
  auto r = read(Json::parse(c.input));
  if (c.error.empty()) {
    EXPECT_TRUE(r.ok()) << r.error();
  } else {
    ASSERT_FALSE(r.ok()) << "read although it should fail with: " << c.error;
    EXPECT_EQ(r.error(), c.error);
  }
}

std::string case_name(const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; }

// A valid size object in text form. It is spliced in under the "size" key and also stands as the
// first entry of the array form, "[" + size + ",[]]".
const std::string size = R"({"name":"58 x 40","width":58,"height":40})";

// Pastes its argument unchanged between the list brackets, so one call can pass several elements
// separated by commas, as "every_kind" does, or something that is no object at all, such as a bare
// string or an array.
std::string document_with(const std::string& element) {
  return R"({"size":)" + size + R"(,"elements":[)" + element + "]}";
}

class Document : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Document, ReadsOrFailsWithExactText) { expect_read(label::read_label_document, GetParam()); }

// Tail of the unknown variant message, shared by two cases. They start with a std::string because
// two character pointers cannot be joined with +.
const char* const variants = "expected one of `text`, `barcode`, `qrcode`, `line`, `box`, `image`";

// Required keys are checked in a fixed order and the first problem ends the read, so a barcode
// lacking content and height reports `content`. Optional keys may be missing or null, but a
// required one set to null is a type error. Integers are accepted where f64 is expected; u32
// refuses 90.0 because it is written as a fraction. In the array form the type is taken off before
// counting: ["line","1",1,2] has length 3 of 6, and the eight entries of the too long case count
// as 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, Document,
    ::testing::Values(
        ReadCase{"no_elements", R"({"size":)" + size + R"(,"elements":[]})", ""},
        ReadCase{"every_kind", document_with(R"({"type":"text","id":"1","x":1,"y":2,"content":"a"},
            {"type":"barcode","id":"2","x":1,"y":2,"content":"1","barcodeType":"128","height":10},
            {"type":"qrcode","id":"3","x":1,"y":2,"content":"q","size":20},
            {"type":"line","id":"4","x":1,"y":2,"width":5},
            {"type":"box","id":"5","x":1,"y":2,"width":5,"height":5})"),
                 ""},
        ReadCase{"missing_size", R"({"elements":[]})", "missing field `size`"},
        ReadCase{"missing_elements", R"({"size":)" + size + "}", "missing field `elements`"},
        ReadCase{"both_missing_reports_the_first_in_order", R"({"other":1})", "missing field `size`"},
        ReadCase{"keys_are_case_sensitive", R"({"Size":)" + size + R"(,"elements":[]})", "missing field `size`"},
        ReadCase{"not_an_object", "null", "invalid type: null, expected struct LabelDocument"},
        ReadCase{"elements_not_a_list", R"({"size":)" + size + R"(,"elements":{}})",
                 "invalid type: map, expected a sequence"},
        ReadCase{"size_without_name", R"({"size":{"width":58,"height":40},"elements":[]})", "missing field `name`"},
        ReadCase{"size_width_as_text", R"({"size":{"name":"","width":"58","height":40},"elements":[]})",
                 "invalid type: string \"58\", expected f64"},
        ReadCase{"size_as_list", R"({"size":["",58,40],"elements":[]})", ""},
        ReadCase{"size_list_too_short", R"({"size":["",58],"elements":[]})",
                 "invalid length 2, expected struct LabelSize with 3 elements"},
        ReadCase{"array_form", "[" + size + ",[]]", ""},
        ReadCase{"array_form_too_short", "[" + size + "]",
                 "invalid length 1, expected struct LabelDocument with 2 elements"},
        ReadCase{"array_form_empty", "[]", "invalid length 0, expected struct LabelDocument with 2 elements"},
        ReadCase{"array_form_too_long", "[" + size + ",[],1]", "invalid length 3, expected fewer elements in array"},
        ReadCase{"element_without_type", document_with(R"({"id":"1","x":1,"y":2,"content":"a"})"),
                 "missing field `type`"},
        ReadCase{"type_is_case_sensitive", document_with(R"({"type":"Text","id":"1","x":1,"y":2,"content":"a"})"),
                 std::string("unknown variant `Text`, ") + variants},
        ReadCase{"unknown_type", document_with(R"({"type":"picture","id":"1","x":1,"y":2})"),
                 std::string("unknown variant `picture`, ") + variants},
        ReadCase{"type_as_index_refused", document_with(R"({"type":0,"id":"1","x":1,"y":2,"content":"a"})"),
                 "invalid type: integer `0`, expected variant identifier"},
        ReadCase{"type_as_null", document_with(R"({"type":null,"id":"1","x":1,"y":2,"content":"a"})"),
                 "invalid type: null, expected variant identifier"},
        ReadCase{"element_not_an_object", document_with(R"("text")"),
                 "invalid type: string \"text\", expected internally tagged enum LabelElement"},
        ReadCase{"type_last", document_with(R"({"id":"1","x":1,"y":2,"content":"a","type":"text"})"), ""},
        ReadCase{"unknown_keys_of_any_kind_ignored",
                 document_with(R"({"type":"text","id":"1","x":1,"y":2,"content":"a","color":{"r":[1]},
                                   "fontsize":7,"locked":null})"),
                 ""},
        ReadCase{"required_keys_checked_in_order", document_with(R"({"type":"barcode","barcodeType":"128"})"),
                 "missing field `id`"},
        ReadCase{"barcode_without_height",
                 document_with(R"({"type":"barcode","id":"1","x":1,"y":2,"content":"1","barcodeType":"128"})"),
                 "missing field `height`"},
        ReadCase{"barcode_without_content_and_height",
                 document_with(R"({"type":"barcode","id":"1","x":1,"y":2,"barcodeType":"128"})"),
                 "missing field `content`"},
        ReadCase{"qrcode_without_size", document_with(R"({"type":"qrcode","id":"1","x":1,"y":2,"content":"q"})"),
                 "missing field `size`"},
        ReadCase{"box_without_height", document_with(R"({"type":"box","id":"1","x":1,"y":2,"width":5})"),
                 "missing field `height`"},
        ReadCase{"text_without_width_and_height",
                 document_with(R"({"type":"text","id":"1","x":1,"y":2,"content":"a"})"), ""},
        ReadCase{"optional_keys_null", document_with(R"({"type":"text","id":"1","x":1,"y":2,"content":"a",
                   "rotation":null,"fontSize":null,"bold":null,"width":null,"height":null},
                 {"type":"barcode","id":"2","x":1,"y":2,"content":"1","barcodeType":"128","height":10,
                   "width":null,"showText":null},
                 {"type":"qrcode","id":"3","x":1,"y":2,"content":"q","size":20,"errorCorrection":null},
                 {"type":"box","id":"5","x":1,"y":2,"width":5,"height":5,"thickness":null})"),
                 ""},
        ReadCase{"required_key_null", document_with(R"({"type":"line","id":"1","x":null,"y":2,"width":5})"),
                 "invalid type: null, expected f64"},
        ReadCase{"font_size_as_number", document_with(R"({"type":"text","id":"1","x":1,"y":2,"content":"a",
                   "fontSize":2})"),
                 "invalid type: integer `2`, expected a string"},
        ReadCase{"typeface_keys_null", document_with(R"({"type":"text","id":"1","x":1,"y":2,"content":"a",
                   "fontFamily":null,"fontSizePt":null,"italic":null,"align":null})"),
                 ""},
        ReadCase{"typeface_keys", document_with(R"({"type":"text","id":"1","x":1,"y":2,"content":"a",
                   "fontFamily":"Work Sans","fontSizePt":12,"italic":true,"align":"anywhere"})"),
                 ""},
        ReadCase{"font_size_in_points_as_text", document_with(R"({"type":"text","id":"1","x":1,"y":2,"content":"a",
                   "fontSizePt":"12"})"),
                 "invalid type: string \"12\", expected f64"},
        ReadCase{"font_family_as_number", document_with(R"({"type":"text","id":"1","x":1,"y":2,"content":"a",
                   "fontFamily":3})"),
                 "invalid type: integer `3`, expected a string"},
        ReadCase{"italic_as_text", document_with(R"({"type":"text","id":"1","x":1,"y":2,"content":"a",
                   "italic":"yes"})"),
                 "invalid type: string \"yes\", expected a boolean"},
        ReadCase{"rotation_as_fraction", document_with(R"({"type":"text","id":"1","x":1,"y":2,"content":"a",
                   "rotation":90.0})"),
                 "invalid type: floating point `90.0`, expected u32"},
        ReadCase{"rotation_negative", document_with(R"({"type":"text","id":"1","x":1,"y":2,"content":"a",
                   "rotation":-90})"),
                 "invalid value: integer `-90`, expected u32"},
        ReadCase{"rotation_beyond_32_bits", document_with(R"({"type":"text","id":"1","x":1,"y":2,"content":"a",
                   "rotation":4294967296})"),
                 "invalid value: integer `4294967296`, expected u32"},
        ReadCase{"rotation_largest", document_with(R"({"type":"text","id":"1","x":1,"y":2,"content":"a",
                   "rotation":4294967295})"),
                 ""},
        ReadCase{"thickness_as_text", document_with(R"({"type":"line","id":"1","x":1,"y":2,"width":5,
                   "thickness":"2"})"),
                 "invalid type: string \"2\", expected u32"},
        ReadCase{"x_as_text", document_with(R"({"type":"line","id":"1","x":"4","y":2,"width":5})"),
                 "invalid type: string \"4\", expected f64"},
        ReadCase{"show_text_as_text", document_with(R"({"type":"barcode","id":"1","x":1,"y":2,"content":"1",
                   "barcodeType":"128","height":10,"showText":"yes"})"),
                 "invalid type: string \"yes\", expected a boolean"},
        ReadCase{"content_as_number", document_with(R"({"type":"qrcode","id":"1","x":1,"y":2,"content":7,"size":20})"),
                 "invalid type: integer `7`, expected a string"},
        ReadCase{"first_bad_element_reported", document_with(R"({"type":"line","id":"1","x":1,"y":2,"width":5},
                   {"type":"line","id":"2","x":1,"y":2},{"type":"nope"})"),
                 "missing field `width`"},
        ReadCase{"element_array_form", document_with(R"(["line","1",1,2,null,5,3])"), ""},
        ReadCase{"element_array_form_too_short", document_with(R"(["line","1",1,2])"),
                 "invalid length 3, expected struct variant LabelElement::Line with 6 elements"},
        ReadCase{"element_array_form_too_long", document_with(R"(["line","1",1,2,null,5,3,9])"),
                 "invalid length 7, expected 6 elements in sequence"},
        ReadCase{"element_array_form_empty", document_with("[]"), "missing field `type`"}),
    case_name);

// A separate suite per reader lets the three tables reuse case names such as "array_form" without
// clashing.
class Options : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Options, ReadsOrFailsWithExactText) { expect_read(label::read_print_options, GetParam()); }

// All five keys are optional, so {} reads, yet the array form still needs five entries, with null
// for a value left out. Numbers are judged by how they are written: 1e2 is a whole value but
// parses as floating point and is refused. No conversion takes place between types either, so "2"
// is no number and 1 is no boolean.
INSTANTIATE_TEST_SUITE_P(
    Cases, Options,
    ::testing::Values(
        ReadCase{"empty", "{}", ""},
        ReadCase{"every_key", R"({"copies":2,"density":8,"speed":4,"paperType":"gap","autoCut":true})", ""},
        ReadCase{"every_key_null",
                 R"({"copies":null,"density":null,"speed":null,"paperType":null,"autoCut":null})", ""},
        ReadCase{"copies_negative", R"({"copies":-1})", "invalid value: integer `-1`, expected u32"},
        ReadCase{"copies_fraction", R"({"copies":1.5})", "invalid type: floating point `1.5`, expected u32"},
        ReadCase{"copies_as_text", R"({"copies":"2"})", "invalid type: string \"2\", expected u32"},
        ReadCase{"density_beyond_32_bits", R"({"density":4294967296})",
                 "invalid value: integer `4294967296`, expected u32"},
        ReadCase{"speed_exponent_form", R"({"speed":1e2})", "invalid type: floating point `100.0`, expected u32"},
        ReadCase{"paper_type_as_number", R"({"paperType":1})", "invalid type: integer `1`, expected a string"},
        ReadCase{"auto_cut_as_text", R"({"autoCut":"yes"})", "invalid type: string \"yes\", expected a boolean"},
        ReadCase{"auto_cut_as_number", R"({"autoCut":1})", "invalid type: integer `1`, expected a boolean"},
        ReadCase{"array_form", R"([1,null,3,"gap",false])", ""},
        ReadCase{"array_form_too_short", "[1]", "invalid length 1, expected struct PrintOptions with 5 elements"},
        ReadCase{"not_an_object", R"("gap")", "invalid type: string \"gap\", expected struct PrintOptions"}),
    case_name);

class Target : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Target, ReadsOrFailsWithExactText) { expect_read(printer::read_print_target, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Target,
    ::testing::Values(
        ReadCase{"spooler", R"({"type":"spooler","printerName":"Label Printer"})", ""},
        ReadCase{"tcp", R"({"type":"tcp","ip":"127.0.0.1","port":9100})", ""},
        ReadCase{"serial", R"({"type":"serial","portName":"/dev/ttyUSB0","baudRate":115200})", ""},
        ReadCase{"serial_baud_null", R"({"type":"serial","portName":"/dev/ttyUSB0","baudRate":null})", ""},
        ReadCase{"serial_without_baud", R"({"type":"serial","portName":"/dev/ttyUSB0"})", ""},
        ReadCase{"type_last", R"({"printerName":"Label Printer","type":"spooler"})", ""},
        ReadCase{"capitalised_type", R"({"type":"Serial","portName":"COM5"})",
                 "unknown variant `Serial`, expected one of `serial`, `spooler`, `tcp`"},
        ReadCase{"unknown_type", R"({"type":"usb","portName":"COM5"})",
                 "unknown variant `usb`, expected one of `serial`, `spooler`, `tcp`"},
        ReadCase{"type_as_boolean", R"({"type":true})", "invalid type: boolean `true`, expected variant identifier"},
        ReadCase{"missing_type", R"({"printerName":"Label Printer"})", "missing field `type`"},
        ReadCase{"missing_printer_name", R"({"type":"spooler"})", "missing field `printerName`"},
        ReadCase{"printer_name_case_sensitive", R"({"type":"spooler","printername":"P"})",
                 "missing field `printerName`"},
        ReadCase{"tcp_missing_both", R"({"type":"tcp"})", "missing field `ip`"},
        ReadCase{"tcp_missing_port", R"({"type":"tcp","ip":"127.0.0.1"})", "missing field `port`"},
        ReadCase{"port_largest", R"({"type":"tcp","ip":"127.0.0.1","port":65535})", ""},
        ReadCase{"port_beyond_16_bits", R"({"type":"tcp","ip":"127.0.0.1","port":70000})",
                 "invalid value: integer `70000`, expected u16"},
        ReadCase{"port_negative", R"({"type":"tcp","ip":"127.0.0.1","port":-1})",
                 "invalid value: integer `-1`, expected u16"},
        ReadCase{"port_fraction", R"({"type":"tcp","ip":"127.0.0.1","port":9100.0})",
                 "invalid type: floating point `9100.0`, expected u16"},
        ReadCase{"port_as_text", R"({"type":"tcp","ip":"127.0.0.1","port":"9100"})",
                 "invalid type: string \"9100\", expected u16"},
        ReadCase{"port_null", R"({"type":"tcp","ip":"127.0.0.1","port":null})", "invalid type: null, expected u16"},
        ReadCase{"baud_negative", R"({"type":"serial","portName":"COM5","baudRate":-9600})",
                 "invalid value: integer `-9600`, expected u32"},
        ReadCase{"unknown_keys_ignored", R"({"type":"tcp","ip":"127.0.0.1","port":9100,"name":"x","timeout":[1]})",
                 ""},
        ReadCase{"array_form", R"(["tcp","127.0.0.1",9100])", ""},
        ReadCase{"array_form_too_short", R"(["tcp","127.0.0.1"])",
                 "invalid length 1, expected struct variant PrintTarget::Tcp with 2 elements"},
        ReadCase{"array_form_too_long", R"(["spooler","P",1])", "invalid length 2, expected 1 element in sequence"},
        ReadCase{"not_an_object", R"("tcp")", "invalid type: string \"tcp\", expected internally tagged enum PrintTarget"}),
    case_name);

// Values, not just success: the places where a reader could read the wrong thing.

TEST(Records, TypeLastReadsTheSameAsTypeFirst) {
  // The type selects the fields to read, so the reader has to find it wherever it stands in the
  // object. Both texts carry the same keys and differ only in where "type" comes.
  auto first = label::read_label_element(Json::parse(
      R"({"type":"barcode","id":"b1","x":1.5,"y":2,"content":"123","barcodeType":"ean8","height":9,"showText":false,"rotation":90})"));
  auto last = label::read_label_element(Json::parse(
      R"({"id":"b1","x":1.5,"y":2,"content":"123","barcodeType":"ean8","height":9,"showText":false,"rotation":90,"type":"barcode"})"));
  ASSERT_TRUE(first.ok()) << first.error();
  ASSERT_TRUE(last.ok()) << last.error();
  // Pointers into both results let one set of checks run on each without copying; they stay valid
  // because first and last outlive the loop.
  for (const auto* element : {&*first, &*last}) {
    // Yields null when the variant holds another kind of element, so a wrong type ends in the
    // assertion below rather than in an exception.
    const auto* b = std::get_if<label::BarcodeElement>(element);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->id, "b1");
    EXPECT_EQ(b->x, 1.5);
    EXPECT_EQ(b->y, 2.0);
    EXPECT_EQ(b->content, "123");
    EXPECT_EQ(b->barcode_type, "ean8");
    EXPECT_EQ(b->height, 9.0);
    // Comparing with an optional tells a stored false from an absent key. A plain truth test on
    // the optional would only show that a value is present.
    EXPECT_EQ(b->show_text, std::optional<bool>(false));
    EXPECT_EQ(b->rotation, std::optional<std::uint32_t>(90));
    EXPECT_FALSE(b->width.has_value());
  }
}

// Covers both ways to be absent: fontSize and rotation are null, bold and width are not there at
// all, and the four end up alike. The integer 4 for x must arrive as the double 4.0.
TEST(Records, NullAndMissingReadAsAbsentAndIntegersAsFloats) {
  auto text = label::read_label_element(
      Json::parse(R"({"type":"text","id":"t","x":4,"y":0,"content":"a","fontSize":null,"rotation":null})"));
  ASSERT_TRUE(text.ok()) << text.error();
  // Throws if the element is not text, which GoogleTest reports as a failure of this test.
  const auto& t = std::get<label::TextElement>(*text);
  EXPECT_EQ(t.x, 4.0);
  EXPECT_FALSE(t.font_size.has_value());
  EXPECT_FALSE(t.rotation.has_value());
  EXPECT_FALSE(t.bold.has_value());
  EXPECT_FALSE(t.width.has_value());
}

// Keys have to match exactly. A near miss counts as an unknown key and is ignored without an
// error, so the read succeeds and the setting is simply absent: "Copies":3 leaves copies unset.
TEST(Records, UnknownAndMiscasedKeysLeaveFieldsAbsent) {
  auto text = label::read_label_element(
      Json::parse(R"({"type":"text","id":"t","x":4,"y":0,"content":"a","FontSize":"4","fontsize":"4"})"));
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_FALSE(std::get<label::TextElement>(*text).font_size.has_value());

  // auto_cut is the spelling of the C++ field, whereas the JSON key is autoCut, so it must not be
  // picked up here.
  auto options = label::read_print_options(Json::parse(R"({"Copies":3,"auto_cut":true})"));
  ASSERT_TRUE(options.ok()) << options.error();
  EXPECT_FALSE(options->copies.has_value());
  EXPECT_FALSE(options->auto_cut.has_value());
}

// On its own, "two" fails as a u32, so the successful read shows that the earlier value is dropped
// and not checked. With the two values swapped, the read would fail.
TEST(Records, RepeatedKeyLastValueWins) {
  auto options = label::read_print_options(Json::parse(R"({"copies":"two","copies":2})"));
  ASSERT_TRUE(options.ok()) << options.error();
  EXPECT_EQ(options->copies, std::optional<std::uint32_t>(2));
}

// Without keys, position alone decides which field a value fills, so reordering a reader's field
// table would silently change the meaning of such input. These checks hold the order in place for
// options, a box and a serial target.
TEST(Records, ArrayFormsFillFieldsInTableOrder) {
  // In order: copies, density, speed, paper type, automatic cut. The null keeps the place of
  // speed, so the values after it do not shift.
  auto options = label::read_print_options(Json::parse(R"([2,8,null,"bline",true])"));
  ASSERT_TRUE(options.ok()) << options.error();
  EXPECT_EQ(options->copies, std::optional<std::uint32_t>(2));
  EXPECT_EQ(options->density, std::optional<std::uint32_t>(8));
  EXPECT_FALSE(options->speed.has_value());
  EXPECT_EQ(options->paper_type, std::optional<std::string>("bline"));
  EXPECT_EQ(options->auto_cut, std::optional<bool>(true));

  // After the type come id, x and y, then a null that holds the place of an optional field, then
  // width, height, thickness, fill and radius. Width and height differ, so swapping the two would
  // be noticed.
  auto box = label::read_label_element(Json::parse(R"(["box","r",1,2,null,30,20,3,true,1.5])"));
  ASSERT_TRUE(box.ok()) << box.error();
  const auto& b = std::get<label::BoxElement>(*box);
  EXPECT_EQ(b.id, "r");
  EXPECT_EQ(b.width, 30.0);
  EXPECT_EQ(b.height, 20.0);
  EXPECT_EQ(b.thickness, std::optional<std::uint32_t>(3));
  EXPECT_EQ(b.fill, std::optional<bool>(true));
  EXPECT_EQ(b.radius, std::optional<double>(1.5));

  // The raw string needs its own delimiter, because the port name ends in a parenthesis followed
  // by a quote, and that pair would close a plain raw string early.
  auto target = printer::read_print_target(Json::parse(R"json(["serial","COM7 (Bluetooth)",115200])json"));
  ASSERT_TRUE(target.ok()) << target.error();
  const auto& serial = std::get<printer::SerialTarget>(*target);
  EXPECT_EQ(serial.port_name, "COM7 (Bluetooth)");
  EXPECT_EQ(serial.baud_rate, std::optional<std::uint32_t>(115200));
}

TEST(Records, TargetFieldsRead) {
  // The keys come in reverse, with the type last. The address is kept as text with its brackets,
  // and the port is the largest that 16 bits hold.
  auto tcp = printer::read_print_target(Json::parse(R"({"port":65535,"ip":"[::1]","type":"tcp"})"));
  ASSERT_TRUE(tcp.ok()) << tcp.error();
  EXPECT_EQ(std::get<printer::TcpTarget>(*tcp).ip, "[::1]");
  EXPECT_EQ(std::get<printer::TcpTarget>(*tcp).port, 65535);

  // A null rate leaves the optional empty, so the target itself does not put a default speed in
  // its place.
  auto serial = printer::read_print_target(Json::parse(R"({"type":"serial","portName":"COM5","baudRate":null})"));
  ASSERT_TRUE(serial.ok()) << serial.error();
  EXPECT_FALSE(std::get<printer::SerialTarget>(*serial).baud_rate.has_value());
}

// Trees built in code hold int literals as signed integers; they must read like
// the same numbers parsed from text.
TEST(Records, SignedIntegersBuiltInCodeReadWhenInRange) {
  // Parsing text stores 3 as an unsigned number, while this literal makes it a signed one, so a
  // reader that looked only for unsigned values would refuse it. The 0 tests the lower end of the
  // range.
  Json options = {{"copies", 3}, {"density", 0}};
  auto read = label::read_print_options(options);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->copies, std::optional<std::uint32_t>(3));
  EXPECT_EQ(read->density, std::optional<std::uint32_t>(0));

  // The sign has to be checked before the conversion: cast straight to 32 unsigned bits, -1 would
  // become 4294967295 copies. The message is the same as for parsed text.
  auto negative = label::read_print_options(Json{{"copies", -1}});
  ASSERT_FALSE(negative.ok());
  EXPECT_EQ(negative.error(), "invalid value: integer `-1`, expected u32");

  // Cut to 16 bits, 70000 would turn into 70000 - 65536 = 4464, a believable but wrong port, so
  // the range check has to come before the narrowing.
  auto port = printer::read_print_target(Json{{"type", "tcp"}, {"ip", "127.0.0.1"}, {"port", 70000}});
  ASSERT_FALSE(port.ok());
  EXPECT_EQ(port.error(), "invalid value: integer `70000`, expected u16");
}

}  // namespace
}  // namespace tarvik
