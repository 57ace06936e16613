# Runs the front end's build into OUT_DIR (inside the build folder, so several
# build folders never write the same output).
#   cmake -DNPM=... -DFRONTEND_DIR=... -DOUT_DIR=... -P build_frontend.cmake
if(NOT EXISTS "${FRONTEND_DIR}/node_modules")
  # A fresh clone built without scripts/setup.sh.
  execute_process(COMMAND "${NPM}" ci --no-audit --no-fund --loglevel=error
                  WORKING_DIRECTORY "${FRONTEND_DIR}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "npm ci failed in ${FRONTEND_DIR}")
  endif()
endif()
execute_process(COMMAND "${NPM}" run build -- --outDir "${OUT_DIR}" --emptyOutDir
                WORKING_DIRECTORY "${FRONTEND_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the front end's build (npm run build) failed")
endif()
if(NOT EXISTS "${OUT_DIR}/index.html")
  message(FATAL_ERROR "the front end's build wrote no index.html into ${OUT_DIR}")
endif()
