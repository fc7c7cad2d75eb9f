# The Debian package, made from the install rules by `cpack -G DEB` in the
# build directory: ostracalc_<version>_<architecture>.deb.
if(NOT TARGET ostracalc)
  return()
endif()

set(OSTRACALC_PACKAGE_MAINTAINER "OstraCalc maintainers <maintainers@ostracalc.invalid>"
  CACHE STRING "Maintainer field of the Debian package: name <email>")

set(CPACK_PACKAGE_NAME ostracalc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION} for 64-bit integers")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A small desktop calculator for programmers, worked with the mouse or the"
  "keyboard. Values are 64-bit two's complement integers, shown in hexadecimal,"
  "decimal, binary or the compact Olp form, with data sizes of 64, 32, 16 and"
  "8 bits: arithmetic, AND, OR, XOR and rotations.")
set(CPACK_PACKAGE_CONTACT "${OSTRACALC_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OSTRACALC_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps names the packages of the libraries the executable links.
# Qt loads its platform plugin (xcb on X11, wayland on a Wayland session,
# where the program runs natively) at run time, which no linked library
# reveals, so those packages are named here; shlibdeps adds the rest.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland")

# Everything a plain install puts in place, and lintian's overrides.
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")

include(CPack)
