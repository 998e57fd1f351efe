/*
 * Expands name patterns one character at a time, pairing each placeholder with the next typed
 * argument. tryFormatPattern does the work, and formatPattern and expandArmatureFiles are built on
 * it. Refusals pass through logRefusal, which consults one process-wide set of reported patterns
 * until forgetLoggedPatternRefusals clears it.
 */
#include "data/NamePattern.h"

#include "engine/base/Log.h"
#include "engine/base/OnceNames.h"

namespace {

// Refusals are logged once per pattern text: some patterns are filled every time a bubble is
// made, and one line is enough to find the bad data row.
engine::OnceNames& loggedRefusals() {
    static engine::OnceNames logged("name patterns");
    return logged;
}

void logRefusal(const std::string& pattern, const char* why) {
    if (!loggedRefusals().first(pattern)) return;
    ELOG_WARN("name pattern \"%s\" refused: %s", pattern.c_str(), why);
}

} // namespace

void forgetLoggedPatternRefusals() { loggedRefusals().clear(); }

bool tryFormatPattern(const std::string& pattern, std::initializer_list<PatternArg> args, std::string& out) {
    // Cleared before the pattern is read, so out must not be the same string as pattern.
    out.clear();
    // Built apart from out, so a refusal midway leaves no partial name: "a_%d_%x" with 5 has
    // already collected "a_5_" when %x is refused.
    std::string result;
    result.reserve(pattern.size() + 16);
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c != '%') {
            result.push_back(c);
            continue;
        }
        if (i + 1 >= pattern.size()) {
            logRefusal(pattern, "a lone '%' at the end");
            return false;
        }
        // Stepping i past the conversion makes "%%d" come out as the text "%d" without taking an
        // argument.
        char conv = pattern[++i];
        if (conv == '%') {
            result.push_back('%');
            continue;
        }
        if (conv != 'd' && conv != 's') {
            logRefusal(pattern, "only %d and %s are filled");
            return false;
        }
        if (next == args.end()) {
            logRefusal(pattern, "more placeholders than values");
            return false;
        }
        const PatternArg& arg = *next++;
        if (conv == 'd') {
            if (arg.kind != PatternArg::Kind::Int) {
                logRefusal(pattern, "%d given a text");
                return false;
            }
            result += std::to_string(arg.number);
        } else {
            if (arg.kind != PatternArg::Kind::Text) {
                logRefusal(pattern, "%s given a number");
                return false;
            }
            result += arg.text;
        }
    }
    out = std::move(result);
    return true;
}

std::string formatPattern(const std::string& pattern, std::initializer_list<PatternArg> args) {
    std::string out;
    tryFormatPattern(pattern, args, out);
    return out;
}

std::vector<std::string> expandArmatureFiles(const std::string& pattern, int count) {
    std::vector<std::string> files;
    if (count < 1) {
        files.push_back(pattern);
        return files;
    }
    if (count > kMaxArmatureFiles) {
        logRefusal(pattern, "more numbered files than a row may name");
        return files;
    }
    for (int j = 1; j <= count; ++j) {
        std::string name;
        // A refusal depends on the pattern and the argument kinds, not on j, so it comes at j = 1
        // or not at all and the list is never partial. A pattern with one %d ignores the second j.
        if (!tryFormatPattern(pattern, {j, j}, name)) break;
        files.push_back(name);
    }
    return files;
}
