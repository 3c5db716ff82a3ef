# The frame host's package built for Windows, beside what cmake/Package.cmake installs for every
# platform: the entry point every program links, the toolchain file a game configures with, the
# Wine wrapper its build runs its own programs with, and the static libraries the frame host is
# built on (from LUMO_WINDOWS_DEPS, scripts/windows.sh), with their licences. All of it goes to
# the component Development, as the rest of the package.

# An object library: the C run-time's main asks for WinMain only after every archive.
set_target_properties(lumo_windows_entry PROPERTIES EXPORT_NAME windows_entry)
add_library(Lumojump::windows_entry ALIAS lumo_windows_entry)
install(TARGETS lumo_windows_entry EXPORT LumojumpTargets
    OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/lumojump COMPONENT Development)

# The toolchain finds the prefix from where it lies; the wrapper is told its Wine prefix.
set(WINEPREFIX "")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/package/wine-run.sh
    @ONLY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/Toolchain.cmake ${CMAKE_CURRENT_LIST_DIR}/Dependencies.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumojump COMPONENT Development)
install(PROGRAMS ${CMAKE_BINARY_DIR}/package/wine-run.sh
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumojump
    COMPONENT Development)

# The dependencies, but GoogleTest (the tests' own) and the files that name the folder they were
# built in (pkg-config's, the -config scripts, FreeType's and libpng's CMake files: found through
# CMake's own modules instead).
set(deps ${LUMO_WINDOWS_DEPS})
install(DIRECTORY ${deps}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development
    PATTERN gtest EXCLUDE PATTERN gmock EXCLUDE)
install(FILES ${deps}/lib/libSDL2.a ${deps}/lib/libSDL2main.a ${deps}/lib/libfreetype.a
    ${deps}/lib/libpng16.a ${deps}/lib/libpng.a ${deps}/lib/libz.a
    DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
install(DIRECTORY ${deps}/lib/cmake/SDL2 DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake
    COMPONENT Development)
install(DIRECTORY ${deps}/share/doc/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc
    COMPONENT Development)
