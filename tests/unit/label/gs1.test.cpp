/*
 * Takes GS1 text through reading, encoding and reading back, and runs the content checks of other
 * symbologies beside it. Text with parentheses goes into read_gs1, which yields fields or an error
 * text; gs1_data joins the fields with a separator, and element_string_of turns such data back
 * into the text. content_error is given a symbology as well, so the same digits can pass under one
 * and fail under another. Error texts are compared word for word, so rewording a message in the
 * library breaks these tables.
 */
#include "label/gs1.h"

#include <gtest/gtest.h>

#include "label/content_checks.h"

namespace tarvik::label {
namespace {

// Element strings from the examples GS1 publishes with its rules, and their faults.
struct Gs1Case {
  const char* name;
  const char* text;
  const char* error;  // nullptr: accepted
};

// Check digits weigh the digits 3, 1, 3, 1 from the right and fill the sum up to the next ten:
// 0950110153000 gives 47, so 3 follows. Date rules differ by identifier: (17) takes day 00, while
// (7003), which carries a time, refuses it. The Łódź row needs the whole first letter in the
// message, though it is two bytes in UTF-8.
const Gs1Case kElementStrings[] = {
    {"GTIN, expiry and batch", "(01)09501101530003(17)270101(10)AB-123", nullptr},
    {"SSCC of a pallet", "(00)106141411234567897", nullptr},
    {"SSCC with a wrong check digit", "(00)106141411234567898", "(00) check digit should be 7, not 8"},
    {"GTIN with a wrong check digit", "(01)09501101530004", "(01) check digit should be 3, not 4"},
    {"content GTIN and count", "(02)09501101530003(37)24", nullptr},
    {"ship-to GLN", "(410)0614141000418", nullptr},
    {"party GLN with a wrong check digit", "(417)0614141000419", "(417) check digit should be 8, not 9"},
    {"GTIN one digit short", "(01)0950110153000", "(01) needs 14 digits, not 13"},
    {"GTIN with a letter", "(01)0950110153000A", "(01) takes digits only, not \"A\""},
    {"batch of 20 characters", "(10)ABCDEFGHIJ0123456789", nullptr},
    {"batch of 21 characters", "(10)ABCDEFGHIJ0123456789X", "(10) takes 1 to 20 characters, not 21"},
    {"batch with a character outside GS1's set", "(10)AB#1", "(10) cannot hold \"#\""},
    {"batch with a letter beyond ASCII", "(10)Łódź", "(10) cannot hold \"Ł\""},
    {"empty serial", "(01)09501101530003(21)", "(21) has no data"},
    {"count of nine digits", "(30)123456789", "(30) takes 1 to 8 digits, not 9"},
    {"expiry with day 00 (the whole month)", "(17)270100", nullptr},
    {"expiry in month 13", "(17)271301", "(17) 271301 is not a date (YYMMDD)"},
    {"30 February", "(15)270230", "(15) 270230 is not a date (YYMMDD)"},
    {"29 February of a leap year", "(11)280229", nullptr},
    {"29 February of another year", "(11)270229", "(11) 270229 is not a date (YYMMDD)"},
    {"expiry date and time", "(7003)2701011530", nullptr},
    {"expiry date and time on day 00", "(7003)2701001530", "(7003) 2701001530 is not a date and time (YYMMDDhhmm)"},
    {"production date and hour", "(8008)27010115", nullptr},
    {"production hour 24", "(8008)27010124", "(8008) 27010124 is not a date and hour (YYMMDDhh)"},
    {"net weight, kilograms with 3 decimals", "(01)09501101530003(3103)000185", nullptr},
    {"net weight with 6 decimals", "(3106)000185", "(3106) is not an Application Identifier the studio knows"},
    {"length, metres", "(3112)001250", nullptr},
    {"amount payable in euro", "(3912)978123456", nullptr},
    {"percentage off", "(3940)0150", nullptr},
    {"GDTI with serial", "(253)0614141000418ABC1", nullptr},
    {"GDTI without serial", "(253)0614141000418", nullptr},
    {"GDTI with a wrong check digit", "(253)0614141000417X", "(253) check digit should be 8, not 7"},
    {"GRAI", "(8003)00614141000418A1", nullptr},
    {"ship-to postcode with country", "(421)528AB123", nullptr},
    {"country of origin", "(422)528", nullptr},
    {"internal company data", "(91)ANYTHING-1", nullptr},
    {"customer part number", "(241)PART/7", nullptr},
    {"unknown AI", "(123)1", "(123) is not an Application Identifier the studio knows"},
    {"AI of one digit", "(1)1", "(1) is not an Application Identifier: they are 2 to 4 digits"},
    {"no parenthesis", "0109501101530003", "GS1 content starts with an Application Identifier in parentheses, such as (01)"},
    {"unclosed AI", "(01)09501101530003(17", "\"(17\" has no closing parenthesis"},
    {"empty", "", "GS1 content is empty: start with an Application Identifier such as (01)"},
};

TEST(Gs1, ElementStringsAreCheckedAsGs1Specifies) {
  for (const auto& c : kElementStrings) {
    auto read = read_gs1(c.text);
    if (c.error) {
      // Ends the whole test when a faulty string is accepted, since the next line asks for an
      // error that an accepted result does not hold.
      ASSERT_FALSE(read) << c.name;
      EXPECT_EQ(read.error(), c.error) << c.name;
    } else {
      EXPECT_TRUE(read) << c.name << ": " << (read ? "" : read.error());
    }
  }
}

// A separator follows only the fields whose length the AI's first two digits do not fix.
TEST(Gs1, SeparatorsFollowVariableLengthFieldsExceptTheLast) {
  struct Case {
    const char* text;
    // The identifiers lose their parentheses, and "|" marks each place where a separator is due.
    const char* data;
  };
  // A fixed length alone does not spare a field its separator: (402) with 17 digits gets one, (00)
  // with 18 digits does not. In the third row (21) and (10) are each followed by one, and (3103),
  // being last, by none. The second row moves (10) to the front, so it needs the separator it did
  // without in the first.
  const Case cases[] = {
      {"(01)09501101530003(17)270101(10)AB-123", "01095011015300031727010110AB-123"},
      {"(10)AB-123(01)09501101530003", "10AB-123|0109501101530003"},
      {"(21)S1(10)L1(3103)000185", "21S1|10L1|3103000185"},
      {"(402)06141411234567890(00)106141411234567897", "40206141411234567890|00106141411234567897"},
      {"(00)106141411234567897(420)12345", "0010614141123456789742012345"},
  };
  for (const auto& c : cases) {
    auto fields = read_gs1(c.text);
    ASSERT_TRUE(fields) << c.text << ": " << fields.error();
    // "|" occurs in none of the input texts, so a bar in the result can only be a separator.
    EXPECT_EQ(gs1_data(*fields, "|"), c.data) << c.text;
  }
}

// What a printer reads out of a symbol's data becomes the element string again.
TEST(Gs1, DataWithSeparatorsReadsBackAsTheElementString) {
  // (8008) has ten digits here, date, hour and minutes, against eight in the first table. Its
  // length varies, so a separator has to end it before (91).
  const char* strings[] = {
      "(01)09501101530003(17)270101(10)AB-123",
      "(10)AB-123(01)09501101530003",
      "(21)S1(10)L1(3103)000185(8008)2701011530(91)X",
      "(00)106141411234567897(420)12345",
  };
  for (const char* text : strings) {
    auto fields = read_gs1(text);
    ASSERT_TRUE(fields) << text;
    // This separator is two characters and ends in a digit, so it must be matched whole:
    // 21S1~110L1 is (21)S1 followed by (10)L1, not a field that starts with 110.
    auto back = element_string_of(gs1_data(*fields, "~1"), "~1");
    ASSERT_TRUE(back) << text << ": " << back.error();
    EXPECT_EQ(*back, text);
  }
  auto unknown = element_string_of("555", "~1");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error(), "\"555\" does not start with an Application Identifier");
}

TEST(Gs1, CheckDigitsOfRetailAndCartonCodes) {
  struct Case {
    Symbology symbology;
    const char* content;
    const char* error;
  };
  // For 400638133393 the weights 1, 3, 1, 3 from the left give 89, so the check digit is 1.
  // Refusals of EAN, UPC and ITF-14 codes end with the corrected number, while the GS1 symbologies
  // report the same texts as read_gs1.
  const Case cases[] = {
      {Symbology::ean13, "4006381333931", nullptr},
      {Symbology::ean13, "4006381333932", "EAN-13 check digit should be 1, not 2: 4006381333931"},
      {Symbology::ean13, "400638133393", nullptr},  // the printer adds the check digit
      {Symbology::ean13, "40063813339", nullptr},   // cannot be encoded: a warning, not this error
      {Symbology::ean8, "96385074", nullptr},
      {Symbology::ean8, "96385070", "EAN-8 check digit should be 4, not 0: 96385074"},
      {Symbology::upca, "036000291452", nullptr},
      {Symbology::upca, "036000291459", "UPC-A check digit should be 2, not 9: 036000291452"},
      {Symbology::itf14, "15400141288763", nullptr},
      {Symbology::itf14, "15400141288761", "ITF-14 check digit should be 3, not 1: 15400141288763"},
      {Symbology::itf14, "1540014128876", nullptr},
      {Symbology::interleaved_2of5, "15400141288761", nullptr},  // no check digit of its own
      {Symbology::code128, "4006381333932", nullptr},
      {Symbology::gs1_128, "(01)09501101530004", "(01) check digit should be 3, not 4"},
      {Symbology::gs1_datamatrix, "(01)09501101530003(17)270101(10)AB-123", nullptr},
      {Symbology::gs1_datamatrix, "09501101530003", "GS1 content starts with an Application Identifier in parentheses, such as (01)"},
  };
  for (const auto& c : cases) {
    auto error = content_error(c.symbology, c.content);
    if (c.error) {
      // A missing error turns into "(accepted)", so the failure shows as a readable mismatch
      // instead of a read from an empty optional.
      EXPECT_EQ(error.value_or("(accepted)"), c.error) << c.content;
    } else {
      // gtest evaluates the streamed part only when the check fails, so *error is read only if
      // there is an error.
      EXPECT_FALSE(error) << c.content << ": " << *error;
    }
  }
}

// "ITF" and "itf14" are separate symbologies, so matching by prefix would break this. "QR" comes
// back as code128 and not as an error, so a caller cannot tell it from a real Code 128.
TEST(Gs1, SymbologiesAreNamedWithoutRegardToCase) {
  EXPECT_EQ(symbology_of("gs1-128"), Symbology::gs1_128);
  EXPECT_EQ(symbology_of("DataMatrix"), Symbology::datamatrix);
  EXPECT_EQ(symbology_of("gs1-datamatrix"), Symbology::gs1_datamatrix);
  EXPECT_EQ(symbology_of("pdf417"), Symbology::pdf417);
  EXPECT_EQ(symbology_of("Aztec"), Symbology::aztec);
  EXPECT_EQ(symbology_of("maxicode"), Symbology::maxicode);
  EXPECT_EQ(symbology_of("itf14"), Symbology::itf14);
  EXPECT_EQ(symbology_of("ITF"), Symbology::interleaved_2of5);
  EXPECT_EQ(symbology_of("QR"), Symbology::code128);
}

}  // namespace
}  // namespace tarvik::label
