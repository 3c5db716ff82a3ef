# The API reference (docs/api/Doxyfile.in): Doxygen over the headers Package.cmake installs
# (the global property LUMO_INSTALLED_HEADERS), with the guide as its main page, the first game
# page and the form properties page generated from the published tables (docs/tools). Written to
# BUILD/docs/html by the target docs, which `all` builds when doxygen is found (again only when
# an input changed), and installed with the Development component into
# share/doc/lumojump-dev/html. A public name without documentation is a warning; the test
# api_reference fails on any warning (target docs_check), and so does the docs target itself
# with warnings as errors (LUMO_WERROR).
add_subdirectory(${PROJECT_SOURCE_DIR}/docs/tools ${CMAKE_BINARY_DIR}/docs/tools)
find_program(LUMO_DOXYGEN doxygen)
if(NOT LUMO_DOXYGEN)
    message(STATUS "doxygen not found: no docs target, no installed API reference")
    return()
endif()
get_property(LUMO_DOCS_HEADERS GLOBAL PROPERTY LUMO_INSTALLED_HEADERS)
list(SORT LUMO_DOCS_HEADERS)
set(LUMO_DOCS_PAGES ${PROJECT_SOURCE_DIR}/docs/frame-host.md ${PROJECT_SOURCE_DIR}/docs/first-game.md
    ${LUMO_FORM_PROPERTIES_PAGE})
set(LUMO_DOCS_INPUT "")
foreach(file IN LISTS LUMO_DOCS_PAGES LUMO_DOCS_HEADERS)
    string(APPEND LUMO_DOCS_INPUT " \\\n    \"${file}\"")
endforeach()
set(LUMO_DOCS_MAINPAGE ${PROJECT_SOURCE_DIR}/docs/frame-host.md)

# lumo_doxyfile(DIR WARN_AS_ERROR): DIR/Doxyfile, writing DIR/html.
function(lumo_doxyfile dir warn)
    set(LUMO_DOCS_DIR ${dir})
    set(LUMO_DOCS_WARN_AS_ERROR ${warn})
    configure_file(${PROJECT_SOURCE_DIR}/docs/api/Doxyfile.in ${dir}/Doxyfile @ONLY)
endfunction()
if(LUMO_WERROR)
    lumo_doxyfile(${CMAKE_BINARY_DIR}/docs FAIL_ON_WARNINGS)
else()
    lumo_doxyfile(${CMAKE_BINARY_DIR}/docs NO)
endif()
lumo_doxyfile(${CMAKE_BINARY_DIR}/docs-check FAIL_ON_WARNINGS)

set(LUMO_DOCS_STAMP ${CMAKE_BINARY_DIR}/docs/html/index.html)
add_custom_command(OUTPUT ${LUMO_DOCS_STAMP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/docs/html
    COMMAND ${LUMO_DOXYGEN} ${CMAKE_BINARY_DIR}/docs/Doxyfile
    DEPENDS ${LUMO_DOCS_HEADERS} ${LUMO_DOCS_PAGES} ${CMAKE_BINARY_DIR}/docs/Doxyfile
        lumo_form_properties_page
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/docs
    COMMENT "Writing the API reference into ${CMAKE_BINARY_DIR}/docs/html"
    VERBATIM)
add_custom_target(docs ALL DEPENDS ${LUMO_DOCS_STAMP})
# Every time it is asked for, with every warning an error: what the test api_reference runs.
add_custom_target(docs_check
    COMMAND ${LUMO_DOXYGEN} ${CMAKE_BINARY_DIR}/docs-check/Doxyfile
    DEPENDS lumo_form_properties_page
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/docs-check
    COMMENT "Checking the API reference: every public name documented"
    VERBATIM)
# Beside the game's own documents (share/doc/lumojump) but apart from them: a player's package
# carries none of it.
install(DIRECTORY ${CMAKE_BINARY_DIR}/docs/html/
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME}-dev/html COMPONENT Development)
