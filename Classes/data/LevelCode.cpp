/*
 * Turns a level, with or without a challenge, into a short text and back. Packing writes the level
 * as text, deflates it against a fixed dictionary, puts a head and a checksum before it and spells
 * the bytes in 64 letters; reading undoes these steps in reverse and stops at the first one that
 * fails. make() and makeChallenge() check the level before they pack it, and read() runs the same
 * level checks on what it unpacked. Both directions share the alphabet, the head's offsets and the
 * dictionary, so a change to one side alone makes codes unreadable.
 */
#include "data/LevelCode.h"

#include <zlib.h>

#include <algorithm>
#include <array>

#include "data/GameNumbers.h"
#include "data/LevelChecks.h"
#include "data/LevelWriter.h"

namespace {

// A letter's place here is its value from 0 to 63, and valueOf() must give the same numbers back.
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr uint8_t KIND_LEVEL = 0, KIND_CHALLENGE = 1;
// The checksum, the version, the code's length in letters (3 bytes), the kind.
constexpr size_t CRC_BYTES = 4, LENGTH_AT = CRC_BYTES + 1, KIND_AT = LENGTH_AT + 3, LEVEL_HEAD = KIND_AT + 1,
                 CHALLENGE_HEAD = LEVEL_HEAD + 8;

// What a level file says again and again, in the writer's layout: deflate finds it here before
// the level's first byte, so even a small level's code is short. Part of version 1 of the code:
// never change it (another text is another version).
constexpr char DICTIONARY[] = R"({
  "bubble": [
    { "key": "baoshi", "x": 1, "y": 2, "T": 0, "I": 0, "C": 0, "F": "N" },
    { "key": "shitou", "x": 1, "y": 2, "T": 0, "I": 0, "C": 0, "F": "N" },
    { "key": "heidong", "x": 1, "y": 2, "T": 0, "I": 0, "C": 0, "F": "N" },
    { "key": "shandian", "x": 1, "y": 2, "T": 0, "I": 0, "C": 0, "F": "N" },
    { "key": "kongqi", "x": 1, "y": 2, "T": 0, "I": 0, "C": 0, "F": "N" },
    { "key": "star", "x": 1, "y": 2, "T": 0, "I": 0, "C": 0, "F": "N" },
    { "key": "qing", "x": 1, "y": 2, "T": 0, "I": 0, "C": 0, "F": "N" },
    { "key": "cheng", "x": 1, "y": 2, "T": 0, "I": 0, "C": 0, "F": "N" },
    { "key": "zi", "x": 1, "y": 2, "T": 0, "I": 0, "C": 0, "F": "N" },
    { "key": "lan", "x": 1, "y": 2, "T": 0, "I": 0, "C": 0, "F": "N" },
    { "key": "huang", "x": 1, "y": 2, "T": 0, "I": 0, "C": 0, "F": "N" },
    { "key": "lv", "x": 1, "y": 2, "T": 0, "I": 0, "C": 0, "F": "N" },
    { "key": "hong", "x": 1, "y": 2, "T": 0, "I": 0, "C": 0, "F": "N" },
    { "key": "baoshi", "x": 3, "y": 4, "T": 0, "I": 1, "C": 2, "F": "yunduo" }
  ],
  "tile": [
    { "key": "star", "x": 10, "y": 5, "T": 0 },
  ],
  "sub": [],
  "ObjChance": [
    { "Key": "baoshi", "P": 25 },
    { "Key": "shitou", "P": 25 },
    { "Key": "heidong", "P": 25 },
    { "Key": "shandian", "P": 25 },
    { "Key": "kongqi", "P": 25 },
    { "Key": "star", "P": 25 },
    { "Key": "qing", "P": 25 },
    { "Key": "cheng", "P": 25 },
    { "Key": "zi", "P": 25 },
    { "Key": "lan", "P": 25 },
    { "Key": "huang", "P": 25 },
    { "Key": "lv", "P": 25 },
    { "Key": "hong", "P": 25 },
  ],
  "Star": { "star1": 1000, "star2": 2000, "star3": 3000 },
  "LevelType": { "Type": 0, "Number": 10, "Key": "star" },
  "BallNumber": 30
}
)";

