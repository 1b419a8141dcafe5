add_executable(image_decode_fuzz ${CMAKE_CURRENT_LIST_DIR}/image_decode_fuzz.cpp)
target_compile_options(image_decode_fuzz PRIVATE -fsanitize=fuzzer)
target_link_libraries(image_decode_fuzz PRIVATE kit_graphics -fsanitize=fuzzer)
