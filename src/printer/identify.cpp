/*
 * Finds a printer's language, resolution and model, either by asking it over an open channel or by
 * reading the texts of its spooler queue. identify_printer makes the device for the target, and
 * the device chooses the route: TcpDevice calls identify_over, SpoolerDevice calls
 * identity_from_queue. What cannot be determined stays empty and becomes null in the JSON; it is
 * not an error. Only a failed exchange or device lookup is.
 */
#include "printer/identify.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string_view>

#include <fmt/format.h>

#include "printer/device/device.h"
#include "printer/printer_answers.h"

namespace tarvik::printer {

namespace {

bool ends_a_line(const std::string& answer) { return answer.find_first_of("\r\n") != std::string::npos; }

std::string upper_case_of(std::string_view text) {
  std::string out(text);
  // The cast is needed because toupper is undefined for negative values, which bytes beyond ASCII
  // can be as plain char.
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool is_marker_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// `word` standing on its own: "TSC TE310" and "TSC_TE310" hold TSC, "TSCAN" does not.
bool has_marker_word(const std::string& text, std::string_view word) {
  // Searching on from the next character lets a later match count: in "TSCAN TSC" the one at 0
  // fails and the one at 6 passes.
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    bool starts = at == 0 || !is_marker_char(text[at - 1]);
    bool ends = at + word.size() == text.size() || !is_marker_char(text[at + word.size()]);
    if (starts && ends) return true;
  }
  return false;
}

// The only answer both kinds of marker agree on, or none.
template <class T>
std::optional<T> agreed_answer(const std::vector<T>& found) {
  if (found.empty()) return std::nullopt;
  // Repeats of one value agree, while two different values cancel out, so a contradiction gives no
  // answer instead of the first one found.
  if (std::any_of(found.begin(), found.end(), [&](const T& t) { return t != found.front(); })) return std::nullopt;
  return found.front();
}

}  // namespace

Result<PrinterIdentity> identify_over(Channel& channel) {
  PrinterIdentity identity;
  const std::string status_query = "\x1b!?";
  // TSPL is tried first, and any byte satisfies the test. Silence is not a failure here: an empty
  // answer leads on to the ZPL question.
  auto status = channel.ask(status_query, tspl_status_wait, [](const std::string& a) { return !a.empty(); });
  if (!status) return std::move(status).take_error();
  // One byte, nothing more: an echo or a text answer is not TSPL's status.
  if (status->size() == 1) {
    identity.language = label::PrinterLanguage::tspl;
    auto model = channel.ask(tspl_model_query, tspl_query_wait, ends_a_line);
    // A failed exchange gives up the whole identification, including the language already found.
    if (!model) return std::move(model).take_error();
    identity.model = read_tspl_model(*model);
    auto dpi = channel.ask(tspl_dpi_query, tspl_query_wait, ends_a_line);
    if (!dpi) return std::move(dpi).take_error();
    identity.dots_per_mm = read_tspl_dpi(*dpi);
    return identity;
  }
  // The ZPL answer closes with an ETX byte, so its arrival marks the text as complete.
  auto hi = channel.ask("~HI", zpl_identification_wait,
                [](const std::string& a) { return a.find('\x03') != std::string::npos; });
  if (!hi) return std::move(hi).take_error();
  // An answer that cannot be read as ZPL leaves the identity empty, and the call still succeeds.
  if (auto zpl = read_zpl_host_identification(*hi)) {
    identity.language = label::PrinterLanguage::zpl;
    identity.model = zpl->model;
    // An unsupported resolution is dropped alone; the language and model stand.
    if (label::is_printer_resolution(zpl->dots_per_mm)) identity.dots_per_mm = zpl->dots_per_mm;
  }
  return identity;
}

PrinterIdentity identity_from_queue(const std::string& name, const std::string& make_and_model,
                                    const std::string& driver) {
  // The line breaks keep a marker from forming across two texts: a name ending in "300" before a
  // model starting with "DPI" is no resolution.
  const std::string texts = upper_case_of(name + "\n" + make_and_model + "\n" + driver);
  PrinterIdentity identity;

  // A language named outright decides; a maker's name only when none is.
  std::vector<label::PrinterLanguage> named, by_maker;
  if (texts.find("ZPL") != std::string::npos) named.push_back(label::PrinterLanguage::zpl);
  if (texts.find("TSPL") != std::string::npos) named.push_back(label::PrinterLanguage::tspl);
  if (texts.find("ZDESIGNER") != std::string::npos || texts.find("ZEBRA") != std::string::npos) {
    by_maker.push_back(label::PrinterLanguage::zpl);
  }
  // Needs a whole word, unlike the longer names above, because three letters easily occur inside
  // another word.
  if (has_marker_word(texts, "TSC")) by_maker.push_back(label::PrinterLanguage::tspl);
  // Texts naming both ZPL and TSPL give no language, and the maker's name is not used to settle
  // it.
  identity.language = named.empty() ? agreed_answer(by_maker) : agreed_answer(named);

  // "ZD420-300dpi", "300 dpi", "300DPI".
  std::vector<std::uint32_t> resolutions;
  for (std::uint32_t dpi : {203u, 300u, 600u}) {
    for (std::string marker : {fmt::format("{}DPI", dpi), fmt::format("{} DPI", dpi), fmt::format("{}-DPI", dpi)}) {
      for (auto at = texts.find(marker); at != std::string::npos; at = texts.find(marker, at + 1)) {
        // A digit in front means the marker is the tail of a longer number: "1203 DPI" does not
        // count as 203.
        if (at == 0 || !std::isdigit(static_cast<unsigned char>(texts[at - 1]))) {
          // Dereferenced unchecked, so each number in the loop's list must be one that
          // dots_per_mm_of_dpi knows.
          resolutions.push_back(*label::dots_per_mm_of_dpi(dpi));
        }
      }
    }
  }
  identity.dots_per_mm = agreed_answer(resolutions);

  // Taken in its original spelling, not from the upper-cased texts. The queue's name is never used
  // as the model, as users can choose it freely.
  if (!make_and_model.empty()) identity.model = make_and_model;
  else if (!driver.empty()) identity.model = driver;
  return identity;
}

json::Json to_json(const PrinterIdentity& identity) {
  json::Json out = json::Json::object();
  out["language"] = identity.language ? json::Json(label::language_name(*identity.language)) : json::Json(nullptr);
  out["dotsPerMm"] = identity.dots_per_mm ? json::Json(*identity.dots_per_mm) : json::Json(nullptr);
  out["model"] = identity.model ? json::Json(*identity.model) : json::Json(nullptr);
  return out;
}

Result<PrinterIdentity> identify_printer(const PrintTarget& target, platform::Platform& platform) {
  return make_device(target)->identify(platform);
}

}  // namespace tarvik::printer
