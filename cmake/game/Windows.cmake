# lumo_add_game for Windows: NAME.exe, started from Explorer without a console window, its data
# beside it. Called from lumo_add_game, whose ARG_* it reads.
include_guard(GLOBAL)

function(lumo_game_windows name)
    lumo_game_data_beside(${name} ${ARG_OUTPUT_DIRECTORY})
    # The WIN32 subsystem; main is renamed and called by the package's entry point, which first
    # hands it the command line as UTF-8 and reaches the console it was started from.
    if(TARGET lumo_windows_entry)
        set(entry lumo_windows_entry)
    else()
        set(entry Lumojump::windows_entry)
    endif()
    set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON)
    target_compile_definitions(${name} PRIVATE main=lumo_main)
    target_link_libraries(${name} PRIVATE ${entry})
endfunction()
