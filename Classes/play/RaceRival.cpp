/*
 * Follows a bot's attempt through the lines it prints and answers what the bot had done by a given
 * frame. readLine() checks each line and feeds readStanding() or readResult(); shots come first,
 * then one end line, then the result, and a line out of that order fails the race. Failed and
 * Finished are final, so later input changes nothing. The standings stay sorted by frame, which
 * lets the counter replay a bot that runs ahead of the player. Races are made through a maker that
 * has to be set beforehand.
 */
#include "play/RaceRival.h"

#include <cmath>
#include <utility>

#include <rapidjson/document.h>

#include "data/GameNumbers.h"
#include "engine/base/Log.h"
#include "engine/platform/ChildProcesses.h"
#include "play/PlayRules.h"

namespace {

// Empty until setMaker() runs, which is what available() tests. A static inside the function
// exists from its first use, whatever the start-up order of other files.
RaceRival::Maker& maker() {
    static RaceRival::Maker m;
    return m;
}

/// A whole number member in [lo, hi]; false when absent, of another type, fractional or outside.
bool wholeIn(const rapidjson::Value& obj, const char* key, int64_t lo, int64_t hi, int64_t& out) {
    const auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsNumber()) return false;
    const double v = it->value.GetDouble();
    // The range test comes before the cast, since converting a double outside int64_t's range is
    // undefined. `out` is written only on success.
    if (!std::isfinite(v) || v != std::floor(v) || v < static_cast<double>(lo) || v > static_cast<double>(hi))
        return false;
    out = static_cast<int64_t>(v);
    return true;
}

std::string seconds(int64_t frames) {
    // Rounds to the nearest tenth at 60 frames a second: 100 frames give 1030 / 60 = 17, so "1.7
    // s".
    const int64_t tenths = (frames * 10 + 30) / 60;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

} // namespace

RaceRival::RaceRival(Request request) : m_request(std::move(request)) {}

RaceRival::~RaceRival() = default;

void RaceRival::readLine(const std::string& line) {
    if (m_state == State::Failed || m_resultRead) return; // the race is decided: the rest is not read
    if (++m_lines > MAX_STANDINGS + 2) {
        fail("the bot sent more lines than a race has");
        return;
    }
    if (line.size() > MAX_LINE) {
        fail("the bot sent a line too long to be its progress");
        return;
    }
    bool ok = false;
    // The prefixes are compared byte for byte from the line's start, so the bot has to write this
    // key first and without spaces.
    if (line.rfind("{\"race\":\"shot\"", 0) == 0) ok = !m_ended && readStanding(line, false);
    else if (line.rfind("{\"race\":\"end\"", 0) == 0) ok = !m_ended && readStanding(line, true);
    else if (line.rfind("{\"level\":", 0) == 0) ok = m_ended && readResult(line);
    if (!ok) {
        ELOG_WARN("race: a line the bot sent makes no sense: %.120s", line.c_str());
        fail("the bot sent something that is no race");
        return;
    }
    // Any accepted line ends the waiting; the result line then moves the state on to Finished.
    if (m_state == State::Waiting) m_state = State::Playing;
    if (m_resultRead) m_state = State::Finished;
}

bool RaceRival::readStanding(const std::string& line, bool end) {
    rapidjson::Document doc;
    doc.Parse(line.c_str(), line.size());
    if (doc.HasParseError() || !doc.IsObject() || doc.MemberCount() != 5) return false;
    int64_t frame = 0, shots = 0, goal = 0, of = 0;
    if (!wholeIn(doc, "frame", 0, MAX_FRAME, frame) || !wholeIn(doc, "shots", 0, MAX_SHOTS, shots) ||
        !wholeIn(doc, "of", 1, MAX_GOAL, of) || !wholeIn(doc, "goal", 0, of, goal))
        return false;
    if (m_request.goalOf > 0 && of != m_request.goalOf) return false; // another level's goal
    if (!m_standings.empty()) {
        const Standing& last = m_standings.back();
        // Equal frames are allowed, as the end may come on the frame of the last shot; a step back
        // is not, because standingAt() relies on the order.
        if (frame < last.frame || shots < last.shots || of != last.goalOf) return false;
    }
    if (m_standings.size() >= MAX_STANDINGS) return false;
    m_standings.push_back(Standing{frame, static_cast<int>(shots), static_cast<int>(goal), static_cast<int>(of)});
    if (end) m_ended = true;
    return true;
}

