# The Windows build (tarvik-print.exe), cross-compiled with mingw-w64 through
# cmake/toolchain-mingw64.cmake. Included by CMakeLists.txt in place of the
# Linux build. Dependencies are header-only or built from source here: the
# build machine's nlohmann-json, fmt (header-only mode), stb_image and
# cpp-httplib (no TLS) headers, and GoogleTest from Debian's sources in /usr/src/googletest.

add_compile_options(-Wall -Wextra)
# -O2 rather than -O3: as fast for this code, and much quicker to build.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 FMT_HEADER_ONLY)
# One executable with nothing to copy beside it: the C and C++ runtimes and
# winpthreads are linked in.
add_link_options(-static -static-libgcc -static-libstdc++ -s)

# Only these headers of the build machine, never /usr/include as a whole.
set(TARVIK_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${TARVIK_HOST_HEADERS}")
foreach(header nlohmann fmt stb)
  if(NOT EXISTS "/usr/include/${header}")
    message(FATAL_ERROR "/usr/include/${header} is missing (Debian packages nlohmann-json3-dev, libfmt-dev, libstb-dev)")
  endif()
  file(CREATE_LINK "/usr/include/${header}" "${TARVIK_HOST_HEADERS}/${header}" SYMBOLIC)
endforeach()
# Debian's source packages of what it has no mingw-w64 build of, unpacked by
# scripts/setup.sh (tarvik_ensure_windows_sources): cpp-httplib's header-only
# httplib.h (the binary package's header is declarations only), libcsv, zint,
# libqrencode, libpng, FreeType and HarfBuzz. zlib is Debian's libz-mingw-w64-dev.
set(TARVIK_DEPS_DIR "" CACHE PATH "Folder with the unpacked source packages (scripts/build-windows.sh fills it)")
foreach(pkg cpp-httplib libcsv zint qrencode libpng1.6 freetype harfbuzz)
  if(NOT EXISTS "${TARVIK_DEPS_DIR}/${pkg}/.unpacked")
    message(FATAL_ERROR "TARVIK_DEPS_DIR must hold the unpacked source package ${pkg} (scripts/build-windows.sh)")
  endif()
endforeach()
file(CREATE_LINK "${TARVIK_DEPS_DIR}/cpp-httplib/httplib.h" "${TARVIK_HOST_HEADERS}/httplib.h" SYMBOLIC)
include(cmake/windows_deps.cmake)
# This machine builds everything from scratch on every test run: the project's own
# C++ in unity batches, the C libraries above file by file.
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
add_library(tarvik_headers INTERFACE)
target_include_directories(tarvik_headers SYSTEM INTERFACE "${TARVIK_HOST_HEADERS}")

# Portable core, as on Linux.
file(GLOB_RECURSE CORE_SOURCES CONFIGURE_DEPENDS
  src/util/*.cpp src/json/*.cpp src/label/*.cpp src/raster/*.cpp src/layout/*.cpp src/data/*.cpp src/printer/*.cpp
  src/commands/*.cpp)
list(FILTER CORE_SOURCES EXCLUDE REGEX "/src/layout/text/")
# Debian has no mingw-w64 expat: the spreadsheet reader is left out and says so
# (sheet_reader_absent.cpp); CSV files are read as on Linux.
list(FILTER CORE_SOURCES EXCLUDE REGEX "/src/data/windows/")
list(FILTER CORE_SOURCES EXCLUDE REGEX "/src/data/(sheet_reader|zip_archive)\\.cpp$")
list(APPEND CORE_SOURCES src/data/windows/sheet_reader_absent.cpp)
add_library(tarvik_core STATIC ${CORE_SOURCES})
target_include_directories(tarvik_core PUBLIC src)
target_link_libraries(tarvik_core PUBLIC tarvik_headers tarvik_csv tarvik_zint tarvik_qrencode tarvik_png)
# stb_image's implementation (static functions and macros) stays out of the unity batches.
set_source_files_properties(src/layout/picture_decode.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON
                            SKIP_PRECOMPILE_HEADERS ON)
# fmt in header-only mode and nlohmann-json are most of every file's compile time.
set(TARVIK_PCH <nlohmann/json.hpp> <fmt/format.h> <string> <vector> <optional> <memory> <functional>)
target_precompile_headers(tarvik_core PRIVATE ${TARVIK_PCH})

# The text drawer with the bundled font; on Windows linked in (no GLib to spare).
include(cmake/text_fonts.cmake)
file(GLOB TEXT_SOURCES CONFIGURE_DEPENDS src/layout/text/*.cpp)
add_library(tarvik_text STATIC ${TEXT_SOURCES} ${TARVIK_FONT_SOURCES})
target_link_libraries(tarvik_text PUBLIC tarvik_core tarvik_harfbuzz tarvik_freetype)
set_source_files_properties(${TARVIK_FONT_SOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/windows/*.cpp)
add_library(tarvik_platform STATIC ${PLATFORM_SOURCES} src/platform/socket_address.cpp)
# FreeType reads the family names of the font folder's files.
target_link_libraries(tarvik_platform PUBLIC tarvik_core tarvik_freetype winspool setupapi advapi32 ws2_32 shell32 ole32)
target_precompile_headers(tarvik_platform REUSE_FROM tarvik_core)

# ---- the front end, compiled in as on Linux ----------------------------------
# The build machine's compiler makes the embedding tool. TARVIK_FRONTEND_DIST
# may name an already built front end (the Linux build's), else it is built here.
set(TARVIK_HOST_CXX "c++" CACHE STRING "The build machine's C++ compiler, for build tools")
set(TARVIK_EMBED_TOOL "${CMAKE_BINARY_DIR}/host/tarvik_embed_files")
add_custom_command(
  OUTPUT "${TARVIK_EMBED_TOOL}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/host"
  COMMAND "${TARVIK_HOST_CXX}" -std=c++20 -O1 -I "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/cmake/embed_files.cpp"
          "${CMAKE_SOURCE_DIR}/src/app/bridge/media_types.cpp" -o "${TARVIK_EMBED_TOOL}"
  DEPENDS cmake/embed_files.cpp src/app/bridge/media_types.cpp src/app/bridge/media_types.h
  COMMENT "Building the embedding tool for the build machine"
  VERBATIM)

set(TARVIK_FRONTEND_DIST "" CACHE PATH "An already built front end to embed (empty: build it here)")
include(cmake/frontend_site.cmake)

set(TARVIK_EMBEDDED_CPP "${CMAKE_BINARY_DIR}/generated/embedded_files.cpp")
add_custom_command(
  OUTPUT "${TARVIK_EMBEDDED_CPP}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND "${TARVIK_EMBED_TOOL}" "${TARVIK_EMBEDDED_CPP}" "${TARVIK_SITE_DIR}"
  DEPENDS "${TARVIK_EMBED_TOOL}" ${TARVIK_SITE_DEPENDS}
  COMMENT "Compiling the front end's files into the executable"
  VERBATIM)
add_library(tarvik_app_site STATIC "${TARVIK_EMBEDDED_CPP}")
target_include_directories(tarvik_app_site PUBLIC src)

# ---- the application: the Linux app less its GTK window and POSIX pieces -----
file(GLOB TARVIK_BRIDGE_SOURCES CONFIGURE_DEPENDS src/app/bridge/*.cpp)
list(FILTER TARVIK_BRIDGE_SOURCES EXCLUDE REGEX "/(default_handler|system_random)\\.cpp$")
file(GLOB TARVIK_SERVE_SOURCES CONFIGURE_DEPENDS src/app/serve/*.cpp)
list(FILTER TARVIK_SERVE_SOURCES EXCLUDE REGEX "/(listen_socket|stop_requests)\\.cpp$")
file(GLOB TARVIK_APP_WINDOWS_SOURCES CONFIGURE_DEPENDS src/app/windows/*.cpp)
list(FILTER TARVIK_APP_WINDOWS_SOURCES EXCLUDE REGEX "/(edge_window|command_line)\\.cpp$")
add_library(tarvik_app_serve STATIC ${TARVIK_BRIDGE_SOURCES} ${TARVIK_SERVE_SOURCES} ${TARVIK_APP_WINDOWS_SOURCES}
            src/app/instance/studio_instance.cpp src/app/instance/studio_start.cpp)
target_link_libraries(tarvik_app_serve PUBLIC tarvik_core tarvik_platform bcrypt shell32 ws2_32)
target_precompile_headers(tarvik_app_serve PRIVATE ${TARVIK_PCH} <httplib.h>)

# The executable's icon and version information (product, version, company).
enable_language(RC)
set(TARVIK_ICON "${CMAKE_SOURCE_DIR}/resources/windows/tarvik-print.ico")
configure_file(resources/windows/tarvik-print.rc.in "${CMAKE_BINARY_DIR}/generated/tarvik-print.rc" @ONLY)
set_source_files_properties("${CMAKE_BINARY_DIR}/generated/tarvik-print.rc" PROPERTIES OBJECT_DEPENDS "${TARVIK_ICON}")
add_executable(tarvik-print src/app/main.cpp src/app/invoke_cli.cpp src/app/print_cli.cpp
               src/app/virtual_printer_cli.cpp src/app/windows/edge_window.cpp src/app/windows/command_line.cpp
               "${CMAKE_BINARY_DIR}/generated/tarvik-print.rc")
# The core's commands call the text drawer: it comes after the core.
target_link_libraries(tarvik-print PRIVATE tarvik_app_serve tarvik_app_site tarvik_platform tarvik_core tarvik_text ole32)
set_target_properties(tarvik-print PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

# The driver installer ships in <exe dir>\resources, where the launcher looks for it.
add_executable(printer-driver-installer resources/windows/printer_driver_installer.cpp)
set_target_properties(printer-driver-installer PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/resources")
target_link_options(printer-driver-installer PRIVATE -mwindows -municode)
add_dependencies(tarvik-print printer-driver-installer)

# ---- the installer (NSIS) ----------------------------------------------------
find_program(TARVIK_MAKENSIS makensis)
if(TARVIK_MAKENSIS)
  set(TARVIK_SETUP "${CMAKE_BINARY_DIR}/tarvik-print-setup.exe")
  add_custom_command(
    OUTPUT "${TARVIK_SETUP}"
    COMMAND "${TARVIK_MAKENSIS}" -V2 -NOCD "-DVERSION=${PROJECT_VERSION}" "-DBUILD_DIR=${CMAKE_BINARY_DIR}"
            "-DOUT_FILE=${TARVIK_SETUP}"
            "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/resources/windows/installer.nsi"
    DEPENDS tarvik-print printer-driver-installer resources/windows/installer.nsi resources/LICENCE.txt
            resources/windows/tarvik-print.ico
    COMMENT "Making the installer"
    VERBATIM)
  add_custom_target(installer ALL DEPENDS "${TARVIK_SETUP}")
endif()

# ---- tests: the unit tests against the fakes, run under Wine -----------------
option(TARVIK_TESTS "Build the tests" ON)
if(TARVIK_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)

  add_library(tarvik_test_support STATIC tests/support/fake_platform.cpp)
  target_include_directories(tarvik_test_support PUBLIC tests src)
  target_link_libraries(tarvik_test_support PUBLIC tarvik_core tarvik_text gtest)

  file(GLOB_RECURSE UNIT_TESTS CONFIGURE_DEPENDS tests/unit/*.test.cpp)
  # That one compares the Windows case tables with GLib, which only the Linux build has.
  list(FILTER UNIT_TESTS EXCLUDE REGEX "/unicode_tables\\.test\\.cpp$")
  # The spreadsheet reader is left out of this edition (see CORE_SOURCES above).
  list(FILTER UNIT_TESTS EXCLUDE REGEX "/sheet_reader\\.test\\.cpp$")
  add_executable(tarvik_unit_tests ${UNIT_TESTS} src/app/invoke_cli.cpp tests/fuzz/bridge_input.cpp
                 tests/fuzz/tspl_job.cpp tests/fuzz/zpl_job.cpp)
  # The golden images of the renderer live in the source tree (reached through Wine's Z: drive).
  target_compile_definitions(tarvik_unit_tests PRIVATE TARVIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The serve library is one unity object, browser mode and its embedded files included.
  target_link_libraries(tarvik_unit_tests PRIVATE tarvik_app_serve tarvik_app_site tarvik_core tarvik_text
                        tarvik_test_support gtest_main gmock)
  set_target_properties(tarvik_unit_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
  # The tests are compiled for speed of building: this machine builds them on every change.
  target_compile_options(tarvik_unit_tests PRIVATE -O0)
  # Test files share helper names in their anonymous namespaces: one by one.
  set_target_properties(tarvik_unit_tests PROPERTIES UNITY_BUILD OFF)
  target_precompile_headers(tarvik_unit_tests PRIVATE ${TARVIK_PCH} <gtest/gtest.h> <gmock/gmock.h>)

  # Stand-in for msedge.exe in the window test: records its arguments.
  add_executable(fake-msedge tests/support/tools/fake_msedge.cpp)
  set_target_properties(fake-msedge PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/test-tools"
                        OUTPUT_NAME msedge)
endif()
