/*
 * Paints, with JUCE graphics, the images the plug-in's face is built from: a film strip of knob
 * frames, a two-frame switch strip, a meter face with a matching cover, a cable with plug, a
 * bypassed label and the background. The strip drawers stack frameSize squares downward, and the
 * knob strip's rotations cover the same 270 degrees as the scale the background draws round each
 * knob. The background takes every widget's rectangle from FaceLayout::places through placeOf, and
 * sizes the device body from the cable's place. Colours and geometry shared between pictures live
 * in the constants at the top.
 */
#include "AssetArt.h"

#include "FaceLayout.h"

namespace
{
using juce::Colour;
using juce::ColourGradient;
using juce::Image;
using juce::Path;
using juce::Point;
using juce::Rectangle;

// One palette for the whole face, built around the widgets' violet greys and off-white.
const Colour offWhite { 0xfff4f5ec };
const Colour violetGrey { 0xff9c94a9 };
const Colour darkVioletGrey { 0xff4c4358 };
const Colour deepViolet { 0xff2f2939 };
const Colour barViolet { 0xff5b4de9 }; // the bar display's own colour
const Colour panelTop { 0xffeceae6 };
const Colour panelBottom { 0xffdedbe0 };
const Colour screenGlass { 0xffe7e5ef };

// Each frame of the knob and switch strips is a square of this side; frame k starts k * frameSize
// pixels down its strip.
constexpr int frameSize = 300;
// With 5 degrees per frame around frame 27, frame 0 turns to -135 and frame 54 to +135 degrees,
// the same sweep as drawScale's ticks.
constexpr int knobFrames = 55;

juce::Font face (const char* style, float height) { return { "Liberation Sans", style, height }; }

// The final true clears the pixels, so every picture starts fully transparent.
Image blank (int width, int height) { return { Image::ARGB, width, height, true }; }

// Both points share x 0, since only the y coordinates matter for this vertical gradient.
ColourGradient vertical (Colour top, float topY, Colour bottom, float bottomY)
{
    return { top, 0.0f, topY, bottom, 0.0f, bottomY, false };
}

// Removes coverage from a picture where the mask is drawn: the hole is as soft at its
// edges as the mask, so a cut-out stays anti-aliased.
void cutOut (Image& picture, const Image& mask)
{
    // Loops over the mask's size, so the mask must be no larger than the picture; here both are
    // frameSize squares. Pixels are premultiplied and multiplyAlpha scales all four channels: a
    // mask alpha of 255 leaves the pixel transparent, one of 128 leaves roughly half its coverage.
    const Image::BitmapData dest (picture, Image::BitmapData::readWrite);
    const Image::BitmapData hole (mask, Image::BitmapData::readOnly);

    for (int y = 0; y < mask.getHeight(); ++y)
        for (int x = 0; x < mask.getWidth(); ++x)
        {
            const auto holeAlpha = hole.getPixelColour (x, y).getAlpha();

            // Zero-alpha mask pixels, everywhere outside the drawn shape, leave the picture
            // untouched.
            if (holeAlpha != 0)
                reinterpret_cast<juce::PixelARGB*> (dest.getPixelPointer (x, y))->multiplyAlpha (255 - holeAlpha);
        }
}

//==============================================================================
// Knob: a dark violet cap with a light bevel, lit from above. The light does not turn
// with the knob; only the pointer slot, cut through to the panel, does.
constexpr float knobRadius = 138.0f;

// Paints back to front around (150, 150): shadow, an outer bevel of radius 138, a ring of radius
// 121 whose gradient runs the other way, the cap of radius 116, a sheen and a rim highlight. The
// body is painted once and copied for every frame, which is why its light never turns.
Image drawKnobBody()
{
    auto body = blank (frameSize, frameSize);
    juce::Graphics g (body);
    const Point<float> centre (150.0f, 150.0f);

    // A square of side 2 * radius around the centre, moved dy pixels down.
    auto circle = [centre] (float radius, float dy = 0.0f)
    { return Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre.translated (0.0f, dy)); };