const Bytef* dictionaryBytes() { return reinterpret_cast<const Bytef*>(DICTIONARY); }
// The literal's closing zero byte is left out. Packing and reading must use the same bytes and the
// same size, because deflate refers to the dictionary by distance back from the text.
constexpr uInt DICTIONARY_SIZE = sizeof DICTIONARY - 1;

// The sentences a player reads when a code is refused.
const char* const EMPTY = "There is no code here: paste or type a level code.";
const char* const TOO_LONG = "This text is far too long to be a level code.";
const char* const NOT_CODE = "This is not a level code: a code has only letters, digits, \"-\" and \"_\".";
const char* const CUT = "This code is cut short: copy all of it.";
const char* const WRONG = "This code has a wrong character: its checksum does not match.";
const char* const TOO_BIG = "The level in this code is larger than a level may be.";
const char* const NO_LEVEL = "This code holds no level of the game.";

// The inverse of ALPHABET; -1 marks a character that no code contains.
int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

std::string toLetters(const std::string& bytes) {
    std::string out;
    // Rounds 4/3 of the size up, as there is no padding: 1 byte takes 2 letters, 2 take 3, 3 take
    // 4 and 9 take 12.
    out.reserve((bytes.size() * 4 + 2) / 3);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Each byte goes through uint8_t first: a char may be signed, and a negative one would
        // fill the higher bits with ones.
        const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += ALPHABET[(v >> s) & 63];
    }
    // One byte left over gives 2 letters with 4 unused low bits, two bytes give 3 letters with 2
    // unused. Those bits stay zero, which fromLetters() relies on.
    if (const size_t rest = bytes.size() - i) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        if (rest == 2) out += ALPHABET[(v >> 6) & 63];
    }
    return out;
}

enum class Letters { Ok, NotCode, Cut, Loose };

/// The bytes under the letters. Every code has one spelling: a last letter whose unused low bits
/// are not zero (Loose) is a changed letter or a code cut short, never another way of writing
/// the same bytes.
Letters fromLetters(const std::string& code, std::string& bytes) {
    bytes.clear();
    for (char c : code)
        if (valueOf(c) < 0) return Letters::NotCode;
    // Whole bytes give a length with remainder 0, 2 or 3. A single letter over holds 6 bits, too
    // few for a byte, so some letters are gone.
    if (code.size() % 4 == 1) return Letters::Cut;
    bytes.reserve(code.size() * 3 / 4);
    uint32_t bits = 0;
    int count = 0;
    for (char c : code) {
        // Old bits may run off the top of the 32: at most 6 are still waiting when a letter adds
        // its 6, so no more than the lowest 12 matter.
        bits = bits << 6 | uint32_t(valueOf(c));
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += char((bits >> count) & 0xFF);
        }
    }
    // The bits left over must be zero. "AQ" has the values 0 and 16, giving byte 1 and four zero
    // bits, so it is Ok; "AR" gives the same byte but leaves a 1, so it is Loose.
    return (bits & ((1u << count) - 1)) == 0 ? Letters::Ok : Letters::Loose;
}

void putWord(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += char((v >> s) & 0xFF);
}

// Reads four bytes, highest first, as putWord() wrote them. The caller makes sure that at + 4 is
// within the string.
uint32_t getWord(const std::string& in, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | uint8_t(in[at + i]);
    return v;
}

uint32_t checksum(const std::string& bytes, size_t from) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const Bytef* p = reinterpret_cast<const Bytef*>(bytes.data()) + from;
    for (size_t left = bytes.size() - from; left > 0;) {
        // zlib takes the length as a uInt, which can be narrower than size_t, so long input is fed
        // in pieces and the running value is carried on.
        const uInt n = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
        crc = crc32(crc, p, n);
        p += n;
        left -= n;
    }
    return static_cast<uint32_t>(crc);
}

