# Writes a C++ source holding a font file's bytes, for the text the host draws.
#   cmake -DINPUT=font.ttf -DOUTPUT=bundled_font.cpp [-DNAME=bundled_font] -P embed_font.cmake
# NAME is the function in tarvik::layout that returns the bytes.
# A string literal of \x escapes compiles far faster than a list of numbers.
if(NOT NAME)
  set(NAME bundled_font)
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
# Lines of 32 bytes.
set(group "\\\\x..")
string(REPEAT "${group}" 32 line)
string(REGEX REPLACE "(${line})" "\\1\"\n    \"" escaped "${escaped}")
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT} by cmake/embed_font.cmake.\n"
     "#include \"layout/text/bundled_font.h\"\n\n"
     "namespace {\nconst char kFont[] =\n    \"${escaped}\";\n}  // namespace\n\n"
     "std::span<const unsigned char> tarvik::layout::${NAME}() {\n"
     "  return {reinterpret_cast<const unsigned char*>(kFont), ${size}};\n}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
