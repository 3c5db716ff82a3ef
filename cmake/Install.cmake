# Everything `cmake --install` and `cpack -G DEB` put on a player's machine, in one place:
# the executable, its images, the desktop entry, the AppStream metainfo, the icons and the man
# page. Other installable parts (for instance the frame host as a CMake package) add their rules
# here too.
#
# The executable goes to bin/ rather than games/: the image lookup and every shell find it on the
# ordinary PATH (root's PATH and many distributions leave games/ out), and the data folder stays
# ../share/lumojump relative to it either way.

set(LUMO_HOMEPAGE "https://github.com/lumojump/lumojump" CACHE STRING
    "Home page named in the AppStream metainfo")
set(LUMO_SCREENSHOT_URL
    "https://raw.githubusercontent.com/lumojump/lumojump/main/docs/screenshot.png" CACHE STRING
    "Screenshot address named in the AppStream metainfo")

set(LUMO_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
configure_file(${PROJECT_SOURCE_DIR}/dist/lumojump.desktop.in
    ${LUMO_DIST_DIR}/${LUMO_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/lumojump.metainfo.xml.in
    ${LUMO_DIST_DIR}/${LUMO_APP_ID}.metainfo.xml @ONLY)

# The man page is made from --help and --version by help2man, so the options are written once;
# it is installed compressed, as Debian's policy asks.
find_program(LUMO_HELP2MAN help2man)
find_program(LUMO_GZIP gzip)
set(LUMO_MAN_PAGE ${LUMO_DIST_DIR}/lumojump.6)
if(LUMO_HELP2MAN AND LUMO_GZIP)
    add_custom_command(
        OUTPUT ${LUMO_MAN_PAGE} ${LUMO_MAN_PAGE}.gz
        COMMAND ${LUMO_HELP2MAN} --no-info --section=6 --no-discard-stderr
            "--name=jump up seven sliding platforms"
            --output=${LUMO_MAN_PAGE} $<TARGET_FILE:lumojump>
        COMMAND ${LUMO_GZIP} -9nf -k ${LUMO_MAN_PAGE}
        DEPENDS lumojump
        COMMENT "Writing the man page lumojump.6 from --help"
        VERBATIM)
    add_custom_target(lumo_man ALL DEPENDS ${LUMO_MAN_PAGE}.gz)
else()
    message(WARNING "help2man or gzip not found: no man page is built or installed")
endif()

# The player's files are the component Game: `cmake --install build --component Game` installs
# them without the frame host's development files.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME Game)
install(TARGETS lumojump RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/back2.bmp ${CMAKE_BINARY_DIR}/lumojump-icon.bmp
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lumojump)
install(FILES ${LUMO_DIST_DIR}/${LUMO_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LUMO_DIST_DIR}/${LUMO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${LUMO_ICON_SIZES})
    install(FILES ${LUMO_ICON_DIR}/lumojump-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${LUMO_APP_ID}.png)
endforeach()
if(LUMO_HELP2MAN AND LUMO_GZIP)
    install(FILES ${LUMO_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME lumojump)
set(CPACK_PACKAGE_VENDOR "lumojump")
set(CPACK_PACKAGE_CONTACT "lumojump maintainers <lumojump@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: jump up seven sliding platforms")
set(CPACK_PACKAGE_DESCRIPTION
    "A small full-screen arcade game: a figure jumps up seven sliding platforms.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY lumojump)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The player's files only: the frame host's headers and libraries (component Development,
# cmake/Package.cmake) are for developers and stay out of the game's package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};lumojump;Game;/")
# The package carries the program without its debugging information, as Debian's own do.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LUMO_HOMEPAGE})
# The libraries come from dpkg-shlibdeps; the font files the score line is drawn with are read at
# run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation")
include(CPack)
