# bandora_add_library(name SOURCES ... DEPS ...): one layer's library, include root at the repository root.
function(bandora_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${BANDORA_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# bandora_add_test(name [LIBS ...] [SOURCES ...]): builds name.cpp (plus SOURCES) into a test
# binary; every case runs in its own process because the kit keeps process-wide state.
function(bandora_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${name}.cpp ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE bandora_test_support ${ARG_LIBS})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "BANDORA_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
endfunction()

# bandora_add_benchmark(name LIBS ...): name.cpp linked with Google Benchmark's main.
function(bandora_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${name}.cpp ${BANDORA_ROOT}/bench/BuildContext.cpp ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark_main ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE BANDORA_BENCH_BUILD_TYPE="$<IF:$<CONFIG:>,none,$<CONFIG>>")
endfunction()
