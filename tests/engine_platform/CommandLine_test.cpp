/*
 * Feeds argument lists to the command line parser and checks the options, values and error texts
 * that come out. Engine flags end up as fields of the run options, while flags that a game adds
 * are read back by name. Such flags must be added before parse(), which otherwise refuses them as
 * unknown. When parse() returns false, error() holds the message, so the checks on good input
 * print it if they fail.
 */
#include <gtest/gtest.h>

#include "engine/platform/CommandLine.h"

using engine::CommandLine;

TEST(CommandLine, EngineFlagsFillTheRunOptions) {
    CommandLine cl;
    // Mixes both spellings of a value, "--datadir=/tmp/d" and "--savedir" followed by "/tmp/s".
    // The seed is 2^32 - 1, the largest that fits in 32 bits; the error table below has the next
    // number up, which is refused.
    ASSERT_TRUE(cl.parse({"--headless",   "--mute",       "--savedir",    "/tmp/s",       "--datadir=/tmp/d",
                          "--frames",     "120",          "--seed",       "4294967295",   "--script",
                          "in.txt",       "--screenshot", "a.png",        "--screenshot", "b.png@30",
                          "--screenshot", "me@home.png",  "--dump-scene", "scene.json",   "--size",
                          "360x640"}))
        << cl.error();
    const auto& o = cl.options();
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.mute);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_EQ(o.saveDir, "/tmp/s");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.scriptPath, "in.txt");
    // Unlike a flag that sets one value, each --screenshot adds an entry, in the order given.
    ASSERT_EQ(o.screenshots.size(), 3u);
    EXPECT_EQ(o.screenshots[0].path, "a.png");
    // -1 stands for no frame named in the argument.
    EXPECT_EQ(o.screenshots[0].frame, -1);
    EXPECT_EQ(o.screenshots[1].path, "b.png");
    EXPECT_EQ(o.screenshots[1].frame, 30);
    EXPECT_EQ(o.screenshots[2].path, "me@home.png"); // an '@' not followed by a frame is part of the name
    EXPECT_EQ(o.screenshots[2].frame, -1);
    EXPECT_EQ(o.dumpScenePath, "scene.json");
    EXPECT_EQ(o.width, 360);
    EXPECT_EQ(o.height, 640);
}

TEST(CommandLine, DefaultsWithoutFlags) {
    CommandLine cl;
    ASSERT_TRUE(cl.parse(std::vector<std::string>{}));
    const auto& o = cl.options();
    EXPECT_FALSE(o.headless || o.help || o.version || o.mute || o.fullscreen);
    // The defaults are values a user can't pass by flag: --frames refuses negative numbers and
    // --size refuses a zero width, so "not given" stays distinguishable.
    EXPECT_EQ(o.frames, -1);
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.width, 0);
    EXPECT_TRUE(o.screenshots.empty());
}

TEST(CommandLine, WindowedAndFullscreenTheLastOneWins) {
    CommandLine a, b;
    ASSERT_TRUE(a.parse({"--fullscreen", "--windowed"}));
    EXPECT_FALSE(a.options().fullscreen);
    EXPECT_TRUE(a.options().windowed);
    ASSERT_TRUE(b.parse({"--windowed", "--fullscreen"}));
    EXPECT_TRUE(b.options().fullscreen);
}

TEST(CommandLine, BadArgumentsAreClearErrors) {
    // Each row pairs the arguments with a part of the message, so the rest of the wording may
    // change freely. Some rows mark borders: "-h" counts as a stray argument since flags start
    // with two dashes, "-3" is taken as the value of --frames and then refused, and "100x99999" is
    // well formed but too large.
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "unknown flag --bogus"},
        {{"-h"}, "unexpected argument \"-h\""},
        {{"level3"}, "unexpected argument"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames wants a whole number"},
        {{"--frames", "-3"}, "--frames wants a whole number"},
        {{"--frames", "12x"}, "--frames wants a whole number"},
        {{"--seed", "4294967296"}, "--seed wants a number"},
        {{"--size", "720"}, "--size wants WxH"},
        {{"--size", "0x100"}, "--size wants WxH"},
        {{"--size", "100x99999"}, "--size wants WxH"},
        {{"--screenshot", "@5"}, "--screenshot wants FILE"},
        {{"--savedir", ""}, "--savedir needs a non-empty value"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        // A new parser for each row, so no error text or option carries over from the row before.
        CommandLine cl;
        EXPECT_FALSE(cl.parse(c.args));
        EXPECT_NE(cl.error().find(c.mentions), std::string::npos) << cl.error();
    }
}

TEST(CommandLine, GameFlagsAreRegisteredReadBackAndListedInTheHelp) {
    CommandLine cl;
    // "level" is also the beginning of "levels", so the parse below shows that names are matched
    // whole, with either spelling of the value.
    cl.addFlag("level", "N", "start in level N");
    cl.addFlag("autoplay", "", "let the bot play");
    cl.addFlag("levels", "A-B", "play levels A to B");
    cl.addFlag("headless", "", "a game may not take over an engine flag");
    ASSERT_TRUE(cl.parse({"--level", "12", "--autoplay", "--levels=3-9", "--headless"})) << cl.error();
    EXPECT_TRUE(cl.has("level"));
    EXPECT_EQ(cl.intValue("level", 1), 12);
    EXPECT_TRUE(cl.has("autoplay"));
    EXPECT_EQ(cl.value("levels"), "3-9");
    EXPECT_EQ(cl.intValue("levels", -1), -1); // not a number: the fallback
    EXPECT_FALSE(cl.has("revive"));
    // A flag that was not passed gives the caller's fallback.
    EXPECT_EQ(cl.value("revive", "no"), "no");
    // The engine keeps its own flag: the attempt to register "headless" again changes nothing in
    // parsing, and its text must not turn up in the help either.
    EXPECT_TRUE(cl.options().headless);

    std::string help = cl.helpText();
    for (const char* flag :
         {"--help", "--version", "--headless", "--windowed", "--fullscreen", "--mute", "--savedir DIR",
          "--datadir DIR", "--frames N", "--seed S", "--script FILE", "--screenshot FILE[@FRAME]",
          "--dump-scene FILE", "--size WxH", "--level N", "--autoplay", "--levels A-B", "start in level N"}) {
        // Flags are looked up together with the placeholder for their value, for the game's flags
        // as well as the engine's.
        EXPECT_NE(help.find(flag), std::string::npos) << flag << "\n" << help;
    }
    EXPECT_EQ(help.find("a game may not take over"), std::string::npos);
}

TEST(CommandLine, VersionNamesTheProgram) {
    // rfind with start position 0 can only match at the very beginning, so this is a test for the
    // prefix.
    EXPECT_EQ(CommandLine::versionText().rfind("quorbel ", 0), 0u);
}
