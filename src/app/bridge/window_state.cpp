/*
 * Converts the window state to JSON text and back; on reading, an unusable size rejects the whole
 * state, while an unusable position or flag is dropped by itself.
 */
#include "app/bridge/window_state.h"

#include "json/parse.h"

namespace tarvik::app {
namespace {

// Larger than any display; a bigger number is a damaged file, not a window.
constexpr int largest_side = 32768;

// Negative numbers pass, since x is negative on a display left of the main one; sizes get their
// sign check in the caller. 800.5 or "800" counts as absent.
std::optional<int> whole(const json::Json& state, const char* key) {
  auto it = state.find(key);
  if (it == state.end() || !it->is_number_integer()) return std::nullopt;
  auto value = it->get<long long>();
  if (value < -largest_side || value > largest_side) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<WindowState> read_window_state(std::string_view text) {
  json::Json state = json::parse_or_discarded(text);
  if (!state.is_object()) return std::nullopt;
  auto width = whole(state, "width");
  auto height = whole(state, "height");
  if (!width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  WindowState result{*width, *height, whole(state, "x"), whole(state, "y"), false};
  // A position needs both halves: x = 40 without a usable y leaves neither.
  if (!result.x || !result.y) result.x = result.y = std::nullopt;
  if (auto maximized = state.find("maximized"); maximized != state.end() && maximized->is_boolean())
    result.maximized = maximized->get<bool>();
  return result;
}

std::string window_state_text(const WindowState& state) {
  json::Json out = {{"width", state.width}, {"height", state.height}};
  if (state.x && state.y) {
    out["x"] = *state.x;
    out["y"] = *state.y;
  }
  out["maximized"] = state.maximized;
  return out.dump(2) + "\n";
}

}  // namespace tarvik::app
