/*
 * Writes and reads the JSON texts that pass between two starts of the studio, and builds the
 * script that gives a label file to the page. Writers and readers form pairs that must agree on
 * their keys: handover_request with read_handover, serve_address_reply with read_serve_address. A
 * reader returns nullopt for text it cannot use, so its caller has one failure to handle.
 */
#include "app/instance/studio_instance.h"

#include "json/parse.h"

namespace tarvik::app {

std::string serve_instance_name(int port) { return "serve-" + std::to_string(port); }

namespace {

json::Json label_json(const LabelFileArg& label) { return {{"name", label.name}, {"text", label.text}}; }

std::optional<LabelFileArg> read_label(const json::Json& value) {
  if (!value.is_object()) return std::nullopt;
  auto name = value.find("name");
  auto text = value.find("text");
  if (name == value.end() || text == value.end() || !name->is_string() || !text->is_string()) return std::nullopt;
  return LabelFileArg{name->get<std::string>(), text->get<std::string>()};
}

json::Json parse(std::string_view text) { return json::parse_or_discarded(text); }

}  // namespace

std::string handover_request(const std::optional<LabelFileArg>& label) {
  json::Json request = {{"present", true}};
  if (label) request["open"] = label_json(*label);
  // A label's name or text need not be valid UTF-8; bad bytes become U+FFFD here, where a strict
  // dump would throw.
  return request.dump(-1, ' ', false, json::Json::error_handler_t::replace);
}

std::optional<Handover> read_handover(std::string_view request) {
  json::Json value = parse(request);
  if (!value.is_object() || !value.contains("present")) return std::nullopt;
  Handover handover;
  if (auto open = value.find("open"); open != value.end()) {
    handover.label = read_label(*open);
    // A malformed "open" fails the whole request, so the second start's file is not dropped
    // silently.
    if (!handover.label) return std::nullopt;
  }
  return handover;
}

std::string serve_address_reply(const std::string& address) { return json::Json{{"address", address}}.dump(); }

std::optional<std::string> read_serve_address(std::string_view reply) {
  json::Json value = parse(reply);
  if (!value.is_object()) return std::nullopt;
  auto address = value.find("address");
  if (address == value.end() || !address->is_string()) return std::nullopt;
  return address->get<std::string>();
}

std::string open_label_script(const LabelFileArg& label) {
  // The JSON text of a string is a script literal too, once U+2028/9 are escaped;
  // with "<" escaped as well it can stand inside a page's <script> element.
  std::string file = label_json(label).dump(-1, ' ', true, json::Json::error_handler_t::replace);
  for (std::size_t at = 0; (at = file.find('<', at)) != std::string::npos;) file.replace(at, 1, "\\u003c");
  // The push comes before the event, so a listener finds the file already in the array.
  return "(window.__tarvikLabelFiles = window.__tarvikLabelFiles || []).push(" + file +
         ");\nwindow.dispatchEvent(new Event(\"tarvik-label-file\"));";
}

std::string label_files_json(const std::vector<LabelFileArg>& labels) {
  json::Json files = json::Json::array();
  for (const auto& label : labels) files.push_back(label_json(label));
  return files.dump(-1, ' ', false, json::Json::error_handler_t::replace);
}

}  // namespace tarvik::app
