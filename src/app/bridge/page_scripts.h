#pragma once

// The scripts every page of the studio gets before its own scripts run: the
// global `invoke(command, args)` and the opener's click rule.

#include <string>
#include <string_view>

namespace tarvik::app {

// Name of the window's script message handler.
inline constexpr const char* window_message_handler = "tarvik";

// For the window: calls travel through the WebKit script message handler and
// come back as its reply.
std::string window_page_script();

// For browser mode: calls are POSTed to /invoke; the run's cookie authorises them.
std::string browser_page_script();

// For a window around browser mode: the page takes the label files handed to
// the studio (POST /label-files) now and then, and whenever it gains focus.
std::string label_file_poll_script();

// The HTML with `script` placed as the first element of its <head> (before
// any script of the page), or at the very start when there is no <head>.
std::string inject_script(std::string_view html, std::string_view script);

}  // namespace tarvik::app
