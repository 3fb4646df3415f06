// JUCE's XML parser never returns from a processing instruction inside an element that
// text follows; a preset file like that must be refused, not freeze the host.

#include "presets/XmlFileReader.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

namespace
{
/** Parses on a thread of its own, so that a parser stuck in a loop fails the test after a
    few seconds instead of hanging the whole run (the stuck thread is left behind). */
std::optional<bool> parsesWithinAFewSeconds (const juce::String& text)
{
    auto task =
        std::make_shared<std::packaged_task<bool()>> ([text] { return XmlFileReader::parse (text) != nullptr; });
    auto result = task->get_future();
    std::thread ([task] { (*task)(); }).detach();

    if (result.wait_for (std::chrono::seconds (5)) != std::future_status::ready)
        return std::nullopt;

    return result.get();
}
} // namespace

TEST (XmlProcessingInstruction, InstructionInsideAnElementIsRefusedInsteadOfHangingTheParser)
{
    const std::array<const char*, 3> documents {
        "<PARAMS><?x?>a</PARAMS>",
        "<?xml version=\"1.0\"?>\n<PARAMS presetName=\"A\">\n  <?pi data?>  text\n</PARAMS>\n",
        "<PARAMS><PARAM id=\"grit\"><?x y?>\x99</PARAM></PARAMS>",
    };

    for (const auto* document : documents)
    {
        SCOPED_TRACE (document);
        const auto parsed = parsesWithinAFewSeconds (juce::String::fromUTF8 (document));
        ASSERT_TRUE (parsed.has_value()) << "the parser did not return";
        EXPECT_FALSE (*parsed);
    }
}

TEST (XmlProcessingInstruction, DeclarationAndInstructionsBeforeTheRootAreStillAccepted)
{
    const auto parsed =
        parsesWithinAFewSeconds ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?app x?>\r\n"
                                 "<PARAMS presetName=\"A\">\r\n  <PARAM id=\"grit\" value=\"0.3\"/>\r\n</PARAMS>\r\n");
    ASSERT_TRUE (parsed.has_value());
    EXPECT_TRUE (*parsed);
}
