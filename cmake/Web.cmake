# The browser build, configured by scripts/web.sh with emcmake: the same libraries as the native
# build with the browser display in place of the window, linked into lumojump.js/.wasm, the
# pictures and the font packed into lumojump.data, and the page beside them.
#
# LUMO_WEB_FREETYPE: the prefix FreeType (built with emscripten) is installed in.
# LUMO_NATIVE_ART_DIR: the native build folder whose art generator painted back2.bmp; the
# browser takes the very same bytes.
# LUMO_FONT_FILE: Liberation Sans Regular, the font "Arial" maps to.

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

# After the libraries and the program: the page around lumojump, and the wasm test program.
# main takes the arguments the page's script sets (page.js); the message loop sleeps through
# Asyncify; back2.bmp lies in the executable's folder (/) and the font where the native program
# looks first.
function(lumo_web_page)
    add_subdirectory(tests/web)
    set(LUMO_WEB_DATA ${CMAKE_BINARY_DIR}/back2.bmp ${LUMO_FONT_FILE})
    target_link_options(lumojump PRIVATE
        -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
        -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=FS
        "SHELL:--preload-file ${CMAKE_BINARY_DIR}/back2.bmp@/back2.bmp"
        "SHELL:--preload-file ${LUMO_FONT_FILE}@/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf")
    set_target_properties(lumojump PROPERTIES SUFFIX ".js" LINK_DEPENDS "${LUMO_WEB_DATA}")
    foreach(page index.html page.js)
        configure_file(${PROJECT_SOURCE_DIR}/web/${page} ${CMAKE_BINARY_DIR}/${page} COPYONLY)
    endforeach()
endfunction()