    // Radial from 6 pixels below the centre out to 150 pixels, dimming only slightly until 0.86 of
    // the radius and then fading out; the filled circle reaches past the frame's bottom and is
    // clipped there.
    ColourGradient shadow (juce::Colours::black.withAlpha (0.38f), centre.x, centre.y + 6.0f,
                           juce::Colours::transparentBlack, centre.x, centre.y + 6.0f + 150.0f, true);
    shadow.addColour (0.86, juce::Colours::black.withAlpha (0.30f));
    g.setGradientFill (shadow);
    g.fillEllipse (circle (150.0f, 6.0f));

    g.setGradientFill (vertical (Colour (0xff8a8198), 12.0f, Colour (0xff241f2c), 288.0f));
    g.fillEllipse (circle (knobRadius));

    g.setGradientFill (vertical (Colour (0xff3b3446), 40.0f, Colour (0xff5a5168), 260.0f));
    g.fillEllipse (circle (121.0f));

    g.setGradientFill (vertical (Colour (0xff5d546b), 36.0f, Colour (0xff3a3345), 264.0f));
    g.fillEllipse (circle (116.0f));

    // Radial, its radius the 110-pixel distance between its two points, centred above and left of
    // the middle.
    ColourGradient sheen (juce::Colours::white.withAlpha (0.16f), centre.x - 30.0f, centre.y - 70.0f,
                          juce::Colours::transparentWhite, centre.x - 30.0f, centre.y + 40.0f, true);
    g.setGradientFill (sheen);
    g.fillEllipse (circle (116.0f));

    g.setColour (juce::Colours::white.withAlpha (0.22f));
    // The 2-pixel stroke at radius 136.5 covers 135.5 to 137.5, just inside the outer edge at 138.
    g.drawEllipse (circle (knobRadius - 1.5f), 2.0f);
    return body;
}

// The slot is drawn white into its own mask, rotated about the origin and then moved to the knob's
// centre; cutOut then makes that shape transparent in a copy of the body, so the panel shows
// through.
Image drawKnobFrame (const Image& body, float angleRadians)
{
    auto frame = body.createCopy();
    auto slot = blank (frameSize, frameSize);
    {
        juce::Graphics g (slot);
        Path shape;
        // 26 pixels wide from 132 to 40 pixels above the centre, so angle 0 points it straight up;
        // corner radius 13 is half its width, which rounds both ends.
        shape.addRoundedRectangle (-13.0f, -132.0f, 26.0f, 92.0f, 13.0f);
        g.setColour (juce::Colours::white);
        g.fillPath (shape, juce::AffineTransform::rotation (angleRadians).translated (150.0f, 150.0f));
    }
    cutOut (frame, slot);
    return frame;
}

//==============================================================================
// Switch: a pill-shaped track with a round off-white knob; the track turns violet when on.
const Rectangle<float> switchTrack (25.0f, 95.0f, 250.0f, 110.0f);

// The track's height of 110 gives a corner radius of 55, so its ends are semicircles; the 86-pixel
// knob sits one radius in from an end, at x 80 when off and x 220 when on, at y 150.
void drawSwitch (juce::Graphics& g, bool on)
{
    const auto radius = switchTrack.getHeight() * 0.5f;
    const auto top = switchTrack.getY();
    const auto bottom = switchTrack.getBottom();

    g.setGradientFill (on ? vertical (Colour (0xff4a3cc9), top, Colour (0xff7366f0), bottom)
                          : vertical (Colour (0xff7f7790), top, Colour (0xffaaa3b6), bottom));
    g.fillRoundedRectangle (switchTrack, radius);

    g.setColour (Colour (0x33000000));
    g.drawRoundedRectangle (switchTrack.reduced (1.5f), radius - 1.5f, 3.0f);

    const auto knobCentre =
        Point<float> (on ? switchTrack.getRight() - radius : switchTrack.getX() + radius, switchTrack.getCentreY());
    const auto knob = Rectangle<float> (86.0f, 86.0f).withCentre (knobCentre);

    g.setColour (Colour (0x38000000));
    g.fillEllipse (knob.expanded (1.5f).translated (0.0f, 3.5f));
    g.setGradientFill (vertical (offWhite, knob.getY(), Colour (0xffd3cfd9), knob.getBottom()));
    g.fillEllipse (knob);
    g.setColour (darkVioletGrey.withAlpha (0.35f));
    g.drawEllipse (knob.reduced (0.75f), 1.5f);
}

