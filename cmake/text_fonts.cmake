# The faces compiled into the text drawer: the bundled DejaVu Sans and Work Sans,
# the studio's own face, taken from the front end's @fontsource/work-sans (latin,
# 400 and 700, upright and italic). Sets TARVIK_FONT_SOURCES to the generated sources.
set(TARVIK_WORK_SANS_DIR "${CMAKE_SOURCE_DIR}/frontend/node_modules/@fontsource/work-sans/files")
set(TARVIK_FONT_SOURCES)
foreach(entry
    "bundled_font=${CMAKE_SOURCE_DIR}/resources/fonts/DejaVuSans.ttf"
    "work_sans_regular=${TARVIK_WORK_SANS_DIR}/work-sans-latin-400-normal.woff"
    "work_sans_bold=${TARVIK_WORK_SANS_DIR}/work-sans-latin-700-normal.woff"
    "work_sans_italic=${TARVIK_WORK_SANS_DIR}/work-sans-latin-400-italic.woff"
    "work_sans_bold_italic=${TARVIK_WORK_SANS_DIR}/work-sans-latin-700-italic.woff")
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 input)
  if(NOT EXISTS "${input}")
    message(FATAL_ERROR "${input} is missing: run tarvik_ensure_frontend_packages (scripts/setup.sh) first")
  endif()
  set(output "${CMAKE_BINARY_DIR}/generated/${name}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
    COMMAND "${CMAKE_COMMAND}" -DINPUT=${input} -DOUTPUT=${output} -DNAME=${name}
            -P "${CMAKE_SOURCE_DIR}/cmake/embed_font.cmake"
    DEPENDS "${input}" "${CMAKE_SOURCE_DIR}/cmake/embed_font.cmake"
    COMMENT "Compiling the font ${name} into the text drawer"
    VERBATIM)
  list(APPEND TARVIK_FONT_SOURCES "${output}")
endforeach()
