// A level code brings its level back exactly, and every broken code is refused with the one
// sentence a player reads for it.
#include <gtest/gtest.h>

#include <zlib.h>


#include "data/LevelCode.h"

namespace {

const std::string CUT = "This code is cut short: copy all of it.";
const std::string WRONG = "This code has a wrong character: its checksum does not match.";

// Fills one row of eleven cells with the two kinds in turn. "hong" takes the odd columns 1, 3, 5,
// 7 and 9, which gives exactly the five that the goal asks for. The level has to pass the level
// checks, since read refuses a code whose level they refuse.
LevelContent plainLevel() {
    LevelContent l;
    for (int col = 0; col < 11; ++col) {
        LEVELDATA c;
        c.key = col % 2 ? "hong" : "lan";
        c.y = col;
        l.bubbleList.push_back(c);
    }
    l.chanceList = {ObjChance{"hong", 25, false}, ObjChance{"lan", 25, false}};
    l.levelType = 1;
    l.levelKey = "hong";
    l.levelNumber = 5;
    l.ballNumber = 30;
    l.star1 = 1000, l.star2 = 2000, l.star3 = 3000;
    return l;
}

// The code's bytes, as the format lays them out: the test spells codes the game would never make.
const std::string LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Turns letters back into bytes, six bits a letter, first letter highest. count is the number of
// bits still waiting: two letters give 12, so one byte goes out and 4 stay. Bits left at the end
// are the padding and are dropped. Each character must be in LETTERS.
std::string bytesOf(const std::string& code) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : code) {
        bits = bits << 6 | uint32_t(LETTERS.find(c));
        if ((count += 6) >= 8) out += char((bits >> (count -= 8)) & 0xFF);
    }
    return out;
}

// The reverse of bytesOf. A last group of fewer than six bits is filled up with zeros on the
// right: the single byte 0xFF gives 63 and then 3 << 4 = 48, which is "_w".
std::string lettersOf(const std::string& bytes) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char b : bytes) {
        bits = bits << 8 | uint8_t(b);
        for (count += 8; count >= 6;) out += LETTERS[(bits >> (count -= 6)) & 63];
    }
    if (count > 0) out += LETTERS[(bits << (6 - count)) & 63];
    return out;
}

/// A code of these bytes after the checksum, with the right checksum.
std::string withChecksum(const std::string& body) {
    // The checksum covers only the bytes after it and goes in front of them, highest byte first.
    // That is why a test can take the body with substr(4), alter it and sign it again here.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    std::string bytes;
    for (int s = 24; s >= 0; s -= 8) bytes += char((crc >> s) & 0xFF);
    return lettersOf(bytes + body);
}

std::string rawDeflate(const std::string& text);

/// A code of version 1 holding `text` as its level, framed as the format frames it.
std::string levelCodeOf(const std::string& text) {
    const std::string level = rawDeflate(text);
    // The length counts the letters of the whole code: 4 checksum bytes, 5 more before the level
    // (version, three of length, one zero), then the level. Rounding up n * 4 / 3 counts a
    // part-filled last letter: a 10-byte level makes 19 bytes, and (76 + 2) / 3 = 26 letters.
    const uint32_t letters = uint32_t(((4 + 5 + level.size()) * 4 + 2) / 3);
    std::string body(1, char(1));
    for (int s = 16; s >= 0; s -= 8) body += char((letters >> s) & 0xFF);
    return withChecksum(body + char(0) + level);
}