//==============================================================================
// Meter: both pictures share one registration, and the cover's segment lines fall on
// the face's, so the unlit part reads as the same LEDs switched off.
const Rectangle<int> meterBody (2, 2, 39, 389);
// The lit area inside meterBody; drawMeterFace and drawMeterCover both use it, which keeps their
// segment lines on the same rows.
const Rectangle<int> meterChannel (11, 10, 21, 371);
constexpr int meterSegmentPitch = 7;

void drawSegmentLines (juce::Graphics& g, Colour colour)
{
    g.setColour (colour);

    // The first line falls on row 16 (10 + 7 - 1) and each next one 7 rows lower; the loop stops
    // before row 380, the channel's last row, so the last line is at 373.
    for (int y = meterChannel.getY() + meterSegmentPitch - 1; y < meterChannel.getBottom() - 1; y += meterSegmentPitch)
        g.fillRect (meterChannel.getX(), y, meterChannel.getWidth(), 1);
}

//==============================================================================
// Background.
void drawLabel (juce::Graphics& g, const juce::String& text, Rectangle<float> area)
{
    g.setFont (face ("Bold Italic", 23.0f));
    g.setColour (darkVioletGrey);
    g.drawText (text, area, juce::Justification::centred, false);
}

// Eleven ticks 27 degrees apart, from -135 to +135 degrees clockwise from straight up; the ends
// and the middle are major. For a knob 100 pixels wide, ticks run from radius 55 to 64, majors to
// 67; knobs of 80 pixels or less get 7 instead of 9.
void drawScale (juce::Graphics& g, Rectangle<float> knob)
{
    const auto centre = knob.getCentre();
    const auto inner = knob.getWidth() * 0.5f + 5.0f;
    const auto outer = inner + (knob.getWidth() > 80.0f ? 9.0f : 7.0f);
    constexpr int ticks = 11;

    for (int i = 0; i < ticks; ++i)
    {
        const auto angle = juce::degreesToRadians (-135.0f + 270.0f * (float) i / (float) (ticks - 1));
        const auto major = i == 0 || i == ticks - 1 || i == ticks / 2;
        // (sin, -cos) points up at angle 0 because y grows downwards.
        const auto direction = Point<float> (std::sin (angle), -std::cos (angle));

        g.setColour (major ? darkVioletGrey : violetGrey);
        g.drawLine ({ centre + direction * inner, centre + direction * (major ? outer + 3.0f : outer) },
                    major ? 3.0f : 2.0f);
    }
}

