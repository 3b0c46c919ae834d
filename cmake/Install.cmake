# `cmake --install`: the program, its content and its manual page under the
# prefix (bin/, share/pulsereel/content/, share/man/man1/); the program finds
# the content relative to itself. `cpack` makes a Debian package of the same.
include(GNUInstallDirs)

install(TARGETS pulsereel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pulsereel/content)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/pulsereel.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pulsereel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Pulsereel developers <dev@pulsereel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "makes music videos from photos, a song and a line of text")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the FFmpeg, SDL and font libraries the program links, as Debian names them
# Titles in scripts and emoji the bundled fonts lack, and the player's "Show file".
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji, xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
