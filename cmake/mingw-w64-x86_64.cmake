# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads, the
# flavour whose runtime provides std::thread and friends).
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=<Qt for MinGW prefix>
# tools/windows.sh does this, with the Qt it builds.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OSTRACALC_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OSTRACALC_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OSTRACALC_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${OSTRACALC_MINGW_TRIPLE}-windres)

# Headers and libraries come from the MinGW sysroot and the prefixes named by
# CMAKE_PREFIX_PATH (Qt); programs run during the build are the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${OSTRACALC_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