bool RaceRival::readResult(const std::string& line) {
    rapidjson::Document doc;
    doc.Parse(line.c_str(), line.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    const auto won = doc.FindMember("won");
    if (won == doc.MemberEnd() || !won->value.IsBool()) return false;
    if (doc.HasMember("refused")) return false; // the bot could not play the level at all
    int64_t shots = 0, score = 0, stars = 0;
    if (!wholeIn(doc, "shots", 0, MAX_SHOTS, shots) || !wholeIn(doc, "score", 0, MAX_SCORE, score) ||
        !wholeIn(doc, "stars", 0, 3, stars))
        return false;
    m_result.won = won->value.GetBool();
    m_result.shots = static_cast<int>(shots);
    m_result.score = static_cast<int>(score);
    m_result.stars = static_cast<int>(stars);
    // The result line's own time is not read; the end line's frame counts. back() is valid because
    // readLine() comes here only after an end line was stored.
    m_result.frames = m_standings.back().frame;
    m_resultRead = true;
    return true;
}

void RaceRival::endOfOutput(const std::string& how) {
    if (m_state == State::Failed || m_resultRead) return;
    // Output that stops after the result is normal and returned above; stopping earlier fails the
    // race.
    fail(how.empty() ? "the bot ended without its result" : "the bot " + how + " before its result");
}

void RaceRival::fail(const std::string& why) {
    // The first reason is kept, and a race with its result can no longer fail.
    if (m_state == State::Failed || m_resultRead) return;
    m_state = State::Failed;
    m_failure = why;
    ELOG_INFO("race: it ends here: %s", why.c_str());
}

RaceRival::Standing RaceRival::standingAt(int64_t frame) const {
    Standing s;
    s.goalOf = m_request.goalOf;
    for (const Standing& each : m_standings) {
        // With standings at frames 60, 180 and 180, frame 120 shows the first and frame 180 the
        // last. Before frame 60 the default standing shows, with the goal from the request.
        if (each.frame > frame) break;
        s = each;
    }
    return s;
}

bool RaceRival::resultShownAt(int64_t frame, bool playerDone) const {
    // A bot that finishes early in real time keeps its result hidden until the player's frame
    // catches up or the player is done.
    return m_state == State::Finished && (playerDone || m_result.frames <= frame);
}

std::string RaceRival::counterText(int64_t frame, bool playerDone) const {
    if (m_state == State::Failed) return "Left the race"; // why: in the log and on the result
    if (resultShownAt(frame, playerDone))
        return std::string(m_result.won ? "Won" : "Lost") + " in " + std::to_string(m_result.shots) +
               (m_result.shots == 1 ? " shot" : " shots");
    if (m_state == State::Waiting) return "Starting...";
    // Before the player's frame reaches the bot's last line the earlier standing shows; once the
    // player is done, everything the bot sent so far.
    const Standing s = standingAt(playerDone ? MAX_FRAME : frame);
    return std::to_string(s.shots) + (s.shots == 1 ? " shot   " : " shots   ") + std::to_string(s.goal) + " / " +
           std::to_string(s.goalOf);
}

std::string RaceRival::sideText(bool won, int shots, int score, int64_t frames) {
    std::string s = std::string(won ? "Won: " : "Lost: ") + PlayRules::pointsText(score) + "\n" + std::to_string(shots) +
                    (shots == 1 ? " shot" : " shots");
    if (frames > 0) s += " in " + seconds(frames);
    return s;
}

std::string RaceRival::verdict(bool playerWon, int playerShots, int playerScore, const Result& bot) {
    // Winning outranks score, and score outranks shots, where fewer is better. If both won with
    // 12000 points, 15 shots beat 17.
    int order = 0; // > 0: the player is ahead
    if (playerWon != bot.won) order = playerWon ? 1 : -1;
    else if (playerScore != bot.score) order = playerScore > bot.score ? 1 : -1;
    else if (playerShots != bot.shots) order = playerShots < bot.shots ? 1 : -1;
    if (order > 0) return "You won the race!";
    if (order < 0) return "The bot won the race.";
    return "A tie.";
}

void RaceRival::setMaker(Maker m) { maker() = std::move(m); }

std::unique_ptr<RaceRival> RaceRival::make(const Request& request) {
    // This check also ensures that the maker called below is not empty.
    if (!available()) return nullptr;
    return maker()(request);
}

bool RaceRival::available(std::string* whyNot) {
    // The platform is asked first, so a web player reads the reason that applies there. On success
    // `whyNot` is left untouched.
    if (!engine::ChildProcesses::available()) {
        if (whyNot) *whyNot = "Racing the bot needs the desktop game: a web page cannot run the bot beside it.";
        return false;
    }
    if (!maker()) {
        if (whyNot) *whyNot = "This game cannot start the bot.";
        return false;
    }
    return true;
}
