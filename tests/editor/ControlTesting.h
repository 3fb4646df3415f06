/*
 * Rendering paints into a new ARGB software image of the component's size, so every check reads
 * plain pixels from memory. The comparison and ink-bounds helpers both work on exact 32-bit values
 * or alpha, with no tolerance; callers that expect resampling blur add their own. The mouse
 * helpers build a left-button event whose target and originator are both the component, and feed
 * it straight to the component's handlers without going through the desktop.
 */
#pragma once

// Helpers for the picture-control tests: render a component into an image (and, when
// FERROWIND_RENDER_DIR names a folder, save it there as a PNG for a look by eye),
// compare pictures, and hand a component a mouse event.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace ControlTesting
{
inline juce::Image render (juce::Component& component, const juce::String& pngName = {})
{
    // The true argument clears the image to transparent, so anything the component leaves
    // unpainted reads as alpha 0.
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());
    {
        // The inner block closes the graphics context before the image is written out or returned.
        juce::Graphics g (image);
        // Passing false keeps the component's own alpha applied while painting.
        component.paintEntireComponent (g, false);
    }

    if (const auto* folder = std::getenv ("FERROWIND_RENDER_DIR"); folder != nullptr && pngName.isNotEmpty())
    {
        const auto file = juce::File (folder).getChildFile (pngName + ".png");
        // JUCE's FileOutputStream appends to an existing file, so the old PNG is removed first or
        // a rerun would leave its bytes ahead of the new ones.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    return image;
}

// Pixel (x, y) of a is compared with the pixel offset so that the area's top-left corner meets
// originInB; for example, area {0, 8100, 300, 300} with origin {0, 0} compares strip row 8100 with
// row 0 of b. It stops at the first difference, and an empty area gives true.
inline bool samePixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> areaOfA,
                        juce::Point<int> originInB = {})
{
    for (int y = areaOfA.getY(); y < areaOfA.getBottom(); ++y)
        for (int x = areaOfA.getX(); x < areaOfA.getRight(); ++x)
            if (a.getPixelAt (x, y).getARGB()
                != b.getPixelAt (x - areaOfA.getX() + originInB.x, y - areaOfA.getY() + originInB.y).getARGB())
                return false;

    return true;
}

inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Images of different sizes count as different without any pixel being read.
    return a.getBounds() == b.getBounds() && samePixels (a, b, a.getBounds());
}

// The smallest rectangle holding every pixel of the region that is not fully transparent.
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> region)
{
    // An empty result means that every pixel of the region is fully transparent.
    juce::Rectangle<int> bounds;

    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });

    return bounds;
}

inline juce::Rectangle<int> inkBounds (const juce::Image& image) { return inkBounds (image, image.getBounds()); }

inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                    juce::Point<float> mouseDownPosition, bool wasDragged)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             mouseDownPosition,
             now,
             1,
             wasDragged };
}

inline void click (juce::Component& component, juce::Point<float> position)
{
    // Down and up happen at the same point and are not marked as dragged, which makes a plain
    // click.
    const auto event = mouseEvent (component, position, position, false);
    // The handlers are called directly, with no hit test, so the component need not be on a
    // screen.
    component.mouseDown (event);
    component.mouseUp (event);
}
} // namespace ControlTesting