// The heading is taken over the path's last pixel, so a curved route gets a head along its final
// direction; the triangle, tip at the origin and base 13 pixels back, is rotated to that heading
// and moved to the end.
void drawArrow (juce::Graphics& g, const Path& route)
{
    g.setColour (violetGrey);
    g.strokePath (route, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto end = route.getPointAlongPath (route.getLength());
    const auto before = route.getPointAlongPath (route.getLength() - 1.0f);
    const auto angle = std::atan2 (end.y - before.y, end.x - before.x);

    Path head;
    head.addTriangle (0.0f, 0.0f, -13.0f, -7.0f, -13.0f, 7.0f);
    g.fillPath (head, juce::AffineTransform::rotation (angle).translated (end));
}

Path straight (float x1, float y1, float x2, float y2)
{
    Path p;
    p.startNewSubPath (x1, y1);
    p.lineTo (x2, y2);
    return p;
}

// Returns the index-th place of the given kind in FaceLayout::places order; index counts down only
// on a kind match, since && skips the decrement otherwise. Too large an index trips a debug
// assertion and gives an empty rectangle.
Rectangle<float> placeOf (FaceLayout::Kind kind, int index = 0)
{
    for (const auto& place : FaceLayout::places)
        if (place.kind == kind && index-- == 0)
            return { place.x, place.y, place.width, place.height };

    jassertfalse;
    return {};
}

// Fills the whole picture first, so outside the rounded plate the corners show the dark colour;
// the screw heads sit 30 pixels in from each corner of the plate.
void drawPanel (juce::Graphics& g, Rectangle<float> area)
{
    g.setColour (deepViolet);
    g.fillAll();

    g.setGradientFill (vertical (panelTop, area.getY(), panelBottom, area.getBottom()));
    g.fillRoundedRectangle (area, 26.0f);

    g.setColour (juce::Colours::white.withAlpha (0.7f));
    g.drawRoundedRectangle (area.reduced (1.5f), 25.0f, 2.0f);
    g.setColour (violetGrey.withAlpha (0.5f));
    g.drawRoundedRectangle (area.reduced (10.0f), 18.0f, 1.5f);

    // four panel screws
    for (auto corner :
         { area.getTopLeft() + Point<float> (30, 30), area.getTopRight() + Point<float> (-30, 30),
           area.getBottomLeft() + Point<float> (30, -30), area.getBottomRight() + Point<float> (-30, -30) })
    {
        const auto head = Rectangle<float> (14.0f, 14.0f).withCentre (corner);
        g.setGradientFill (vertical (Colour (0xffd8d4dd), head.getY(), Colour (0xff8f879c), head.getBottom()));
        g.fillEllipse (head);
        g.setColour (darkVioletGrey.withAlpha (0.7f));
        g.drawLine ({ corner.translated (-4.5f, 0.0f), corner.translated (4.5f, 0.0f) }, 1.5f);
    }
}

void drawTitle (juce::Graphics& g)
{
    g.setColour (darkVioletGrey);
    g.setFont (face ("Bold Italic", 60.0f));
    g.drawText ("Ferrowind", Rectangle<float> (62.0f, 30.0f, 340.0f, 66.0f), juce::Justification::centredLeft);

    g.setColour (violetGrey.darker (0.25f));
    g.setFont (face ("Italic", 22.0f));
    g.drawText ("Cobalt Wicket", Rectangle<float> (66.0f, 92.0f, 300.0f, 26.0f), juce::Justification::centredLeft);
}

// A meter reads (dB + 60) / 55 of its height from the bottom, so the decibel marks
// beside it sit where its lit part ends at that level.
void drawMeterWell (juce::Graphics& g, Rectangle<float> meter, bool marksOnLeft)
{
    const auto well = meter.expanded (8.0f, 8.0f);
    juce::DropShadow (juce::Colours::black.withAlpha (0.22f), 10, { 0, 3 }).drawForRectangle (g, well.toNearestInt());
    g.setColour (darkVioletGrey);
    g.fillRoundedRectangle (well, 8.0f);

    g.setFont (face ("Bold Italic", 15.0f));

    for (int dB = -10; dB >= -50; dB -= 10)
    {
        // For -10 dB the mark lies 5/55 of the height below the meter's top; for -50 dB, 50/55
        // down.
        const auto y = meter.getY() + meter.getHeight() * (1.0f - (float) (dB + 60) / 55.0f);
        // Left marks end 2 pixels before the well and their labels are right-justified against
        // them; right marks start 2 pixels past it.
        const auto tickX = marksOnLeft ? well.getX() - 10.0f : well.getRight() + 2.0f;

        g.setColour (violetGrey);
        g.fillRect (Rectangle<float> (tickX, y - 1.0f, 8.0f, 2.0f));
        g.setColour (violetGrey.darker (0.3f));
        g.drawText (juce::String (dB),
                    Rectangle<float> (marksOnLeft ? tickX - 36.0f : tickX + 11.0f, y - 9.0f, 33.0f, 18.0f),
                    marksOnLeft ? juce::Justification::centredRight : juce::Justification::centredLeft, false);
    }
}

// The handheld recorder in the middle of the panel: its screen frames the bar display,
// and the cable's plug goes into its bottom edge, which the plug's top overlaps.
Rectangle<float> deviceBody()
{
    // The body's bottom lies 4 pixels below the cable's top, where the plug overlaps it.
    constexpr float top = 168.0f;
    return { 686.0f, top, 292.0f, placeOf (FaceLayout::Kind::cable).getY() + 4.0f - top };
}

// The bezel (18 by 16 pixels beyond the screen) and glass (7 by 6) follow the bar display's place;
// the grille and keys are placed from the body and bezel.
void drawDevice (juce::Graphics& g)
{
    const auto screen = placeOf (FaceLayout::Kind::barDisplay);
    const auto cable = placeOf (FaceLayout::Kind::cable);
    const auto body = deviceBody();

    Path outline;
    outline.addRoundedRectangle (body, 34.0f);
    juce::DropShadow (juce::Colours::black.withAlpha (0.35f), 22, { 0, 8 }).drawForPath (g, outline);

    g.setGradientFill (vertical (Colour (0xffb0a9bb), body.getY(), Colour (0xff857c93), body.getBottom()));
    g.fillPath (outline);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.drawRoundedRectangle (body.reduced (2.0f), 32.0f, 2.0f);
    g.setColour (deepViolet.withAlpha (0.8f));
    g.drawRoundedRectangle (body, 34.0f, 2.5f);

    // antenna stub and status light on the top edge
    g.setColour (darkVioletGrey);
    g.fillRoundedRectangle ({ body.getRight() - 78.0f, body.getY() - 14.0f, 40.0f, 16.0f }, 5.0f);
    g.setColour (barViolet);
    g.fillEllipse (Rectangle<float> (10.0f, 10.0f).withCentre ({ body.getX() + 44.0f, body.getY() + 30.0f }));

    g.setColour (deepViolet.withAlpha (0.75f));
    g.setFont (face ("Bold Italic", 17.0f));
    g.drawText ("FERROWIND", Rectangle<float> (body.getX() + 60.0f, body.getY() + 20.0f, 200.0f, 20.0f),
                juce::Justification::centredLeft);

    const auto bezel = screen.expanded (18.0f, 16.0f);
    g.setColour (deepViolet);
    g.fillRoundedRectangle (bezel, 14.0f);
    const auto glass = screen.expanded (7.0f, 6.0f);
    g.setGradientFill (vertical (Colour (0xffd9d6e4), glass.getY(), screenGlass, glass.getY() + 30.0f));
    g.fillRoundedRectangle (glass, 5.0f);

    // faint graticule behind the bars: the middle line and quarter lines
    g.setColour (violetGrey.withAlpha (0.35f));
    g.fillRect (Rectangle<float> (screen.getX(), screen.getCentreY() - 0.75f, screen.getWidth(), 1.5f));
    g.setColour (violetGrey.withAlpha (0.18f));
    for (auto fraction : { 0.25f, 0.75f })
        g.fillRect (Rectangle<float> (screen.getX(), screen.getY() + screen.getHeight() * fraction - 0.5f,
                                      screen.getWidth(), 1.0f));

    // speaker grille below the screen
    const Rectangle<float> grille (body.getX() + 150.0f, bezel.getBottom() + 34.0f, 112.0f, 70.0f);
    g.setColour (deepViolet.withAlpha (0.7f));
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 8; ++column)
            g.fillEllipse (Rectangle<float> (7.0f, 7.0f)
                               .withCentre ({ grille.getX() + 7.0f + (float) column * 14.0f,
                                              grille.getY() + 7.0f + (float) row * 14.0f }));

    // two round keys beside the grille
    for (int key = 0; key < 2; ++key)
    {
        const auto button = Rectangle<float> (30.0f, 30.0f)
                                .withCentre ({ body.getX() + 58.0f + (float) key * 46.0f, grille.getCentreY() - 6.0f });
        g.setColour (deepViolet.withAlpha (0.5f));
        g.fillEllipse (button.translated (0.0f, 2.5f));
        g.setGradientFill (vertical (Colour (0xffdedae3), button.getY(), Colour (0xffa59dB0), button.getBottom()));
        g.fillEllipse (button);
    }

    // the socket that the cable's plug sits in
    const auto plugX = cable.getX() + cable.getWidth() * (23.0f / 46.0f);
    // Centred on the cable image's middle, x 23 of 46, where drawCable centres its plug, and 3
    // pixels above the body's bottom.
    g.setColour (deepViolet);
    g.fillRoundedRectangle (Rectangle<float> (26.0f, 8.0f).withCentre ({ plugX, body.getBottom() - 3.0f }), 3.0f);
}

