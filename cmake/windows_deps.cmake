# The C libraries of the Windows build, compiled from Debian's source packages in
# TARVIK_DEPS_DIR into static libraries (included by cmake/windows.cmake). Only
# what the core calls is built: zint without its PNG output, libpng on zlib.
set(TARVIK_DEPS_C_FLAGS -w)

set(csv_dir "${TARVIK_DEPS_DIR}/libcsv")
add_library(tarvik_csv STATIC "${csv_dir}/libcsv.c")
target_include_directories(tarvik_csv SYSTEM PUBLIC "${csv_dir}")
target_compile_options(tarvik_csv PRIVATE ${TARVIK_DEPS_C_FLAGS})

set(zint_dir "${TARVIK_DEPS_DIR}/zint/backend")
file(STRINGS "${TARVIK_DEPS_DIR}/zint/CMakeLists.txt" zint_version_lines REGEX "^set\\(ZINT_VERSION_[A-Z]+ ")
foreach(line ${zint_version_lines})
  string(REGEX REPLACE "^set\\((ZINT_VERSION_[A-Z]+) +([0-9]+)\\).*" "\\1;\\2" pair "${line}")
  list(GET pair 0 name)
  list(GET pair 1 value)
  set(${name} ${value})
endforeach()
configure_file("${zint_dir}/zintconfig.h.in" "${CMAKE_BINARY_DIR}/deps-config/zint/zintconfig.h" @ONLY)
file(GLOB zint_sources "${zint_dir}/*.c")
list(FILTER zint_sources EXCLUDE REGEX "/dllversion\\.c$")
add_library(tarvik_zint STATIC ${zint_sources})
target_include_directories(tarvik_zint SYSTEM PUBLIC "${zint_dir}" "${CMAKE_BINARY_DIR}/deps-config/zint")
target_compile_definitions(tarvik_zint PUBLIC NO_PNG)
target_compile_options(tarvik_zint PRIVATE ${TARVIK_DEPS_C_FLAGS})

set(qr_dir "${TARVIK_DEPS_DIR}/qrencode")
file(STRINGS "${qr_dir}/CMakeLists.txt" qr_project REGEX "^project\\(QRencode VERSION ")
string(REGEX MATCH "([0-9]+)\\.([0-9]+)\\.([0-9]+)" qr_version "${qr_project}")
add_library(tarvik_qrencode STATIC
  ${qr_dir}/bitstream.c ${qr_dir}/mask.c ${qr_dir}/mmask.c ${qr_dir}/mqrspec.c ${qr_dir}/qrencode.c
  ${qr_dir}/qrinput.c ${qr_dir}/qrspec.c ${qr_dir}/rsecc.c ${qr_dir}/split.c)
target_include_directories(tarvik_qrencode SYSTEM PUBLIC "${qr_dir}")
# Its one-time table set-up is guarded by a mutex: the server encodes on several threads.
target_compile_definitions(tarvik_qrencode PRIVATE HAVE_LIBPTHREAD=1 HAVE_STRDUP=1 STATIC_IN_RELEASE=static
                           MAJOR_VERSION=${CMAKE_MATCH_1} MINOR_VERSION=${CMAKE_MATCH_2}
                           MICRO_VERSION=${CMAKE_MATCH_3} VERSION="${qr_version}")
target_compile_options(tarvik_qrencode PRIVATE ${TARVIK_DEPS_C_FLAGS})

set(png_dir "${TARVIK_DEPS_DIR}/libpng1.6")
configure_file("${png_dir}/scripts/pnglibconf.h.prebuilt" "${CMAKE_BINARY_DIR}/deps-config/png/pnglibconf.h" COPYONLY)
set(png_sources)
foreach(name png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio
        pngwrite pngwtran pngwutil)
  list(APPEND png_sources "${png_dir}/${name}.c")
