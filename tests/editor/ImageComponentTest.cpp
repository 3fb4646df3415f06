#include "editor/ImageComponent.h"
#include "tests/editor/GuiTesting.h"

#include <gtest/gtest.h>

namespace
{
TEST (ImageComponent, NullPictureDrawsNothing)
{
    ImageComponent component;
    component.setBounds (0, 0, 30, 20);

    EXPECT_TRUE (GuiTesting::inkBounds (GuiTesting::render (component)).isEmpty());
}

// A 2 x 1 picture, red then blue, over 40 x 10: each half of the bounds gets one colour
// and the full height is filled, proportions not kept.
TEST (ImageComponent, PictureIsStretchedOverTheWholeBounds)
{
    juce::Image picture (juce::Image::ARGB, 2, 1, true);
    picture.setPixelAt (0, 0, juce::Colours::red);
    picture.setPixelAt (1, 0, juce::Colours::blue);

    ImageComponent component;
    component.setImage (picture);
    component.setBounds (0, 0, 40, 10);

    const auto drawn = GuiTesting::render (component);

    EXPECT_EQ (GuiTesting::inkBounds (drawn), drawn.getBounds());
    for (const int y : { 0, 9 })
    {
        EXPECT_EQ (drawn.getPixelAt (5, y), juce::Colours::red) << y;
        EXPECT_EQ (drawn.getPixelAt (34, y), juce::Colours::blue) << y;
    }
}
} // namespace
