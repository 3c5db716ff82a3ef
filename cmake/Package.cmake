# The frame host as a CMake package for other games: `cmake --install` puts the headers under
# include/lumojump, the static libraries under lib and the package files under lib/cmake/Lumojump,
# so that another project writes
#   find_package(Lumojump REQUIRED)
#   target_link_libraries(mygame PRIVATE Lumojump::runner)
#   lumo_form_definitions(mygame MyForm.dfm)
# Lumojump::runner is the program runner with the host, the displays and everything under them;
# Lumojump::host alone serves a program that runs its form itself. Nothing of the game is in it.
# The files go to the component Development, which the Debian package leaves out: a player's
# package carries the game alone.
include(CMakePackageConfigHelpers)

# The libraries a game links, each with everything it is built on. Inside the build the same
# Lumojump:: names, so that examples/ builds either way.
set(LUMO_PACKAGE_LIBRARIES
    lumo_rtl lumo_gdi lumo_graphics lumo_forms lumo_directdraw_contract lumo_directdraw
    lumo_display lumo_headless lumo_window lumo_ddraw lumo_sprite lumo_host lumo_files lumo_png
    lumo_session lumo_cli lumo_trace lumo_screenshots lumo_notes lumo_runner)
if(EMSCRIPTEN)
    # A page's display is the browser's: no window, no recorded sessions.
    list(REMOVE_ITEM LUMO_PACKAGE_LIBRARIES lumo_window lumo_session)
    list(APPEND LUMO_PACKAGE_LIBRARIES lumo_browser)
endif()
foreach(target IN LISTS LUMO_PACKAGE_LIBRARIES)
    string(REGEX REPLACE "^lumo_" "" export_name ${target})
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
    add_library(Lumojump::${export_name} ALIAS ${target})
