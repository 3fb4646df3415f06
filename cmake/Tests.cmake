# Two GoogleTest programs under CTest:
#   FerrowindTests      the plug-in's own classes, linked from the shared code library
#   FerrowindHostTests  the built Ferrowind.vst3 loaded from disk through JUCE's VST3
#                       hosting classes, as a host loads it; it does not link the
#                       plug-in's code, only a JUCE build of its own with hosting on.

find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE FERROWIND_TEST_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/tests/engine/*.cpp"
    "${CMAKE_SOURCE_DIR}/tests/presets/*.cpp"
    "${CMAKE_SOURCE_DIR}/tests/editor/*.cpp")

add_executable(FerrowindTests ${FERROWIND_TEST_SOURCES} "${CMAKE_SOURCE_DIR}/tests/TestMain.cpp")
ferrowind_use_shared_code(FerrowindTests)
target_include_directories(FerrowindTests PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(FerrowindTests PRIVATE GTest::gtest)
gtest_discover_tests(FerrowindTests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)

# JUCE once more, with VST3 hosting switched on, for the host tests only.
add_library(FerrowindHostJuce STATIC)
target_link_libraries(FerrowindHostJuce
    PRIVATE juce::juce_audio_processors juce::juce_gui_extra
    PUBLIC juce::juce_recommended_config_flags juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
target_compile_definitions(FerrowindHostJuce PUBLIC
    JUCE_PLUGINHOST_VST3=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_STANDALONE_APPLICATION=0)

file(GLOB_RECURSE FERROWIND_HOST_TEST_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/host/*.cpp")

add_executable(FerrowindHostTests ${FERROWIND_HOST_TEST_SOURCES} "${CMAKE_SOURCE_DIR}/tests/TestMain.cpp")
target_link_libraries(FerrowindHostTests PRIVATE FerrowindHostJuce GTest::gtest)
target_include_directories(FerrowindHostTests PRIVATE
    "${CMAKE_SOURCE_DIR}" $<TARGET_PROPERTY:FerrowindHostJuce,INCLUDE_DIRECTORIES>)
target_compile_definitions(FerrowindHostTests PRIVATE
    $<TARGET_PROPERTY:FerrowindHostJuce,COMPILE_DEFINITIONS>
    FERROWIND_VST3_PATH="$<GENEX_EVAL:$<TARGET_PROPERTY:Ferrowind_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
add_dependencies(FerrowindHostTests Ferrowind_VST3)
gtest_discover_tests(FerrowindHostTests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
