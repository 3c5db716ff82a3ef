# lumo_add_game(NAME
#     SOURCES file...         the game's C++ files, its main among them
#     [FORMS file.dfm...]     form definitions compiled in (lumo_form_definitions)
#     [DATA file...]          files the game reads beside its executable: its image, its icon
#     [DEPENDS target...]     targets of this project that make DATA files (a painter)
#     [TITLE text]            the window's title and the menu's name (default NAME)
#     [APP_ID id]             the reverse-DNS id of its window, desktop entry and metainfo
#                             (default io.github.NAME.NAME)
#     [VERSION x.y.z]         default the project's version
#     [SUMMARY text]          one line on what it is (menu, metainfo, man page, package)
#     [DESCRIPTION text]      a paragraph for the metainfo and the package (default from SUMMARY)
#     [RELEASE_DATE YYYY-MM-DD]  the version's date, for the metainfo's release list
#     [ICON file.bmp]         its icon, a square bitmap of at most 8 bits a pixel, index 1
#                             transparent (the window's icon; the desktop's, the page's and the
#                             .exe's are made from it)
#     [FONT file.ttf]         the font of its overlay text (default Liberation Sans Regular,
#                             the font "Arial" maps to)
#     [OUTPUT_DIRECTORY dir]  where the executable and its DATA go (default the current binary
#                             folder)
#     [PAGE_DIRECTORY dir]    a page's folder (default OUTPUT_DIRECTORY/NAME-page); it holds the
#                             page alone: other files in it are removed when the page is made
#     [COMPONENT name]        the install component of its files (default NAME); a game of a
#                             project inside another installs only when it is asked for
#     [MAINTAINER "Name <address>"]  the Debian package's maintainer (default NAME's developers))
#
# One call makes the game on whatever platform the package was built for:
# - Linux: the executable with its DATA beside it; install rules for bin/NAME, share/NAME (DATA),
#   the desktop entry, the metainfo, the hicolor icons and a man page made from --help; and the
#   target NAME_deb, which writes NAME_VERSION_ARCH.deb into the build folder.
# - the web (configured with emcmake): the page folder (index.html, NAME.js, .wasm, .data with
#   DATA and the font, the manifest, its icons and the service worker).
# - Windows (configured with the package's toolchain): NAME.exe with its icon and version, and the
#   target NAME_zip, which writes NAME-VERSION-windows-x86_64.zip.
# The sources see LUMO_GAME_NAME, LUMO_GAME_TITLE, LUMO_GAME_APP_ID and LUMO_GAME_VERSION as
# string literals, so main says who the game is without repeating it.
include_guard(GLOBAL)
set(LUMO_GAME_MODULE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(lumo_add_game name)
    cmake_parse_arguments(ARG ""
        "TITLE;APP_ID;VERSION;SUMMARY;DESCRIPTION;RELEASE_DATE;ICON;FONT;OUTPUT_DIRECTORY;PAGE_DIRECTORY;COMPONENT;MAINTAINER"
        "SOURCES;FORMS;DATA;DEPENDS" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "lumo_add_game(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT name MATCHES "^[a-z0-9][a-z0-9_-]*$")
        message(FATAL_ERROR "lumo_add_game(${name}): a game's name is lower-case letters, digits, "
            "- and _ (it names its executable, its folders and its package)")
    endif()
    if(NOT ARG_SOURCES)
        message(FATAL_ERROR "lumo_add_game(${name}): SOURCES names no file")
    endif()
    if(NOT ARG_TITLE)
        set(ARG_TITLE ${name})
    endif()
    if(NOT ARG_APP_ID)
        set(ARG_APP_ID io.github.${name}.${name})
    endif()
    if(NOT ARG_APP_ID MATCHES "^[A-Za-z][A-Za-z0-9_-]*(\\.[A-Za-z][A-Za-z0-9_-]*)+$")
        message(FATAL_ERROR "lumo_add_game(${name}): APP_ID ${ARG_APP_ID} is not a reverse-DNS id")
    endif()
    if(NOT ARG_VERSION)
        set(ARG_VERSION ${PROJECT_VERSION})
    endif()
    if(NOT ARG_VERSION MATCHES "^[0-9]+(\\.[0-9]+)*$")
        message(FATAL_ERROR "lumo_add_game(${name}): VERSION \"${ARG_VERSION}\" is not x.y.z")
    endif()
    if(NOT ARG_SUMMARY)
        set(ARG_SUMMARY "a game")
    endif()
    if(NOT ARG_FONT)
        set(ARG_FONT /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf)
    endif()
    if(NOT ARG_OUTPUT_DIRECTORY)
        set(ARG_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    if(NOT ARG_PAGE_DIRECTORY)
        set(ARG_PAGE_DIRECTORY ${ARG_OUTPUT_DIRECTORY}/${name}-page)
    endif()
    if(NOT ARG_COMPONENT)
        set(ARG_COMPONENT ${name})
    endif()
    if(ARG_RELEASE_DATE AND NOT ARG_RELEASE_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
        message(FATAL_ERROR "lumo_add_game(${name}): RELEASE_DATE is YYYY-MM-DD, not "
            "\"${ARG_RELEASE_DATE}\"")
    endif()
    foreach(text IN ITEMS "${ARG_TITLE}" "${ARG_SUMMARY}" "${ARG_DESCRIPTION}")
        if(text MATCHES "[\"\\\\<>&\n]")
            message(FATAL_ERROR "lumo_add_game(${name}): \"${text}\": no quotes, backslashes, "
                "<, > or & (it is written into C++, XML and desktop files)")
        endif()
    endforeach()
    if(NOT ARG_MAINTAINER)
        set(ARG_MAINTAINER "${ARG_TITLE} developers <${name}@localhost>")
    endif()
    if(NOT ARG_MAINTAINER MATCHES "^[^<>\"]+ <[^<>@ ]+@[^<>@ ]+>$")
        message(FATAL_ERROR "lumo_add_game(${name}): MAINTAINER is \"Name <address>\", not "
            "\"${ARG_MAINTAINER}\"")
    endif()
    set(data_files "")
    foreach(file IN LISTS ARG_DATA)
        get_filename_component(file "${file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND data_files ${file})
    endforeach()
    set(ARG_DATA ${data_files})
    if(ARG_ICON)
        get_filename_component(ARG_ICON "${ARG_ICON}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()

    # The runner with everything under it: inside the frame host's own build its targets, outside
    # the installed package's.
    if(TARGET lumo_runner)
        set(runner lumo_runner)
    else()
        set(runner Lumojump::runner)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_FORMS)
        lumo_form_definitions(${name} ${ARG_FORMS})
    endif()
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${runner})
    target_compile_definitions(${name} PRIVATE LUMO_GAME_NAME="${name}"
        LUMO_GAME_TITLE="${ARG_TITLE}" LUMO_GAME_APP_ID="${ARG_APP_ID}"
        LUMO_GAME_VERSION="${ARG_VERSION}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
    if(COMMAND lumo_target_options)
        lumo_target_options(${name})
    endif()

    if(EMSCRIPTEN)
        include(${LUMO_GAME_MODULE_DIR}/Web.cmake)
        lumo_game_web(${name})
    elseif(WIN32)
        include(${LUMO_GAME_MODULE_DIR}/Windows.cmake)
        lumo_game_windows(${name})
    else()
        include(${LUMO_GAME_MODULE_DIR}/Linux.cmake)
        lumo_game_linux(${name})
    endif()
endfunction()

# lumo_game_data_beside(NAME DIR): the target NAME_data, which copies the game's DATA into DIR,
# where the host looks for its files first; the game depends on it.
function(lumo_game_data_beside name dir)
    set(copies "")
    foreach(file IN LISTS ARG_DATA)
        get_filename_component(base "${file}" NAME)
        if(NOT "${file}" STREQUAL "${dir}/${base}")
            add_custom_command(OUTPUT ${dir}/${base}
                COMMAND ${CMAKE_COMMAND} -E copy ${file} ${dir}/${base}
                DEPENDS ${file} ${ARG_DEPENDS}
                COMMENT "Putting ${base} beside ${name}"
                VERBATIM)
        endif()
        list(APPEND copies ${dir}/${base})
    endforeach()
    add_custom_target(${name}_data ALL DEPENDS ${copies})
    if(ARG_DEPENDS)
        add_dependencies(${name}_data ${ARG_DEPENDS})
    endif()
    add_dependencies(${name} ${name}_data)
endfunction()

# lumo_game_tool(VAR NAME): the command line of the package's build tool NAME (icons), run on the
# build machine.
function(lumo_game_tool var tool)
    if(TARGET lumo_${tool})
        set(${var} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:lumo_${tool}> PARENT_SCOPE)
    elseif(TARGET Lumojump::${tool})
        set(${var} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:Lumojump::${tool}> PARENT_SCOPE)
    else()
        message(FATAL_ERROR "lumo_add_game: the package has no tool ${tool}")
    endif()
endfunction()
