/*
 * Drives the virtual TSPL and ZPL printers as a connection would, with bytes arriving in arbitrary
 * pieces. receive() returns the bytes the printer answers, while finished labels and diagnostics
 * come out through callbacks that the tests record in order. A TSPL label is held back after PRINT
 * until the next line, end_of_job() or idle(), because a CUT may still belong to it. The tests
 * therefore check both what was reported and when.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/virtual_printer.h"

namespace tarvik::printer {
namespace {

using namespace std::string_literals;

// Labels and diagnostics share one list, so a test also pins their order relative to each other.
struct Seen {
  std::vector<std::string> events;  // "label WxH copies [cut]" or "line N: message"
};

// The callbacks hold a reference to `seen`, so it must outlive the printer; the tests declare it
// first for that reason.
VirtualPrinter make(Seen& seen, std::uint8_t status = 0, std::uint32_t dots_per_mm = 8) {
  return VirtualPrinter(
      status,
      [&seen](const tspl::RenderedLabel& l) {
        seen.events.push_back("label " + std::to_string(l.image.width) + "x" + std::to_string(l.image.height) + " " +
                              std::to_string(l.copies) + (l.cut ? " cut" : ""));
      },
      [&seen](const tspl::Diagnostic& d) {
        seen.events.push_back("line " + std::to_string(d.line) + ": " + d.message);
      },
      dots_per_mm);
}

// At 8 dots per millimetre 10 x 5 mm is 80 x 40. Two copies make one event with a count, not two
// events.
TEST(VirtualPrinter, ACutRightAfterPrintBelongsToThatLabel) {
  Seen seen;
  auto printer = make(seen);
  printer.receive("SIZE 10 mm,5 mm\r\nCLS\r\nPRINT 1,2\r\n");
  EXPECT_TRUE(seen.events.empty()) << "held back until the next line or the end of the job";
  printer.receive("CUT\r\n");
  EXPECT_EQ(seen.events, (std::vector<std::string>{"label 80x40 2 cut"}));
  printer.end_of_job();
  // The label went out with CUT, so ending the job must not announce it again.
  EXPECT_EQ(seen.events.size(), 1u);
}

TEST(VirtualPrinter, ALabelIsAnnouncedAtTheEndOfTheJobOrWhenTheLineGoesQuiet) {
  Seen seen;
  auto printer = make(seen);
  printer.receive("SIZE 10 mm,5 mm\r\nCLS\r\nPRINT 1\r\n");
  printer.end_of_job();
  printer.receive("CLS\r\nPRINT 3\r\n");
  printer.idle();
  printer.receive("CUT\r\n");
  EXPECT_EQ(seen.events, (std::vector<std::string>{"label 80x40 1", "label 80x40 3",
                                                   "line 3: CUT: nothing printed to cut after"}));
}

// The query is split after its ESC byte, in the middle of the BAR line. Each query returns one
// status byte, so the third call answers twice.
TEST(VirtualPrinter, StatusQueryIsAnsweredBetweenAnyTwoBytesAndLeavesTheLineWhole) {
  Seen seen;
  auto printer = make(seen, 0x20);
  EXPECT_EQ(printer.receive("SIZE 10 mm,5 mm\r\nCLS\r\nBA"), "");
  EXPECT_EQ(printer.receive("R 0,0,\x1b"), "");
  EXPECT_EQ(printer.receive("!?4,4\r\nPRINT 1\r\n\x1b!?"), "\x20\x20");
  printer.end_of_job();
  EXPECT_EQ(seen.events, (std::vector<std::string>{"label 80x40 1"})) << "no diagnostic: BAR 0,0,4,4 read whole";
}

// A BITMAP's data is taken by its length: line ends, <ESC>!? and all.
TEST(VirtualPrinter, BitmapDataIsReadByItsLengthInAnyPieces) {
  // The s suffix keeps the zero byte, which would end a plain C string; the data is 17 bytes long.
  const std::string data = "\r\n\x1b!?\nPRINT 1\r\n\x00\xff"s;
  const std::string job = "SIZE 4 mm,3 mm\r\nCLS\r\nBITMAP 0,0,1," + std::to_string(data.size()) + ",0," + data +
                          "\r\nBAR 30,0,1,1\r\nPRINT 1\r\n";
  // Rendering the job in one go gives the picture that each way of splitting it must reproduce.
  auto expected = tspl::render_tspl_job(job);
  ASSERT_EQ(expected.labels.size(), 1u);
  // The streamed message is evaluated only on failure, so indexing the first diagnostic is fine
  // when the list is empty.
  ASSERT_TRUE(expected.diagnostics.empty()) << expected.diagnostics[0].message;
  for (std::size_t piece : {job.size(), std::size_t{1}, std::size_t{7}}) {
    std::vector<raster::Bitmap> images;
    std::vector<std::string> notes;
    VirtualPrinter printer(
        0, [&](const tspl::RenderedLabel& l) { images.push_back(l.image); },
        [&](const tspl::Diagnostic& d) { notes.push_back(d.message); });
    std::string answers;
    for (std::size_t at = 0; at < job.size(); at += piece) answers += printer.receive(job.substr(at, piece));
    printer.end_of_job();
    // With status 0 an answer would be a single zero byte, which still makes the string differ
    // from the empty one.
    EXPECT_EQ(answers, "") << "the status query inside the data is data";
    EXPECT_TRUE(notes.empty()) << notes[0];
    ASSERT_EQ(images.size(), 1u) << piece;
    EXPECT_TRUE(images[0] == expected.labels[0].image) << piece;
  }
}

// A line is kept only up to the longest line a job of ours can hold.
TEST(VirtualPrinter, ALineLongerThanAnyJobLineIsSkippedUnkept) {
  Seen seen;
  auto printer = make(seen);
  printer.receive("SIZE 10 mm,5 mm\r\nCLS\r\nTEXT 0,0,\"2\",0,1,1,\"");
  const std::string chunk(1 << 20, 'A');
  for (int i = 0; i < 9; ++i) printer.receive(chunk);
  printer.receive("\"\r\nBITMAP 0,0,4096,4096,1,");
  for (int i = 0; i < 16; ++i) printer.receive(chunk);
  printer.receive("\r\nBAR 0,0,4,4\r\nPRINT 1\r\n");
  printer.end_of_job();
  const auto limit = std::to_string(tspl::max_line_bytes);
  EXPECT_EQ(seen.events, (std::vector<std::string>{
                             "line 3: " + std::to_string(9 * (1 << 20) + 22) + " bytes, longer than any job line (" +
                                 limit + " bytes); skipped",
                             "line 4: " + std::to_string(16 * (1 << 20) + 24) + " bytes, longer than any job line (" +
                                 limit + " bytes); skipped",
                             "label 80x40 1"}));
}

// 8 dots per millimetre is reported as 203 dpi. The questions must leave neither a label nor a
// diagnostic behind.
TEST(VirtualPrinter, AnswersTheIdentificationQuestionsAndPrintsNothingForThem) {
  Seen seen;
  auto printer = make(seen);
  EXPECT_EQ(printer.receive("~!T\r\n"), "Tarvik Virtual TSPL\r\n");
  EXPECT_EQ(printer.receive("OUT GETSETTING$(\"SYSTEM\",\"INFORMATION\",\"DPI\")\r\n"), "203\r\n");
  EXPECT_EQ(printer.receive("SIZE 10 mm,5 mm\r\nCLS\r\nTEXT 0,0,\"1\",0,1,1,\"~A~\"\r\nPRINT 1\r\n"), "")
      << "a ~ that starts no question stays in the line";
  printer.end_of_job();
  EXPECT_EQ(seen.events, (std::vector<std::string>{"label 80x40 1"}));

  // A 300 dpi printer says so, and its millimetres are 12 dots.
  Seen fine;
  auto finer = make(fine, 0, 12);
  EXPECT_EQ(finer.receive("OUT GETSETTING$(\"SYSTEM\",\"INFORMATION\",\"DPI\")\r\n"), "300\r\n");
  finer.receive("SIZE 10 mm,5 mm\r\nCLS\r\nPRINT 1\r\n");
  finer.end_of_job();
  EXPECT_EQ(fine.events, (std::vector<std::string>{"label 120x60 1"}));
}

// Offsets count from the first byte the printer received: ~HI takes 3, so the first format starts
// at 3. It is 43 bytes long, counting the ~HS taken out of it, so the next starts at 46, and its
// ^XY, 11 bytes in, is reported at 57.
TEST(ZplVirtualPrinter, AnswersHiAndHsLikeAZebraPrinterAndDrawsEachFormat) {
  std::vector<std::string> formats;
  ZplVirtualPrinter printer(12, 0x05, [&](const zpl::ZplResult& format, std::size_t first_byte) {
    for (const auto& label : format.labels) {
      formats.push_back(std::to_string(first_byte) + ": " + std::to_string(label.image.width) + "x" +
                        std::to_string(label.image.height) + " " + std::to_string(label.copies));
    }
    for (const auto& d : format.diagnostics) formats.push_back(std::to_string(first_byte + d.position) + ": " + d.message);
  });
  EXPECT_EQ(printer.receive("~H"), "");
  EXPECT_EQ(printer.receive("I"), "\x02TARVIK-ZPL,V1.0,12,8192KB,\x03\r\n");
  std::string hs = printer.receive("^XA^PW40^LL20^FO0,0^GB10,10,10^FS~HS^PQ2^XZ^XA^PW8^LL8^XY^XZ");
  // The literals are split after \x02 because a hex escape would swallow the digits that follow
  // it.
  EXPECT_EQ(hs,
            "\x02" "030,1,0,1218,000,0,0,0,000,0,0,0\x03\r\n"
            "\x02" "001,0,1,0,1,2,6,0,00000000,1,000\x03\r\n"
            "\x02" "1234,0\x03\r\n")
      << "answered inside a format, and taken out of it";
  EXPECT_EQ(formats, (std::vector<std::string>{"3: 40x20 2", "46: 8x8 1", "57: ^XY is not read"}));

  // ~PH slews a blank label of the last format's size.
  formats.clear();
  printer.receive("~PH");
  EXPECT_EQ(formats, (std::vector<std::string>{"63: 8x8 1"}));
}

}  // namespace
}  // namespace tarvik::printer
