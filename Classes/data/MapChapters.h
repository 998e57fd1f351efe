#pragma once
#include <string>
#include <vector>

/// One chapter of the level map: its name, the idea it brings and its levels first..last.
struct MapChapter {
    std::string name;
    std::string idea;
    int first = 1;
    int last = 1;
};

/// The level map's chapters, read from "UI/map_chapters.json" (written by the content tool from its
/// level plan). Every level 1..levelCount falls in exactly one chapter: a missing or malformed file,
/// or entries whose ranges do not follow each other, give chapters of ten named "Chapter N", and
/// levels past the last listed chapter are added in chapters of ten. One log line names the file.
class MapChapters {
public:
    static constexpr const char* FILE = "UI/map_chapters.json";
    /// Levels of a default chapter.
    static constexpr int DEFAULT_SIZE = 10;
    /// At most this many chapters are read; names and ideas are cut to these many bytes.
    static constexpr int MAX_CHAPTERS = 100;
    static constexpr size_t MAX_NAME = 40, MAX_IDEA = 80;

    /// Reads FILE through the engine's file access for `levelCount` levels.
    static std::vector<MapChapter> load(int levelCount);
    /// The same from a file's text (`fileName` names it in the log line).
    static std::vector<MapChapter> fromText(const std::string& text, int levelCount, const std::string& fileName = FILE);
    /// Chapters of DEFAULT_SIZE levels from `firstLevel` on, up to `levelCount`, named by number.
    static void appendDefaults(std::vector<MapChapter>& chapters, int firstLevel, int levelCount);
    /// The index of the chapter holding `level`, or -1.
    static int indexOf(const std::vector<MapChapter>& chapters, int level);
};
