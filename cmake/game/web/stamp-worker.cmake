# Writes the service worker into the page folder from its template (sw.js): the page's files and a
# version made from their contents, so that every build that changes a file is a new worker with a
# cache of its own, named after the program. Anything else in the folder is removed.
#   cmake -DPAGE_DIR=DIR -DTEMPLATE=sw.js -DPROGRAM=NAME -DFILES=a,b,c -P stamp-worker.cmake
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" files "${FILES}")
set(sums "")
set(names "")
foreach(name IN LISTS files)
    file(SHA256 "${PAGE_DIR}/${name}" sum)
    string(APPEND sums "${name} ${sum}\n")
    if(names)
        string(APPEND names ", ")
    endif()
    string(APPEND names "'${name}'")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING "${version}" 0 16 LUMO_PAGE_VERSION)
set(LUMO_PAGE_FILES "${names}")
set(LUMO_PAGE_PROGRAM "${PROGRAM}")
configure_file("${TEMPLATE}" "${PAGE_DIR}/sw.js" @ONLY)

# The folder holds the page and nothing else: what an older build left there goes. The
# compressed copies of the page's files (NAME.gz, NAME.br) stay, out of the worker's list: a
# server sends one of them in the file's place, and the worker keeps what the browser made of it.
file(GLOB present RELATIVE "${PAGE_DIR}" "${PAGE_DIR}/*")
foreach(name IN LISTS present)
    string(REGEX REPLACE "\\.(gz|br)$" "" copied "${name}")
    if(NOT name IN_LIST files AND NOT copied IN_LIST files AND NOT name STREQUAL "sw.js")
        file(REMOVE_RECURSE "${PAGE_DIR}/${name}")
    endif()
endforeach()
