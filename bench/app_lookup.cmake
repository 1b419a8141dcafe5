bandora_add_benchmark(app_lookup LIBS bandora_app kit_port)
target_compile_definitions(app_lookup PRIVATE BANDORA_BENCH_BUNDLE_DIR="${BANDORA_BUNDLE_DIR}")
add_dependencies(app_lookup bandora_theme)
