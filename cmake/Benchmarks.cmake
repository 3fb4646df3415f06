# Google Benchmark programs: speed targets of the DSP stages and of the whole chain.

find_package(benchmark REQUIRED)

file(GLOB_RECURSE FERROWIND_BENCHMARK_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/benchmarks/*.cpp")

if(FERROWIND_BENCHMARK_SOURCES)
    add_executable(FerrowindBenchmarks ${FERROWIND_BENCHMARK_SOURCES})
    ferrowind_use_shared_code(FerrowindBenchmarks)
    target_include_directories(FerrowindBenchmarks PRIVATE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(FerrowindBenchmarks PRIVATE benchmark::benchmark benchmark::benchmark_main)
endif()
