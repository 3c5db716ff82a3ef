# The browser build, configured by scripts/web.sh with emcmake: the same libraries as the native
# build with the browser display in place of the window, linked into lumojump.js/.wasm, the
# pictures and the font packed into lumojump.data, and the page beside them. Everything a web
# server needs, and nothing else, goes into the folder page/ of the build (LUMO_WEB_PAGE_DIR); the
# rest of the build folder stays behind. The example (examples/bounce) gets a page of its own the
# same way, through the same program runner, in the folder bounce/ (LUMO_WEB_BOUNCE_DIR).
#
# LUMO_WEB_FREETYPE: the prefix FreeType (built with emscripten) is installed in.
# LUMO_NATIVE_ART_DIR: the native build folder whose art generator painted back2.bmp (and whose
# example painted examples/bounce/bounce.bmp); the browser takes the very same bytes.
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
set(LUMO_WEB_BOUNCE_DIR ${CMAKE_BINARY_DIR}/bounce)
# Emscripten runs on node; the page's icons and manifest are made with it too.
find_program(LUMO_WEB_NODE node REQUIRED)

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

# lumo_web_program(TARGET PAGE_DIR DIR TITLE TITLE DATA FILE@PATH ... [INSTALLABLE]): the page of
# a program on the runner, in the folder DIR: TARGET.js, .wasm and .data (each FILE at PATH in its
# file system) and index.html with the page's script (page.js) written into it. main takes the
# arguments the page's script sets; the message loop sleeps through Asyncify. An INSTALLABLE page
# asks for its manifest, its icon and its service worker (which the caller makes) once the first
# picture is shown.
function(lumo_web_program target)
    cmake_parse_arguments(ARG "INSTALLABLE" "PAGE_DIR;TITLE" "DATA" ${ARGN})
    set(data_files "")
    set(preloads "")
    foreach(item IN LISTS ARG_DATA)
        string(FIND "${item}" "@" at REVERSE)
        string(SUBSTRING "${item}" 0 ${at} file)
        list(APPEND data_files ${file})
        list(APPEND preloads "SHELL:--preload-file ${item}")
    endforeach()
    # Asyncify rewrites every function that may be on the stack while the page waits for a frame
    # or the dialog, which is every function with a virtual call or a try block; rewritten, a
    # function is about twice as large, to fetch and to compile before the first picture. Library
    # code that never calls back into a program is never on that stack, and stays as it is:
    # FreeType (the modules web/ftmodule.h.in keeps, and their static helpers), libc++'s strings,
    # paths and error codes, and libc's number formatting. (The programs here name no iostream: a
    # stream brings all of libc++'s locales, a sixth of the module, and would want them here.)
    set(asyncify_remove
        "FT_*" "ft_*" "tt_*" "TT_*" "ps_*" "sfnt_*" "gray_*" "Bezier_*" "Render_*" "Ins_*"
        "raccess_*" "IsMacResource" "open_face*" "destroy_face" "load_truetype_glyph"
        "load_post_names" "get_win_string" "Compute_Point_Displacement"
        "std::__2::basic_string*" "std::__2::__fs::*" "std::__2::system_error*"
        "printf_core" "fmt_fp")
    list(TRANSFORM asyncify_remove PREPEND "\"")
    list(TRANSFORM asyncify_remove APPEND "\"")
    list(JOIN asyncify_remove "," asyncify_remove)
    target_link_options(${target} PRIVATE "-sASYNCIFY_REMOVE=[${asyncify_remove}]"
        -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
        -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=FS ${preloads})
    set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS "${data_files}"
        RUNTIME_OUTPUT_DIRECTORY ${ARG_PAGE_DIR})
    # The page's script is written into index.html: one request less before the module and the
    # data are asked for.
    set(LUMO_PAGE_PROGRAM ${target})
    set(LUMO_PAGE_TITLE ${ARG_TITLE})
    if(ARG_INSTALLABLE)
        set(LUMO_PAGE_INSTALLABLE true)
    else()
        set(LUMO_PAGE_INSTALLABLE false)
    endif()
    file(READ ${PROJECT_SOURCE_DIR}/web/page.js script)
    string(CONFIGURE "${script}" LUMO_PAGE_SCRIPT @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${ARG_PAGE_DIR}/index.html @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/page.js)
endfunction()

