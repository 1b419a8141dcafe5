# The comparison program of the desktop measurements: SDL2 and Cairo alone (see desktop_compare.py).
find_package(PkgConfig REQUIRED)
pkg_check_modules(BARE_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(BARE_CAIRO REQUIRED IMPORTED_TARGET cairo)
add_executable(bare_window bare_window.cpp)
target_link_libraries(bare_window PRIVATE PkgConfig::BARE_SDL2 PkgConfig::BARE_CAIRO)