std::string deflateText(const std::string& text) {
    z_stream z{};
    std::string out;
    // The negative window size asks for raw deflate, without zlib's own header and checksum;
    // pack() adds its own. A failure gives an empty string.
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return out;
    deflateSetDictionary(&z, dictionaryBytes(), DICTIONARY_SIZE);
    // deflateBound() gives room for the worst case, so a single deflate() call with Z_FINISH can
    // reach the end of the stream.
    out.resize(deflateBound(&z, static_cast<uLong>(text.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int done = deflate(&z, Z_FINISH);
    out.resize(done == Z_STREAM_END ? z.total_out : 0);
    deflateEnd(&z);
    return out;
}

enum class Inflated { Ok, Cut, TooBig, Broken };

/// The level text of a raw deflate stream, never more than a level file's largest.
Inflated inflateText(const std::string& bytes, size_t from, std::string& text) {
    z_stream z{};
    text.clear();
    if (inflateInit2(&z, -15) != Z_OK) return Inflated::Broken;
    // A raw stream carries no mark of the dictionary it was made with, so it has to be set here,
    // before the first inflate() call.
    if (inflateSetDictionary(&z, dictionaryBytes(), DICTIONARY_SIZE) != Z_OK) {
        inflateEnd(&z);
        return Inflated::Broken;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data())) + from;
    z.avail_in = static_cast<uInt>(bytes.size() - from);
    std::array<char, 16384> chunk;
    Inflated result = Inflated::Cut;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        const int r = inflate(&z, Z_NO_FLUSH);
        const size_t got = chunk.size() - z.avail_out;
        // The size is tested before the piece is appended, so a small code that unpacks to
        // something huge costs no more memory than the limit plus one chunk.
        if (text.size() + got > KelvoJsonData::MAX_FILE_BYTES) {
            result = Inflated::TooBig;
            break;
        }
        text.append(chunk.data(), got);
        if (r == Z_STREAM_END) {
            // Bytes after the end of the level are no part of any code.
            result = z.avail_in == 0 ? Inflated::Ok : Inflated::Broken;
            break;
        }
        // With the input used up and room left in the chunk, inflate() has nothing more to give. A
        // chunk filled to the brim may hide waiting output, so that case goes round again.
        if (r == Z_BUF_ERROR || (r == Z_OK && z.avail_in == 0 && got < chunk.size())) {
            result = Inflated::Cut; // the stream stops before its end
            break;
        }
        if (r != Z_OK) {
            result = Inflated::Broken;
            break;
        }
    }
    inflateEnd(&z);
    return result;
}

} // namespace

// Lays out the body first and puts its checksum in front last, because the checksum covers
// everything from the version byte on.
std::string LevelCode::pack(const Contents& contents) {
    const std::string level = deflateText(LevelWriter::toText(contents.level));
    std::string body;
    body += char(VERSION);
    const size_t orderBytes = contents.challenge ? 2 + std::min(contents.order.size(), MOST_ORDER) : 0;
    // The length in letters is part of the head, so it is worked out from the byte count before
    // the bytes are put together. It must count exactly what is appended below, or read() refuses
    // the code.
    const size_t bytes = (contents.challenge ? CHALLENGE_HEAD : LEVEL_HEAD) + orderBytes + level.size();
    // Held to what 3 bytes can express, so an oversized level cannot wrap round to a small,
    // believable length.
    const uint32_t letters = static_cast<uint32_t>(std::min<size_t>((bytes * 4 + 2) / 3, 0xFFFFFF));
    for (int s = 16; s >= 0; s -= 8) body += char((letters >> s) & 0xFF);
    body += char(contents.challenge ? KIND_CHALLENGE : KIND_LEVEL);
    if (contents.challenge) {
        putWord(body, contents.seed);
        putWord(body, static_cast<uint32_t>(contents.score));
        // The same limit as in orderBytes above; launches beyond it are dropped from the end.
        const size_t count = std::min(contents.order.size(), MOST_ORDER);
        body += char((count >> 8) & 0xFF);
        body += char(count & 0xFF);
        const std::vector<ObjChance>& kinds = contents.level.chanceList;
        for (size_t i = 0; i < count; ++i) {
            // Stores the first launcher entry with this key. With the kinds "hong" and "lv", the
            // order "lv", "zi" becomes the bytes 1 and 255. Places from 255 on cannot be stored,
            // as 255 means "not in the list".
            size_t at = 0;
            while (at < kinds.size() && at < 255 && kinds[at].Key != contents.order[i]) ++at;
            body += char(at < kinds.size() && at < 255 ? at : 255);
        }
    }
    body += level;
    std::string head;
    putWord(head, checksum(body, 0));
    return toLetters(head + body);
}

