/*
 * Checks ParseOptions with one long valid command line and with a table of bad ones, each matched
 * to part of its message.
 */
#include "host_options.h"

#include <gtest/gtest.h>

using host::Options;
using host::ParseOptions;

TEST(HostOptions, ParsesEveryOption)
{
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions({"--content", "c", "--data", "d", "--frame-time", "0.02", "--frames", "30", "--real-time",
                              "--scene", "S", "--capture", "frames", "--capture-every", "5", "--input", "taps.json"},
                             o, error))
        << error;
    EXPECT_EQ(o.content, "c");
    EXPECT_EQ(o.data, "d");
    // The text is parsed as a double and narrowed to float, so the comparison is made in float.
    EXPECT_FLOAT_EQ(o.frameTime, 0.02f);
    EXPECT_EQ(o.frames, 30);
    EXPECT_TRUE(o.realTime);
    EXPECT_EQ(o.scene, "S");
    EXPECT_EQ(o.captureDir, "frames");
    EXPECT_EQ(o.captureEvery, 5);
    EXPECT_EQ(o.inputFile, "taps.json");
}

TEST(HostOptions, RejectsBadInputWithAReason)
{
    // "nan" gets the same message as "0": from_chars reads it, but parseNumber refuses it as not
    // finite.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "1.5"}, "whole number"},
        {{"--frames", "-3"}, "whole number"},
        {{"--frame-time", "0"}, "above 0"},
        {{"--frame-time", "nan"}, "above 0"},
        {{"--seconds", "x"}, "number of seconds"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--capture"}, "--capture needs a value"},
        {{"--capture", "d", "--capture-every", "0"}, "whole number of frames from 1"},
        {{"--capture-every", "2"}, "--capture-every needs --capture DIR"},
        {{"--input"}, "--input needs a value"},
    };
    for (const auto& [args, reason] : cases) {
        // Fresh options for each row: a captureDir left from the "--capture d" row would make the
        // lone --capture-every valid.
        Options o;
        std::string error;
        EXPECT_FALSE(ParseOptions(args, o, error)) << args[0];
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}
