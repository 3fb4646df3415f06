/*
 * Checks the PNG pictures compiled into ImageResources: their headers and decoded sizes, the
 * sharing of one decoded copy through JUCE's image cache, and where the art lies in each picture.
 * One scoped helper paints a marker into the cached picture itself and restores the raw bytes
 * afterwards. This shows whether a control draws from that shared copy, and it leaves the cache
 * unchanged for later tests in the process. The remaining tests sample fixed pixels of the
 * background, toggle strip, knob strip, meter, cable and bypassed pictures by brightness, alpha or
 * colour.
 */
#include "editor/FilmStripToggle.h"
#include "editor/TaKnob.h"
#include "editor/TaMeter2.h"
#include "tests/editor/GuiTesting.h"

#include <ImageResources.h>

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace
{
struct Picture
{
    const char* name;
    const char* data;
    // Byte count of the embedded PNG data, passed to the decoder along with the pointer.
    int size;
    int width, height;
    int pngColourType; // 2: RGB, 6: RGBA
};

const std::array<Picture, 7> pictures { {
    { "cable", ImageResources::cable_png, ImageResources::cable_pngSize, 46, 234, 6 },
    { "bypassed", ImageResources::bypassed_png, ImageResources::bypassed_pngSize, 174, 38, 6 },
    { "background", ImageResources::ta_mockup_1_bg_png, ImageResources::ta_mockup_1_bg_pngSize, 1600, 800, 2 },
    { "meterCover", ImageResources::meter_2_bg_png, ImageResources::meter_2_bg_pngSize, 43, 394, 6 },
    { "meterFace", ImageResources::meter_2_dynamic_png, ImageResources::meter_2_dynamic_pngSize, 43, 394, 6 },
    { "toggleStrip", ImageResources::toggle_1_strip_png, ImageResources::toggle_1_strip_pngSize, 300, 600, 6 },
    { "knobStrip", ImageResources::knob_cutout_strip_png, ImageResources::knob_cutout_strip_pngSize, 300, 16500, 6 },
} };

// While the cache holds the picture, repeated calls with the same data give the same decoded
// image; TwoFetchesShareOneDecodedPicture checks this.
juce::Image fetch (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); }

int alphaAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getAlpha(); }

// The smallest rectangle holding every pixel of the region that is not fully transparent.
juce::Rectangle<int> artBounds (const juce::Image& image, juce::Rectangle<int> region)
{
    juce::Rectangle<int> bounds;

    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (alphaAt (image, x, y) != 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });

    return bounds;
}

bool fullyOpaque (const juce::Image& image, juce::Rectangle<int> region)
{
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (alphaAt (image, x, y) != 255)
                return false;

    return true;
}

class EveryPicture : public ::testing::TestWithParam<Picture>
{
};

TEST_P (EveryPicture, DecodesToItsSizeAndPngFormat)
{
    const auto& picture = GetParam();
    // The 8-byte signature, the 4-byte chunk length and the 4-byte chunk type put IHDR's fields
    // from byte 16 on, so its end at byte 33 must fall inside the data.
    const auto* bytes = reinterpret_cast<const unsigned char*> (picture.data);

    // IHDR: bit depth at byte 24, colour type at 25, interlace method at 28.
    ASSERT_GT (picture.size, 33);
    EXPECT_EQ (bytes[24], 8);
    EXPECT_EQ (bytes[25], picture.pngColourType);
    EXPECT_EQ (bytes[28], 0);

    const auto image = fetch (picture.data, picture.size);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), picture.width);
    EXPECT_EQ (image.getHeight(), picture.height);
    // Colour type 6 carries alpha and type 2 does not, and the decoded image must agree.
    EXPECT_EQ (image.hasAlphaChannel(), picture.pngColourType == 6);
}

