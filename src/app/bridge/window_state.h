#pragma once

// The studio window's size, position and maximised state, kept between runs in
// $XDG_DATA_HOME/tarvik-print/window-state.json (beside the web view's own data).

#include <optional>
#include <string>
#include <string_view>

namespace tarvik::app {

struct WindowState {
  int width = 0;
  int height = 0;
  std::optional<int> x;  // absent where the display does not tell (Wayland)
  std::optional<int> y;
  bool maximized = false;
};

// nullopt for text that is not a state this version wrote, or sizes no window
// can have: the window then starts at its default size.
std::optional<WindowState> read_window_state(std::string_view text);
std::string window_state_text(const WindowState& state);

}  // namespace tarvik::app
