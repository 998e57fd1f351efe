#pragma once
#include "Canvas.h"

#include <map>
#include <string>
#include <vector>

// Every file the generator writes, by group, so that the README and the contact sheet list
// exactly what exists. A failed write is counted and makes the program exit non-zero.
class Manifest {
public:
    explicit Manifest(std::string root) : m_root(std::move(root)) {}

    const std::string& root() const { return m_root; }
    /// Saves the canvas as root/name and records it under `group`.
    void save(const std::string& group, const std::string& name, const Canvas& canvas);
    /// Records a file written by other means (sounds).
    void record(const std::string& group, const std::string& name, bool ok);
    /// Appends another manifest's files and failures (a part of the same set drawn elsewhere).
    void absorb(const Manifest& other);

    const std::vector<std::pair<std::string, std::vector<std::string>>>& groups() const { return m_groups; }
    int failures() const { return m_failures; }
    int count() const;

private:
    std::vector<std::string>& group(const std::string& name);

    std::string m_root;
    std::vector<std::pair<std::string, std::vector<std::string>>> m_groups;
    int m_failures = 0;
};

// The picture and sound sets; each writes its files through the manifest.
void drawBubbleArt(Manifest& m);
void drawBoardArt(Manifest& m);
void drawUiArt(Manifest& m);
void drawEffectArt(Manifest& m);
void drawDialogArt(Manifest& m);
void synthesizeSounds(Manifest& m);
/// A contact sheet of every picture in the manifest (for looking at them in one go).
void drawContactSheet(const Manifest& m, const std::string& outPath);
/// Level `level` laid out as the board shows it, at 720 x 1280 and at 450 x 800 (FILE_450.png),
/// from the pictures already written under `root`.
void drawMockBoard(const std::string& root, int level, const std::string& outPath);
