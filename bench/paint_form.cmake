bandora_add_benchmark(paint_form LIBS bandora_app kit_port)
target_compile_definitions(paint_form PRIVATE BANDORA_BENCH_BUNDLE_DIR="${BANDORA_BUNDLE_DIR}")
add_dependencies(paint_form bandora_theme)
