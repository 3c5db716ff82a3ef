# The Windows cross build (scripts/windows.sh, cmake/windows/Toolchain.cmake): the libraries come
# from the prefix the script cross-built them into, all static, so that a program is one .exe.
if(NOT LUMO_WINDOWS_DEPS)
    message(FATAL_ERROR "The Windows build needs LUMO_WINDOWS_DEPS (scripts/windows.sh sets it)")
endif()

# The game's icon and version go into its .exe as resources.
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/Dependencies.cmake)
# What every game's Windows build shares: the entry point, the resources, the zip.
include(${PROJECT_SOURCE_DIR}/cmake/game/Windows.cmake)

# The game and the test programs start from Explorer without a console window (the WIN32
# subsystem), through the package's entry point.
function(lumo_windows_program target)
    lumo_game_windows_entry(${target})
endfunction()

# The zip for players: the game, its picture and window icon, the font its text is drawn with
# and a README. LUMO_WINDOWS_ZIP names it for the tests.
set(LUMO_FONT_FILE "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
    CACHE FILEPATH "Liberation Sans Regular, the font \"Arial\" maps to")
function(lumo_windows_zip)
    lumo_game_windows_zip(lumojump VERSION ${PROJECT_VERSION} FONT ${LUMO_FONT_FILE}
        README ${PROJECT_SOURCE_DIR}/cmake/windows/README-Windows.txt.in
        DATA ${CMAKE_BINARY_DIR}/back2.bmp ${CMAKE_BINARY_DIR}/lumojump-icon.bmp
        DEPENDS lumo_art OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    set(LUMO_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/lumojump-${PROJECT_VERSION}-windows-x86_64.zip
        PARENT_SCOPE)
endfunction()
