/*
 * Answers font questions from fontconfig's current configuration: which files can draw a
 * character, which families exist, and which file serves a family in a given style. Each method
 * builds its own pattern, runs one query and frees what it created before returning, so no state
 * is kept between calls. Strings read from a result belong to that result, so they are copied into
 * the returned values before it is destroyed.
 */
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string_view>

#include "platform/linux/linux_platform.h"
#include "util/ascii_case.h"

namespace tarvik::platform::linux_impl {

namespace {
// Enough to get past a font that claims a character it cannot draw.
constexpr std::size_t kMaxFiles = 4;
}  // namespace

std::vector<FontFile> FontconfigFonts::fonts_for(char32_t character) {
  std::vector<FontFile> out;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, character);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions must run before the sort: the first applies the user's configured rules,
  // the second fills in properties still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // FcFalse turns trimming off, so a font stays in the list even when earlier ones already cover
  // its characters; that leaves alternatives to fall back on.
  FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  for (int i = 0; fonts && i < fonts->nfont && out.size() < kMaxFiles; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcCharSet* charset = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // Sorting only ranks fonts by closeness, so the list also holds fonts without the character.
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !FcCharSetHasChar(charset, character))
      continue;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    out.push_back({reinterpret_cast<const char*>(file), index});
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcCharSetDestroy(wanted);
  FcPatternDestroy(pattern);
  return out;
}

}  // namespace tarvik::platform::linux_impl

namespace tarvik::platform::linux_impl {

namespace {

}  // namespace

std::vector<std::string> FontconfigFonts::families() {
  std::vector<std::string> out;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    // The first name is the family's own; later ones are translations.
    FcChar8* family = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
      out.emplace_back(reinterpret_cast<const char*>(family));
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  // unique() removes only adjacent repeats, so the sort has to come first. Fonts that differ in
  // later names can share a first one.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::optional<FamilyFace> FontconfigFonts::face_of(const std::string& family, bool bold, bool italic) {
  std::optional<FamilyFace> out;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // fontconfig always answers some font; only one of the family named counts.
  FcPattern* font = FcFontMatch(nullptr, pattern, &result);
  if (font) {
    bool named = false;
    FcChar8* name = nullptr;
    // Tries each name the font carries, so a translated family name is accepted too; the loop ends
    // at the first index without a name.
    for (int i = 0; !named && FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      named = equal_ignoring_ascii_case(reinterpret_cast<const char*>(name), family);
    FcChar8* file = nullptr;
    if (named && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
      FamilyFace face;
      face.file.path = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(font, FC_INDEX, 0, &face.file.index);
      int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
      FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(font, FC_SLANT, 0, &slant);
      // Reports the style of the face found, not the one asked for: a bold request answered by a
      // regular face gives false, so the caller can tell that bold is lacking. Demibold already
      // counts as bold, and oblique as italic.
      face.bold = weight >= FC_WEIGHT_DEMIBOLD;
      face.italic = slant != FC_SLANT_ROMAN;
      out = face;
    }
    FcPatternDestroy(font);
  }
  FcPatternDestroy(pattern);
  return out;
}

}  // namespace tarvik::platform::linux_impl
