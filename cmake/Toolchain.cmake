# Compiler settings shared by every target: C++17, ccache when present, and a
# default build type so that a bare `cmake -B build` gives an optimised plug-in.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# Sanitizer builds of the whole tree: -DFERROWIND_SANITIZE=address,undefined or thread.
set(FERROWIND_SANITIZE "" CACHE STRING "Comma-separated -fsanitize= list for every target")
if(FERROWIND_SANITIZE)
    add_compile_options(-fsanitize=${FERROWIND_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${FERROWIND_SANITIZE})
endif()

# libFuzzer build (clang only): every target gets the fuzzer's coverage hooks, and the
# fuzz programs in tests/fuzz link the fuzzer's own main (cmake/Fuzz.cmake). Combine
# with FERROWIND_SANITIZE=address,undefined so that a fault stops the run at its cause.
option(FERROWIND_FUZZ "Build the libFuzzer programs of tests/fuzz (needs clang)" OFF)
if(FERROWIND_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "FERROWIND_FUZZ needs clang (for example CXX=clang++-14)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
