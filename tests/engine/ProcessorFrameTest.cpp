/*
 * Checks only that a newly constructed processor reports the expected name.
 */
#include "engine/TarnwickAudioProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorFrame, Placeholder) { TarnwickAudioProcessor p; EXPECT_EQ (p.getName(), "Ferrowind"); }