void drawPresetFrame (juce::Graphics& g)
{
    const auto panel = placeOf (FaceLayout::Kind::presetPanel);
    juce::DropShadow (juce::Colours::black.withAlpha (0.25f), 12, { 0, 4 })
        .drawForRectangle (g, panel.expanded (6.0f).toNearestInt());
    g.setColour (darkVioletGrey);
    g.fillRoundedRectangle (panel.expanded (6.0f), 8.0f);
}

// Arrows trace the signal from input gain through the input meter, grit, the device, lint and
// character, then bend down to output gain and the output meter. Knob indices count among knobs
// only in FaceLayout::places. scaleGap measures from a knob's edge: a major tick of a knob wider
// than 80 pixels reaches 17 pixels out (5 + 9 + 3).
void drawSignalFlow (juce::Graphics& g)
{
    using K = FaceLayout::Kind;
    const auto inGain = placeOf (K::knob, 0);
    const auto outGain = placeOf (K::knob, 2);
    const auto grit = placeOf (K::knob, 3);
    const auto lint = placeOf (K::knob, 4);
    const auto character = placeOf (K::knob, 5);
    // Widened by the 8 pixels of the well drawMeterWell draws round each meter.
    const auto inMeter = placeOf (K::meter, 0).expanded (8.0f);
    const auto outMeter = placeOf (K::meter, 1).expanded (8.0f);
    const auto device = deviceBody();
    const auto scaleGap = 22.0f;

    drawArrow (g,
               straight (inGain.getRight() + 18.0f, inGain.getCentreY(), inMeter.getX() - 8.0f, inGain.getCentreY()));
    drawArrow (
        g, straight (inMeter.getRight() + 6.0f, grit.getCentreY(), grit.getX() - scaleGap + 4.0f, grit.getCentreY()));
    drawArrow (
        g, straight (grit.getRight() + scaleGap - 4.0f, grit.getCentreY(), device.getX() - 8.0f, grit.getCentreY()));
    drawArrow (
        g, straight (device.getRight() + 8.0f, lint.getCentreY(), lint.getX() - scaleGap + 4.0f, lint.getCentreY()));
    drawArrow (g, straight (lint.getRight() + scaleGap - 8.0f, lint.getCentreY(), character.getX() - scaleGap + 8.0f,
                            lint.getCentreY()));

    // Runs right past character, curves through a quadratic whose control point is the corner into
    // the output gain's centre column 60 pixels lower, then runs down to 28 pixels above that
    // knob.
    Path down;
    down.startNewSubPath (character.getRight() + scaleGap - 4.0f, character.getCentreY());
    down.lineTo (character.getRight() + 36.0f, character.getCentreY());
    down.quadraticTo (outGain.getCentreX(), character.getCentreY(), outGain.getCentreX(),
                      character.getCentreY() + 60.0f);
    down.lineTo (outGain.getCentreX(), outGain.getY() - 28.0f);
    drawArrow (g, down);

    drawArrow (
        g, straight (outGain.getRight() + 18.0f, outGain.getCentreY(), outMeter.getX() - 8.0f, outGain.getCentreY()));
}
} // namespace

