/*
 * Checks the placeholders in label text that are filled from the clock or from values given for
 * the print: date and time fields with offsets and formats, and prompts such as `{{?Batch}}`. The
 * first tests call the parser and formatter directly. The later ones run whole jobs through
 * `print_batch`, `fill_single_label` or a command, and read the printed text back from the bytes
 * sent to a fake network. They also settle how these fields mix with serial numbers and data
 * columns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands/dispatcher.h"
#include "printer/batch_job.h"
#include "data/date_fields.h"
#include "data/placeholders.h"
#include "data/prompts.h"
#include "support/tspl_job.h"
#include "support/fake_platform.h"

namespace tarvik::data {
namespace {

using printer::BatchJob;
using printer::CheckedRun;
using printer::print_batch;

using json::Json;
using testing::FakePlatform;
using ::testing::HasSubstr;

struct DateCase {
  // The text between the braces, without the braces themselves.
  const char* field;
  // Cases that name just a date leave the time at its defaults.
  LocalTime now;
  const char* expected;
};

class DateFields : public ::testing::TestWithParam<DateCase> {};

// Parsing and formatting are separate steps, and the time is passed in, so the results do not
// depend on the day the test runs.
TEST_P(DateFields, FormatAndOffset) {
  const auto& c = GetParam();
  auto field = parse_date_field(c.field);
  ASSERT_TRUE(field) << c.field;
  EXPECT_EQ(date_field_text(*field, c.now), c.expected) << c.field;
}

// The day is above 12, so swapping day and month would show. The hour tells a 24-hour clock from a
// 12-hour one, and the single-digit minute and second show whether zeros are added.
constexpr LocalTime afternoon{2026, 12, 19, 14, 5, 9};

// Days and weeks count on through month ends: 19 December plus 13 days is 1 January 2027. Months
// count across years: January 2026 less 13 is December 2024. When the target month lacks the day,
// its last day is used, so 31 January plus a month is 28 February, or 29 in 2028. The years 1900
// and 2100 are not leap years, which decides two of the cases. A date format may also contain the
// time, and letters that are no format code are printed as they stand.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateFields,
    ::testing::Values(DateCase{"date", afternoon, "2026-12-19"},
                      DateCase{"date:DD.MM.YYYY", afternoon, "19.12.2026"},
                      DateCase{"date+3d:DD.MM.YYYY", afternoon, "22.12.2026"},
                      DateCase{"date+13d", afternoon, "2027-01-01"},
                      DateCase{"date-19d", afternoon, "2026-11-30"},
                      DateCase{"date-365d", afternoon, "2025-12-19"},
                      DateCase{"date+2w:D/M/YY", afternoon, "2/1/27"},
                      DateCase{"date-1w:D.M.", afternoon, "12.12."},
                      DateCase{"date:MMM D, YYYY", afternoon, "Dec 19, 2026"},
                      DateCase{"date:Best before DD/MM", afternoon, "Best before 19/12"},
                      // Months and years keep the day, clamped to the month's end.
                      DateCase{"date+1m", {2026, 1, 31}, "2026-02-28"},
                      DateCase{"date+1m", {2028, 1, 31}, "2028-02-29"},
                      DateCase{"date+1m", {2026, 3, 31}, "2026-04-30"},
                      DateCase{"date-1m", {2026, 3, 31}, "2026-02-28"},
                      DateCase{"date-13m", {2026, 1, 15}, "2024-12-15"},
                      DateCase{"date+12m", {2026, 5, 31}, "2027-05-31"},
                      DateCase{"date+1y", {2024, 2, 29}, "2025-02-28"},
                      DateCase{"date+4y", {2024, 2, 29}, "2028-02-29"},
                      DateCase{"date-100y", {2000, 2, 29}, "1900-02-28"},
                      DateCase{"date+1d", {2024, 2, 28}, "2024-02-29"},
                      DateCase{"date+1d", {2100, 2, 28}, "2100-03-01"},
                      DateCase{"date+1d", {2026, 12, 31, 23, 59, 59}, "2027-01-01"},
                      DateCase{"time", afternoon, "14:05"},
                      DateCase{"time:H:mm:ss", {2026, 1, 1, 7, 3, 2}, "7:03:02"},
                      DateCase{"time:HHmm", afternoon, "1405"},
                      DateCase{"date:YYYYMMDD-HHmmss", afternoon, "20261219-140509"}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

// A name that only resembles a field is left as a column name, so a data file may have a column
// called `dates`. An offset needs a sign, a number and a known unit, `time` takes no offset, and
// capitals matter.
TEST(DateFields, NamesThatAreNoFieldStayColumns) {
  for (const char* name : {"dates", "date+3", "date+3x", "date+d", "datex", "time+1d", "Date", "date3d", "ttime"}) {
    EXPECT_FALSE(parse_date_field(name)) << name;
  }
  auto parsed = parse_placeholders("{{date+3d:DD.MM.YYYY}} {{ ?Batch number }} {{dates}}");
  // Five segments, because the two spaces between the placeholders are segments of their own, at
  // indexes 1 and 3. The check stops the test before the indexing below could run past the end.
  ASSERT_EQ(parsed.segments.size(), 5u);
  EXPECT_EQ(parsed.segments[0], (Segment{Segment::Kind::date, "date+3d:DD.MM.YYYY"}));
  // The question mark and the surrounding spaces are dropped, while the space inside the name
  // stays.
  EXPECT_EQ(parsed.segments[2], (Segment{Segment::Kind::prompt, "Batch number"}));
  EXPECT_EQ(parsed.segments[4], (Segment{Segment::Kind::column, "dates"}));
}

// Takes the result without checking it, so the text must be a valid label.
label::LabelDocument document_of(const std::string& text) { return *label::read_label_document(Json::parse(text)); }

// The first `#` is ordinary text; `{{#}}` after it is the serial number. One line thus exercises
// the serial, the clock and a prompt together.
const char* const lot_label = R"({"size":{"name":"","width":40,"height":30},"elements":[
    {"type":"text","id":"a","x":0,"y":0,"content":"#{{#}} {{date+3d:DD.MM.YYYY}} {{?Batch}}"}]})";

// Every TEXT line's content in the job, in order.
std::vector<std::string> texts_of(const std::string& job) {
  std::vector<std::string> out;
  std::size_t at = 0;
  // Matches text at position 0,0 with this font and scale, so test labels must place their text
  // there to be seen.
  while ((at = job.find("TEXT 0,0,\"2\",0,1,1,\"", at)) != std::string::npos) {
    // The search text is 20 characters long, and skipping it leads to the first character of the
    // content.
    at += 20;
    // The content ends at a quote followed directly by a line break. Quotes within a value are
    // written as `\["]`, so they do not end it early.
    out.push_back(job.substr(at, job.find("\"\r\n", at) - at));
  }
  return out;
}

// The three serial settings are start, step and width: from 1001 in steps of 5, padded to six
// digits, come 001001, 001006 and 001011.
TEST(CountRun, NumbersLabelsWithoutDataAndReadsTheClockOnce) {
  BatchJob job;
  job.document = document_of(lot_label);
  // A table of three rows stands in for a data file, so the same batch code prints a plain number
  // of labels.
  job.data = count_table(3);
  job.serial = {1001, 5, 6};
  job.values = {{"Batch", "L-42"}};
  // The run starts a second before midnight; a clock read per label would move on.
  int reads = 0;
  // The first read gives 31 December, so three days later is 03.01.2027. A second read would give
  // 1 January and print 04.01.2027 on the later labels.
  job.clock = [&reads] {
    ++reads;
    return reads == 1 ? LocalTime{2026, 12, 31, 23, 59, 59} : LocalTime{2027, 1, 1, 0, 0, 1};
  };
  FakePlatform fake;
  ASSERT_TRUE(print_batch(job, printer::TcpTarget{"10.0.0.5", 9100}, fake.platform).ok());
  EXPECT_EQ(texts_of(fake.network.last->sent),
            (std::vector<std::string>{"#001001 03.01.2027 L-42", "#001006 03.01.2027 L-42", "#001011 03.01.2027 L-42"}));
}

// The same kind of run, but from JSON. The prompt name arrives as " Batch " and must still match,
// so names are trimmed. No step is given, and the numbers go up by one.
TEST(CountRun, ThroughTheCommand) {
  FakePlatform fake;
  auto result = commands::dispatch(
      "print_batch",
      Json::parse(std::string(R"({"target":{"type":"tcp","ip":"10.0.0.5","port":9100},"document":)") + lot_label +
                  R"(,"count":2,"serial":{"start":7,"width":2},"values":{" Batch ":"B 9"}})"),
      fake.platform);
  ASSERT_TRUE(result.ok()) << result.error();
  auto texts = texts_of(fake.network.last->sent);
  ASSERT_EQ(texts.size(), 2u);
  // The clock's own date in three days, DD.MM.YYYY: checked by its shape.
  EXPECT_THAT(texts[0], ::testing::StartsWith("#07 "));
  EXPECT_THAT(texts[0], ::testing::EndsWith(" B 9"));
  // Four characters for "#07 ", ten for the date and four for " B 9" make 18. The date starts at
  // index 4, which puts its dots at 6 and 9.
  ASSERT_EQ(texts[0].size(), 18u);
  EXPECT_EQ(texts[0][6], '.');
  EXPECT_EQ(texts[0][9], '.');
  EXPECT_THAT(texts[1], ::testing::StartsWith("#08 "));
  // Zero, a negative, a fraction, a number sent as text and one above the limit share one message.
  for (const char* count : {"0", "-1", "1.5", "\"3\"", "1000001"}) {
    auto refused = commands::dispatch(
        "print_batch",
        Json::parse(std::string(R"({"target":{"type":"tcp","ip":"10.0.0.5","port":9100},"document":)") + lot_label +
                    R"(,"count":)" + count + "}"),
        fake.platform);
    ASSERT_FALSE(refused.ok()) << count;
    EXPECT_THAT(refused.error(), HasSubstr("The count of labels must be a whole number from 1 to 1000000.")) << count;
  }
}

// Expects either the printed text or the error; `printed` decides which of the two the test
// compares.
struct PromptCase {
  const char* name;
  PromptValues values;
  std::optional<std::string> printed;  // the TEXT line, or nullopt when refused
  const char* error;
};

class Prompts : public ::testing::TestWithParam<PromptCase> {};

// The same rules for a run and for a single label.
TEST_P(Prompts, ValuesGivenMissingOrEmpty) {
  const auto& c = GetParam();
  // Batch appears twice, to show that it is filled in both places but named once when missing. Lot
  // is written with spaces around it, which are not part of its name.
  const char* label = R"({"size":{"name":"","width":40,"height":30},"elements":[
      {"type":"text","id":"a","x":0,"y":0,"content":"{{?Batch}}/{{? Lot }}/{{?Batch}}"}]})";
  BatchJob job;
  job.document = document_of(label);
  job.data = count_table(1);
  job.values = c.values;
  FakePlatform fake;
  auto run = print_batch(job, printer::TcpTarget{"10.0.0.5", 9100}, fake.platform);
  // The time has to be passed although this label has no date field to use it.
  auto single = fill_single_label(document_of(label), c.values, afternoon);
  if (c.printed) {
    ASSERT_TRUE(run.ok()) << run.error();
    EXPECT_EQ(texts_of(fake.network.last->sent), std::vector<std::string>{*c.printed});
    ASSERT_TRUE(single.ok()) << single.error();
    // Turning the filled label into a printer job lets both ways be compared on the same printed
    // line.
    EXPECT_EQ(texts_of(testing::tspl_job(*single, std::nullopt)), std::vector<std::string>{*c.printed});
  } else {
    ASSERT_FALSE(run.ok());
    EXPECT_EQ(run.error(), c.error);
    // No connection was made at all, so a refusal cannot leave a half-printed run behind.
    EXPECT_FALSE(fake.network.last) << "nothing is sent";
    ASSERT_FALSE(single.ok());
    EXPECT_EQ(single.error(), c.error);
  }
}

// Missing names are listed in the order they appear on the label, and an empty value counts as
// missing. In the last case Batch is given the text `{{Lot}}`, which is printed unchanged: values
// are put in once and not searched again for placeholders. The quotes around x come out as `\["]`,
// the printer's form of a quote inside text.
INSTANTIATE_TEST_SUITE_P(
    Cases, Prompts,
    ::testing::Values(
        PromptCase{"both", {{"Batch", "B1"}, {"Lot", "7"}}, "B1/7/B1", ""},
        PromptCase{"missing", {{"Batch", "B1"}}, std::nullopt, "Nothing was printed. No value given for {{?Lot}}."},
        PromptCase{"none", {}, std::nullopt, "Nothing was printed. No value given for {{?Batch}}, {{?Lot}}."},
        PromptCase{"empty_is_not_given", {{"Batch", ""}, {"Lot", "7"}}, std::nullopt,
                   "Nothing was printed. No value given for {{?Batch}}."},
        // A value is printed as it is: braces inside it are no placeholders, quotes no commands.
        PromptCase{"placeholders_inside_values", {{"Batch", "{{Lot}}"}, {"Lot", "{{date}} \"x\""}},
                   "{{Lot}}/{{date}} \\[\"]x\\[\"]/{{Lot}}", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A single label has no data row and no serial, so `{{Name}}` and `{{#}}` stay as typed, as do the
// doubled braces and the one never closed. The date goes back a day from 19 December to "18.12.",
// and prompts are filled in QR codes as well as in text.
TEST(SingleLabel, FillsClockAndPromptsAndLeavesTheRestAsTyped) {
  auto doc = fill_single_label(document_of(R"({"size":{"name":"","width":40,"height":30},"elements":[
      {"type":"text","id":"a","x":0,"y":0,"content":"{{Name}} {{#}} {{{{date}}}} {{date-1d:D.M.}} {{time}} {{ open"},
      {"type":"qrcode","id":"q","x":0,"y":5,"content":"{{?Lot}}","size":10}]})"),
                               {{"Lot", "L"}}, afternoon);
  ASSERT_TRUE(doc.ok()) << doc.error();
  EXPECT_EQ(std::get<label::TextElement>(doc->elements[0]).content, "{{Name}} {{#}} {{{{date}}}} 18.12. 14:05 {{ open");
  EXPECT_EQ(std::get<label::QrCodeElement>(doc->elements[1]).content, "L");

  // The print command applies the same rule: without a value for Batch it refuses before anything
  // reaches the network.
  FakePlatform fake;
  auto result = commands::dispatch("print_document",
                                   Json::parse(R"({"target":{"type":"tcp","ip":"10.0.0.5","port":9100},"document":)" +
                                               std::string(lot_label) + "}"),
                                   fake.platform);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Nothing was printed. No value given for {{?Batch}}.");
  EXPECT_FALSE(fake.network.last);
}

// A data file's own `date` column takes precedence over the clock. The file has no `time` column,
// so that field is still filled from the clock and prints 14:05.
TEST(DateFields, AColumnOfTheSameNameWins) {
  BatchJob job;
  job.document = document_of(R"({"size":{"name":"","width":40,"height":30},"elements":[
      {"type":"text","id":"a","x":0,"y":0,"content":"{{date}} {{time}}"}]})");
  job.data = DataTable({"date"}, {{std::optional<std::string>("from the file")}});
  job.clock = [] { return afternoon; };
  FakePlatform fake;
  ASSERT_TRUE(print_batch(job, printer::TcpTarget{"10.0.0.5", 9100}, fake.platform).ok());
  EXPECT_EQ(texts_of(fake.network.last->sent), std::vector<std::string>{"from the file 14:05"});
}

// The text is split at the first equals sign, so a value may contain more of them: "L=42" survives
// whole. Names are trimmed. An empty value is accepted at this point, though a label that asks for
// it will be refused as not given.
TEST(Prompts, CommandLineSettings) {
  PromptValues values;
  ASSERT_TRUE(parse_prompt_setting("Batch number=L=42", values).ok());
  ASSERT_TRUE(parse_prompt_setting(" Lot =", values).ok());
  EXPECT_EQ(values, (PromptValues{{"Batch number", "L=42"}, {"Lot", ""}}));
  // Without an equals sign there is no telling name from value, and the message repeats what was
  // typed. An empty name is refused too.
  EXPECT_EQ(parse_prompt_setting("novalue", values).error(), "--set takes \"NAME=VALUE\", not \"novalue\"");
  EXPECT_FALSE(parse_prompt_setting("=x", values).ok());
}

}  // namespace
}  // namespace tarvik::data
