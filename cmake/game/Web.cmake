# lumo_add_game for the web (configured with emcmake): the game's page, every file a web server is
# given and nothing else, in its PAGE_DIRECTORY. Called from lumo_add_game, whose ARG_* it reads.
# The page's templates lie in web/ beside this file, so that an installed package has them too.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/WebSize.cmake)

# Emscripten runs on node; a page's icons and manifest are made with it too.
find_program(LUMO_WEB_NODE node REQUIRED)

# A game's build tools (its painter) run under the cross build's emulator, node. Debian's emcmake
# gives node --experimental-wasm-threads, which node 20 refuses ("bad option") and only a program
# with threads wanted; and where node has fetch (18 on), this emscripten's loader fetches the
# .wasm with it, which cannot read a file: node runs them with --no-experimental-fetch. Each
# flag is kept when node takes it. Included where the package is found (or the project's own
# build is set up), before a painter's command line is written.
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "node")
    list(POP_FRONT CMAKE_CROSSCOMPILING_EMULATOR node)
    set(flags ${CMAKE_CROSSCOMPILING_EMULATOR})
    list(APPEND flags --no-experimental-fetch)
    list(REMOVE_DUPLICATES flags)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${node})
    foreach(flag IN LISTS flags)
        execute_process(COMMAND ${node} ${flag} -e ""
            RESULT_VARIABLE refused OUTPUT_QUIET ERROR_QUIET TIMEOUT 30)
        if(NOT refused)
            list(APPEND CMAKE_CROSSCOMPILING_EMULATOR ${flag})
        endif()
    endforeach()
endif()

function(lumo_game_web name)
    # The folder is the page alone: the service worker's stamp removes whatever else lies in it.
    get_filename_component(page_dir "${ARG_PAGE_DIRECTORY}" ABSOLUTE
        BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
    foreach(kept IN ITEMS ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_SOURCE_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR})
        cmake_path(IS_PREFIX page_dir "${kept}" NORMALIZE holds)
        if(holds)
            message(FATAL_ERROR "lumo_add_game(${name}): PAGE_DIRECTORY ${page_dir} holds "
                "${kept}; a page's folder holds the page alone")
        endif()
    endforeach()
    # Each DATA file beside the executable, which in a page is the root of its file system, and
    # the font where the native program looks first.
    set(data "")
    foreach(file IN LISTS ARG_DATA)
        get_filename_component(base "${file}" NAME)
        list(APPEND data "${file}@/${base}")
    endforeach()
    lumo_page_font(font ${name} ${ARG_FONT})
    list(APPEND data "${font}@/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf")
    set(installable "")
    if(ARG_ICON)
        set(installable ICON ${ARG_ICON}
            MANIFEST ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web/game.webmanifest
            VALUES "TITLE=${ARG_TITLE}" "APP_ID=${ARG_APP_ID}" "SUMMARY=${ARG_SUMMARY}")
    endif()
    lumo_page(${name} DIRECTORY ${page_dir} TITLE "${ARG_TITLE}" DATA ${data} ${installable}
        DEPENDS ${ARG_DEPENDS} ${font_TARGET})
endfunction()