endforeach()
add_library(tarvik_png STATIC ${png_sources})
target_include_directories(tarvik_png SYSTEM PUBLIC "${png_dir}" "${CMAKE_BINARY_DIR}/deps-config/png")
# The SSE filters live in files of their own; plain C is enough for label images.
target_compile_definitions(tarvik_png PRIVATE PNG_INTEL_SSE_OPT=0)
target_compile_options(tarvik_png PRIVATE ${TARVIK_DEPS_C_FLAGS})
find_library(TARVIK_ZLIB NAMES libz.a z REQUIRED)
target_link_libraries(tarvik_png PUBLIC ${TARVIK_ZLIB})

# FreeType with only the modules the text drawer uses: TrueType and CFF outlines
# (with their hinters and the auto-hinter), the monochrome and smooth rasterisers.
set(ft_dir "${TARVIK_DEPS_DIR}/freetype")
set(ft_modules truetype/truetype sfnt/sfnt cff/cff psaux/psaux pshinter/pshinter psnames/psnames
    autofit/autofit raster/raster smooth/smooth gzip/ftgzip)
set(ft_sources)
foreach(name ftbase ftsystem ftinit ftdebug ftbitmap ftglyph ftmm ftsynth ftbbox)
  list(APPEND ft_sources "${ft_dir}/src/base/${name}.c")
endforeach()
foreach(module ${ft_modules})
  list(APPEND ft_sources "${ft_dir}/src/${module}.c")
endforeach()
file(WRITE "${CMAKE_BINARY_DIR}/deps-config/freetype/tarvik_ftmodule.h.in"
     "FT_USE_MODULE( FT_Module_Class, autofit_module_class )\n"
     "FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )\n"
     "FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )\n"
     "FT_USE_MODULE( FT_Module_Class, psaux_module_class )\n"
     "FT_USE_MODULE( FT_Module_Class, psnames_module_class )\n"
     "FT_USE_MODULE( FT_Module_Class, pshinter_module_class )\n"
     "FT_USE_MODULE( FT_Module_Class, sfnt_module_class )\n"
     "FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )\n"
     "FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )\n")
configure_file("${CMAKE_BINARY_DIR}/deps-config/freetype/tarvik_ftmodule.h.in"
               "${CMAKE_BINARY_DIR}/deps-config/freetype/tarvik_ftmodule.h" COPYONLY)
add_library(tarvik_freetype STATIC ${ft_sources})
target_include_directories(tarvik_freetype SYSTEM PUBLIC "${ft_dir}/include")
target_include_directories(tarvik_freetype PRIVATE "${CMAKE_BINARY_DIR}/deps-config/freetype")
target_compile_definitions(tarvik_freetype PRIVATE FT2_BUILD_LIBRARY FT_CONFIG_OPTION_SYSTEM_ZLIB
                           "FT_CONFIG_MODULES_H=<tarvik_ftmodule.h>")
target_compile_options(tarvik_freetype PRIVATE ${TARVIK_DEPS_C_FLAGS})
target_link_libraries(tarvik_freetype PUBLIC ${TARVIK_ZLIB})
set_target_properties(tarvik_freetype PROPERTIES UNITY_BUILD OFF)

# HarfBuzz from its one-file build, with its FreeType functions (hb-ft).
set(hb_dir "${TARVIK_DEPS_DIR}/harfbuzz")
add_library(tarvik_harfbuzz STATIC "${hb_dir}/src/harfbuzz.cc")
target_include_directories(tarvik_harfbuzz SYSTEM PUBLIC "${hb_dir}/src")
target_compile_definitions(tarvik_harfbuzz PRIVATE HAVE_FREETYPE=1)
target_compile_options(tarvik_harfbuzz PRIVATE ${TARVIK_DEPS_C_FLAGS} -fno-exceptions -fno-rtti)
target_link_libraries(tarvik_harfbuzz PUBLIC tarvik_freetype)
set_target_properties(tarvik_harfbuzz PROPERTIES UNITY_BUILD OFF)
