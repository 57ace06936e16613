/*
 * Finds fonts in the Windows Fonts folder, either by character or by family name. Both ways start
 * from list(), which collects the font file names once; fonts_for() then only orders those names,
 * without opening a file. Family questions go through read_names(), which opens the listed files
 * with FreeType once and keeps a record per usable face. The results are shared members filled
 * under std::call_once, so concurrent first callers wait for one scan, and fonts installed later
 * are not noticed.
 */
#include <windows.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cwctype>
#include <initializer_list>

#include "platform/windows/windows_platform.h"

namespace tarvik::platform::windows_impl {

namespace {

// Both ends of the range are inclusive, and the files stand in order of preference. Their names
// must be lower case, because fonts_for() compares them with lowered folder names. Ranges may
// overlap; the files of an earlier row then come first.
struct Preference {
  char32_t first, last;
  std::initializer_list<const char*> files;
};

// Windows' own fonts for the scripts the bundled font lacks.
const Preference kPreferences[] = {
    {0x1100, 0x11FF, {"malgun.ttf", "gulim.ttc"}},
    {0xAC00, 0xD7AF, {"malgun.ttf", "gulim.ttc"}},
    {0x3130, 0x318F, {"malgun.ttf", "gulim.ttc"}},
    {0x3040, 0x30FF, {"msgothic.ttc", "yugothm.ttc", "meiryo.ttc", "msyh.ttc"}},
    {0x2E80, 0x9FFF, {"msyh.ttc", "simsun.ttc", "msgothic.ttc", "malgun.ttf"}},
    {0xF900, 0xFAFF, {"msyh.ttc", "simsun.ttc", "msgothic.ttc"}},
    {0xFF00, 0xFFEF, {"msyh.ttc", "msgothic.ttc", "simsun.ttc"}},
    {0x20000, 0x3FFFF, {"simsunb.ttf", "msyh.ttc"}},
    {0x0590, 0x08FF, {"segoeui.ttf", "arial.ttf", "tahoma.ttf"}},
    {0xFB1D, 0xFEFF, {"segoeui.ttf", "arial.ttf", "tahoma.ttf"}},
    {0x0E00, 0x0E7F, {"leelawui.ttf", "tahoma.ttf"}},
    {0x0900, 0x097F, {"nirmala.ttf", "mangal.ttf"}},
    {0x2600, 0x27BF, {"seguisym.ttf", "seguiemj.ttf"}},
    {0x1F000, 0x1FAFF, {"seguiemj.ttf", "seguisym.ttf"}},
};

bool font_file(const std::wstring& name) {
  auto dot = name.rfind(L'.');
  if (dot == std::wstring::npos) return false;
  std::wstring ext = name.substr(dot);
  for (auto& c : ext) c = static_cast<wchar_t>(std::towlower(c));
  return ext == L".ttf" || ext == L".ttc" || ext == L".otf";
}

// Changes only ASCII letters and leaves other bytes alone, so names differing in the case of
// accented letters do not match.
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

}  // namespace

void FontFolderFonts::list() {
  std::call_once(listed_, [this] {
    wchar_t windows[MAX_PATH];
    UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, not a length written. Returning normally
    // still counts as the one run, so after a failure the list stays empty and is not tried again.
    if (n == 0 || n >= MAX_PATH) return;
    std::wstring folder = std::wstring(windows, n) + L"\\Fonts";
    folder_ = narrow(folder);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && font_file(found.cFileName))
        files_.push_back(narrow(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // The search promises no order; sorting makes the fallback order and the ties in face_of()
    // repeatable.
    std::sort(files_.begin(), files_.end());
  });
}

// Returns every listed file, not just those known to hold the character: preferred ones first, the
// rest in sorted order. The caller has to check each for the glyph.
std::vector<FontFile> FontFolderFonts::fonts_for(char32_t character) {
  list();
  std::vector<FontFile> out;
  std::vector<std::string> named;
  for (const auto& p : kPreferences) {
    if (character < p.first || character > p.last) continue;
    for (const char* file : p.files) {
      auto it = std::find_if(files_.begin(), files_.end(), [&](const std::string& f) { return lower(f) == file; });
      // Overlapping rows can name a file twice, so it is kept only at its first place. U+3042
      // matches two rows: the first offers msgothic, yugothm, meiryo and msyh, and the second then
      // adds only simsun and malgun, as far as they are installed.
      if (it != files_.end() && std::find(named.begin(), named.end(), *it) == named.end()) named.push_back(*it);
    }
  }
  for (const auto& file : named) out.push_back({folder_ + "\\" + file, 0});
  for (const auto& file : files_) {
    if (std::find(named.begin(), named.end(), file) == named.end()) out.push_back({folder_ + "\\" + file, 0});
  }
  return out;
}

}  // namespace tarvik::platform::windows_impl

namespace tarvik::platform::windows_impl {

// Opening every file is slow on a full font folder, so it is done once, at the
// first question about families.
void FontFolderFonts::read_names() {
  list();
  std::call_once(named_, [this] {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return;
    for (const auto& name : files_) {
      const std::string path = folder_ + "\\" + name;
      // One face is assumed until the first opens and tells the real number: a collection with
      // three faces is read at indexes 0, 1 and 2. A face that cannot be opened ends its file, not
      // the whole scan.
      FT_Long count = 1;
      for (FT_Long index = 0; index < count; ++index) {
        FT_Face face = nullptr;
        // FreeType takes the path in the ANSI code page; the font folder's names are ASCII.
        if (FT_New_Face(library, path.c_str(), index, &face) != 0) break;
        count = face->num_faces;
        if (FT_IS_SCALABLE(face) && face->family_name && *face->family_name) {
          FamilyFace found{{path, static_cast<int>(index)},
                           (face->style_flags & FT_STYLE_FLAG_BOLD) != 0,
                           (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0};
          faces_.push_back({face->family_name, found});
        }
        FT_Done_Face(face);
      }
    }
    FT_Done_FreeType(library);
  });
}

std::vector<std::string> FontFolderFonts::families() {
  read_names();
  std::vector<std::string> out;
  for (const auto& face : faces_) out.push_back(face.family);
  std::sort(out.begin(), out.end());
  // std::unique drops only neighbours that are equal, so the sort has to come first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::optional<FamilyFace> FontFolderFonts::face_of(const std::string& family, bool bold, bool italic) {
  read_names();
  const std::string wanted = lower(family);
  const NamedFace* best = nullptr;
  // Starts below the lowest score, 0, so a family with any face always yields one, however poor
  // the style match.
  int best_score = -1;
  for (const auto& face : faces_) {
    if (lower(face.family) != wanted) continue;
    // Italic matters more than weight, as in fontconfig's matching.
    int score = (face.face.italic == italic ? 2 : 0) + (face.face.bold == bold ? 1 : 0);
    // For bold upright, a regular face scores 2 and a bold italic one 1, so regular wins. On a tie
    // the earlier face stays.
    if (score > best_score) {
      best = &face;
      best_score = score;
    }
  }
  if (!best) return std::nullopt;
  return best->face;
}

}  // namespace tarvik::platform::windows_impl
