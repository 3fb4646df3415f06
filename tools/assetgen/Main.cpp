// Writes the plug-in's seven pictures into the folder given as the first argument and,
// after --preview <file>, a picture of the whole face at the editor's 1000 x 500 with
// every control drawn at its place as the controls themselves draw it. The preview is
// for looking at the art; it is not part of the plug-in.

#include "AssetArt.h"
#include "FaceLayout.h"

#include "editor/TaLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// Deletes the old file first because a JUCE FileOutputStream writes onto the end of an existing
// file rather than replacing it. Returns false after reporting to stderr if the file cannot be
// opened or the PNG cannot be encoded; on success it prints the name and size.
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }

    std::cout << file.getFileName() << ": " << image.getWidth() << " x " << image.getHeight() << "\n";
    return true;
}

// The seven pictures in the order main brace-initialises them, so the field order must match the
// order of the AssetArt calls there.
struct Pictures
{
    juce::Image background, knobStrip, toggleStrip, meterFace, meterCover, cable, bypassed;
};

// Shows one frame of a vertical strip. The strip is moved up by sourceY, scaled so its width
// equals the bounds' width, then moved to the bounds' corner; the clip keeps only the bounds'
// height. For a knob strip that is 300 wide and a 37-pixel box, the scale is 37 / 300, so one
// 300-pixel frame fills the box exactly.
void drawStripFrame (juce::Graphics& g, const juce::Image& strip, juce::Rectangle<int> bounds, int sourceY)
{
    const auto scale = (float) bounds.getWidth() / (float) strip.getWidth();
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (bounds);
    g.drawImageTransformed (strip, juce::AffineTransform::translation (0.0f, (float) -sourceY)
                                       .scaled (scale)
                                       .translated ((float) bounds.getX(), (float) bounds.getY()));
}

// Rough stand-ins for the preset panel and the size picker, drawn with the plug-in's
// look, so that the preview shows how the art sits around them.
void drawWidgets (juce::Graphics& g, juce::Rectangle<int> presetArea, juce::Rectangle<int> pickerArea)
{
    // The panel and its children are temporary: they exist only to be painted once into g.
    TaLookAndFeel lookAndFeel;

    juce::Component panel;
    panel.setLookAndFeel (&lookAndFeel);
    panel.setBounds (presetArea);

    juce::ComboBox presets, size;
    juce::TextButton save ("Save"), remove ("Delete"), previous ("<"), next (">");
    presets.addItem ("Default", 1);
    presets.setSelectedId (1);
    size.addItem ("100%", 1);
    size.setSelectedId (1);

    // The combo box spans the top with 8-pixel margins. Save and Delete are placed from the right
    // edge: at a width of 209, Save covers 59 to 127 and Delete covers 133 to 201, leaving the
    // same 8-pixel margin.
    const auto w = presetArea.getWidth();
    presets.setBounds (8, 8, w - 16, 28);
    previous.setBounds (8, 46, 34, 28);
    next.setBounds (46, 46, 34, 28);
    save.setBounds (w - 150, 46, 68, 28);
    remove.setBounds (w - 76, 46, 68, 28);

    for (auto* child : std::initializer_list<juce::Component*> { &presets, &previous, &next, &save, &remove })
        panel.addAndMakeVisible (child);

    // Fills the panel area first as its backdrop, since the bare Component paints nothing of its
    // own.
    g.setColour (lookAndFeel.findColour (juce::TextButton::textColourOnId));
    g.fillRect (presetArea);
    {
        juce::Graphics::ScopedSaveState saved (g);
        // Components paint from their own 0,0, so the origin is moved to the area before painting.
        g.setOrigin (presetArea.getPosition());
        panel.paintEntireComponent (g, false);
    }

    // The size picker is not a child of the panel, so it gets the look-and-feel directly and is
    // painted at its own origin.
    size.setLookAndFeel (&lookAndFeel);
    size.setBounds (pickerArea);
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (pickerArea.getPosition());
        size.paintEntireComponent (g, false);
    }
    // Both components drop their pointers to the local look-and-feel before the function returns.
    size.setLookAndFeel (nullptr);

    panel.removeAllChildren();
    panel.setLookAndFeel (nullptr);
}

