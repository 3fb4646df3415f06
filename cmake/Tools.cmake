# Developer tools built from tools/: each subfolder with a CMakeLists.txt is one tool.

file(GLOB FERROWIND_TOOL_DIRS LIST_DIRECTORIES true "${CMAKE_SOURCE_DIR}/tools/*")

foreach(tool_dir IN LISTS FERROWIND_TOOL_DIRS)
    if(EXISTS "${tool_dir}/CMakeLists.txt")
        add_subdirectory("${tool_dir}")
    endif()
endforeach()