namespace AssetArt
{
// A strip 300 pixels wide and 55 frames tall; frame 27 has the slot straight up.
Image drawKnobStrip()
{
    const auto body = drawKnobBody();
    auto strip = blank (frameSize, frameSize * knobFrames);
    juce::Graphics g (strip);

    for (int k = 0; k < knobFrames; ++k)
        g.drawImageAt (drawKnobFrame (body, juce::degreesToRadians ((float) (k - 27) * 5.0f)), 0, k * frameSize);

    return strip;
}

// Frame 0 is off and frame 1 on; the saved state restores origin and clip after each frame, and
// the clip keeps each switch inside its track's bounds.
Image drawToggleStrip()
{
    auto strip = blank (frameSize, frameSize * 2);
    juce::Graphics g (strip);

    for (int state = 0; state < 2; ++state)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (0, state * frameSize);
        g.reduceClipRegion (switchTrack.getSmallestIntegerContainer());
        drawSwitch (g, state == 1);
    }

    return strip;
}

// A 43 by 394 picture: a body with 2-pixel light edges on top and left and dark ones on bottom and
// right, a dark surround 2 pixels round the channel, then the channel's gradient with translucent
// segment lines.
Image drawMeterFace()
{
    auto meter = blank (43, 394);
    juce::Graphics g (meter);

    g.setColour (violetGrey);
    g.fillRect (meterBody);
    g.setColour (Colour (0xffb9b2c4));
    g.fillRect (meterBody.withHeight (2));
    g.fillRect (meterBody.withWidth (2));
    g.setColour (Colour (0xff7b7389));
    // withTrimmedTop (height - 2) leaves only the body's bottom two rows; withTrimmedLeft likewise
    // leaves its right two columns.
    g.fillRect (meterBody.withTrimmedTop (meterBody.getHeight() - 2));
    g.fillRect (meterBody.withTrimmedLeft (meterBody.getWidth() - 2));

    g.setColour (darkVioletGrey);
    g.fillRect (meterChannel.expanded (2));

    ColourGradient lit (Colour (0xffe0443f), 0.0f, (float) meterChannel.getY(), Colour (0xff4fb763), 0.0f,
                        (float) meterChannel.getBottom(), false);
    lit.addColour (0.22, Colour (0xfff07f35));
    lit.addColour (0.45, Colour (0xfff2cf47));
    lit.addColour (0.7, Colour (0xff9ccc4e));
    g.setGradientFill (lit);
    g.fillRect (meterChannel);
    drawSegmentLines (g, Colour (0x59000000));

    // Shade the channel's rim, so that where the scaled cover's soft edge lets the lit
    // face through, it shows a dark seam rather than a coloured one.
    g.setColour (darkVioletGrey.withAlpha (0.6f));
    g.drawRect (meterChannel, 1);
    return meter;
}

