find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCH_PNG REQUIRED IMPORTED_TARGET libpng)
find_package(JPEG REQUIRED)
bandora_add_benchmark(graphics_bench LIBS kit_graphics PkgConfig::BENCH_PNG JPEG::JPEG)
