# The Debian packages, built, installed with apt-get, run and removed (ctest -L package). The
# packages build in build/<preset>/package from a copy of the checkout whose build tree is kept,
# so a rerun rebuilds only what changed.
find_program(MARBLETON_DPKG_BUILDPACKAGE dpkg-buildpackage)
find_program(MARBLETON_XVFB_RUN xvfb-run)
if(MARBLETON_DPKG_BUILDPACKAGE AND MARBLETON_XVFB_RUN)
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  add_test(NAME Package.BuiltInstalledRunAndRemoved
           COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/package/package-test.sh" "${PROJECT_SOURCE_DIR}"
                   "${PROJECT_BINARY_DIR}/package" "${PROJECT_VERSION}" "${cores}")
  # It installs system packages and builds the whole program: alone, with the time it takes.
  set_tests_properties(Package.BuiltInstalledRunAndRemoved PROPERTIES LABELS package SKIP_RETURN_CODE 77
                       TIMEOUT 2400 RUN_SERIAL TRUE)
else()
  message(STATUS "dpkg-buildpackage or xvfb-run not found: the Debian packages are not tested")
endif()
