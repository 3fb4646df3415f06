# libFuzzer programs: each tests/fuzz/<Name>.cpp is one executable <Name>, with its seed
# corpus in tests/fuzz/corpus/<Name>/. CTest replays the seeds and then fuzzes for a
# bounded number of runs; tools/fuzz.sh runs the same programs for as long as wanted.
# New inputs that the fuzzer finds go into the build tree, never into the sources.

set(FERROWIND_FUZZ_RUNS 20000 CACHE STRING "Fuzzing runs per program under CTest")
set(FERROWIND_FUZZ_MAX_LEN 4096 CACHE STRING "Largest input the fuzzer makes, in bytes")

file(GLOB FERROWIND_FUZZ_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp")

foreach(source IN LISTS FERROWIND_FUZZ_SOURCES)
    get_filename_component(fuzzer "${source}" NAME_WE)

    add_executable(${fuzzer} "${source}")
    ferrowind_use_shared_code(${fuzzer})
    target_include_directories(${fuzzer} PRIVATE "${CMAKE_SOURCE_DIR}")
    target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer)

    set(seeds "${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${fuzzer}")
    set(found "${CMAKE_BINARY_DIR}/fuzz-corpus/${fuzzer}")
    file(MAKE_DIRECTORY "${found}" "${CMAKE_BINARY_DIR}/fuzz-artifacts")

    # A fixed seed keeps a CI run repeatable; -timeout turns a hang into a failure.
    add_test(NAME Fuzz.${fuzzer}
        COMMAND ${fuzzer} -runs=${FERROWIND_FUZZ_RUNS} -max_len=${FERROWIND_FUZZ_MAX_LEN}
                -seed=1 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                "-artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-artifacts/${fuzzer}-"
                "${found}" "${seeds}")
endforeach()
