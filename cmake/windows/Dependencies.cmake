# The frame host's libraries in a Windows build, all static, so that a program is one .exe: the
# frame host's own build finds them in the prefix scripts/windows.sh cross-built them into, a
# game's build in the package's prefix (LumojumpConfig.cmake), each through the toolchain's root
# path.
find_package(SDL2 CONFIG REQUIRED)
find_package(Freetype REQUIRED)
# FreeType is built on the one zlib (scripts/windows.sh); a static library does not say so.
find_package(ZLIB REQUIRED)
set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
# The screenshots' PNG.
find_package(PNG REQUIRED)
# Under the name the native build's pkg-config gives it, so the folders need no second spelling.
if(NOT TARGET PkgConfig::SDL2)
    add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
    set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
endif()