# lumo_page(TARGET DIRECTORY dir TITLE text DATA file@path... [DEPENDS target...]
#           [ICON icon.bmp MANIFEST template [COLOURS picture.bmp] [VALUES KEY=VALUE...]])
# The page of the program TARGET (an executable on the runner) in the folder dir: TARGET.js, .wasm
# and .data (each file at path in its file system) and index.html with the page's script
# (page.js) written into it. main takes the arguments the page's script sets; the browser's
# frames turn the message loop. With ICON the page is installable: TARGET-192.png,
# TARGET-512.png and TARGET.webmanifest (assets.mjs: the icon scaled, the template filled in with
# VALUES and the colours, of COLOURS's palette if given), which the page asks for after its first
# picture, and the service worker sw.js that keeps the page for offline play, stamped last with a
# hash of the others (the target TARGET_page). DEPENDS: the targets that make the data files or
# the icon.
# index.html is written once TARGET is linked, with the sizes of its module and data, and beside
# it and the others compressed copies for servers that send them (WebSize.cmake).
function(lumo_page target)
    cmake_parse_arguments(ARG "" "DIRECTORY;TITLE;ICON;MANIFEST;COLOURS" "DATA;DEPENDS;VALUES"
        ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "lumo_page(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT ARG_DIRECTORY OR NOT ARG_DATA)
        message(FATAL_ERROR "lumo_page(${target}): DIRECTORY and DATA are needed")
    endif()
    if(ARG_ICON AND NOT ARG_MANIFEST)
        message(FATAL_ERROR "lumo_page(${target}): ICON without the MANIFEST template")
    endif()
    set(templates ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web)
    set(dir ${ARG_DIRECTORY})
    set(data_files "")
    set(preloads "")
    foreach(item IN LISTS ARG_DATA)
        string(FIND "${item}" "@" at REVERSE)
        if(at LESS 1)
            message(FATAL_ERROR "lumo_page(${target}): DATA ${item} is not file@path")
        endif()
        string(SUBSTRING "${item}" 0 ${at} file)
        list(APPEND data_files ${file})
        list(APPEND preloads "SHELL:--preload-file \"${item}\"")
    endforeach()
    # No Asyncify: the message loop is turned from the browser's frames (PageLoop.h), and a program
    # that ends leaves the runtime up for its next run in the same page.
    target_link_options(${target} PRIVATE -sALLOW_MEMORY_GROWTH=1
        -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=FS ${preloads})
    set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS "${data_files}"
        RUNTIME_OUTPUT_DIRECTORY ${dir})
    if(ARG_DEPENDS)
        add_dependencies(${target} ${ARG_DEPENDS})
    endif()

    # The page's script is written into index.html: one request less before the module and the
    # data are asked for.
    set(LUMO_PAGE_PROGRAM ${target})
    set(LUMO_PAGE_TITLE ${ARG_TITLE})
    # Left for the build, which knows the sizes once the program is linked (WebSize.cmake).
    set(LUMO_PAGE_SIZES "@LUMO_PAGE_SIZES@")
    if(ARG_ICON)
        set(LUMO_PAGE_INSTALLABLE true)
    else()
        set(LUMO_PAGE_INSTALLABLE false)
    endif()
    file(READ ${templates}/page.js script)
    string(CONFIGURE "${script}" LUMO_PAGE_SCRIPT @ONLY)
    configure_file(${templates}/index.html ${CMAKE_CURRENT_BINARY_DIR}/${target}-index.html @ONLY)
    lumo_page_files(${target} ${dir} ${CMAKE_CURRENT_BINARY_DIR}/${target}-index.html)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${templates}/page.js)
    if(NOT ARG_ICON)
        return()
    endif()

    # The icons and the manifest.
    set(assets ${target}-192.png ${target}-512.png ${target}.webmanifest)
    list(TRANSFORM assets PREPEND ${dir}/ OUTPUT_VARIABLE asset_files)
    set(options "")
    set(inputs ${ARG_ICON} ${ARG_MANIFEST})
    if(ARG_COLOURS)
        list(APPEND options --colours ${ARG_COLOURS})
        list(APPEND inputs ${ARG_COLOURS})
    endif()
    foreach(value IN LISTS ARG_VALUES)
        list(APPEND options --set "${value}")
    endforeach()
    add_custom_command(
        OUTPUT ${asset_files}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${LUMO_WEB_NODE} ${templates}/assets.mjs ${ARG_ICON} ${ARG_MANIFEST} ${dir}
            ${target} ${options}
        DEPENDS ${templates}/assets.mjs ${inputs} ${ARG_DEPENDS}
        COMMENT "Making ${target}'s page icons and manifest"
        VERBATIM)

    # The service worker last: its version is a hash of every other file of the page.
    set(kept index.html ${target}.js ${target}.wasm ${target}.data ${assets})
    list(JOIN kept "," kept_names)
    add_custom_command(
        OUTPUT ${dir}/sw.js
        COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${dir} -DTEMPLATE=${templates}/sw.js
            -DPROGRAM=${target} -DFILES=${kept_names} -P ${templates}/stamp-worker.cmake
        # The target stands for its .js, .wasm and .data, which one link writes together.
        DEPENDS ${target} ${asset_files} ${dir}/index.html ${templates}/sw.js
            ${templates}/stamp-worker.cmake
        COMMENT "Stamping ${target}'s service worker"
        VERBATIM)
    add_custom_target(${target}_page ALL DEPENDS ${dir}/sw.js)
    add_dependencies(${target}_page ${target}_page_files)
endfunction()
