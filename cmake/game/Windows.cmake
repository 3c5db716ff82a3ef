# lumo_add_game for Windows: NAME.exe, started from Explorer without a console window, with its
# icon and version as resources and its data beside it, and the target NAME_zip, the folder a
# player unzips. lumo_game_windows is called from lumo_add_game, whose ARG_* it reads; the
# functions below it also serve a program of the frame host's own tree (its game, its tests).
include_guard(GLOBAL)

function(lumo_game_windows name)
    lumo_game_data_beside(${name} ${ARG_OUTPUT_DIRECTORY})
    lumo_game_windows_entry(${name})
    set(dist ${CMAKE_CURRENT_BINARY_DIR}/${name}-dist)
    set(ico "")
    if(ARG_ICON)
        set(ico ${dist}/icons/${name}.ico)
        lumo_game_tool(make_icons icons)
        # Every side Explorer picks one from for a view.
        add_custom_command(OUTPUT ${ico}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}/icons
            COMMAND ${make_icons} ${ARG_ICON} ${dist}/icons ${name} 16 24 32 48 64 128 256
            DEPENDS ${ARG_ICON} ${ARG_DEPENDS}
            COMMENT "Making ${name}'s Windows icon"
            VERBATIM)
        add_custom_target(${name}_icon DEPENDS ${ico})
        add_dependencies(${name} ${name}_icon)
    endif()
    lumo_game_windows_resources(${name} TITLE "${ARG_TITLE}" VERSION ${ARG_VERSION} ICON "${ico}")
    lumo_game_windows_zip(${name} VERSION ${ARG_VERSION} FONT "${ARG_FONT}"
        README ${LUMO_GAME_MODULE_DIR}/README-Windows.txt.in
        DATA ${ARG_DATA} DEPENDS ${ARG_DEPENDS} ${name}_data
        OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY}
        TITLE "${ARG_TITLE}" SUMMARY "${ARG_SUMMARY}")
endfunction()

# lumo_game_windows_entry(TARGET): the WIN32 subsystem; main is renamed and called by the
# package's entry point (platform/rtl/WindowsEntry.cpp), which first hands it the command line as
# UTF-8 and reaches the console it was started from.
function(lumo_game_windows_entry target)
    if(TARGET lumo_windows_entry)
        set(entry lumo_windows_entry)
    else()
        set(entry Lumojump::windows_entry)
    endif()
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    target_compile_definitions(${target} PRIVATE main=lumo_main)
    target_link_libraries(${target} PRIVATE ${entry})
endfunction()

# lumo_game_windows_resources(TARGET TITLE text VERSION x.y.z [ICON file.ico]): the icon
# Explorer, the taskbar and shortcuts show (the window sets its own once it is open) and the
# version its file properties show, compiled into the .exe.
function(lumo_game_windows_resources target)
    cmake_parse_arguments(RES "" "TITLE;VERSION;ICON" "" ${ARGN})
    if(NOT RES_TITLE OR NOT RES_VERSION)
        message(FATAL_ERROR "lumo_game_windows_resources(${target}): TITLE and VERSION are needed")
    endif()
    # A version resource holds four numbers: x.y.z is x,y,z,0.
    string(REPLACE "." ";" numbers ${RES_VERSION})
    list(LENGTH numbers count)
    if(count GREATER 4)
        message(FATAL_ERROR "lumo_game_windows_resources(${target}): VERSION ${RES_VERSION} has "
            "more than four numbers")
    endif()
    while(count LESS 4)
        list(APPEND numbers 0)
        math(EXPR count "${count} + 1")
    endwhile()
    string(REPLACE ";" "," LUMO_GAME_VERSION_NUMBERS "${numbers}")
    set(LUMO_GAME_VERSION ${RES_VERSION})
    set(LUMO_GAME_TITLE ${RES_TITLE})
    get_target_property(LUMO_GAME_INTERNAL_NAME ${target} OUTPUT_NAME)
    if(NOT LUMO_GAME_INTERNAL_NAME)
        set(LUMO_GAME_INTERNAL_NAME ${target})
    endif()
    set(LUMO_GAME_ICON_LINE "")
    if(RES_ICON)
        set(LUMO_GAME_ICON_LINE "1 ICON \"${RES_ICON}\"")
    endif()
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-dist/${target}.rc)
    configure_file(${LUMO_GAME_MODULE_DIR}/game.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    if(RES_ICON)
        set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${RES_ICON})
    endif()
endfunction()

