# lumo_form_definitions(target file.dfm ...): compiles form-definition text files into target.
#
# For each Name.dfm the header "Name.dfm.h" is generated (include it by that name from the
# target's sources); it defines
#   inline constexpr char NameDfm[]      the text of the file
#   inline constexpr char NameDfmName[]  "Name.dfm", the name that read errors report
# which a form class hands to its TClassInfo (FormDefinition, FormDefinitionName). The header is
# made again whenever the .dfm file changes.
#
# The same file, run with cmake -P and LUMO_DFM_INPUT set, writes one header.

if(DEFINED LUMO_DFM_INPUT)
    file(READ "${LUMO_DFM_INPUT}" hex HEX)
    string(REGEX MATCHALL ".." bytes "${hex}")
    list(FIND bytes "00" nul)
    if(NOT nul EQUAL -1)
        message(FATAL_ERROR "${LUMO_DFM_NAME}: a form definition is text, but byte ${nul} is NUL")
    endif()
    # Hex escapes keep every byte exact, whatever the code page of the text; 32 bytes a line.
    string(LENGTH "${hex}" length)
    set(escaped "")
    set(offset 0)
    while(offset LESS length)
        string(SUBSTRING "${hex}" ${offset} 64 chunk)
        string(REGEX REPLACE "(..)" "\\\\x\\1" chunk "${chunk}")
        string(APPEND escaped "\n    \"${chunk}\"")
        math(EXPR offset "${offset} + 64")
    endwhile()
    if(escaped STREQUAL "")
        set(escaped "\n    \"\"")
    endif()
    file(WRITE "${LUMO_DFM_OUTPUT}"
         "#pragma once\n"
         "// Made from ${LUMO_DFM_NAME} by lumo_form_definitions; edit the .dfm file instead.\n"
         "inline constexpr char ${LUMO_DFM_SYMBOL}[] =${escaped};\n"
         "inline constexpr char ${LUMO_DFM_SYMBOL}Name[] = \"${LUMO_DFM_NAME}\";\n")
    return()
endif()

set(LUMO_FORM_DEFINITIONS_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(lumo_form_definitions target)
    set(outdir "${CMAKE_CURRENT_BINARY_DIR}/formdefs/${target}")
    foreach(file IN LISTS ARGN)
        get_filename_component(input "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        get_filename_component(name "${file}" NAME)
        get_filename_component(stem "${file}" NAME_WE)
        string(MAKE_C_IDENTIFIER "${stem}" symbol)
        set(header "${outdir}/${name}.h")
        add_custom_command(OUTPUT "${header}"
            COMMAND "${CMAKE_COMMAND}" "-DLUMO_DFM_INPUT=${input}" "-DLUMO_DFM_OUTPUT=${header}"
                    "-DLUMO_DFM_NAME=${name}" "-DLUMO_DFM_SYMBOL=${symbol}Dfm"
                    -P "${LUMO_FORM_DEFINITIONS_SCRIPT}"
            DEPENDS "${input}" "${LUMO_FORM_DEFINITIONS_SCRIPT}"
            COMMENT "Compiling form definition ${name}"
            VERBATIM)
        target_sources(${target} PRIVATE "${header}")
    endforeach()
    target_include_directories(${target} PRIVATE "${outdir}")
endfunction()
