# The Windows program as a portable folder: ostracalc.exe with every DLL it
# loads beside it, so it runs from wherever it is unpacked, with nothing
# installed. `cmake --install` makes the folder, `cpack` (ZIP) the zip.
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

set(OSTRACALC_QT_PLUGINS Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin)
foreach(plugin IN LISTS OSTRACALC_QT_PLUGINS)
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

set(OSTRACALC_OBJDUMP "${CMAKE_OBJDUMP}")
install(CODE "
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${OSTRACALC_OBJDUMP}\")
  set(plugins \"${plugin_files}\")
  # Import tables name DLLs in any case (KERNEL32.dll, Qt6Core.dll) and CMake
  # looks them up lower-cased, which a case-sensitive file system does not
  # find. So the names left unresolved are matched here against the DLLs in
  # Qt's and the compiler's folders, ignoring case, and what matches is
  # scanned in turn, until nothing new turns up.
  set(dirs \"$<TARGET_FILE_DIR:Qt6::Core>\" ${OSTRACALC_RUNTIME_DIRS})
  set(candidates)
  foreach(dir IN LISTS dirs)
    file(GLOB dlls \"\${dir}/*.dll\")
    list(APPEND candidates \${dlls})
  endforeach()
  set(found)
  set(system)
  set(modules \${plugins})
  set(executables \"$<TARGET_FILE:ostracalc>\")
  while(executables OR modules)
    file(GET_RUNTIME_DEPENDENCIES
      EXECUTABLES \${executables}
      MODULES \${modules}
      DIRECTORIES \${dirs}
      RESOLVED_DEPENDENCIES_VAR resolved
      UNRESOLVED_DEPENDENCIES_VAR unresolved)
    set(executables)
    set(modules)
    list(APPEND found \${resolved})
    foreach(name IN LISTS unresolved)
      string(TOLOWER \"\${name}\" name)
      set(match)
      foreach(dll IN LISTS candidates)
        get_filename_component(candidate \"\${dll}\" NAME)
        string(TOLOWER \"\${candidate}\" candidate)
        if(candidate STREQUAL name)
          set(match \"\${dll}\")
        endif()
      endforeach()
      list(FIND found \"\${match}\" known)
      if(match AND known EQUAL -1)
        list(APPEND found \"\${match}\")
        list(APPEND modules \"\${match}\")
      elseif(NOT match)
        list(APPEND system \${name})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES found)
  list(REMOVE_DUPLICATES system)
  list(SORT system)
  # What is not found in Qt's or the compiler's folders is the system's.
  list(JOIN system \", \" system_list)
  message(STATUS \"Left to Windows: \${system_list}\")
  set(bindir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(INSTALL \${found} DESTINATION \"\${bindir}\")
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(dll IN LISTS found)
      get_filename_component(name \"\${dll}\" NAME)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${bindir}/\${name}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    foreach(plugin IN LISTS plugins)
      get_filename_component(dir \"\${plugin}\" DIRECTORY)
      get_filename_component(type \"\${dir}\" NAME)
      get_filename_component(name \"\${plugin}\" NAME)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${bindir}/\${type}/\${name}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
")
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME LICENSE.txt)

# The DLLs come under their own licences, whose texts travel with them: Qt
# (LGPL 3, which builds on the GPL 3; Debian's copyright record of the Qt
# source these DLLs are built from lists its bundled parts too), the MinGW-w64
# runtime (winpthreads) and GCC's runtime (libstdc++, libgcc).
set(OSTRACALC_LICENSE_TEXTS
  /usr/share/doc/libqt6core6/copyright Qt.txt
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
install(FILES ${PROJECT_SOURCE_DIR}/resources/windows-licenses.txt
  DESTINATION ${CMAKE_INSTALL_BINDIR}/licenses RENAME README.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ostracalc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ostracalc-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
