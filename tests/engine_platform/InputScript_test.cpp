/*
 * Checks the text form of scripted input, one event per line as a frame number, an event word and
 * its arguments. Parsing turns good lines into events sorted by frame, and counts, logs and skips
 * bad ones; a callback then receives the events of a requested frame, and formatting turns an
 * event back into its line. Where logging matters, the capture is created before the parse or load
 * it observes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "LogCapture.h"
#include "TestEnvironment.h"
#include "engine/platform/InputScript.h"

using engine::InputScript;
using Kind = engine::InputScript::Kind;

TEST(InputScript, GoodLinesBecomeEventsOrderedByFrame) {
    InputScript s;
    quorbel_test::LogCapture log;
    int skipped = s.parse("# aim and shoot\n"
                          "0 touch-began 360 200\n"
                          "\n"
                          "   5\ttouch-moved  360.5 -12.25   # trailing comment\n"
                          "10 touch-ended 360 400\r\n"
                          "3 back\n"
                          "10 touch-began 1e2 0\n",
                          "aim.txt");
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(log.count(), 0u) << log.all();
    const auto& e = s.events();
    // Fatal on a mismatch, because the loop below indexes the five expected rows by the parsed
    // size.
    ASSERT_EQ(e.size(), 5u);
    struct Want {
        int64_t frame;
        Kind kind;
        float x, y;
        int line;
    } want[] = {{0, Kind::TouchBegan, 360, 200, 2},
                {3, Kind::Back, 0, 0, 6},
                {5, Kind::TouchMoved, 360.5f, -12.25f, 4},
                {10, Kind::TouchEnded, 360, 400, 5},
                {10, Kind::TouchBegan, 100, 0, 7}};
    for (size_t i = 0; i < e.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].frame, want[i].frame);
        EXPECT_EQ(e[i].kind, want[i].kind);
        EXPECT_EQ(e[i].line, want[i].line);
        // A back event has no location to check; the zeros in its row are only fillers.
        if (want[i].kind != Kind::Back) {
            EXPECT_FLOAT_EQ(e[i].location.x, want[i].x);
            EXPECT_FLOAT_EQ(e[i].location.y, want[i].y);
        }
    }
    EXPECT_EQ(s.lastFrame(), 10);
}

TEST(InputScript, EachMalformedLineLogsOnceAndIsSkipped) {
    const char* bad[] = {
        "touch-began 1 2",           // no frame
        "-1 back",                   // negative frame
        "1.5 back",                  // fractional frame
        "7",                         // no event
        "7 tap 1 2",                 // unknown event
        "7 touch-began 1",           // one coordinate
        "7 touch-began 1 2 3",       // three
        "7 touch-moved x 2",         // not a number
        "7 touch-ended nan 2",       // not finite
        "7 back now",                // back takes nothing
        "99999999999999999999 back", // frame out of range
    };
    std::string text = "0 back\n";
    for (const char* line : bad)
        text += std::string(line) + "\n";
    text += "8 back\n";
    InputScript s;
    quorbel_test::LogCapture log;
    int skipped = s.parse(text, "bad.txt");
    EXPECT_EQ(skipped, static_cast<int>(std::size(bad)));
    // Fatal, since the loop reads one captured log line per bad entry.
    ASSERT_EQ(log.count(), std::size(bad)) << log.all();
    for (size_t i = 0; i < std::size(bad); ++i) {
        SCOPED_TRACE(bad[i]);
        EXPECT_NE(log.lines()[i].find("bad.txt line " + std::to_string(i + 2)), std::string::npos)
            << log.lines()[i];
    }
    ASSERT_EQ(s.events().size(), 2u); // the good lines around them still play
    EXPECT_EQ(s.events()[1].frame, 8);
}

TEST(InputScript, CursorHandsOutEachFramesEventsOnce) {
    InputScript s;
    s.parse("2 back\n2 touch-began 1 1\n5 touch-ended 1 1\n", "x");
    std::vector<std::pair<int64_t, Kind>> got;
    // Asks past the last scripted frame, 5, so frames without events must call nothing.
    for (int64_t f = 0; f < 8; ++f)
        s.forEachAt(f, [&](const InputScript::Event& e) { got.emplace_back(f, e.kind); });
    std::vector<std::pair<int64_t, Kind>> want = {
        {2, Kind::Back}, {2, Kind::TouchBegan}, {5, Kind::TouchEnded}};
    EXPECT_EQ(got, want);
}

TEST(InputScript, AnUnreadableFileIsNoInputWithOneLine) {
    InputScript s;
    quorbel_test::LogCapture log;
    // Nothing creates none.txt, so the load has to fail.
    std::string path = quorbel_test::makeTempDir("quorbel-script") + "/none.txt";
    EXPECT_FALSE(s.loadFile(path));
    EXPECT_TRUE(s.events().empty());
    EXPECT_EQ(log.countContaining(path), 1u);
}

TEST(InputScript, KeysPadsHoverAndWheelReadAndWriteBackExactly) {
    // The lines are already in frame order and in the exact spelling the formatter uses, so event
    // i can be compared with line i. The coordinates 0.333333343 and 1279.99902 need nine
    // significant digits to survive the trip through a float.
    const char* const lines[] = {
        "4 key-down Left",      "5 key-down Keypad Enter", "6 key-down shift+Tab", "7 key-up Left",
        "8 pad-down a",         "9 pad-up start",          "10 pad-axis leftx -0.75", "11 pad-axis lefttrigger 1",
        "12 hover 360.25 700",  "13 touch-cancelled 1 2",  "14 touch-moved 0.333333343 1279.99902",
        "15 wheel 360 640 -2",  "16 wheel 10.5 20 0.25"};
    std::string text;
    for (const char* l : lines) text += std::string(l) + "\n";
    InputScript s;
    quorbel_test::LogCapture log;
    EXPECT_EQ(s.parse(text, "keys.txt"), 0) << log.all();
    ASSERT_EQ(s.events().size(), std::size(lines));
    // A key name may contain a space, so it can't end at the first word.
    EXPECT_EQ(s.events()[1].name, "Keypad Enter");
    // The shift+ prefix becomes a flag and is stripped from the name.
    EXPECT_TRUE(s.events()[2].shift);
    EXPECT_EQ(s.events()[2].name, "Tab");
    EXPECT_FLOAT_EQ(s.events()[6].value, -0.75f);
    EXPECT_EQ(s.events()[11].kind, Kind::Wheel);
    EXPECT_FLOAT_EQ(s.events()[11].value, -2.f);
    for (size_t i = 0; i < std::size(lines); ++i) EXPECT_EQ(InputScript::format(s.events()[i]), lines[i]);
}

TEST(InputScript, MalformedKeyAndPadLinesAreSkippedWithTheirLineNumber) {
    InputScript s;
    quorbel_test::LogCapture log;
    const int skipped = s.parse("1 key-down\n"
                                "2 pad-axis leftx\n"
                                "3 pad-axis leftx 1.5\n"
                                "4 pad-axis leftx nan\n"
                                "5 hover 10\n"
                                "6 key-up Space\n"
                                "7 wheel 10 20\n"
                                "8 wheel 10 20 500\n",
                                "bad.txt");
    EXPECT_EQ(skipped, 7);
    ASSERT_EQ(s.events().size(), 1u);
    EXPECT_EQ(s.events()[0].kind, Kind::KeyUp);
    for (int line : {1, 2, 3, 4, 5, 7, 8})
        EXPECT_EQ(log.countContaining("bad.txt line " + std::to_string(line) + " "), 1u) << log.all();
}
