#pragma once
#include <string>

struct LevelContent;

/// Writes a level in the game's own level-file format, laid out the way the shipped levels are:
/// every member in the order the reader takes them, one cell, tile or chance to a line. Reading
/// the text back (KelvoJsonData::parseLevel) gives the same contents, so a level loaded and saved
/// without a change keeps its cells, tiles, goal, shots, stars and chances.
class LevelWriter {
public:
    /// The whole file's text, ending in a line feed.
    static std::string toText(const LevelContent& level);
    /// True when toText(level) reads back as `level`; else false with `what` naming the first
    /// part that would not.
    static bool readsBack(const LevelContent& level, std::string& what);
    /// Writes `level` to `path` atomically (a temporary file beside it, then a rename), so a
    /// level file is never left half written. It writes only what reads back as `level`: a level
    /// the reader would read otherwise (shots beyond 999, a cell listed twice, more cells than
    /// the grid holds) is not written. False, with one log line, when it cannot be.
    static bool writeFile(const LevelContent& level, const std::string& path);
};