namespace {

// The common path of make() and makeChallenge(). On failure `code` is empty and `error` holds the
// first reason found; on success `error` is left as it was.
bool makeCode(const LevelCode::Contents& contents, std::string& code, std::string& error) {
    code.clear();
    const std::vector<std::string> faults = LevelChecks::check(contents.level);
    if (!faults.empty()) {
        error = "This level cannot be shared: " + faults.front();
        return false;
    }
    // A level can pass the checks and still change on its way through the text, so the round trip
    // is tried before a code is handed out.
    if (std::string what; !LevelWriter::readsBack(contents.level, what)) {
        error = "This level cannot be shared: " + what + " would not come back as they are.";
        return false;
    }
    code = LevelCode::pack(contents);
    // read() refuses longer text, so such a code could never be opened.
    if (code.size() > LevelCode::MAX_CODE_CHARS) {
        code.clear();
        error = "This level is too large to be shared as a code.";
        return false;
    }
    return true;
}

} // namespace

bool LevelCode::make(const LevelContent& level, std::string& code, std::string& error) {
    Contents c;
    c.level = level;
    return makeCode(c, code, error);
}

bool LevelCode::makeChallenge(const LevelContent& level, uint32_t seed, int score,
                              const std::vector<std::string>& order, std::string& code, std::string& error) {
    Contents c;
    c.order = order;
    c.level = level;
    c.challenge = true;
    c.seed = seed;
    // Keeps the score in the range read() accepts; pack() itself writes whatever it is given.
    c.score = std::clamp(score, 0, MAX_SCORE);
    return makeCode(c, code, error);
}

std::string LevelCode::cleaned(const std::string& text) {
    // The last mark counts, and "=" is not in the alphabet, so a search can never hit inside the
    // code itself. Text without a mark is taken whole.
    const size_t mark = text.rfind("level=");
    const std::string tail = mark == std::string::npos ? text : text.substr(mark + 6);
    std::string code;
    code.reserve(tail.size());
    for (char c : tail)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') code += c;
    return code;
}

