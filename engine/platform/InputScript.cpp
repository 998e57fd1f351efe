/*
 * Turns script text into a list of events ordered by frame, and turns single events back into
 * lines. One table ties each event name to its kind and to the shape of its arguments, and both
 * parse() and format() work from it, which keeps the two directions in step. parse() checks a line
 * in full before storing its event, so the list holds no half-read ones. Loading or parsing
 * replaces the earlier list and rewinds the cursor that forEachAt() moves.
 */
#include "engine/platform/InputScript.h"
#include "engine/storage/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Accepts plain digits only: "12" passes, while "+12", "-1" and "12x" are refused. A number too
// large for long long sets errno and is refused too, rather than being clamped.
bool parseFrame(const std::string& s, int64_t& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    // strtoll sets errno on failure but does not clear it on success, so an old error would
    // otherwise be taken for this one.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool parseCoord(const std::string& s, float& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod also reads "nan" and "inf", so finiteness is tested separately. Values beyond ten
    // million either way are refused.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
    out = static_cast<float>(v);
    return true;
}

// What follows the event name on a line; it selects the check in parse() and the layout in
// format().
enum class Args { None, Point, Name, NameValue, PointValue };
struct KindName {
    const char* name;
    InputScript::Kind kind;
    Args args;
};
// A new kind needs a row here, a case in InputFeed::deliver() and its name in the "unknown event"
// message in parse().
constexpr KindName kKinds[] = {
    {"touch-began", InputScript::Kind::TouchBegan, Args::Point},
    {"touch-moved", InputScript::Kind::TouchMoved, Args::Point},
    {"touch-ended", InputScript::Kind::TouchEnded, Args::Point},
    {"touch-cancelled", InputScript::Kind::TouchCancelled, Args::Point},
    {"back", InputScript::Kind::Back, Args::None},
    {"key-down", InputScript::Kind::KeyDown, Args::Name},
    {"key-up", InputScript::Kind::KeyUp, Args::Name},
    {"pad-down", InputScript::Kind::PadDown, Args::Name},
    {"pad-up", InputScript::Kind::PadUp, Args::Name},
    {"pad-axis", InputScript::Kind::PadAxis, Args::NameValue},
    {"hover", InputScript::Kind::Hover, Args::Point},
    {"wheel", InputScript::Kind::Wheel, Args::PointValue},
};

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v)); // enough digits to read back exactly
    return buf;
}

} // namespace

const char* InputScript::kindName(Kind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

// Writes the frame, the name and then the arguments, as in "130 key-down shift+Tab" or "190 wheel
// 360 700 -2". A kind missing from the table gives the frame and "?", which parse() would skip as
// unknown. The event's source line number is not written.
std::string InputScript::format(const Event& e) {
    const KindName* kind = nullptr;
    for (const auto& k : kKinds)
        if (k.kind == e.kind) kind = &k;
    std::string line = std::to_string(e.frame) + " " + (kind ? kind->name : "?");
    if (!kind) return line;
    switch (kind->args) {
    case Args::None: break;
    case Args::Point: line += " " + number(e.location.x) + " " + number(e.location.y); break;
    case Args::Name: line += " " + std::string(e.shift ? "shift+" : "") + e.name; break;
    case Args::NameValue: line += " " + e.name + " " + number(e.value); break;
    case Args::PointValue:
        line += " " + number(e.location.x) + " " + number(e.location.y) + " " + number(e.value);
        break;
    }
    return line;
}

bool InputScript::loadFile(const std::string& path) {
    std::string text;
    const FileUtils::ReadResult read = FileUtils::readFileUpTo(path, MAX_FILE_BYTES, text);
    if (read != FileUtils::ReadResult::Ok) {
        if (read == FileUtils::ReadResult::TooLarge)
            ELOG_WARN("InputScript: script %s is larger than %s; no scripted input", path.c_str(),
                      FileUtils::sizeText(MAX_FILE_BYTES).c_str());
        else
            ELOG_WARN("InputScript: cannot read script %s; no scripted input", path.c_str());
        // A failed load also drops the events of an earlier script, so they cannot play in place
        // of the one asked for.
        m_events.clear();
        m_cursor = 0;
        return false;
    }
    parse(text, path);
    return true;
}

int InputScript::parse(const std::string& text, const std::string& sourceName) {
    m_events.clear();
    m_cursor = 0;
    int skipped = 0;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The comment is cut before the line is split into words, so a line holding only a comment
        // is left empty and passes without a warning or a count.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty()) continue;

        const char* problem = nullptr;
        Event e;
        e.line = lineNo;
        const KindName* kind = nullptr;
        // The checks form one chain, and the first to fail gives the message. Within each, the
        // word count is tested before any word is indexed, and && and || stop early enough to keep
        // the indexing in range.
        if (!parseFrame(w[0], e.frame)) {
            problem = "the frame is not a whole number >= 0";
        } else if (w.size() < 2) {
            problem = "no event after the frame";
        } else {
            for (const auto& k : kKinds)
                if (w[1] == k.name) kind = &k;
            if (!kind) {
                problem = "unknown event (touch-began, touch-moved, touch-ended, touch-cancelled, back, key-down, key-up, "
                          "pad-down, pad-up, pad-axis, hover or wheel)";
            } else if (kind->args == Args::Point && (w.size() != 4 || !parseCoord(w[2], e.location.x) ||
                                                     !parseCoord(w[3], e.location.y))) {
                problem = "a touch or hover event wants two numbers X Y";
            } else if (kind->args == Args::None && w.size() != 2) {
                problem = "back takes nothing after it";
            } else if (kind->args == Args::Name && w.size() < 3) {
                // Only a minimum is asked for here, because further words belong to the name.
                problem = "a key or button event wants a name";
            } else if (kind->args == Args::NameValue &&
                       (w.size() != 4 || !parseCoord(w[3], e.value) || e.value < -1.f || e.value > 1.f)) {
                problem = "pad-axis wants an axis name and a value from -1 to 1";
            } else if (kind->args == Args::PointValue &&
                       (w.size() != 5 || !parseCoord(w[2], e.location.x) || !parseCoord(w[3], e.location.y) ||
                        !parseCoord(w[4], e.value) || std::fabs(e.value) > 100.f)) {
                problem = "wheel wants X Y and the notches turned, from -100 to 100";
            }
            if (!problem && kind->args == Args::Name) {
                // Key names may hold spaces ("Keypad Enter"): the rest of the line, one space apart.
                std::string name = w[2];
                for (size_t i = 3; i < w.size(); ++i) name += " " + w[i];
                // "shift+Tab" becomes the name "Tab" with shift set. A bare "shift+" has nothing
                // after the prefix and stays as the name itself.
                if (name.rfind("shift+", 0) == 0 && name.size() > 6) {
                    e.shift = true;
                    name = name.substr(6);
                }
                e.name = name;
            } else if (!problem && kind->args == Args::NameValue) {
                e.name = w[2];
            }
        }
        if (problem) {
            ++skipped;
            ELOG_WARN("InputScript: %s line %d skipped: %s", sourceName.c_str(), lineNo, problem);
            // A failed check may have filled part of the event already; skipping here discards it.
            continue;
        }
        e.kind = kind->kind;
        m_events.push_back(e);
    }
    // forEachAt() walks forward only and needs ascending frames. The sort must be stable, or a
    // touch-began and a touch-ended written for the same frame could change places.
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return skipped;
}

} // namespace engine