std::string rawDeflate(const std::string& text) {
    z_stream z{};
    // Negative window bits make zlib write a bare deflate stream, without its own header and
    // trailer.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the most bytes this stream can need, so a single deflate call with
    // Z_FINISH completes it; total_out then cuts the buffer to what was written. It has to follow
    // deflateInit2, whose settings it uses.
    std::string out(deflateBound(&z, uLong(text.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

} // namespace

TEST(LevelCodeTest, ALevelAndAChallengeComeBackAsTheyWereFromTheCodeOrItsLink) {
    const LevelContent level = plainLevel();
    std::string code, error;
    ASSERT_TRUE(LevelCode::make(level, code, error)) << error;
    EXPECT_EQ(code.find_first_not_of(LETTERS), std::string::npos) << code;
    // The code, its link, and the code as a message brings it (broken over lines, spaced).
    std::string spaced;
    // A line break follows every fortieth letter and otherwise a space every seventh, so read has
    // to skip white space inside the code as well as around it.
    for (size_t i = 0; i < code.size(); ++i) spaced += code[i] + std::string(i % 40 == 39 ? "\r\n" : i % 7 == 6 ? " " : "");
    for (const std::string& text : {code, "https://example.org/" + LevelCode::link(code), "  " + spaced + "\n"}) {
        LevelCode::Contents back;
        ASSERT_TRUE(LevelCode::read(text, back, error)) << text << ": " << error;
        EXPECT_TRUE(back.level == level);
        EXPECT_FALSE(back.challenge);
    }
    std::string challenge;
    // The seed is the largest 32-bit unsigned value, which a signed number on the way would spoil.
    // "zi" is not in the level's chance list, so it is the one that comes back empty.
    ASSERT_TRUE(LevelCode::makeChallenge(level, 4294967295u, 23840, {"hong", "lan", "zi", "hong"}, challenge, error))
        << error;
    EXPECT_NE(LevelCode::nameOf(challenge), LevelCode::nameOf(code));
    LevelCode::Contents back;
    ASSERT_TRUE(LevelCode::read(challenge, back, error)) << error;
    EXPECT_TRUE(back.challenge && back.level == level);
    EXPECT_EQ(back.seed, 4294967295u);
    EXPECT_EQ(back.score, 23840);
    // The launch order, a kind the launcher does not list as "": the draw decides there.
    EXPECT_EQ(back.order, (std::vector<std::string>{"hong", "lan", "", "hong"}));
}

TEST(LevelCodeTest, ABrokenCodeIsRefusedWithItsSentence) {
    std::string code, error;
    ASSERT_TRUE(LevelCode::make(plainLevel(), code, error)) << error;
    const std::string body = bytesOf(code).substr(4);
    LevelContent noLauncher = plainLevel();
    noLauncher.chanceList.clear();
    LevelCode::Contents refused;
    refused.level = noLauncher;
    std::string changed = code;
    // Picks a letter that surely differs from the one there; writing 'A' over an 'A' would leave a
    // good code.
    changed[code.size() / 2] = changed[code.size() / 2] == 'A' ? 'B' : 'A';
    std::string lastChanged = code;
    // The last letter may hold padding bits beside its data. Changing 'A' to 'B' flips only its
    // lowest bit, which can leave the decoded bytes equal, and read must still refuse the code.
    lastChanged.back() = lastChanged.back() == 'A' ? 'B' : 'A';
    // Five MB of spaces deflate to a few kilobytes, so the code is short enough to be read, and
    // only the size of the unpacked level can refuse it.
    const std::string huge = "{\"BallNumber\": 1" + std::string(size_t(5) << 20, ' ') + "}";
    struct Case {
        const char* what;
        std::string text;
        std::string sentence;
    };
    // Cases that must get past the checksum are signed again with withChecksum, or they would all
    // end in WRONG. The seven letters of "its head only" hold 42 bits: the checksum and the
    // version, but not the whole length.
    const std::vector<Case> cases = {
        {"nothing", " \n", "There is no code here: paste or type a level code."},
        {"1 MB of text", std::string(1 << 20, 'A'), "This text is far too long to be a level code."},
        {"other characters", code.substr(0, 20) + "+/=", "This is not a level code: a code has only letters, digits, \"-\" and \"_\"."},
        {"cut in half", code.substr(0, code.size() / 2), CUT},
        {"cut by one letter", code.substr(0, code.size() - 1), CUT},
        {"its head only", code.substr(0, 7), CUT},
        {"one letter changed", changed, WRONG},
        {"the last letter changed", lastChanged, WRONG},
        {"another version", withChecksum(char(2) + body.substr(1)),
         "This code is of version 2, which this game does not read (it reads version 1)."},
        {"a level the checks refuse", LevelCode::pack(refused),
         "The level in this code cannot be played: The launcher has no bubble kinds to load."},
        {"no level inside", levelCodeOf("[1, 2, 3]"),
         "This code holds no level of the game."},
        {"more than a level file inside", levelCodeOf(huge),
         "The level in this code is larger than a level may be."},
    };
    for (const Case& c : cases) {
        LevelCode::Contents out;
        // The 7 is a mark: a refused read must not touch the contents passed in.
        out.score = 7;
        EXPECT_FALSE(LevelCode::read(c.text, out, error)) << c.what;
        EXPECT_EQ(error, c.sentence) << c.what;
        EXPECT_EQ(out.score, 7) << c.what << ": what was read is left as it was";
    }
}

TEST(LevelCodeTest, NoCutAndNoChangedLetterEverReadsAsALevel) {
    std::string code, error;
    ASSERT_TRUE(LevelCode::makeChallenge(plainLevel(), 99, 5000, {"lan", "lan"}, code, error)) << error;
    LevelCode::Contents out;
    for (size_t n = 0; n < code.size(); ++n) {
        EXPECT_FALSE(LevelCode::read(code.substr(0, n), out, error)) << "cut to " << n;
        // An empty text has a sentence of its own, "There is no code here", so only longer cuts
        // are held to CUT.
        if (n > 0) {
            EXPECT_EQ(error, CUT) << "cut to " << n;
        }
    }
    // A changed letter reads as a wrong letter; in the version's letters (5, 6) as another
    // version, in the length's (6 to 10) perhaps as a cut.
    for (size_t i = 0; i < code.size(); ++i)
        for (char other : {'A', 'f', '9', '_'}) {
            if (other == code[i]) continue;
            std::string changed = code;
            changed[i] = other;
            EXPECT_FALSE(LevelCode::read(changed, out, error)) << "letter " << i << " as " << other;
            const bool version = error.rfind("This code is of version ", 0) == 0;
            // Letter 6 is in both ranges: it carries bits 36 to 41, the last four of the version
            // byte (32 to 39) and the first two of the length (40 to 63).
            EXPECT_TRUE(error == WRONG || (version && i >= 5 && i <= 6) || (error == CUT && i >= 6 && i <= 10))
                << "letter " << i << " as " << other << ": " << error;
        }
}