TEST_P (EveryPicture, TwoFetchesShareOneDecodedPicture)
{
    const auto& picture = GetParam();
    const auto first = fetch (picture.data, picture.size);
    const auto second = fetch (picture.data, picture.size);

    // The same pixel-data pointer means that both handles share one decoded copy rather than two
    // equal ones.
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
}

INSTANTIATE_TEST_SUITE_P (ImageResources, EveryPicture, ::testing::ValuesIn (pictures),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

const juce::Colour marker { 0xff00ff00 };

// Paints a square of the marker colour into the picture that the image cache holds for
// the data, and puts the original pixels back when it goes: the cache is shared by every
// test in the process. Whoever draws from the cached picture shows the square meanwhile;
// a control that decoded a copy of its own does not.
class MarkInCachedPicture
{
public:
    MarkInCachedPicture (const char* data, int size, juce::Rectangle<int> square) :
        picture (fetch (data, size)), area (square)
    {
        // The pixels are saved before the fill; the other order would save the marker and restore
        // nothing.
        forEachRow ([this] (juce::uint8* row, size_t bytes) { saved.insert (saved.end(), row, row + bytes); });

        juce::Graphics g (picture);
        g.setColour (marker);
        g.fillRect (area);
    }

    // Rows come back in the order they were saved, and the pointer advances by one row's width
    // each time.
    ~MarkInCachedPicture()
    {
        const auto* from = saved.data();
        forEachRow (
            [&from] (juce::uint8* row, size_t bytes)
            {
                std::memcpy (row, from, bytes);
                from += bytes;
            });
    }

private:
    // Raw rows, so that partly transparent pixels come back exactly.
    template <typename Function>
    void forEachRow (Function&& function)
    {
        // Rows of a sub-area are not contiguous in the image, so each row is reached through its
        // own line pointer.
        const juce::Image::BitmapData pixels (picture, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                              juce::Image::BitmapData::readWrite);

        for (int y = 0; y < area.getHeight(); ++y)
            function (pixels.getLinePointer (y), (size_t) (area.getWidth() * pixels.pixelStride));
    }

    // A JUCE Image handle shares its pixel data, so drawing through this handle changes the
    // picture that the cache holds.
    juce::Image picture;
    juce::Rectangle<int> area;
    std::vector<juce::uint8> saved;
};

// Each control is made at its picture's own scale, so a pixel of the picture lands on one
// pixel of the control.
struct ControlKind
{
    const char* name;
    const char* data;
    int size;
    juce::Rectangle<int> marked; // in the picture
    juce::Point<int> shownAt;    // where the middle of the marked square shows in the control
    // Each call builds a new control, so one test can compare two of the same kind.
    std::function<std::unique_ptr<juce::Component>()> make;
};

std::ostream& operator<< (std::ostream& os, const ControlKind& kind) { return os << kind.name; }

template <typename Control>
std::unique_ptr<Control> sized (int width, int height)
{
    auto control = std::make_unique<Control>();
    control->setBounds (0, 0, width, height);
    return control;
}

std::unique_ptr<juce::Component> meterAt (double value)
{
    // The meter picture's own size, which keeps it at scale 1.
    auto meter = sized<TaMeter2> (43, 394);
    meter->setValue (value, juce::dontSendNotification);
    return meter;
}

// Each shownAt is the middle of the marked square minus the top of the shown part: for the knob,
// 8240 + 10 - 8100 = 150; for the toggle, 440 + 10 - 380 = 70.
const std::array<ControlKind, 4> controlKinds { {
    // At 0.5 the knob shows frame 27, rows 8100 to 8399 of the strip.
    { "Knob",
      ImageResources::knob_cutout_strip_png,
      ImageResources::knob_cutout_strip_pngSize,
      { 140, 8240, 20, 20 },
      { 150, 150 },
      [] { return sized<TaKnob> (300, 300); } },
    // A new toggle is on: it shows frame 1 from its row 80, strip row 380.
    { "Toggle",
      ImageResources::toggle_1_strip_png,
      ImageResources::toggle_1_strip_pngSize,
      { 140, 440, 20, 20 },
      { 150, 70 },
      [] { return sized<FilmStripToggle> (300, 150); } },
    // A full meter shows its lit face alone; an empty one is covered from top to bottom.
    { "MeterFace",
      ImageResources::meter_2_dynamic_png,
      ImageResources::meter_2_dynamic_pngSize,
      { 11, 200, 20, 20 },
      { 21, 210 },
      [] { return meterAt (1.0); } },
    { "MeterCover",
      ImageResources::meter_2_bg_png,
      ImageResources::meter_2_bg_pngSize,
      { 11, 200, 20, 20 },
      { 21, 210 },
      [] { return meterAt (0.0); } },
} };

class ControlsOfAKind : public ::testing::TestWithParam<ControlKind>
{
};

// Six knobs on private copies of the strip would hold 120 MB instead of 20.
TEST_P (ControlsOfAKind, DrawTheOneCachedPictureNotCopiesOfTheirOwn)
{
    const auto& kind = GetParam();
    const auto first = kind.make();
    const auto second = kind.make();

    auto shown = [&kind] (juce::Component& control)
    { return GuiTesting::render (control).getPixelAt (kind.shownAt.x, kind.shownAt.y); };

    const auto unmarked = GuiTesting::render (*first);
    // A spot that is already marker-coloured would let the checks below pass without any drawing.
    ASSERT_NE (unmarked.getPixelAt (kind.shownAt.x, kind.shownAt.y), marker) << "the picture looks marked already";

    {
        // The marker exists only inside this block; leaving it restores the picture before the
        // final check.
        const MarkInCachedPicture mark (kind.data, kind.size, kind.marked);
        EXPECT_EQ (shown (*first), marker);
        EXPECT_EQ (shown (*second), marker);
    }

    EXPECT_TRUE (GuiTesting::samePixels (unmarked, GuiTesting::render (*first)))
        << "the cached picture was not restored";
}

INSTANTIATE_TEST_SUITE_P (ImageCache, ControlsOfAKind, ::testing::ValuesIn (controlKinds),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// The background's pixels are the editor's design units; these are the controls' places.
TEST (BackgroundPicture, EveryControlLabelIsCentredUnderItsControl)
{
    struct Control
    {
        const char* label;
        float x, y, width, height;
    };

    constexpr std::array<Control, 9> controls { {
        { "Bypass", 200, 194, 84, 42 },
        { "Auto Gain On", 182, 522, 84, 42 },
        { "Speaker Mode", 775, 693, 84, 42 },
        { "In Gain", 194, 638, 59, 59 },
        { "Grit Blend", 551, 520, 59, 59 },
        { "Out Gain", 1289, 639, 59, 59 },
        { "Grit", 529, 348, 101, 101 },
        { "Lint", 1012, 348, 101, 101 },
        { "Character", 1157, 348, 101, 101 },
    } };

    const auto background = fetch (ImageResources::ta_mockup_1_bg_png, ImageResources::ta_mockup_1_bg_pngSize);

    for (const auto& c : controls)
    {
        // the label's ink: dark pixels in a band under the control
        const auto centreX = c.x + c.width * 0.5f;
        // A band 40 rows high starts 4 units below the control's bottom edge and spans 75 columns
        // each side of its centre.
        const auto top = juce::roundToInt (c.y + c.height) + 4;
        // Left starts at the picture's width and right at -1, so the first ink pixel sets both.
        int left = 1600, right = -1, ink = 0;

        for (int y = top; y < top + 40; ++y)
            for (int x = juce::roundToInt (centreX) - 75; x <= juce::roundToInt (centreX) + 75; ++x)
                if (background.getPixelAt (x, y).getPerceivedBrightness() < 0.45f)
                {
                    left = std::min (left, x);
                    right = std::max (right, x);
                    ++ink;
                }

        ASSERT_GT (ink, 60) << c.label << " has no label under it";
        // The midpoint of the outermost ink columns must lie within 3 units of the control's
        // centre.
        EXPECT_NEAR ((float) (left + right) * 0.5f, centreX, 3.0f) << c.label; // 3: the italic slant
    }
}

TEST (BackgroundPicture, RecorderScreenFramesTheBarDisplayAndTheCableHangsFromIt)
{
    const auto background = fetch (ImageResources::ta_mockup_1_bg_png, ImageResources::ta_mockup_1_bg_pngSize);
    auto brightness = [&background] (juce::Point<int> p)
    { return background.getPixelAt (p.x, p.y).getPerceivedBrightness(); };

    const juce::Rectangle<int> barDisplay (730, 248, 203, 180);

    // Right and bottom are exclusive, so those corners move in by one to stay inside the display.
    for (const auto corner :
         { barDisplay.getTopLeft(), barDisplay.getTopRight().translated (-1, 0),
           barDisplay.getBottomLeft().translated (0, -1), barDisplay.getBottomRight().translated (-1, -1) })
        EXPECT_GT (brightness (corner), 0.8f) << "screen glass at " << corner.toString();

    // The middle of each edge of a rectangle 12 units larger on every side must be dark.
    const auto bezel = barDisplay.expanded (12);

    for (const auto side :
         { juce::Point<int> (bezel.getX(), bezel.getCentreY()), juce::Point<int> (bezel.getRight(), bezel.getCentreY()),
           juce::Point<int> (bezel.getCentreX(), bezel.getY()),
           juce::Point<int> (bezel.getCentreX(), bezel.getBottom()) })
        EXPECT_LT (brightness (side), 0.3f) << "screen bezel at " << side.toString();

    // the cable's plug is centred in its 30-unit box at x 729 and starts at y 603
    EXPECT_LT (brightness ({ 744, 597 }), 0.7f) << "no recorder above the cable";
    EXPECT_GT (brightness ({ 744, 640 }), 0.8f) << "panel, not recorder, where the cable hangs";
}

TEST (ToggleStrip, SwitchArtStaysInsideItsRowsAndColumnsInBothFrames)
{
    const auto strip = fetch (ImageResources::toggle_1_strip_png, ImageResources::toggle_1_strip_pngSize);

    // Frame f starts at row 300f, so the same art box moves down 300 rows per frame.
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_EQ (artBounds (strip, { 0, frame * 300, 300, 300 }),
                   juce::Rectangle<int> (25, 95 + frame * 300, 250, 110))
            << "frame " << frame;
}

TEST (ToggleStrip, KnobSitsLeftWhenOffAndRightWhenOn)
{
    const auto strip = fetch (ImageResources::toggle_1_strip_png, ImageResources::toggle_1_strip_pngSize);
    auto brightness = [&strip] (int x, int y) { return strip.getPixelAt (x, y).getPerceivedBrightness(); };

    // Row 150 of frame 0 and row 450 of frame 1 cross the switch; a darker sample marks where the
    // knob sits.
    EXPECT_GT (brightness (80, 150), brightness (220, 150));
    EXPECT_LT (brightness (80, 450), brightness (220, 450));
}

// Frame k points (k - 27) x 5 degrees clockwise from straight up; its pointer slot is
// cut through to transparency, and the knob opposite the slot is solid. Frame 54, the
// last, lies at rows 16200 to 16499.
TEST (KnobStrip, EveryFramePointsWhereItsValueSaysThroughATransparentSlot)
{
    const auto strip = fetch (ImageResources::knob_cutout_strip_png, ImageResources::knob_cutout_strip_pngSize);
    constexpr float radius = 90.0f;

    // Frame 0 traced: angle -135 degrees gives dx = round(90 sin) = -64 and dy = round(-90 cos) =
    // 64, so the slot sample is at (86, 214) within the frame and the solid sample opposite it is
    // at (214, 86).
    for (int k = 0; k < 55; ++k)
    {
        const auto top = k * 300;
        const auto angle = juce::degreesToRadians ((float) (k - 27) * 5.0f);
        const auto dx = juce::roundToInt (radius * std::sin (angle));
        const auto dy = juce::roundToInt (-radius * std::cos (angle));

        EXPECT_EQ (alphaAt (strip, 150 + dx, top + 150 + dy), 0) << "slot of frame " << k;
        EXPECT_EQ (alphaAt (strip, 150 - dx, top + 150 - dy), 255) << "knob opposite the slot of frame " << k;
        EXPECT_EQ (alphaAt (strip, 150, top + 150), 255) << "centre of frame " << k;
        // A point 2 pixels in from the frame's top-left corner lies outside the round knob.
        EXPECT_EQ (alphaAt (strip, 2, top + 2), 0) << "corner of frame " << k;
    }
}

TEST (MeterPictures, LitFaceIsAnOpaqueBodyWithARedToGreenChannel)
{
    const auto face = fetch (ImageResources::meter_2_dynamic_png, ImageResources::meter_2_dynamic_pngSize);
    // Inside the 43 x 394 picture this leaves a 2-pixel transparent margin at left, top and right,
    // and 3 at the bottom.
    const juce::Rectangle<int> body (2, 2, 39, 389);

    EXPECT_EQ (artBounds (face, face.getBounds()), body);
    EXPECT_TRUE (fullyOpaque (face, body));

    // Samples near the top and bottom of the channel, which runs from red at the top to green at
    // the bottom.
    const auto top = face.getPixelAt (21, 12);
    const auto bottom = face.getPixelAt (21, 377);
    EXPECT_GT (top.getRed(), top.getGreen() + 80);
    EXPECT_GT (bottom.getGreen(), bottom.getRed() + 60);
}

TEST (MeterPictures, CoverIsOpaqueExactlyOnTheChannel)
{
    const auto cover = fetch (ImageResources::meter_2_bg_png, ImageResources::meter_2_bg_pngSize);
    // The cover's only non-transparent pixels must form this solid rectangle, so outside it the
    // lit face shows through.
    const juce::Rectangle<int> channel (11, 10, 21, 371);

    EXPECT_EQ (artBounds (cover, cover.getBounds()), channel);
    EXPECT_TRUE (fullyOpaque (cover, channel));
}

TEST (CablePicture, PlugStartsAtTheTopEdgeAndArtStaysInItsColumnsAndRows)
{
    const auto cable = fetch (ImageResources::cable_png, ImageResources::cable_pngSize);
    const auto art = artBounds (cable, cable.getBounds());

    // The art must stay within columns 11 to 34 and rows 0 to 152, touch row 0, and be more than
    // 120 rows tall.
    EXPECT_TRUE (juce::Rectangle<int> (11, 0, 24, 153).contains (art)) << art.toString();
    EXPECT_EQ (art.getY(), 0);
    EXPECT_GT (art.getHeight(), 120);
}

TEST (BypassedPicture, VioletLetteringFillsThePicture)
{
    const auto label = fetch (ImageResources::bypassed_png, ImageResources::bypassed_pngSize);
    const auto art = artBounds (label, label.getBounds());

    EXPECT_GE (art.getWidth(), 160) << art.toString();
    EXPECT_GE (art.getHeight(), 32) << art.toString();

    // Only fully opaque pixels count; violet means blue more than 60 above both red and green.
    int violet = 0, opaque = 0;
    for (int y = 0; y < label.getHeight(); ++y)
        for (int x = 0; x < label.getWidth(); ++x)
            if (const auto c = label.getPixelAt (x, y); c.getAlpha() == 255)
            {
                ++opaque;
                violet += c.getBlue() > c.getRed() + 60 && c.getBlue() > c.getGreen() + 60 ? 1 : 0;
            }

    EXPECT_GT (opaque, 500);
    EXPECT_EQ (violet, opaque);
}
} // namespace
