# Install step of the portable Windows folder (WindowsPortable.cmake sets the
# OSTRACALC_* variables before it runs): every DLL the program and the Qt
# plugins import, followed recursively, copied beside the program and, for a
# stripped install, stripped.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${OSTRACALC_OBJDUMP}")

# Import tables name DLLs in any case (KERNEL32.dll, Qt6Core.dll) and CMake
# looks them up lower-cased, which a case-sensitive file system does not find.
# So the names left unresolved are matched here against the DLLs in Qt's and
# the compiler's folders, ignoring case, and what matches is scanned in turn,
# until nothing new turns up.
set(candidates)
foreach(dir IN LISTS OSTRACALC_DLL_DIRS)
  file(GLOB dlls "${dir}/*.dll")
  list(APPEND candidates ${dlls})
endforeach()
set(found)
set(system)
set(modules ${OSTRACALC_PLUGINS})
set(executables "${OSTRACALC_PROGRAM}")
while(executables OR modules)
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${executables}
    MODULES ${modules}
    DIRECTORIES ${OSTRACALC_DLL_DIRS}
    RESOLVED_DEPENDENCIES_VAR resolved
    UNRESOLVED_DEPENDENCIES_VAR unresolved)
  set(executables)
  set(modules)
  list(APPEND found ${resolved})
  foreach(name IN LISTS unresolved)
    string(TOLOWER "${name}" name)
    set(match)
    foreach(dll IN LISTS candidates)
      get_filename_component(candidate "${dll}" NAME)
      string(TOLOWER "${candidate}" candidate)
      if(candidate STREQUAL name)
        set(match "${dll}")
      endif()
    endforeach()
    list(FIND found "${match}" known)
    if(match AND known EQUAL -1)
      list(APPEND found "${match}")
      list(APPEND modules "${match}")
    elseif(NOT match)
      list(APPEND system ${name})
    endif()
  endforeach()
endwhile()
list(REMOVE_DUPLICATES found)
list(REMOVE_DUPLICATES system)
list(SORT system)
# What is not found in Qt's or the compiler's folders is the system's.
list(JOIN system ", " system_list)
message(STATUS "Left to Windows: ${system_list}")

set(bindir "${CMAKE_INSTALL_PREFIX}/${OSTRACALC_BINDIR}")
file(INSTALL ${found} DESTINATION "${bindir}")
if(CMAKE_INSTALL_DO_STRIP)
  foreach(dll IN LISTS found)
    get_filename_component(name "${dll}" NAME)
    execute_process(COMMAND "${OSTRACALC_STRIP}" --strip-unneeded "${bindir}/${name}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  foreach(plugin IN LISTS OSTRACALC_PLUGINS)
    get_filename_component(dir "${plugin}" DIRECTORY)
    get_filename_component(type "${dir}" NAME)
    get_filename_component(name "${plugin}" NAME)
    execute_process(COMMAND "${OSTRACALC_STRIP}" --strip-unneeded "${bindir}/${type}/${name}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
