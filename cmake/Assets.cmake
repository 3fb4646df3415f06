# The seven pictures of the editor, compiled into the plug-in as the byte arrays of
# namespace ImageResources (identifiers are the file names with spaces and dots
# turned into underscores: "ta mockup 1 bg.png" is ta_mockup_1_bg_png). They are
# drawn by tools/assetgen and committed, so the build never runs the generator.

file(GLOB FERROWIND_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*.png")

juce_add_binary_data(FerrowindImages
    NAMESPACE ImageResources
    HEADER_NAME ImageResources.h
    SOURCES ${FERROWIND_ASSET_FILES})

# juceaide re-encodes only when its list of inputs changes; a redrawn picture must
# re-run the configure step, which rewrites that list.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FERROWIND_ASSET_FILES})

target_link_libraries(Ferrowind PRIVATE FerrowindImages)
