# The Windows installer, `cpack -G NSIS`: ostracalc-<version>-windows-x64-setup.exe,
# from the same install rules as the portable zip, built with the project's
# template (NSIS.template.in, found through CPACK_MODULE_PATH), which installs
# per user. Included by WindowsPortable.cmake before CPack.
get_target_property(OSTRACALC_PRODUCT_NAME ostracalc_icon_files OSTRACALC_PRODUCT_NAME)
get_target_property(OSTRACALC_PUBLISHER ostracalc_icon_files OSTRACALC_PUBLISHER)
get_target_property(OSTRACALC_COPYRIGHT ostracalc_icon_files OSTRACALC_COPYRIGHT)

# The name the desktop entry gives the program names the Start menu's
# shortcut, the install folder and the uninstall entry.
set(CPACK_NSIS_PACKAGE_NAME "${OSTRACALC_PRODUCT_NAME}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${OSTRACALC_PRODUCT_NAME}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${OSTRACALC_PRODUCT_NAME}")
set(CPACK_PACKAGE_VENDOR "${OSTRACALC_PUBLISHER}")
set(CPACK_NSIS_OSTRACALC_COPYRIGHT "${OSTRACALC_COPYRIGHT}")
# The program keeps its file name: the application title is made from it.
set(CPACK_NSIS_INSTALLED_ICON_NAME "ostracalc${CMAKE_EXECUTABLE_SUFFIX}")
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackWindows.cmake)
