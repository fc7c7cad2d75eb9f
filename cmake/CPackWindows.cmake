# Read by cpack for each generator it runs (CPACK_PROJECT_CONFIG_FILE), after
# CPackConfig.cmake and any -D of its command line: what differs between the
# zip and the installer.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-windows-x64-setup")
  # The zip's top folder; the installer puts the files in the folder chosen.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # The installer's own version resource wants four numbers.
  string(REGEX MATCHALL "[0-9]+" numbers "${CPACK_PACKAGE_VERSION}")
  list(APPEND numbers 0 0 0 0)
  list(SUBLIST numbers 0 4 numbers)
  list(JOIN numbers "." CPACK_NSIS_OSTRACALC_VERSION4)
endif()
