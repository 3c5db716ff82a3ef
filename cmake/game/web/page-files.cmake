# Writes a linked page's index.html, with the sizes of its module and data for the progress bar
# (a server's Content-Length is that of a compressed copy, if it sends one), and the compressed
# copies of its larger files: NAME.gz (gzip -9n: the same bytes every build) and, with BROTLI,
# NAME.br; without it an older .br goes, so that no copy is ever of an older build.
#   cmake -DPAGE_DIR=DIR -DPROGRAM=NAME -DINDEX=index.html.in -DGZIP=gzip [-DBROTLI=brotli]
#         -P page-files.cmake
cmake_minimum_required(VERSION 3.20)
foreach(part wasm data)
    if(NOT EXISTS "${PAGE_DIR}/${PROGRAM}.${part}")
        message(FATAL_ERROR "page-files: ${PAGE_DIR}/${PROGRAM}.${part} is missing")
    endif()
    file(SIZE "${PAGE_DIR}/${PROGRAM}.${part}" ${part})
endforeach()
file(READ "${INDEX}" html)
string(FIND "${html}" "@LUMO_PAGE_SIZES@" at)
if(at LESS 0)
    message(FATAL_ERROR "page-files: ${INDEX} has no @LUMO_PAGE_SIZES@ for the page's sizes")
endif()
string(REPLACE "@LUMO_PAGE_SIZES@" "{ wasm: ${wasm}, data: ${data} }" html "${html}")
file(WRITE "${PAGE_DIR}/index.html" "${html}")

foreach(name index.html ${PROGRAM}.js ${PROGRAM}.wasm ${PROGRAM}.data)
    set(file "${PAGE_DIR}/${name}")
    execute_process(COMMAND "${GZIP}" -9nc "${file}" OUTPUT_FILE "${file}.gz"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "page-files: gzip ${file}: ${failed}")
    endif()
    if(BROTLI)
        execute_process(COMMAND "${BROTLI}" -f -q 11 -o "${file}.br" "${file}"
            RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "page-files: brotli ${file}: ${failed}")
        endif()
    else()
        file(REMOVE "${file}.br")
    endif()
endforeach()
