#pragma once

#include <string>
#include <vector>

namespace tarvik::layout {

// What a layout could not print as asked, for the designer and the print dialog.
struct LeftOutElement {
  std::string id;
  std::string message;
};
struct CompileNotes {
  std::vector<std::string> missing_characters;  // no font has them: drawn as hollow boxes
  std::vector<std::string> missing_fonts;       // typefaces not on this machine: drawn in the bundled face
  std::vector<LeftOutElement> left_out;         // elements left off the label (a picture that cannot be read)
};

}  // namespace tarvik::layout
