# The Windows cross build (scripts/windows.sh, cmake/windows/Toolchain.cmake): the libraries come
# from the prefix the script cross-built them into, all static, so that a program is one .exe.
if(NOT LUMO_WINDOWS_DEPS)
    message(FATAL_ERROR "The Windows build needs LUMO_WINDOWS_DEPS (scripts/windows.sh sets it)")
endif()

# The game's icon and version go into its .exe as resources.
enable_language(RC)

find_package(SDL2 CONFIG REQUIRED)
find_package(Freetype REQUIRED)
# FreeType is built on the one zlib (scripts/windows.sh); a static library does not say so.
find_package(ZLIB REQUIRED)
set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
# Under the name the native build's pkg-config gives it, so the folders need no second spelling.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)

# The game and the example start from Explorer without a console window (the WIN32 subsystem);
# their main is renamed and called by the entry point of platform/rtl/WindowsEntry.cpp, which
# first hands them the command line as UTF-8 and reaches the console they were started from.
function(lumo_windows_program target)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    target_compile_definitions(${target} PRIVATE main=lumo_main)
    target_link_libraries(${target} PRIVATE lumo_windows_entry)
endfunction()

# The zip for players: the game, its picture and window icon, the font its text is drawn with
# and a README.
set(LUMO_FONT_FILE "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
    CACHE FILEPATH "Liberation Sans Regular, the font \"Arial\" maps to")
set(LUMO_FONT_LICENSE "/usr/share/doc/fonts-liberation2/copyright"
    CACHE FILEPATH "The font's licence")
# The zip's .exe goes without its symbols and debug sections: 40 % smaller for the player, and
# the build folder keeps the full one for debugging.
find_program(LUMO_WINDOWS_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)
function(lumo_windows_zip)
    set(name lumojump-${PROJECT_VERSION}-windows-x86_64)
    set(stage ${CMAKE_BINARY_DIR}/zip/${name})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/README-Windows.txt.in
        ${CMAKE_BINARY_DIR}/zip/README.txt @ONLY NEWLINE_STYLE CRLF)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}.zip
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${CMAKE_BINARY_DIR}/${name}.zip
        COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:lumojump> ${CMAKE_BINARY_DIR}/back2.bmp
            ${CMAKE_BINARY_DIR}/lumojump-icon.bmp
            ${LUMO_FONT_FILE} ${CMAKE_BINARY_DIR}/zip/README.txt ${stage}
        COMMAND ${LUMO_WINDOWS_STRIP} --strip-all ${stage}/$<TARGET_FILE_NAME:lumojump>
        COMMAND ${CMAKE_COMMAND} -E copy ${LUMO_FONT_LICENSE}
            ${stage}/LiberationSans-LICENSE.txt
        COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip
            ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${name}.zip --format=zip ${name}
        DEPENDS lumojump lumo_art ${CMAKE_BINARY_DIR}/zip/README.txt
        COMMENT "Packing ${name}.zip"
        VERBATIM)
    add_custom_target(windows_zip ALL DEPENDS ${CMAKE_BINARY_DIR}/${name}.zip)
    set(LUMO_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/${name}.zip PARENT_SCOPE)
endfunction()
