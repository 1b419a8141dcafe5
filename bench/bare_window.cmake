# The comparison program of the desktop measurements (see desktop_compare.py): SDL2, Cairo, fontconfig,
# FreeType, libpng and libjpeg alone, drawing the theme's own pictures.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BARE_LIBS REQUIRED IMPORTED_TARGET sdl2 cairo fontconfig freetype2 libpng)
find_package(JPEG REQUIRED)
add_executable(bare_window bare_window.cpp)
target_link_libraries(bare_window PRIVATE PkgConfig::BARE_LIBS JPEG::JPEG)
target_compile_definitions(bare_window PRIVATE BARE_WINDOW_IMAGE_DIR="${CMAKE_BINARY_DIR}/theme-images")
add_dependencies(bare_window bandora_theme)
