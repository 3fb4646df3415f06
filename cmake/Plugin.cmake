# The plug-in. juce_add_plugin makes two targets:
#   Ferrowind       a static library with JUCE's modules and every source of the plug-in
#   Ferrowind_VST3  the Ferrowind.vst3 bundle, a thin format wrapper around that library
# The tests and benchmarks link the same static library, so JUCE compiles once.

if(WIN32)
    set(FERROWIND_FORMATS AAX VST3)
else()
    set(FERROWIND_FORMATS VST3) # there is no AAX SDK nor AAX host on Linux
endif()

juce_add_plugin(Ferrowind
    PRODUCT_NAME "Ferrowind"
    COMPANY_NAME "Cobalt Wicket"
    PLUGIN_MANUFACTURER_CODE Cbwk
    PLUGIN_CODE Frwd
    VERSION 1.0.0
    FORMATS ${FERROWIND_FORMATS}
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx Distortion Dynamics
    AAX_IDENTIFIER com.CobaltWicket.Ferrowind
    AAX_CATEGORY 0x2042 # dynamics | harmonic | effect
    COPY_PLUGIN_AFTER_BUILD FALSE)

file(GLOB_RECURSE FERROWIND_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/engine/*.cpp" "${CMAKE_SOURCE_DIR}/engine/*.h"
    "${CMAKE_SOURCE_DIR}/presets/*.cpp" "${CMAKE_SOURCE_DIR}/presets/*.h"
    "${CMAKE_SOURCE_DIR}/editor/*.cpp" "${CMAKE_SOURCE_DIR}/editor/*.h")

target_sources(Ferrowind PRIVATE ${FERROWIND_SOURCES})
target_include_directories(Ferrowind PRIVATE "${CMAKE_SOURCE_DIR}")

target_compile_definitions(Ferrowind PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

target_link_libraries(Ferrowind
    PRIVATE
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

if(EXISTS "${CMAKE_SOURCE_DIR}/cmake/Assets.cmake")
    include("${CMAKE_SOURCE_DIR}/cmake/Assets.cmake")
endif()

# Gives a test, benchmark or tool executable the plug-in's code and JUCE without
# compiling JUCE again: link the static library, and see its headers and
# configuration macros exactly as the library was built with them.
function(ferrowind_use_shared_code target)
    target_link_libraries(${target} PRIVATE Ferrowind)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Ferrowind,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Ferrowind,COMPILE_DEFINITIONS>)
endfunction()

# In a sanitizer build the sanitizer runtime lives in the executable that loads the
# bundle (a test host), as it does for any instrumented shared library, so the bundle
# may leave the runtime's symbols undefined.
if(FERROWIND_SANITIZE OR FERROWIND_FUZZ)
    target_link_options(Ferrowind_VST3 PRIVATE "-Wl,-z,undefs")
endif()
