#pragma once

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

/** The component as it paints itself, without a window. When $FERROWIND_SNAPSHOT_DIR
    names a folder, the picture is also written there as <name>.png to be looked at. */
inline juce::Image render (juce::Component& component, const char* name)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    {
        juce::Graphics g (image);
        component.paintEntireComponent (g, false);
    }

    if (const auto* folder = std::getenv ("FERROWIND_SNAPSHOT_DIR"))
    {
        juce::FileOutputStream out (juce::File (folder).getChildFile (juce::String (name) + ".png"));
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    return image;
}
} // namespace GuiTesting
