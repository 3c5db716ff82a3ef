# The frame host as a CMake package for other games: `cmake --install` puts the headers under
# include/lumojump, the static libraries under lib and the package files under lib/cmake/Lumojump,
# so that another project writes
#   find_package(Lumojump REQUIRED)
#   target_link_libraries(mygame PRIVATE Lumojump::host Lumojump::headless Lumojump::window ...)
#   lumo_form_definitions(mygame MyForm.dfm)
# Nothing of the game is in it. The files go to the component Development, which the Debian
# package leaves out: a player's package carries the game alone.
include(CMakePackageConfigHelpers)

# Library target, then the folder whose headers it publishes.
set(LUMO_PACKAGE_LIBRARIES
    lumo_rtl platform/rtl
    lumo_gdi platform/gdi
    lumo_graphics platform/graphics
    lumo_forms platform/forms
    lumo_directdraw_contract platform/directdraw
    lumo_directdraw platform/directdraw
    lumo_display platform/display
    lumo_headless platform/display/headless
    lumo_window platform/display/window
    lumo_ddraw ddraw
    lumo_sprite sprite
    lumo_host host
    lumo_cli app
    lumo_trace app)
set(LUMO_PACKAGE_TARGETS "")
set(LUMO_PACKAGE_FOLDERS "")
while(LUMO_PACKAGE_LIBRARIES)
    list(POP_FRONT LUMO_PACKAGE_LIBRARIES target folder)
    string(REGEX REPLACE "^lumo_" "" export_name ${target})
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
    # The same names inside the build, so that examples/ builds either way.
    add_library(Lumojump::${export_name} ALIAS ${target})
    list(APPEND LUMO_PACKAGE_TARGETS ${target})
    list(APPEND LUMO_PACKAGE_FOLDERS ${folder})
endwhile()
list(REMOVE_DUPLICATES LUMO_PACKAGE_FOLDERS)

install(TARGETS ${LUMO_PACKAGE_TARGETS} EXPORT LumojumpTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
# Only the folder's own headers: the sub-folders are listed on their own, and the app folder
# gives the command line and the trace, not the game's files.
foreach(folder IN LISTS LUMO_PACKAGE_FOLDERS)
    if(folder STREQUAL "app")
        set(headers ${PROJECT_SOURCE_DIR}/app/CommandLine.h ${PROJECT_SOURCE_DIR}/app/Trace.h)
    elseif(folder STREQUAL "platform/display/window")
        # The backend's face only: its pieces hold SDL and Xlib, which stay inside the platform.
        set(headers ${PROJECT_SOURCE_DIR}/${folder}/WindowDisplay.h
            ${PROJECT_SOURCE_DIR}/${folder}/WindowOptions.h
            ${PROJECT_SOURCE_DIR}/${folder}/PresentPath.h)
    else()
        file(GLOB headers ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    endif()
    install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumojump/${folder}
        COMPONENT Development)
    # The API reference (cmake/Docs.cmake) documents exactly these.
    set_property(GLOBAL APPEND PROPERTY LUMO_INSTALLED_HEADERS ${headers})
endforeach()

# The window backend found Xlib in its own folder; the cached library says whether it did.
if(X11_X11_LIB)
    set(LUMO_PACKAGE_X11 ON)
else()
    set(LUMO_PACKAGE_X11 OFF)
endif()
set(LUMO_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Lumojump)
install(EXPORT LumojumpTargets NAMESPACE Lumojump:: DESTINATION ${LUMO_PACKAGE_DIR}
    COMPONENT Development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/package/LumojumpConfig.cmake.in
    ${CMAKE_BINARY_DIR}/package/LumojumpConfig.cmake INSTALL_DESTINATION ${LUMO_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/LumojumpConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/LumojumpConfig.cmake
    ${CMAKE_BINARY_DIR}/package/LumojumpConfigVersion.cmake
    ${PROJECT_SOURCE_DIR}/cmake/FormDefinitions.cmake
    DESTINATION ${LUMO_PACKAGE_DIR} COMPONENT Development)