// Same size as the face, opaque only over the channel, with segment lines on the same rows; the
// rest stays transparent.
Image drawMeterCover()
{
    auto cover = blank (43, 394);
    juce::Graphics g (cover);
    g.setColour (Colour (0xff5e566b));
    g.fillRect (meterChannel);
    drawSegmentLines (g, Colour (0xff544c60));
    return cover;
}

Image drawCable()
{
    auto cable = blank (46, 234);
    juce::Graphics g (cable);
    // Everything below row 153 and outside columns 11 to 34 is clipped, so the image's lower rows
    // stay transparent.
    g.reduceClipRegion (11, 0, 24, 153);
    const auto centreX = 23.0f;

    // metal sleeve that disappears into the device, then the moulded plug body
    g.setGradientFill ({ Colour (0xff8d8698), 15.0f, 0.0f, Colour (0xffe4e0ea), 23.0f, 0.0f, false });
    g.fillRect (Rectangle<float> (15.0f, 0.0f, 16.0f, 10.0f));

    const Rectangle<float> plug (11.0f, 8.0f, 24.0f, 46.0f);
    g.setGradientFill ({ Colour (0xff5e5669), plug.getX(), 0.0f, Colour (0xff221d29), plug.getRight(), 0.0f, false });
    g.fillRoundedRectangle (plug, 4.0f);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    for (int ridge = 0; ridge < 4; ++ridge)
        g.fillRect (Rectangle<float> (plug.getX() + 3.0f, plug.getY() + 8.0f + (float) ridge * 7.0f, 18.0f, 2.0f));

    // strain relief tapering into the cable, which fades out as it hangs
    Path relief;
    relief.startNewSubPath (13.0f, plug.getBottom() - 1.0f);
    relief.lineTo (33.0f, plug.getBottom() - 1.0f);
    relief.lineTo (centreX + 5.0f, plug.getBottom() + 18.0f);
    relief.lineTo (centreX - 5.0f, plug.getBottom() + 18.0f);
    relief.closeSubPath();
    g.setColour (Colour (0xff2c2634));
    g.fillPath (relief);

    Path cord;
    cord.startNewSubPath (centreX, plug.getBottom() + 16.0f);
    cord.cubicTo (centreX, 100.0f, centreX + 5.0f, 120.0f, centreX + 3.0f, 153.0f);
    // The cord's alpha falls from full at row 110 to zero at 152, just above the clip's bottom.
    ColourGradient fade (Colour (0xff2c2634), 0.0f, 110.0f, Colour (0x002c2634), 0.0f, 152.0f, false);
    g.setGradientFill (fade);
    g.strokePath (cord, juce::PathStrokeType (10.0f));
    return cable;
}