# lumo_game_windows_zip(NAME [TARGET target] VERSION x.y.z FONT file.ttf README template
#     [DATA file...] [DEPENDS target...] [OUTPUT_DIRECTORY dir] [TITLE text] [SUMMARY text]):
# the target NAME_zip, built with all, which writes NAME-VERSION-windows-x86_64.zip into
# OUTPUT_DIRECTORY (default the current binary folder): one folder of that name holding the
# game's .exe (TARGET, default NAME) stripped, its DATA, the font with its licence and README.txt
# (README configured with @ONLY: LUMO_GAME_NAME, _TITLE, _SUMMARY, _VERSION, _FONT and
# _FONT_LICENSE, the file names in the zip, and the calling scope's variables).
function(lumo_game_windows_zip name)
    cmake_parse_arguments(ZIP "" "TARGET;VERSION;FONT;README;OUTPUT_DIRECTORY;TITLE;SUMMARY"
        "DATA;DEPENDS" ${ARGN})
    if(ZIP_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "lumo_game_windows_zip(${name}): unknown arguments "
            "${ZIP_UNPARSED_ARGUMENTS}")
    endif()
    foreach(needed VERSION FONT README)
        if(NOT ZIP_${needed})
            message(FATAL_ERROR "lumo_game_windows_zip(${name}): ${needed} is needed")
        endif()
    endforeach()
    if(NOT ZIP_TARGET)
        set(ZIP_TARGET ${name})
    endif()
    if(NOT ZIP_OUTPUT_DIRECTORY)
        set(ZIP_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    if(NOT EXISTS "${ZIP_FONT}")
        message(FATAL_ERROR "lumo_game_windows_zip(${name}): FONT ${ZIP_FONT} does not exist")
    endif()
    lumo_game_font_license(license "${ZIP_FONT}")
    if(NOT license)
        message(FATAL_ERROR "lumo_game_windows_zip(${name}): FONT ${ZIP_FONT} has no licence to "
            "go with it in the zip: none beside it (FAMILY-LICENSE.txt, OFL.txt, LICENSE.txt or "
            "LICENSE) and no Debian package's copyright")
    endif()
    # The font's licence under the family's name: LiberationSans-Regular.ttf gives
    # LiberationSans-LICENSE.txt.
    get_filename_component(font_stem "${ZIP_FONT}" NAME_WE)
    get_filename_component(LUMO_GAME_FONT "${ZIP_FONT}" NAME)
    string(REGEX REPLACE "-(Regular|Bold|Italic|BoldItalic)$" "" family "${font_stem}")
    set(LUMO_GAME_FONT_LICENSE ${family}-LICENSE.txt)
    set(LUMO_GAME_NAME ${name})
    set(LUMO_GAME_VERSION ${ZIP_VERSION})
    set(LUMO_GAME_TITLE ${ZIP_TITLE})
    set(LUMO_GAME_SUMMARY ${ZIP_SUMMARY})

    set(folder ${name}-${ZIP_VERSION}-windows-x86_64)
    set(zip ${ZIP_OUTPUT_DIRECTORY}/${folder}.zip)
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-zip)
    set(stage ${work}/${folder})
    # Windows' Notepad before 2018 shows a file of bare line feeds as one line.
    configure_file(${ZIP_README} ${work}/README.txt @ONLY NEWLINE_STYLE CRLF)
    add_custom_command(OUTPUT ${zip}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${zip}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${ZIP_TARGET}> ${ZIP_DATA} ${ZIP_FONT}
            ${work}/README.txt ${stage}
        # The zip's .exe goes without its symbols and debug sections: 40 % smaller for the
        # player, and the build folder keeps the full one for debugging.
        COMMAND ${LUMO_GAME_WINDOWS_STRIP} --strip-all ${stage}/$<TARGET_FILE_NAME:${ZIP_TARGET}>
        COMMAND ${CMAKE_COMMAND} -E copy ${license} ${stage}/${LUMO_GAME_FONT_LICENSE}
        COMMAND ${CMAKE_COMMAND} -E chdir ${work}
            ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${folder}
        DEPENDS ${ZIP_TARGET} ${ZIP_DATA} ${ZIP_DEPENDS} ${ZIP_FONT} ${license} ${work}/README.txt
        COMMENT "Packing ${folder}.zip"
        VERBATIM)
    add_custom_target(${name}_zip ALL DEPENDS ${zip})
    if(ZIP_DEPENDS)
        add_dependencies(${name}_zip ${ZIP_DEPENDS})
    endif()
endfunction()

# lumo_game_font_license(VAR font): the licence of a font: a file beside it, or the copyright of
# the Debian package it comes from (Liberation Sans: fonts-liberation2). Empty when none is found.
function(lumo_game_font_license var font)
    get_filename_component(dir "${font}" DIRECTORY)
    get_filename_component(stem "${font}" NAME_WE)
    string(REGEX REPLACE "-(Regular|Bold|Italic|BoldItalic)$" "" family "${stem}")
    foreach(candidate ${family}-LICENSE.txt OFL.txt LICENSE.txt LICENSE)
        if(EXISTS "${dir}/${candidate}")
            set(${var} "${dir}/${candidate}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    find_program(LUMO_DPKG_QUERY dpkg-query)
    if(LUMO_DPKG_QUERY)
        execute_process(COMMAND ${LUMO_DPKG_QUERY} -S "${font}" OUTPUT_VARIABLE owner
            ERROR_QUIET RESULT_VARIABLE failed)
        if(NOT failed AND owner MATCHES "^([^:, ]+)[:,]")
            set(copyright /usr/share/doc/${CMAKE_MATCH_1}/copyright)
            if(EXISTS ${copyright})
                set(${var} ${copyright} PARENT_SCOPE)
                return()
            endif()
        endif()
    endif()
    set(${var} "" PARENT_SCOPE)
endfunction()

# The zip's .exe is stripped by the toolchain's own strip.
find_program(LUMO_GAME_WINDOWS_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)
