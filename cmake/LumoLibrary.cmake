# One place for the warnings: every target of the project goes through lumo_target_options.
function(lumo_target_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion
        -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
    if(LUMO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# lumo_library(name SOURCES a.cpp ... DEPS lib ...): one folder, one library.
function(lumo_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    if(ARG_SOURCES)
        add_library(${name} STATIC ${ARG_SOURCES})
        target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
            $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/lumojump>)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
        lumo_target_options(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
            $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/lumojump>)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# lumo_test(name SOURCES a.cpp ... DEPS lib ...): a GoogleTest program linked to what it tests.
# A name in LUMO_TESTS_LEFT_OUT (tests/CMakeLists.txt says why) is neither built nor run; the
# target stays, so that its folder's further settings still apply.
function(lumo_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(name IN_LIST LUMO_TESTS_LEFT_OUT)
        add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
        return()
    endif()
    # PrivateHome.cpp: the program, and all it starts, gets a home and data folders of its own.
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/PrivateHome.cpp)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    lumo_target_options(${name})
    # A test that hangs (say, a window manager that never maps a window) fails after five
    # minutes instead of holding up the whole run.
    # Listing a program's tests is bounded too, but not by the default five seconds: under Wine
    # on a busy machine a listing that printed everything may take longer to end.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT 300)
endfunction()

# lumo_script_test(name COMMAND program args...): a test that is a command rather than a
# GoogleTest program (a shell script, node's test runner, a build). It runs with a home and data
# folders of its own (tests/support/private-home.sh), as every lumo_test program does.
function(lumo_script_test name)
    cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
    add_test(NAME ${name}
        COMMAND sh ${PROJECT_SOURCE_DIR}/tests/support/private-home.sh ${ARG_COMMAND})
endfunction()
