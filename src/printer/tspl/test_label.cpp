/*
 * Builds a fixed 58 x 40 mm test job as one string. The setup commands come first, then CLS, then
 * the drawing commands, with PRINT last because the drawing only fills an image buffer that PRINT
 * puts on paper. Only the target's name differs from one job to another.
 */
#include "printer/tspl/test_label.h"

#include <string_view>

#include "printer/device/device.h"
#include "printer/tspl/tspl_string.h"
#include "util/unicode.h"

namespace tarvik::tspl {

namespace {

constexpr size_t kTargetLabelMaxBytes = 24;

void text_line(std::string& out, std::string_view position_and_font, std::string_view text) {
  out.append("TEXT ");
  out.append(position_and_font);
  out.push_back(',');
  append_quoted(out, text);
  out.append("\r\n");
}

}  // namespace

// The name is cut before append_quoted escapes it: each double quote then grows to four bytes, so
// the argument in the job can exceed 24.
std::string target_label(const printer::PrintTarget& target) {
  return truncate_utf8(printer::make_device(target)->display_name(), kTargetLabelMaxBytes);
}

std::string test_label_job(const printer::PrintTarget& target) {
  std::string out;
  out.reserve(512);
  // DENSITY before SPEED and no CUT: the test label is fixed and independent of
  // the user's options.
  out.append(
      "SIZE 58 mm,40 mm\r\n"
      "GAP 2 mm,0 mm\r\n"
      "DIRECTION 0,0\r\n"
      "REFERENCE 0,0\r\n"
      "DENSITY 10\r\n"
      "SPEED 3\r\n"
      "CLS\r\n"
      "BOX 16,16,448,304,3\r\n");
  // Positions are in dots: at 8 per millimetre the label is 464 x 320, so the box above leaves 16
  // on each side.
  text_line(out, "32,28,\"3\",0,1,1", "TARVIK PRINT DESKTOP");
  out.append("BAR 32,58,400,2\r\n");
  text_line(out, "32,68,\"2\",0,1,1", "Target: " + target_label(target));
  text_line(out, "32,92,\"2\",0,1,1", "Status: CONNECTED / READY");
  out.append("BARCODE 32,124,\"128\",50,1,0,2,4,");
  append_quoted(out, "TARVIK-OK");
  out.append("\r\n");
  out.append("QRCODE 330,120,M,4,A,0,M2,");
  append_quoted(out, maker_web_address);
  out.append("\r\n");
  out.append("BAR 32,240,400,2\r\n");
  text_line(out, "32,252,\"1\",0,1,1", "Hardware verified via TSPL driver");
  out.append("PRINT 1,1\r\n");
  return out;
}

}  // namespace tarvik::tspl
