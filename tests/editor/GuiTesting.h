#pragma once

// Helpers for the tests of the plug-in's window and its controls: deliver pending
// messages, tolerate X errors as a host does, render a component (and write the picture
// for a look by eye), compare pictures and hand a component a mouse event.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#if JUCE_LINUX
#include <dlfcn.h>
#endif

namespace juce
{
// JUCE's own step of its message loop on Linux: delivers one pending message and returns
// true, or returns false at once when none is pending. Tests call it to deliver what a
// host's message loop would, without modal loops and without waiting on the clock.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace GuiTesting
{
/** Delivers the messages pending now and those that they post in turn. */
inline void deliverPendingMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

/** Sets an X error handler that ignores errors, as a host does before it opens plug-in
    windows. A plug-in's JUCE leaves X errors to its host, and without a handler Xlib ends
    the process on the first one: on an X server without a window manager, JUCE's first
    window names the missing WM_PROTOCOLS atom. */
inline void ignoreXErrorsAsHostsDo()
{
#if JUCE_LINUX
    using ErrorHandler = int (*) (void*, void*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

    // The same library that JUCE opens; the handle stays open for the life of the process.
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler")))
            setErrorHandler ([] (void*, void*) { return 0; });
#endif
}

/** The folder named by $FERROWIND_RENDER_DIR, where tests write pictures of what they draw
    for a person to look at; no folder when the variable is unset. */
inline juce::File renderFolder()
{
    const auto* folder = std::getenv ("FERROWIND_RENDER_DIR");
    return folder != nullptr && juce::File::isAbsolutePath (folder) ? juce::File (folder) : juce::File();
}

/** Writes the picture as <name>.png into the render folder, when there is one. */
inline void writePng (const juce::Image& image, const juce::String& name)
{
    if (renderFolder() == juce::File())
        return;

    const auto file = renderFolder().getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

/** The component as it paints itself, without a window; also written to the render folder
    as <pngName>.png when a name is given. */
inline juce::Image render (juce::Component& component, const juce::String& pngName = {})
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        component.paintEntireComponent (g, false);
    }

    if (pngName.isNotEmpty())
        writePng (image, pngName);

    return image;
}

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
    return a.getBounds() == b.getBounds() && samePixels (a, b, a.getBounds());
}

// The smallest rectangle holding every pixel of the region that is not fully transparent.
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> region)
{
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
    const auto event = mouseEvent (component, position, position, false);
    component.mouseDown (event);
    component.mouseUp (event);
}
} // namespace GuiTesting
