/*
 * Writes a level as JSON text by hand, proves that the text reads back as the same level, and
 * saves it through a temporary file. toText() is the base of the rest: readsBack() parses its
 * result and compares, and writeFile() touches the disk only after that comparison succeeds.
 * LevelCode packs the same text into codes, so its layout also shapes how short those come out.
 */
#include "data/LevelWriter.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "data/KelvoJsonData.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"

namespace {

using engine::jsonQuote;

std::string num(int v) { return std::to_string(v); }

/// `"name": [` … `]` with one entry a line, or `"name": []` when empty.
template <class List, class Entry>
void writeArray(std::string& out, const char* name, const List& list, Entry entry) {
    out += "  \"";
    out += name;
    out += "\": [";
    // An empty list stays on one line; the closing comma is still needed, because another member
    // follows.
    if (list.empty()) {
        out += "],\n";
        return;
    }
    out += "\n";
    for (size_t i = 0; i < list.size(); ++i) {
        out += "    { " + entry(list[i]) + " }";
        // JSON allows no comma after the last entry.
        out += i + 1 < list.size() ? ",\n" : "\n";
    }
    // Ends with a comma in both cases, so an array written here must never be the last member of
    // the file.
    out += "  ],\n";
}

std::string placement(const std::string& key, int x, int y, int T) {
    return "\"key\": " + jsonQuote(key) + ", \"x\": " + num(x) + ", \"y\": " + num(y) + ", \"T\": " + num(T);
}

} // namespace

// The preset dictionary in LevelCode imitates this layout. Other spacing or member order would
// still unpack, but would match the dictionary less and make codes longer.
std::string LevelWriter::toText(const LevelContent& level) {
    std::string out = "{\n";
    writeArray(out, "bubble", level.bubbleList, [](const LEVELDATA& c) {
        return placement(c.key, c.x, c.y, c.T) + ", \"I\": " + num(c.I) + ", \"C\": " + num(c.C) +
               ", \"F\": " + jsonQuote(c.F);
    });
    writeArray(out, "tile", level.tileList, [](const DOWNDATA& t) { return placement(t.key, t.x, t.y, t.T); });
    writeArray(out, "sub", level.subList, [](const UPATA& s) { return placement(s.key, s.x, s.y, s.T); });
    writeArray(out, "ObjChance", level.chanceList,
               [](const ObjChance& c) { return "\"Key\": " + jsonQuote(c.Key) + ", \"P\": " + num(c.P); });
    out += "  \"Star\": { \"star1\": " + num(level.star1) + ", \"star2\": " + num(level.star2) +
           ", \"star3\": " + num(level.star3) + " },\n";
    out += "  \"LevelType\": { \"Type\": " + num(level.levelType) + ", \"Number\": " + num(level.levelNumber) +
           ", \"Key\": " + jsonQuote(level.levelKey) + " },\n";
    // No comma here: the optional "Finish" brings its own, so the file is valid JSON with or
    // without it.
    out += "  \"BallNumber\": " + num(level.ballNumber);
    // A level with today's finish carries no "Finish" (its file and code stay as they were).
    if (!level.finish.isPlain()) {
        out += ",\n  \"Finish\": { ";
        // Only values that differ from the usual are written, with a comma between them when both
        // are. A fall percent of 200 alone gives { "FallPercent": 200 }.
        if (level.finish.shotPoints != FinishRule::THROWN_BALL_SCORES)
            out += "\"ShotPoints\": " + num(level.finish.shotPoints) + (level.finish.fallPercent != 100 ? ", " : "");
        if (level.finish.fallPercent != 100) out += "\"FallPercent\": " + num(level.finish.fallPercent);
        out += " }";
    }
    out += "\n}\n";
    return out;
}

// Compares part by part so that `what` can name the first difference. The comparison of the whole
// level comes last and catches what the named parts leave over.
bool LevelWriter::readsBack(const LevelContent& level, std::string& what) {
    LevelContent back;
    what.clear();
    if (!KelvoJsonData::parseLevel(toText(level), "(level being written)", back)) what = "the whole file";
    else if (back.bubbleList != level.bubbleList) what = "its bubbles";
    else if (back.tileList != level.tileList) what = "its floor tiles";
    else if (back.subList != level.subList) what = "its \"sub\" cells";
    else if (back.chanceList != level.chanceList) what = "its launcher kinds";
    else if (back.ballNumber != level.ballNumber) what = "its shots";
    else if (!(back.finish == level.finish)) what = "its finish";
    else if (!(back == level)) what = "its goal or stars";
    return what.empty();
}

bool LevelWriter::writeFile(const LevelContent& level, const std::string& path) {
    // Done before any file is opened, so a refused level leaves an existing file as it was.
    if (std::string what; !readsBack(level, what)) {
        ELOG_WARN("level file \"%s\" not written: %s would not read back as they are", path.c_str(), what.c_str());
        return false;
    }
    const std::filesystem::path target(path);
    // A name of this process's own: two games saving into one folder never share a temporary file.
    const std::filesystem::path temp = target.string() + ".tmp." + std::to_string(::getpid());
    {
        // The inner block closes the stream before the rename. Binary mode keeps the line feeds as
        // toText() wrote them on every platform.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            ELOG_WARN("level file \"%s\" cannot be written", path.c_str());
            return false;
        }
        out << toText(level);
        // Small writes wait in a buffer, so a full disk may show only once they are flushed; the
        // stream is tested after that.
        out.flush();
        if (!out) {
            ELOG_WARN("level file \"%s\" cannot be written (disk full?)", path.c_str());
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    // The temporary file lies in the target's own folder, so the rename need not cross file
    // systems, and it replaces an older file in one step.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        ELOG_WARN("level file \"%s\" cannot be written: %s", path.c_str(), ec.message().c_str());
        // Comes after the log line because it overwrites `ec`, which holds the reason for the
        // failed rename.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}