Image drawBypassedLabel()
{
    auto label = blank (174, 38);
    juce::Graphics g (label);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (face ("Bold Italic", 40.0f), "bypassed", 0.0f, 0.0f);
    Path text;
    glyphs.createPath (text);

    // With true, getTransformToScaleToFit keeps the text's proportions and centres it in the area,
    // 2 pixels in from the sides and 1 from top and bottom.
    const auto area = Rectangle<float> (174.0f, 38.0f).reduced (2.0f, 1.0f);
    g.setColour (barViolet);
    g.fillPath (text, text.getTransformToScaleToFit (area, true));
    return label;
}

// Painted in layers: the panel over the whole picture, title, signal-flow arrows, the preset frame
// and the device; then, for each place, a meter's well, a knob's scale and any label.
Image drawBackground()
{
    auto picture = blank (1600, 800);
    {
        juce::Graphics g (picture);
        drawPanel (g, { 14.0f, 14.0f, 1572.0f, 772.0f });
        drawTitle (g);
        drawSignalFlow (g);
        drawPresetFrame (g);
        drawDevice (g);

        for (const auto& place : FaceLayout::places)
        {
            const Rectangle<float> area (place.x, place.y, place.width, place.height);

            // Meters in the left half of the 1600-pixel picture get their marks on the left.
            if (place.kind == FaceLayout::Kind::meter)
                drawMeterWell (g, area, area.getX() < 800.0f);

            if (place.kind == FaceLayout::Kind::knob)
                drawScale (g, area);

            if (place.label == nullptr)
                continue;

            // Labels sit 16 pixels below knobs wider than 80 pixels, 14 below smaller ones and 6
            // below other widgets, in a 200-pixel box centred on the widget.
            const auto gap = place.kind == FaceLayout::Kind::knob ? (area.getWidth() > 80.0f ? 16.0f : 14.0f) : 6.0f;
            drawLabel (g, place.label,
                       Rectangle<float> (area.getCentreX() - 100.0f, area.getBottom() + gap, 200.0f, 28.0f));
        }
    }
    // The panel fill leaves no transparent pixel, so dropping the alpha channel loses nothing.
    return picture.convertedToFormat (Image::RGB);
}
} // namespace AssetArt
