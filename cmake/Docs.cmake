# The API reference (docs/api/Doxyfile.in): Doxygen over the headers Package.cmake installs
# (the global property LUMO_INSTALLED_HEADERS), written to BUILD/docs/html by the target docs.
# A public name without documentation fails the target; the test api_reference builds it.
find_program(LUMO_DOXYGEN doxygen)
if(NOT LUMO_DOXYGEN)
    message(STATUS "doxygen not found: no docs target")
    return()
endif()
get_property(LUMO_DOCS_HEADERS GLOBAL PROPERTY LUMO_INSTALLED_HEADERS)
list(SORT LUMO_DOCS_HEADERS)
set(LUMO_DOCS_INPUT "")
foreach(header IN LISTS LUMO_DOCS_HEADERS)
    string(APPEND LUMO_DOCS_INPUT " \\\n    \"${header}\"")
endforeach()
set(LUMO_DOCS_DIR ${CMAKE_BINARY_DIR}/docs)
configure_file(${PROJECT_SOURCE_DIR}/docs/api/Doxyfile.in ${LUMO_DOCS_DIR}/Doxyfile @ONLY)
add_custom_target(docs
    COMMAND ${LUMO_DOXYGEN} ${LUMO_DOCS_DIR}/Doxyfile
    DEPENDS ${LUMO_DOCS_HEADERS} ${LUMO_DOCS_DIR}/Doxyfile
    WORKING_DIRECTORY ${LUMO_DOCS_DIR}
    COMMENT "Writing the API reference into ${LUMO_DOCS_DIR}/html"
    VERBATIM)
