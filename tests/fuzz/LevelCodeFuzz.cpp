// Level codes: the input read as a pasted text, and its bytes framed as a code with the right
// checksum and length (so the fuzzer reaches the version, the challenge's order, the inflated
// level and the checks). A code that reads must make a code that reads back the same.
#include <zlib.h>

#include <cstdlib>

#include "FuzzTarget.h"
#include "data/LevelCode.h"

namespace {

std::string letters(const std::string& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char b : bytes) {
        bits = bits << 8 | uint8_t(b);
        for (count += 8; count >= 6;) out += alphabet[(bits >> (count -= 6)) & 63];
    }
    if (count > 0) out += alphabet[(bits << (6 - count)) & 63];
    return out;
}

void readAndBack(const std::string& text) {
    LevelCode::Contents contents;
    std::string error;
    if (!LevelCode::read(text, contents, error)) {
        if (error.empty()) std::abort(); // a refusal always says why
        return;
    }
    LevelCode::Contents back;
    if (!LevelCode::read(LevelCode::pack(contents), back, error)) std::abort();
    if (!(back.level == contents.level) || back.challenge != contents.challenge || back.score != contents.score ||
        back.seed != contents.seed || back.order != contents.order)
        std::abort();
}

} // namespace

QUORBEL_FUZZ_TARGET(level_code) {
    quorbel_fuzz::setUpOnce();
    const std::string input = quorbel_fuzz::text(data, size);
    readAndBack(input);
    if (size < 5 || size > 65536) return 0;
    // The bytes after the checksum: the version, the length (set right here), the kind, ...
    std::string body = input;
    const size_t total = 4 + body.size();
    const uint32_t count = static_cast<uint32_t>((total * 4 + 2) / 3);
    body[1] = char((count >> 16) & 0xFF), body[2] = char((count >> 8) & 0xFF), body[3] = char(count & 0xFF);
    const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    std::string head;
    for (int s = 24; s >= 0; s -= 8) head += char((crc >> s) & 0xFF);
    readAndBack(letters(head + body));
    return 0;
}
