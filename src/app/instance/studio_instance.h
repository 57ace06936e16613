#pragma once

// What a second start of the studio tells the running one, and how the running
// window hands a label file to its page.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::app {

// Meeting-point names (platform/instance_channel.h): one for the window, one per
// browser-mode port.
inline constexpr const char* window_instance_name = "window";
std::string serve_instance_name(int port);

// A label file named on the command line, read by the process that was started.
struct LabelFileArg {
  std::string name;  // the file's name, without its folder
  std::string text;
};

// The request of a second start: bring the window to the front, and open `label`
// when there is one.
std::string handover_request(const std::optional<LabelFileArg>& label);

// The running window's replies.
inline constexpr const char* handover_done = R"({"ok":true})";
inline constexpr const char* handover_refused = R"({"ok":false})";

// What the running window makes of a request; nullopt for one it cannot read.
struct Handover {
  std::optional<LabelFileArg> label;
};
std::optional<Handover> read_handover(std::string_view request);

// Browser mode's answer to any request: the address it serves, key included
// (only processes of the same user can ask).
std::string serve_address_reply(const std::string& address);
std::optional<std::string> read_serve_address(std::string_view reply);

// Gives the page a label file to open in the designer. The front end takes it
// from window.__tarvikLabelFiles when it starts, or at once through the
// "tarvik-label-file" event when it is already running.
std::string open_label_script(const LabelFileArg& label);

// The files a page asks for, as a JSON array of {name, text}.
std::string label_files_json(const std::vector<LabelFileArg>& labels);

}  // namespace tarvik::app