endforeach()
install(TARGETS ${LUMO_PACKAGE_LIBRARIES} EXPORT LumojumpTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
# The build tools lumo_add_game runs (Lumojump::icons), under libexec: no command of the user's.
# A page's icons are made by node (cmake/game/web/assets.mjs).
if(NOT EMSCRIPTEN)
    set_target_properties(lumo_icons PROPERTIES EXPORT_NAME icons)
    add_executable(Lumojump::icons ALIAS lumo_icons)
    install(TARGETS lumo_icons EXPORT LumojumpTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/lumojump COMPONENT Development)
endif()

# The headers a game includes: the form it derives from and its sprites, the published handlers'
# class information, the application, the fields a form adds to the trace, the run-time helpers
# a game's rules and art use, the program runner its main hands itself to, all of these at once
# (runner/Game.h), and the two displays for a program that runs its form itself. These and every
# header they include are installed; nothing else of the tree is, so the rest stays free to change.
set(LUMO_PACKAGE_HEADERS
    host/Lumoform.h host/TraceFields.h sprite/DDSprite.h platform/rtl/Published.h
    platform/forms/Application.h platform/rtl/Exceptions.h platform/rtl/Random.h
    platform/rtl/Wrap.h platform/rtl/LittleEndian.h runner/Runner.h runner/Game.h
    platform/display/headless/HeadlessDisplay.h platform/display/headless/Script.h
    platform/display/headless/Screenshot.h platform/display/window/WindowDisplay.h)
if(EMSCRIPTEN)
    list(TRANSFORM LUMO_PACKAGE_HEADERS REPLACE "^platform/display/window/WindowDisplay.h$"
        "platform/display/browser/BrowserDisplay.h")
endif()
# The platform's fault-injection hooks (Lumojump::testing, tests/support), the window backend's
# test devices (lumo_window_testing), and the probes through which the project's own tests, the
# trace and the benchmarks read what the classes keep to themselves (the displays' counters and
# decisions, the last frame's draw records, a sprite's raw 16.16 state): never installed, so a
# public header that includes one is refused here.
set(LUMO_TEST_HOOK_HEADERS
    platform/directdraw/DirectDrawFaults.h platform/directdraw/FaultState.h
    platform/files/AtomicFileFaults.h platform/display/window/GamepadTestDevice.h
    platform/display/window/WindowTestEvents.h platform/display/headless/HeadlessDisplayTesting.h
    platform/display/window/WindowDisplayTesting.h host/LastFrame.h sprite/DDSpriteRaw.h)

# lumo_header_closure(out header ...): the headers and every header they include with quotes,
# found from the project's root (or beside the including header), in the order first reached.
function(lumo_header_closure out)
    set(todo ${ARGN})
    set(found "")
    while(todo)
        list(POP_FRONT todo header)
        if(header IN_LIST found)
            continue()
        endif()
        if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
            message(FATAL_ERROR "${header}, to be installed, is not in the tree")
        endif()
        list(APPEND found ${header})
        file(STRINGS ${PROJECT_SOURCE_DIR}/${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        get_filename_component(folder ${header} DIRECTORY)
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included
                "${line}")
            if(EXISTS ${PROJECT_SOURCE_DIR}/${included})
                list(APPEND todo ${included})
            elseif(EXISTS ${PROJECT_SOURCE_DIR}/${folder}/${included})
                list(APPEND todo ${folder}/${included})
            else()
                message(FATAL_ERROR "${header} includes \"${included}\", which is no header of "
                    "the project")
            endif()
        endforeach()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

lumo_header_closure(LUMO_PACKAGE_HEADER_CLOSURE ${LUMO_PACKAGE_HEADERS})
foreach(header IN LISTS LUMO_PACKAGE_HEADER_CLOSURE)
    if(header IN_LIST LUMO_TEST_HOOK_HEADERS)
        message(FATAL_ERROR "The test hooks of ${header} would be installed: a header a game "
            "includes must not include it")
    endif()
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${header}
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumojump/${folder} COMPONENT Development)
    # A new include in one of them changes the set: the build configures again.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${header})
    # The API reference (cmake/Docs.cmake) documents exactly these.
    set_property(GLOBAL APPEND PROPERTY LUMO_INSTALLED_HEADERS ${PROJECT_SOURCE_DIR}/${header})
endforeach()

# The window backend found Xlib in its own folder; the cached library says whether it did.
if(X11_X11_LIB)
    set(LUMO_PACKAGE_X11 ON)
else()
    set(LUMO_PACKAGE_X11 OFF)
endif()
set(LUMO_PACKAGE_CONFIG LumojumpConfig.cmake.in)
if(EMSCRIPTEN)
    # A page's package: no SDL, Xlib or libpng; the FreeType this build links (the modules a page
    # reaches) installed with it; and exceptions on in a game's own code, as in the libraries.
    set(LUMO_PACKAGE_CONFIG LumojumpWebConfig.cmake.in)
    set(LUMO_PACKAGE_FREETYPE ${CMAKE_INSTALL_LIBDIR}/lumojump/libfreetype.a)
    install(FILES ${LUMO_WEB_FREETYPE}/lib/libfreetype.a
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/lumojump COMPONENT Development)
    target_compile_options(lumo_rtl INTERFACE -fexceptions)
    target_link_options(lumo_rtl INTERFACE -fexceptions)
endif()
if(WIN32)
    # The Windows package finds the dependencies installed with it (cmake/windows/Package.cmake),
    # and brings the toolchain file and the Wine wrapper a game's build runs on.
    set(LUMO_PACKAGE_CONFIG LumojumpWindowsConfig.cmake.in)
    include(${PROJECT_SOURCE_DIR}/cmake/windows/Package.cmake)
endif()
set(LUMO_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Lumojump)
install(EXPORT LumojumpTargets NAMESPACE Lumojump:: DESTINATION ${LUMO_PACKAGE_DIR}
    COMPONENT Development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/package/${LUMO_PACKAGE_CONFIG}
    ${CMAKE_BINARY_DIR}/package/LumojumpConfig.cmake INSTALL_DESTINATION ${LUMO_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/LumojumpConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/LumojumpConfig.cmake
    ${CMAKE_BINARY_DIR}/package/LumojumpConfigVersion.cmake
    ${PROJECT_SOURCE_DIR}/cmake/FormDefinitions.cmake
    DESTINATION ${LUMO_PACKAGE_DIR} COMPONENT Development)
# lumo_add_game and what it makes a game's files from.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/cmake/game/ DESTINATION ${LUMO_PACKAGE_DIR}/game
    COMPONENT Development)
