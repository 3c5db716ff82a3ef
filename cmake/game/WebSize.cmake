# What a page weighs on the way to a player (included by Web.cmake): the font cut to the text a
# game draws, the page's sizes written into index.html for its progress bar, and the copies of
# its larger files compressed ahead (NAME.gz, and NAME.br where Debian's brotli is installed)
# for servers that send them as they are (scripts/serve-page.py, nginx's gzip_static).
include_guard(GLOBAL)

find_program(LUMO_WEB_GZIP gzip REQUIRED)
find_program(LUMO_WEB_BROTLI brotli)
find_program(LUMO_WEB_FONT_SUBSET pyftsubset)
# The cut font is renamed through ttx (Debian's fonttools, as pyftsubset).
find_program(LUMO_WEB_TTX ttx)
if(NOT LUMO_WEB_BROTLI)
    message(STATUS "No brotli (Debian's brotli): pages get .gz copies only")
endif()
if(NOT LUMO_WEB_FONT_SUBSET)
    message(STATUS "No pyftsubset (Debian's fonttools): pages carry the whole font")
endif()

# lumo_page_font(VAR TARGET FONT): VAR is the font TARGET's page carries, FONT cut to the
# characters of ASCII, Latin-1 and the common punctuation beyond it, and DEPENDS (in VAR_TARGET)
# the target that makes it. The glyphs kept keep their outlines, their hinting instructions, the
# font's programs and device metrics: the page's FreeType has no auto-hinter, and the text must
# come out pixel for pixel as natively from the whole font. A missing glyph stays the whole
# font's box. Without pyftsubset, FONT itself. The native program keeps the system's font.
function(lumo_page_font var target font)
    set(${var}_TARGET "" PARENT_SCOPE)
    if(NOT LUMO_WEB_FONT_SUBSET OR NOT LUMO_WEB_TTX)
        set(${var} ${font} PARENT_SCOPE)
        return()
    endif()
    get_filename_component(name "${font}" NAME)
    set(cut ${CMAKE_CURRENT_BINARY_DIR}/${target}-font/${name})
    add_custom_command(
        OUTPUT ${cut}
        COMMAND ${LUMO_WEB_FONT_SUBSET} ${font} --output-file=${cut}.cut
            "--unicodes=U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201E,U+2022,U+2026,U+20AC"
            --notdef-outline --hinting "--name-IDs=*" "--name-languages=*" --name-legacy
            # FreeType alone reads the font, glyph by glyph: no shaping, no kerning.
            "--drop-tables+=GSUB,GPOS,GDEF,kern"
        # A cut font is a modified one: it goes under a name of its own (rename-font.cmake).
        COMMAND ${LUMO_WEB_TTX} -q -t name -o ${cut}.name.ttx ${cut}.cut
        COMMAND ${CMAKE_COMMAND} -DIN=${cut}.name.ttx -DOUT=${cut}.renamed.ttx
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web/rename-font.cmake
        COMMAND ${LUMO_WEB_TTX} -q -m ${cut}.cut -o ${cut} ${cut}.renamed.ttx
        DEPENDS ${font} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web/rename-font.cmake
        COMMENT "Cutting ${target}'s page font to the text it draws"
        VERBATIM)
    add_custom_target(${target}_page_font DEPENDS ${cut})
    set(${var} ${cut} PARENT_SCOPE)
    set(${var}_TARGET ${target}_page_font PARENT_SCOPE)
endfunction()

# lumo_page_files(TARGET DIR INDEX): writes DIR/index.html from INDEX (index.html configured, with
# @LUMO_PAGE_SIZES@ left in) once TARGET is linked, with the sizes of TARGET.wasm and .data, and
# the compressed copies of index.html, TARGET.js, .wasm and .data beside them; all that is the
# target TARGET_page_files.
function(lumo_page_files target dir index)
    set(outputs ${dir}/index.html)
    foreach(name index.html ${target}.js ${target}.wasm ${target}.data)
        list(APPEND outputs ${dir}/${name}.gz)
        if(LUMO_WEB_BROTLI)
            list(APPEND outputs ${dir}/${name}.br)
        endif()
    endforeach()
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${dir} -DPROGRAM=${target} -DINDEX=${index}
            -DGZIP=${LUMO_WEB_GZIP} -DBROTLI=${LUMO_WEB_BROTLI}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web/page-files.cmake
        # The target stands for its .js, .wasm and .data, which one link writes together.
        DEPENDS ${target} ${index} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web/page-files.cmake
        COMMENT "Writing ${target}'s index.html and compressing its page"
        VERBATIM)
    add_custom_target(${target}_page_files ALL DEPENDS ${outputs})
endfunction()