// Everything is built in local values and `out` is assigned only at the very end, so a refused
// code leaves the caller's contents untouched.
bool LevelCode::read(const std::string& text, Contents& out, std::string& error) {
    error.clear();
    // Measured on the raw text, white space and link included, before any copy is made.
    if (text.size() > MAX_CODE_CHARS) {
        error = TOO_LONG;
        return false;
    }
    const std::string code = cleaned(text);
    if (code.empty()) {
        error = EMPTY;
        return false;
    }
    std::string bytes;
    const Letters letters = fromLetters(code, bytes);
    if (letters == Letters::NotCode) {
        error = NOT_CODE;
        return false;
    }
    if (letters == Letters::Cut) {
        error = CUT;
        return false;
    }
    // The version, length and kind are read at fixed places below, so the 9 bytes of the shorter
    // head must be there first.
    if (bytes.size() < LEVEL_HEAD) {
        error = CUT;
        return false;
    }
    // Comes before the checksum, so a code of another version is told its version rather than
    // called damaged.
    if (const int version = uint8_t(bytes[CRC_BYTES]); version != VERSION) {
        error = "This code is of version " + std::to_string(version) + ", which this game does not read (it reads version " +
                std::to_string(VERSION) + ").";
        return false;
    }
    // Reads the word that starts at the version byte and masks that byte off, leaving the 3 length
    // bytes.
    const uint32_t length = getWord(bytes, LENGTH_AT - 1) & 0xFFFFFF;
    // The length is still unproven here and only picks the sentence: a head that says 400 over 380
    // letters means cut short, while 400 over 400 means a wrong letter.
    if (letters == Letters::Loose || getWord(bytes, 0) != checksum(bytes, CRC_BYTES)) {
        // A code cut short is told apart from one with a changed letter by the length it gives.
        error = length > code.size() ? CUT : WRONG;
        return false;
    }
    const uint8_t kind = uint8_t(bytes[KIND_AT]);
    // A challenge's head is 17 bytes plus 2 for the order's count, so 19; a plain level's is 9.
    // The count is read only once those 19 bytes are known to exist, and the order's bytes are
    // then added to the head.
    size_t head = kind == KIND_CHALLENGE ? CHALLENGE_HEAD + 2 : LEVEL_HEAD;
    size_t orderCount = 0;
    if (kind == KIND_CHALLENGE && bytes.size() >= head) {
        orderCount = size_t(uint8_t(bytes[CHALLENGE_HEAD])) << 8 | uint8_t(bytes[CHALLENGE_HEAD + 1]);
        head += orderCount;
    }
    // The last test of the layout: past it, the order's bytes and the start of the level text lie
    // within `bytes`.
    if (length != code.size() || (kind != KIND_LEVEL && kind != KIND_CHALLENGE) || bytes.size() < head ||
        orderCount > MOST_ORDER) {
        error = NO_LEVEL;
        return false;
    }
    std::string levelText;
    const Inflated inflated = inflateText(bytes, head, levelText);
    switch (inflated) {
    case Inflated::Ok: break;
    case Inflated::Cut: error = CUT; return false;
    case Inflated::TooBig: error = TOO_BIG; return false;
    case Inflated::Broken: error = NO_LEVEL; return false;
    }
    Contents contents;
    contents.challenge = kind == KIND_CHALLENGE;
    if (contents.challenge) {
        contents.seed = getWord(bytes, LEVEL_HEAD);
        const uint32_t score = getWord(bytes, LEVEL_HEAD + 4);
        // Compared as unsigned, so a negative score packed without the clamp shows up as a huge
        // number and is refused as well.
        if (score > static_cast<uint32_t>(MAX_SCORE)) {
            error = NO_LEVEL;
            return false;
        }
        contents.score = static_cast<int>(score);
    }
    if (!KelvoJsonData::parseLevel(levelText, "(level code)", contents.level)) {
        error = NO_LEVEL;
        return false;
    }
    // The order holds places in the launcher list, so it can be turned into keys only after the
    // level is parsed. A place past the list's end refuses the whole code; 255 becomes an empty
    // key.
    for (size_t i = 0; i < orderCount; ++i) {
        const size_t at = uint8_t(bytes[CHALLENGE_HEAD + 2 + i]);
        if (at != 255 && at >= contents.level.chanceList.size()) {
            error = NO_LEVEL;
            return false;
        }
        contents.order.push_back(at == 255 ? std::string() : contents.level.chanceList[at].Key);
    }
    // pack() checks nothing, so a well-formed code may still hold a level that fails these checks.
    const std::vector<std::string> faults = LevelChecks::check(contents.level);
    if (!faults.empty()) {
        error = "The level in this code cannot be played: " + faults.front();
        return false;
    }
    out = std::move(contents);
    return true;
}

// cleaned() looks for the same "level=", so the two must change together.
std::string LevelCode::link(const std::string& code) { return "quorbel.html#level=" + code; }

// Six letters carry 36 bits: the 32 of the checksum and the top 4 of the version. The name thus
// follows the content, and two different levels seldom share one. A shorter code is returned
// whole.
std::string LevelCode::nameOf(const std::string& code) { return code.substr(0, NAME_LETTERS); }