# After the libraries and the programs: the game's page (installable, kept for offline play) in
# page/, the example's in bounce/ (LUMO_WEB_BOUNCE_DIR), and the wasm test program. back2.bmp and
# bounce.bmp lie in their executable's folder (/), the font where the native program looks first.
function(lumo_web_page)
    add_subdirectory(tests/web)
    set(font_path /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf)
    lumo_web_program(lumojump PAGE_DIR ${LUMO_WEB_PAGE_DIR} TITLE lumojump INSTALLABLE
        DATA ${CMAKE_BINARY_DIR}/back2.bmp@/back2.bmp ${LUMO_FONT_FILE}@${font_path})

    # The example on the same runner, its image painted by the native build as the game's is.
    set(example ${PROJECT_SOURCE_DIR}/examples/bounce)
    add_executable(bounce ${example}/main.cpp ${example}/BounceForm.cpp)
    lumo_form_definitions(bounce ${example}/BounceForm.dfm)
    target_include_directories(bounce PRIVATE ${example})
    target_link_libraries(bounce PRIVATE lumo_runner)
    lumo_target_options(bounce)
    add_custom_command(
        OUTPUT ${CMAKE_BINARY_DIR}/bounce.bmp
        COMMAND ${CMAKE_COMMAND} -E copy ${LUMO_NATIVE_ART_DIR}/examples/bounce/bounce.bmp
            ${CMAKE_BINARY_DIR}/bounce.bmp
        DEPENDS ${LUMO_NATIVE_ART_DIR}/examples/bounce/bounce.bmp
        COMMENT "Taking bounce.bmp from the native build"
        VERBATIM)
    add_custom_target(bounce-art DEPENDS ${CMAKE_BINARY_DIR}/bounce.bmp)
    add_dependencies(bounce bounce-art)
    lumo_web_program(bounce PAGE_DIR ${LUMO_WEB_BOUNCE_DIR} TITLE Bounce
        DATA ${CMAKE_BINARY_DIR}/bounce.bmp@/bounce.bmp ${LUMO_FONT_FILE}@${font_path})

    # The icons and the manifest, from the native art generator's pictures.
    set(assets lumojump-192.png lumojump-512.png lumojump.webmanifest)
    list(TRANSFORM assets PREPEND ${LUMO_WEB_PAGE_DIR}/ OUTPUT_VARIABLE asset_files)
    add_custom_command(
        OUTPUT ${asset_files}
        COMMAND ${LUMO_WEB_NODE} ${PROJECT_SOURCE_DIR}/web/assets.mjs
            ${LUMO_NATIVE_ART_DIR}/lumojump-icon.bmp ${LUMO_NATIVE_ART_DIR}/back2.bmp
            ${PROJECT_SOURCE_DIR}/web/lumojump.webmanifest ${LUMO_WEB_PAGE_DIR}
        DEPENDS ${PROJECT_SOURCE_DIR}/web/assets.mjs ${PROJECT_SOURCE_DIR}/web/lumojump.webmanifest
            ${LUMO_NATIVE_ART_DIR}/lumojump-icon.bmp ${LUMO_NATIVE_ART_DIR}/back2.bmp
        COMMENT "Making the page's icons and manifest"
        VERBATIM)

    # The service worker last: its version is a hash of every other file of the page.
    set(kept index.html lumojump.js lumojump.wasm lumojump.data ${assets})
    list(JOIN kept "," kept_names)
    add_custom_command(
        OUTPUT ${LUMO_WEB_PAGE_DIR}/sw.js
        COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${LUMO_WEB_PAGE_DIR}
            -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js -DFILES=${kept_names}
            -P ${PROJECT_SOURCE_DIR}/web/stamp-worker.cmake
        # lumojump stands for its .js, .wasm and .data, which one link writes together.
        DEPENDS lumojump ${asset_files} ${LUMO_WEB_PAGE_DIR}/index.html
            ${PROJECT_SOURCE_DIR}/web/sw.js
            ${PROJECT_SOURCE_DIR}/web/stamp-worker.cmake
        COMMENT "Stamping the page's service worker"
        VERBATIM)
    add_custom_target(lumo_page ALL DEPENDS ${LUMO_WEB_PAGE_DIR}/sw.js)

    # This LLVM links thread-local storage only with atomics once an object has bulk memory; a
    # program without threads keeps its one thread_local as a plain global when compiled
    # without bulk memory.
    set_source_files_properties(${PROJECT_SOURCE_DIR}/platform/gdi/LastError.cpp
        DIRECTORY ${PROJECT_SOURCE_DIR}/platform/gdi PROPERTIES COMPILE_OPTIONS -mno-bulk-memory)
endfunction()
