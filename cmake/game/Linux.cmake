# lumo_add_game on Linux: the executable with its data beside it, the install rules a desktop
# expects and a Debian package target. Called from lumo_add_game, whose ARG_* it reads.
include_guard(GLOBAL)
include(GNUInstallDirs)

function(lumo_game_linux name)
    lumo_game_data_beside(${name} ${ARG_OUTPUT_DIRECTORY})
    set(dist ${CMAKE_CURRENT_BINARY_DIR}/${name}-dist)
    set(component COMPONENT ${ARG_COMPONENT})
    # A game of a project inside another (an example in the frame host's tree) is installed only
    # when its component is asked for by name.
    if(NOT PROJECT_IS_TOP_LEVEL)
        list(APPEND component EXCLUDE_FROM_ALL)
    endif()

    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} ${component})
    # The host finds its files in share/NAME beside bin/ (the program's DataFolderName).
    if(ARG_DATA)
        install(FILES ${ARG_DATA} DESTINATION ${CMAKE_INSTALL_DATADIR}/${name} ${component})
    endif()

    # The desktop entry and the AppStream metainfo, named by the app id as desktops look them up.
    set(LUMO_GAME_NAME ${name})
    set(LUMO_GAME_TITLE ${ARG_TITLE})
    set(LUMO_GAME_APP_ID ${ARG_APP_ID})
    set(LUMO_GAME_SUMMARY ${ARG_SUMMARY})
    set(LUMO_GAME_VERSION ${ARG_VERSION})
    # Menus and software centres show the summary as a line of its own: capitalised.
    string(SUBSTRING "${ARG_SUMMARY}" 0 1 first)
    string(SUBSTRING "${ARG_SUMMARY}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    set(LUMO_GAME_SUMMARY_LINE "${first}${rest}")
    set(LUMO_GAME_DESCRIPTION "${ARG_DESCRIPTION}")
    if(NOT LUMO_GAME_DESCRIPTION)
        set(LUMO_GAME_DESCRIPTION "${ARG_TITLE}: ${ARG_SUMMARY}.")
    endif()
    # A release is listed only with its date, which the metainfo requires.
    set(LUMO_GAME_RELEASES "")
    if(ARG_RELEASE_DATE)
        string(CONCAT LUMO_GAME_RELEASES "  <releases>\n"
            "    <release version=\"${ARG_VERSION}\" date=\"${ARG_RELEASE_DATE}\"/>\n"
            "  </releases>\n")
    endif()
    set(LUMO_GAME_ICON_LINE "")
    if(ARG_ICON)
        set(LUMO_GAME_ICON_LINE "Icon=${ARG_APP_ID}")
    endif()
    configure_file(${LUMO_GAME_MODULE_DIR}/game.desktop.in ${dist}/${ARG_APP_ID}.desktop @ONLY)
    configure_file(${LUMO_GAME_MODULE_DIR}/game.metainfo.xml.in
        ${dist}/${ARG_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${dist}/${ARG_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        ${component})
    install(FILES ${dist}/${ARG_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        ${component})

    # The icons in the sizes an icon theme asks for, made from the window's icon.
    if(ARG_ICON)
        set(sizes 16 24 32 48 64 128 256)
        set(icons "")
        foreach(size IN LISTS sizes)
            list(APPEND icons ${dist}/icons/${name}-${size}.png)
        endforeach()
        lumo_game_tool(make_icons icons)
        add_custom_command(OUTPUT ${icons}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}/icons
            COMMAND ${make_icons} ${ARG_ICON} ${dist}/icons ${name} ${sizes}
            DEPENDS ${ARG_ICON} ${ARG_DEPENDS}
            COMMENT "Making ${name}'s desktop icons"
            VERBATIM)
        add_custom_target(${name}_icons ALL DEPENDS ${icons})
        foreach(size IN LISTS sizes)
            install(FILES ${dist}/icons/${name}-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${ARG_APP_ID}.png ${component})
        endforeach()
    endif()

    # The man page from --help and --version, so the options are written once.
    find_program(LUMO_HELP2MAN help2man)
    find_program(LUMO_GZIP gzip)
    if(LUMO_HELP2MAN AND LUMO_GZIP)
        set(man ${dist}/${name}.6)
        add_custom_command(OUTPUT ${man}.gz
            COMMAND ${LUMO_HELP2MAN} --no-info --section=6 --no-discard-stderr
                "--name=${ARG_SUMMARY}" --output=${man}
                "sh '${LUMO_GAME_MODULE_DIR}/man-help.sh' '$<TARGET_FILE:${name}>'"
            COMMAND ${LUMO_GZIP} -9nf ${man}
            DEPENDS ${name} ${LUMO_GAME_MODULE_DIR}/man-help.sh
            COMMENT "Writing ${name}'s man page from --help"
            VERBATIM)
        add_custom_target(${name}_man ALL DEPENDS ${man}.gz)
        install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 ${component})
    else()
        message(STATUS "${name}: help2man or gzip not found, no man page")
    endif()

    # The Debian package of this game's component alone: `cmake --build . --target NAME_deb`.
    set(LUMO_GAME_BINARY_DIR ${CMAKE_BINARY_DIR})
    set(LUMO_GAME_PROJECT ${PROJECT_NAME})
    set(LUMO_GAME_COMPONENT ${ARG_COMPONENT})
    set(LUMO_GAME_MAINTAINER ${ARG_MAINTAINER})
    set(LUMO_GAME_GENERATOR ${CMAKE_GENERATOR})
    configure_file(${LUMO_GAME_MODULE_DIR}/CPackGame.cmake.in ${dist}/CPackConfig.cmake @ONLY)
    add_custom_target(${name}_deb
        COMMAND ${CMAKE_CPACK_COMMAND} --config ${dist}/CPackConfig.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        COMMENT "Packing ${name} as a Debian package"
        VERBATIM)
    # cpack installs the component: everything it holds is built first.
    add_dependencies(${name}_deb ${name} ${name}_data)
    foreach(part IN ITEMS icons man)
        if(TARGET ${name}_${part})
            add_dependencies(${name}_deb ${name}_${part})
        endif()
    endforeach()
endfunction()
