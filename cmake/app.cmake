# The application around the dispatcher: the embedded front end, the command
# bridge, the studio window (GTK 3 + WebKitGTK) and browser mode (cpp-httplib).
# Included by the top-level CMakeLists.txt.

pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1 gtk+-3.0)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(Threads REQUIRED)

# ---- the front end, built and compiled in ------------------------------------

set(TARVIK_EMBEDDED_CPP "${CMAKE_BINARY_DIR}/generated/embedded_files.cpp")

add_executable(tarvik_embed_files cmake/embed_files.cpp src/app/bridge/media_types.cpp)
target_include_directories(tarvik_embed_files PRIVATE src)

include(cmake/frontend_site.cmake)

add_custom_command(
  OUTPUT "${TARVIK_EMBEDDED_CPP}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND tarvik_embed_files "${TARVIK_EMBEDDED_CPP}" "${TARVIK_SITE_DIR}"
  DEPENDS tarvik_embed_files ${TARVIK_SITE_DEPENDS}
  COMMENT "Compiling the front end's files into the executable"
  VERBATIM)

add_library(tarvik_app_site STATIC "${TARVIK_EMBEDDED_CPP}")
target_include_directories(tarvik_app_site PUBLIC src)

# ---- what a second start tells the running studio ----------------------------

add_library(tarvik_app_instance STATIC src/app/instance/studio_instance.cpp src/app/instance/studio_start.cpp)
target_link_libraries(tarvik_app_instance PUBLIC tarvik_core tarvik_platform_instance)

# ---- the bridge: calls, the command thread, the opener, the page scripts ----

file(GLOB TARVIK_BRIDGE_SOURCES CONFIGURE_DEPENDS src/app/bridge/*.cpp)
add_library(tarvik_app_bridge STATIC ${TARVIK_BRIDGE_SOURCES})
target_link_libraries(tarvik_app_bridge PUBLIC tarvik_core tarvik_app_instance PkgConfig::GLIB Threads::Threads)

file(GLOB TARVIK_SERVE_SOURCES CONFIGURE_DEPENDS src/app/serve/*.cpp)
add_library(tarvik_app_serve STATIC ${TARVIK_SERVE_SOURCES})
target_link_libraries(tarvik_app_serve PUBLIC tarvik_app_bridge tarvik_platform_instance PkgConfig::HTTPLIB)

file(GLOB TARVIK_WINDOW_SOURCES CONFIGURE_DEPENDS src/app/window/*.cpp)
# The window is a module beside the executable, loaded only to open the window,
# so that `invoke` and `serve` start without GTK and WebKit. The front-end files
# stay in the executable; the module finds them through the one exported symbol.
add_library(tarvik_app_window MODULE ${TARVIK_WINDOW_SOURCES})
set_target_properties(tarvik_app_window PROPERTIES OUTPUT_NAME tarvik-print-window PREFIX ""
                      LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
target_link_libraries(tarvik_app_window PRIVATE tarvik_app_bridge PkgConfig::WEBKIT)

# Browser mode too is a module, loaded only by `serve`: cpp-httplib brings OpenSSL,
# and the opener GIO, which would cost every `invoke` more than its whole work.
add_library(tarvik_app_serve_module MODULE src/app/serve/module/serve_module.cpp)
set_target_properties(tarvik_app_serve_module PROPERTIES OUTPUT_NAME tarvik-print-serve PREFIX ""
                      LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
target_link_libraries(tarvik_app_serve_module PRIVATE tarvik_app_serve)

target_link_libraries(tarvik-print PRIVATE tarvik_app_site tarvik_app_instance ${CMAKE_DL_LIBS})
# `print` takes Ctrl+C as a cancel.
target_sources(tarvik-print PRIVATE src/app/serve/stop_requests.cpp)
# Only the modules call embedded_files(): keep it in the executable and export it.
# The window's and browser mode's commands draw text through the executable's
# loader of tarvik-print-text.so (src/app/text_loader.cpp), exported likewise.
target_link_options(tarvik-print PRIVATE "LINKER:--undefined=_ZN6tarvik3app14embedded_filesEv"
                    "LINKER:--export-dynamic-symbol=_ZN6tarvik3app14embedded_filesEv"
                    "LINKER:--undefined=_ZN6tarvik6layout18shared_text_drawerERNS_8platform5FontsE"
                    "LINKER:--export-dynamic-symbol=_ZN6tarvik6layout18shared_text_drawerERNS_8platform5FontsE")
add_dependencies(tarvik-print tarvik_app_window tarvik_app_serve_module)

# The unit tests of these libraries sit in tests/unit with everyone's; their
# target is defined after this file is read.
function(tarvik_link_app_unit_tests)
  if(TARGET tarvik_unit_tests)
    target_link_libraries(tarvik_unit_tests PRIVATE tarvik_app_serve)
    target_sources(tarvik_unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/app/invoke_cli.cpp
                   ${CMAKE_SOURCE_DIR}/tests/fuzz/bridge_input.cpp ${CMAKE_SOURCE_DIR}/tests/fuzz/tspl_job.cpp
                   ${CMAKE_SOURCE_DIR}/tests/fuzz/zpl_job.cpp ${CMAKE_SOURCE_DIR}/tests/fuzz/request_head.cpp)
    target_compile_definitions(tarvik_unit_tests PRIVATE TARVIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endif()
  # The long-run tests drive the bridge's router against the real platform.
  if(TARGET tarvik_integration_tests)
    target_link_libraries(tarvik_integration_tests PRIVATE tarvik_app_bridge)
  endif()
endfunction()
cmake_language(DEFER CALL tarvik_link_app_unit_tests)
