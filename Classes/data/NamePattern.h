#pragma once
#include <concepts>
#include <initializer_list>
#include <string>
#include <vector>

/// One value for a name pattern: a whole number (for %d) or a text (for %s).
struct PatternArg {
    enum class Kind { Int, Text };
    Kind kind;
    long long number = 0;
    std::string text;

    template <std::integral T> PatternArg(T n) : kind(Kind::Int), number(static_cast<long long>(n)) {}
    PatternArg(const char* s) : kind(Kind::Text), text(s ? s : "") {}
    PatternArg(const std::string& s) : kind(Kind::Text), text(s) {}
};

/// Fills a name pattern taken from a data file ("qev_%d/qev_%d.ExportJson", "%s_Static",
/// "line/%s.png") without ever handing it to printf. Each %d takes the next argument, which
/// must be a number (written in decimal, with a '-' when negative); each %s takes the next
/// argument, which must be a text (copied as is, whatever it holds, '%' included); "%%" gives
/// one '%'. Arguments beyond the last placeholder are ignored. Any other conversion (flags,
/// widths, %x, %n, a lone '%' at the end…), a missing argument or a number/text mismatch
/// refuses the pattern: the call returns false, leaves `out` empty and logs one line naming
/// the pattern (once per distinct pattern, so a refused pattern asked for every frame does
/// not flood the log; after 512 distinct refused patterns, or 64 KiB of their text, one line
/// says that later ones go unlogged). There is no length limit.
bool tryFormatPattern(const std::string& pattern, std::initializer_list<PatternArg> args, std::string& out);

/// Forgets which refused patterns were logged: each is logged again once.
void forgetLoggedPatternRefusals();

/// As tryFormatPattern; "" when the pattern is refused.
std::string formatPattern(const std::string& pattern, std::initializer_list<PatternArg> args);

/// The most numbered export files one catalogue row may name (file numbers of two digits).
constexpr int kMaxArmatureFiles = 99;

/// The export files a catalogue row asks for: `pattern` alone when `count` is below 1, else the
/// pattern filled with j for both of its %d, for j = 1..count (a refused pattern gives none).
/// A count above kMaxArmatureFiles is refused too (logged): the catalogue readers never pass one.
std::vector<std::string> expandArmatureFiles(const std::string& pattern, int count);