// The face as the editor shows it, playing or (bypassed) with the overlay in place of
// the bar display and the bypass switch flipped.
juce::Image drawPreview (const Pictures& pictures, bool bypassed)
{
    // 1000 / 1600 = 500 / 800 = 0.625, which maps the layout table's background pixels onto the
    // 1000 x 500 preview.
    constexpr float s = 0.625f;
    juce::Image preview (juce::Image::RGB, 1000, 500, true);
    juce::Graphics g (preview);
    g.drawImageWithin (pictures.background, 0, 0, 1000, 500, juce::RectanglePlacement::stretchToFit);

    auto toPixels = [] (const FaceLayout::Place& p)
    {
        return juce::Rectangle<int> (juce::roundToInt (p.x * s), juce::roundToInt (p.y * s),
                                     juce::roundToInt (p.width * s), juce::roundToInt (p.height * s));
    };

    // Per-kind counters, so each control's look depends on its position among the table's entries
    // of that kind.
    int knob = 0, toggle = 0, meter = 0;
    juce::Rectangle<int> presetArea, pickerArea;

    for (const auto& place : FaceLayout::places)
    {
        const auto r = toPixels (place);

        switch (place.kind)
        {
            case FaceLayout::Kind::knob:
                // The six knobs show frames 4, 13, 22, 31, 40 and 49 of the 55 frames of 300
                // pixels. This spreads them across the travel, and a seventh knob would need frame
                // 58, past the strip's end.
                drawStripFrame (g, pictures.knobStrip, r, 300 * (4 + 9 * knob++));
                break;
            case FaceLayout::Kind::toggle:
            {
                // bypass (drawn inverted), auto gain on, speaker mode off
                const bool shownOn[] = { ! bypassed, true, false };
                // Toggles must appear in the table in this order, and there can be no more than
                // three of them, the size of shownOn.
                const auto on = shownOn[toggle++];
                // Starts 80 pixels into the off frame or the on frame, which begins at 300; the
                // clip shows only as much of the frame as the scaled box height covers.
                drawStripFrame (g, pictures.toggleStrip, r, 80 + (on ? 300 : 0));
                break;
            }
            case FaceLayout::Kind::meter:
            {
                g.drawImageWithin (pictures.meterFace, r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                                   juce::RectanglePlacement::stretchToFit);
                // The cover hides the top part of the lit face. On the first meter, 0.38 of a
                // 366-pixel box is 139 pixels, so the first meter reads higher than the second.
                const auto covered = meter++ == 0 ? 0.38f : 0.55f;
                juce::Graphics::ScopedSaveState saved (g);
                g.reduceClipRegion (r.withHeight (juce::roundToInt ((float) r.getHeight() * covered)));
                g.drawImageWithin (pictures.meterCover, r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                                   juce::RectanglePlacement::stretchToFit);
                break;
            }
            case FaceLayout::Kind::cable:
                g.drawImageWithin (pictures.cable, r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                                   juce::RectanglePlacement::stretchToFit);
                break;
            case FaceLayout::Kind::barDisplay:
            {
                // When bypassed, the overlay takes the display's place.
                if (bypassed)
                    break;

                // bars as the display draws them, from a made-up level history
                const auto pitch = (float) r.getWidth() / 20.0f;
                const auto barWidth = juce::roundToInt (pitch - 2.0f);
                g.setColour (juce::Colour (0xff5b4de9));
                for (int i = 0; i < 20; ++i)
                {
                    const auto level = 0.25f + 0.6f * std::abs (std::sin ((float) i * 0.55f)) * (float) (i + 4) / 24.0f;
                    const auto height = (int) ((float) r.getHeight() * level);
                    g.fillRect (r.getX() + (int) ((float) i * pitch + (float) (barWidth / 2)),
                                r.getY() + (r.getHeight() - height) / 2, barWidth, height);
                }
                break;
            }
            case FaceLayout::Kind::presetPanel:
                // Only recorded here; the widgets are drawn after the loop so they sit above all
                // the art.
                presetArea = r;
                break;
            case FaceLayout::Kind::sizePicker:
                pickerArea = r;
                break;
            case FaceLayout::Kind::bypassedOverlay:
                if (bypassed)
                    g.drawImageWithin (pictures.bypassed, r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                                       juce::RectanglePlacement::stretchToFit);
                break;
        }
    }

    drawWidgets (g, presetArea, pickerArea);
    return preview;
}
} // namespace

int main (int argc, char** argv)
{
    // JUCE must be initialised before any image or component is made.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args (argv + 1, argc - 1);
    const auto previewIndex = args.indexOf ("--preview");

    // Rejects a call with no folder, with --preview standing where the folder should be, or with
    // --preview given no file after it.
    if (args.isEmpty() || previewIndex == 0 || previewIndex == args.size() - 1)
    {
        std::cerr << "usage: FerrowindAssetGen <assets folder> [--preview <file.png>]\n";
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    folder.createDirectory();

    // All pictures are drawn before any are written, and the preview reuses them.
    const Pictures pictures { AssetArt::drawBackground(),   AssetArt::drawKnobStrip(),  AssetArt::drawToggleStrip(),
                              AssetArt::drawMeterFace(),    AssetArt::drawMeterCover(), AssetArt::drawCable(),
                              AssetArt::drawBypassedLabel() };

    // The && chain stops at the first failed write, so later files are left unwritten and the
    // program returns 1.
    const bool written = writePng (pictures.background, folder.getChildFile ("ta mockup 1 bg.png"))
                         && writePng (pictures.knobStrip, folder.getChildFile ("knob_cutout_strip.png"))
                         && writePng (pictures.toggleStrip, folder.getChildFile ("toggle_1_strip.png"))
                         && writePng (pictures.meterFace, folder.getChildFile ("meter_2_dynamic.png"))
                         && writePng (pictures.meterCover, folder.getChildFile ("meter_2_bg.png"))
                         && writePng (pictures.cable, folder.getChildFile ("cable.png"))
                         && writePng (pictures.bypassed, folder.getChildFile ("bypassed.png"));

    if (! written)
        return 1;

    if (previewIndex > 0)
    {
        const auto preview = juce::File::getCurrentWorkingDirectory().getChildFile (args[previewIndex + 1]);
        // The bypassed preview sits beside the first one, with "-bypassed" before the extension:
        // face.png becomes face-bypassed.png.
        const auto bypassedPreview =
            preview.getSiblingFile (preview.getFileNameWithoutExtension() + "-bypassed" + preview.getFileExtension());

        if (! writePng (drawPreview (pictures, false), preview)
            || ! writePng (drawPreview (pictures, true), bypassedPreview))
            return 1;
    }

    return 0;
}
