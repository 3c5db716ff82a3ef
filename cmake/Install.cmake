# Everything `cmake --install` and `cpack -G DEB` put on a player's machine, in one place:
# the executable, its images, the desktop entry, the AppStream metainfo, the icons and the man
# page. Other installable parts (for instance the frame host as a CMake package) add their rules
# here too.
#
# The executable goes to bin/ rather than games/: the image lookup and every shell find it on the
# ordinary PATH (root's PATH and many distributions leave games/ out), and the data folder stays
# ../share/lumojump relative to it either way. So the Debian package is in the section x11 (a
# program for the graphical desktop), not games, which Debian keeps for /usr/games.

set(LUMO_HOMEPAGE "https://github.com/lumojump/lumojump" CACHE STRING
    "Home page named in the AppStream metainfo")
set(LUMO_SCREENSHOT_URL
    "https://raw.githubusercontent.com/lumojump/lumojump/main/docs/screenshot.png" CACHE STRING
    "Screenshot address named in the AppStream metainfo")

# The release: its version is the project's, its date goes into the metainfo and the changelog.
# A new release gets a new date here and a new entry on top of dist/changelog.in (the entries
# below it keep their literal versions).
set(LUMO_RELEASE_DATE 2026-12-17)
execute_process(COMMAND date -u -R -d "${LUMO_RELEASE_DATE} 00:00"
    OUTPUT_VARIABLE LUMO_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# Who maintains the Debian package, for its Maintainer field and the changelog's signature. By
# default the project's authors, named as every commit of the history names them (the
# Upstream-Contact of dist/copyright): a package built from this tree is theirs. Whoever builds
# and distributes it otherwise sets -DLUMO_MAINTAINER="Name <address>".
file(STRINGS ${PROJECT_SOURCE_DIR}/dist/copyright LUMO_UPSTREAM_CONTACT
    REGEX "^Upstream-Contact: " LIMIT_COUNT 1)
string(REGEX REPLACE "^Upstream-Contact: " "" LUMO_UPSTREAM_CONTACT "${LUMO_UPSTREAM_CONTACT}")
set(LUMO_MAINTAINER "${LUMO_UPSTREAM_CONTACT}" CACHE STRING
    "Name <address> of the Debian package's maintainer")
if(NOT LUMO_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
    message(FATAL_ERROR "LUMO_MAINTAINER must be \"Name <address>\", not \"${LUMO_MAINTAINER}\"")
endif()

set(LUMO_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
configure_file(${PROJECT_SOURCE_DIR}/dist/lumojump.desktop.in
    ${LUMO_DIST_DIR}/${LUMO_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/lumojump.metainfo.xml.in
    ${LUMO_DIST_DIR}/${LUMO_APP_ID}.metainfo.xml @ONLY)

# The man page is made from --help and --version by help2man, so the options are written once;
# it is installed compressed, as Debian's policy asks. cmake/game/man-help.sh gives the parts
# after the files their own headings.
find_program(LUMO_HELP2MAN help2man)
find_program(LUMO_GZIP gzip)
set(LUMO_MAN_PAGE ${LUMO_DIST_DIR}/lumojump.6)
if(LUMO_HELP2MAN AND LUMO_GZIP)
    add_custom_command(
        OUTPUT ${LUMO_MAN_PAGE} ${LUMO_MAN_PAGE}.gz
        COMMAND ${LUMO_HELP2MAN} --no-info --section=6 --no-discard-stderr
            "--name=jump up seven sliding platforms"
            --output=${LUMO_MAN_PAGE}
            "sh '${PROJECT_SOURCE_DIR}/cmake/game/man-help.sh' '$<TARGET_FILE:lumojump>'"
        COMMAND ${LUMO_GZIP} -9nf -k ${LUMO_MAN_PAGE}
        DEPENDS lumojump ${PROJECT_SOURCE_DIR}/cmake/game/man-help.sh
        COMMENT "Writing the man page lumojump.6 from --help"
        VERBATIM)
    add_custom_target(lumo_man ALL DEPENDS ${LUMO_MAN_PAGE}.gz)
else()
    message(WARNING "help2man or gzip not found: no man page is built or installed")
endif()

# The changelog in Debian's format, compressed as the policy asks. The package's version has no
# Debian revision (the project packages itself), so it is a native package's changelog.gz.
configure_file(${PROJECT_SOURCE_DIR}/dist/changelog.in ${LUMO_DIST_DIR}/changelog @ONLY)
if(LUMO_GZIP)
    add_custom_command(
        OUTPUT ${LUMO_DIST_DIR}/changelog.gz
        COMMAND ${LUMO_GZIP} -9nf -k ${LUMO_DIST_DIR}/changelog
        DEPENDS ${LUMO_DIST_DIR}/changelog
        COMMENT "Compressing the changelog"
        VERBATIM)
    add_custom_target(lumo_changelog ALL DEPENDS ${LUMO_DIST_DIR}/changelog.gz)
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
install(FILES ${PROJECT_SOURCE_DIR}/dist/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(LUMO_GZIP)
    install(FILES ${LUMO_DIST_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME lumojump)
set(CPACK_PACKAGE_VENDOR "lumojump")
set(CPACK_PACKAGE_CONTACT "${LUMO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: jump up seven sliding platforms")
# What apt show tells a player; lines within Debian's 80 columns, a blank line between paragraphs.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A small full-screen arcade game: a figure jumps up seven platforms that slide\n"
    "from side to side. Land one platform higher than the last one that scored and\n"
    "you get a point, two higher and you get two. Climb above the upper part of the\n"
    "screen and the field scrolls down; fall off the bottom and the game is over.\n"
    "\n"
    "Space jumps; a game controller works too. The game runs full screen or in a\n"
    "window and keeps the best score from one run to the next.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY lumojump)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The player's files only: the frame host's headers and libraries (component Development,
# cmake/Package.cmake) are for developers and stay out of the game's package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};lumojump;Game;/")
# The package carries the program without its debugging information, as Debian's own do.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LUMO_HOMEPAGE})
# The libraries come from dpkg-shlibdeps; the font files the score line is drawn with are read at
# run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation")
include(CPack)
