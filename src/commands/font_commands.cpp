/*
 * Builds the list of typefaces by feeding bundled and then system families through one filter that
 * drops empty names and repeats.
 */
#include "commands/font_commands.h"

#include <algorithm>
#include <string>

#include "layout/text/text_drawer.h"

namespace tarvik::commands {

namespace {

// Folds A to Z alone, independent of locale; other bytes must match exactly.
bool same_family(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

CommandResult list_fonts(const Json&, platform::Platform& platform) {
  Json fonts = Json::array();
  std::vector<std::string> listed;
  // The first spelling wins: after a bundled "Arial", a system "ARIAL" is skipped and the entry
  // stays marked as bundled. That is why the bundled families must be added first.
  auto add = [&](std::string_view family, bool bundled) {
    if (family.empty()) return;
    if (std::any_of(listed.begin(), listed.end(), [&](const std::string& f) { return same_family(f, family); })) return;
    listed.emplace_back(family);
    Json entry = Json::object();
    entry["family"] = std::string(family);
    entry["bundled"] = bundled;
    fonts.push_back(std::move(entry));
  };
  for (auto family : layout::bundled_families) add(family, true);
  auto system = platform.fonts.families();
  std::sort(system.begin(), system.end());
  for (const auto& family : system) add(family, false);
  Json out = Json::object();
  out["fonts"] = std::move(fonts);
  return out;
}

}  // namespace tarvik::commands
