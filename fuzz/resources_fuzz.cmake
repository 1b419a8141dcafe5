add_executable(resources_fuzz ${CMAKE_CURRENT_LIST_DIR}/resources_fuzz.cpp)
target_compile_options(resources_fuzz PRIVATE -fsanitize=fuzzer)
target_link_libraries(resources_fuzz PRIVATE bandora_resources -fsanitize=fuzzer)
