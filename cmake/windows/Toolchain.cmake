# Cross build for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which std::thread
# needs), used by scripts/windows.sh for the dependencies and the game alike, and installed with
# the frame host's Windows package for a game's build.
#
# LUMO_WINDOWS_DEPS: the prefix the dependencies are installed in (SDL2, FreeType, libpng, zlib,
# GoogleTest, all static). LUMO_WINE_RUN: the Wine wrapper that runs the build's own programs
# (the art generator, the example's image painter, ctest's test programs).
#
# Installed (PREFIX/lib/cmake/Lumojump/Toolchain.cmake, beside LumojumpConfig.cmake) both default
# to the package's own: the dependencies are in PREFIX, and the wrapper installed beside this file
# runs the programs in the Wine prefix LUMO_WINEPREFIX (default: wine/ in the build folder, made
# on first use).
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/LumojumpConfig.cmake)
    get_filename_component(lumo_package_prefix ${CMAKE_CURRENT_LIST_DIR}/../../.. ABSOLUTE)
    if(NOT LUMO_WINDOWS_DEPS)
        set(LUMO_WINDOWS_DEPS ${lumo_package_prefix})
    endif()
    if(NOT LUMO_WINE_RUN)
        set(LUMO_WINEPREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH
            "The Wine prefix the build's programs run in (made on first use)")
        set(LUMO_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh --prefix ${LUMO_WINEPREFIX})
    endif()
endif()

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LUMO_WINDOWS_DEPS LUMO_WINE_RUN)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${LUMO_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -O2, as the native build: at -O3 GCC 12 warns of overlapping copies inside std::string that
# cannot happen (its bug 105329), and warnings are errors in CI.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")

# Every program carries its C and C++ run-time and winpthread inside: nothing to copy beside it,
# and the build-time programs run under Wine as they are.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
if(LUMO_WINE_RUN)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMO_WINE_RUN})
endif()
