# The front end's files to compile into the executable: sets TARVIK_SITE_DIR and
# TARVIK_SITE_DEPENDS. TARVIK_FRONTEND_DIST may name an already built front end;
# else it is built here with npm, or a placeholder page stands in without npm.
# Included by cmake/app.cmake and cmake/windows.cmake.

set(TARVIK_FRONTEND_DIR "${CMAKE_SOURCE_DIR}/frontend")
find_program(TARVIK_NPM npm)
if(TARVIK_FRONTEND_DIST)
  set(TARVIK_SITE_DIR "${TARVIK_FRONTEND_DIST}")
  file(GLOB_RECURSE TARVIK_SITE_DEPENDS CONFIGURE_DEPENDS "${TARVIK_FRONTEND_DIST}/*")
elseif(EXISTS "${TARVIK_FRONTEND_DIR}/package.json" AND TARVIK_NPM)
  file(GLOB_RECURSE TARVIK_FRONTEND_INPUTS CONFIGURE_DEPENDS
    "${TARVIK_FRONTEND_DIR}/src/*" "${TARVIK_FRONTEND_DIR}/public/*"
    # The canvas draws text in other scripts with the host's font.
    "${CMAKE_SOURCE_DIR}/resources/fonts/*")
  file(GLOB TARVIK_FRONTEND_CONFIG CONFIGURE_DEPENDS
    "${TARVIK_FRONTEND_DIR}/index.html" "${TARVIK_FRONTEND_DIR}/package.json"
    "${TARVIK_FRONTEND_DIR}/package-lock.json" "${TARVIK_FRONTEND_DIR}/vite.config.*"
    "${TARVIK_FRONTEND_DIR}/tsconfig*.json")
  # Unit tests of the front end do not change what is shipped.
  list(FILTER TARVIK_FRONTEND_INPUTS EXCLUDE REGEX "\\.test\\.[jt]sx?$")
  set(TARVIK_SITE_DIR "${CMAKE_BINARY_DIR}/frontend-dist")
  set(TARVIK_SITE_DEPENDS "${CMAKE_BINARY_DIR}/frontend-dist.stamp")
  add_custom_command(
    OUTPUT "${TARVIK_SITE_DEPENDS}"
    COMMAND "${CMAKE_COMMAND}" -DNPM=${TARVIK_NPM} -DFRONTEND_DIR=${TARVIK_FRONTEND_DIR}
            -DOUT_DIR=${TARVIK_SITE_DIR} -P "${CMAKE_SOURCE_DIR}/cmake/build_frontend.cmake"
    COMMAND "${CMAKE_COMMAND}" -E touch "${TARVIK_SITE_DEPENDS}"
    DEPENDS ${TARVIK_FRONTEND_INPUTS} ${TARVIK_FRONTEND_CONFIG} "${CMAKE_SOURCE_DIR}/cmake/build_frontend.cmake"
    COMMENT "Building the front end"
    VERBATIM)
else()
  message(WARNING "frontend/package.json or npm is missing: the executable carries a placeholder page")
  set(TARVIK_SITE_DIR "${CMAKE_SOURCE_DIR}/cmake/placeholder")
  file(GLOB TARVIK_SITE_DEPENDS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/cmake/placeholder/*")
endif()
