# The browser build, configured by scripts/web.sh with emcmake: the same libraries as the native
# build with the browser display in place of the window, linked into lumojump.js/.wasm, the
# pictures and the font packed into lumojump.data, and the page beside them. Everything a web
# server needs, and nothing else, goes into the folder page/ of the build (LUMO_WEB_PAGE_DIR); the
# rest of the build folder stays behind. The example (examples/bounce) gets a page of its own from
# its lumo_add_game call, through the same program runner, in the folder bounce/. The page's
# function and templates are the package's (cmake/game/Web.cmake, cmake/game/web/), so that a
# game outside the project makes its page the same way.
#
# LUMO_WEB_FREETYPE: the prefix FreeType (built with emscripten) is installed in.
# LUMO_NATIVE_ART_DIR: the native build folder whose art generator painted back2.bmp and the
# icon; the browser takes the very same bytes.
# LUMO_FONT_FILE: Liberation Sans Regular, the font "Arial" maps to. The page's FreeType has the
# TrueType driver and no auto-hinter (web/ftmodule.h.in): another font must be a TrueType
# font with hinting instructions, or the page draws it otherwise than the native program.

set(LUMO_WEB_FREETYPE "" CACHE PATH "FreeType built with emscripten (its install prefix)")
set(LUMO_NATIVE_ART_DIR "" CACHE PATH "The native build folder holding back2.bmp")
set(LUMO_FONT_FILE "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
    CACHE FILEPATH "Liberation Sans Regular")
foreach(required LUMO_WEB_FREETYPE LUMO_NATIVE_ART_DIR)
    if(NOT ${required})
        message(FATAL_ERROR "The browser build needs ${required} (scripts/web.sh sets it)")
    endif()
endforeach()

# Debian's emscripten links through node modules that node finds only on this path.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The system reports its errors as C++ exceptions; emscripten drops them without these.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Wasm's vector instructions and bulk memory (every browser of the last years has both): the
# keyed blits and the palette conversion become vector code as natively, and a memcpy of a row
# is one memory.copy instead of a call out to JavaScript (which a 640-pixel row costs without it).
add_compile_options(-msimd128 -mbulk-memory)

set(LUMO_WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
include(${PROJECT_SOURCE_DIR}/cmake/game/Web.cmake)

add_library(Freetype::Freetype STATIC IMPORTED)
set_target_properties(Freetype::Freetype PROPERTIES
    IMPORTED_LOCATION "${LUMO_WEB_FREETYPE}/lib/libfreetype.a"
    INTERFACE_INCLUDE_DIRECTORIES "${LUMO_WEB_FREETYPE}/include/freetype2")

add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/back2.bmp
    COMMAND ${CMAKE_COMMAND} -E copy ${LUMO_NATIVE_ART_DIR}/back2.bmp ${CMAKE_BINARY_DIR}/back2.bmp
    DEPENDS ${LUMO_NATIVE_ART_DIR}/back2.bmp
    COMMENT "Taking back2.bmp from the native build"
    VERBATIM)
add_custom_target(lumo_art DEPENDS ${CMAKE_BINARY_DIR}/back2.bmp)

# After the libraries and the programs: the game's page (installable, kept for offline play) in
# page/ through the frame host's own page function (cmake/game/Web.cmake, as a game's page is
# made), the example's in bounce/ by its own lumo_add_game call, and the wasm test program.
# back2.bmp lies in the executable's folder (/), the font where the native program looks first.
function(lumo_web_page)
    add_subdirectory(tests/web)
    set(font_path /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf)
    lumo_page_font(font lumojump ${LUMO_FONT_FILE})
    lumo_page(lumojump DIRECTORY ${LUMO_WEB_PAGE_DIR} TITLE lumojump
        DATA ${CMAKE_BINARY_DIR}/back2.bmp@/back2.bmp ${font}@${font_path}
        ICON ${LUMO_NATIVE_ART_DIR}/lumojump-icon.bmp
        MANIFEST ${PROJECT_SOURCE_DIR}/web/lumojump.webmanifest
        COLOURS ${LUMO_NATIVE_ART_DIR}/back2.bmp DEPENDS ${font_TARGET})

    # The example is built as a game outside the project is; its painter runs under node.
    add_subdirectory(examples/bounce)

    # This LLVM links thread-local storage only with atomics once an object has bulk memory; a
    # program without threads keeps its one thread_local as a plain global when compiled
    # without bulk memory.
    set_source_files_properties(${PROJECT_SOURCE_DIR}/platform/gdi/LastError.cpp
        DIRECTORY ${PROJECT_SOURCE_DIR}/platform/gdi PROPERTIES COMPILE_OPTIONS -mno-bulk-memory)
endfunction()
