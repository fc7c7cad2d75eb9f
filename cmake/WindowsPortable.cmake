# The Windows program as a portable folder: ostracalc.exe with every DLL it
# loads beside it, so it runs from wherever it is unpacked, with nothing
# installed. `cmake --install` makes the folder, `cpack -G ZIP` the zip, and
# `cpack -G NSIS` the installer of the same files (WindowsInstaller.cmake).
#
# A MinGW Qt has no windeployqt. What goes in is what the program really
# imports, read from the executables' import tables with objdump
# (file(GET_RUNTIME_DEPENDENCIES)), followed recursively, plus the plugins Qt
# loads by name at start, which no import table shows: the windows platform
# and the style the desktop's look asks for.
if(NOT TARGET ostracalc)
  return()
endif()

find_package(Qt6 REQUIRED COMPONENTS Gui Widgets)

# The style plugin that draws the desktop's look: Qt 6.7 replaced the
# windowsvista plugin with one that draws windowsvista and windows11.
if(Qt6_VERSION VERSION_LESS 6.7)
  set(OSTRACALC_STYLE_PLUGIN Qt6::QWindowsVistaStylePlugin)
  set(OSTRACALC_STYLE_DLL qwindowsvistastyle.dll)
else()
  set(OSTRACALC_STYLE_PLUGIN Qt6::QModernWindowsStylePlugin)
  set(OSTRACALC_STYLE_DLL qmodernwindowsstyle.dll)
endif()
set(OSTRACALC_QT_PLUGINS Qt6::QWindowsIntegrationPlugin ${OSTRACALC_STYLE_PLUGIN})
foreach(plugin IN LISTS OSTRACALC_QT_PLUGINS)
  # Qt 6.8 leaves its plugins' packages out of its modules' by default
  # (QT_SKIP_AUTO_PLUGIN_INCLUSION): each is looked up beside its module's.
  string(REPLACE "Qt6::" "Qt6" package ${plugin})
  if(NOT TARGET ${plugin})
    find_package(${package} CONFIG QUIET PATHS ${Qt6Gui_DIR} ${Qt6Widgets_DIR}
      NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  endif()
  if(NOT TARGET ${plugin})
    message(WARNING "${plugin} not found: the Qt in CMAKE_PREFIX_PATH was built without it")
  endif()
endforeach()

# Where the DLLs of the compiler's runtime are (libstdc++, libgcc, winpthread):
# the folders in which the compiler finds them.
set(OSTRACALC_RUNTIME_DIRS)
foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(IS_ABSOLUTE "${path}" AND EXISTS "${path}")
    get_filename_component(dir "${path}" DIRECTORY)
    list(APPEND OSTRACALC_RUNTIME_DIRS "${dir}")
  endif()
endforeach()
list(REMOVE_DUPLICATES OSTRACALC_RUNTIME_DIRS)

# Each plugin goes in the folder named after its type (platforms/, styles/).
set(plugin_files)
foreach(plugin IN LISTS OSTRACALC_QT_PLUGINS)
  get_target_property(type ${plugin} QT_PLUGIN_TYPE)
  install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${CMAKE_INSTALL_BINDIR}/${type})
  list(APPEND plugin_files "$<TARGET_FILE:${plugin}>")
endforeach()

# What the install step needs to know, then the step itself
# (InstallRuntimeDlls.cmake), run by `cmake --install` in the same scope.
set(OSTRACALC_DLL_DIRS "$<TARGET_FILE_DIR:Qt6::Core>" ${OSTRACALC_RUNTIME_DIRS})
install(CODE "
  set(OSTRACALC_OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(OSTRACALC_STRIP \"${CMAKE_STRIP}\")
  set(OSTRACALC_PROGRAM \"$<TARGET_FILE:ostracalc>\")
  set(OSTRACALC_PLUGINS \"${plugin_files}\")
  set(OSTRACALC_DLL_DIRS \"${OSTRACALC_DLL_DIRS}\")
  set(OSTRACALC_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallRuntimeDlls.cmake)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME LICENSE.txt)

# The DLLs come under their own licences, whose texts travel with them: Qt
# (LGPL 3, which builds on the GPL 3; Debian's copyright record of the Qt
# source these DLLs are built from lists its bundled parts too), the MinGW-w64
# runtime (winpthreads) and GCC's runtime (libstdc++, libgcc).
# Debian 13 renamed Qt Core's package (libqt6core6t64) in its 64-bit time
# transition.
file(GLOB OSTRACALC_QT_COPYRIGHT /usr/share/doc/libqt6core6*/copyright)
list(APPEND OSTRACALC_QT_COPYRIGHT /usr/share/doc/libqt6core6/copyright)
list(GET OSTRACALC_QT_COPYRIGHT 0 OSTRACALC_QT_COPYRIGHT)
set(OSTRACALC_LICENSE_TEXTS
  ${OSTRACALC_QT_COPYRIGHT} Qt.txt
  /usr/share/common-licenses/LGPL-3 LGPL-3.txt
  /usr/share/common-licenses/GPL-3 GPL-3.txt
  /usr/share/doc/mingw-w64-x86-64-dev/copyright mingw-w64-runtime.txt
  /usr/share/doc/gcc-mingw-w64-base/copyright gcc-runtime.txt)
while(OSTRACALC_LICENSE_TEXTS)
  list(POP_FRONT OSTRACALC_LICENSE_TEXTS from to)
  if(EXISTS "${from}")
    install(FILES "${from}" DESTINATION ${CMAKE_INSTALL_BINDIR}/licenses RENAME "${to}")
  else()
    message(WARNING "${from} not found: the portable zip will lack ${to}")
  endif()
endwhile()
configure_file(${PROJECT_SOURCE_DIR}/resources/windows-licenses.txt.in windows-licenses.txt @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/windows-licenses.txt
  DESTINATION ${CMAKE_INSTALL_BINDIR}/licenses RENAME README.txt)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME ostracalc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ostracalc-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(${CMAKE_CURRENT_LIST_DIR}/WindowsInstaller.cmake)
include(CPack)
