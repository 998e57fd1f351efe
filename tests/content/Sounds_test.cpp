// The sound list: an open entry for every name the game asks for, "bgm" first, and every file is
// one the audio library really plays (the pop burst too, a WAV stream under its ".mp3" name).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <map>

#include "ContentFiles.h"

using namespace content_check;

namespace {

// The defaults describe an entry that lacks its members: closed and without a path.
struct Entry {
    bool open = false;
    std::string path;
};

// Keeps the order of the file, which a map would lose, because the first test checks which entry
// comes first. An unreadable or misshapen list gives an empty table.
std::vector<std::pair<std::string, Entry>> soundTable() {
    rapidjson::Document doc;
    std::string error;
    std::vector<std::pair<std::string, Entry>> out;
    if (!parseJson("voice/voice.json", doc, error) || !doc.IsObject() || !doc.HasMember("soundUrl") || !doc["soundUrl"].IsArray()) return out;
    for (const auto& e : doc["soundUrl"].GetArray()) {
        Entry entry;
        // Just the JSON value true opens an entry; 1 or "true" leaves it closed.
        entry.open = e.HasMember("open") && e["open"].IsTrue();
        entry.path = e.HasMember("path") && e["path"].IsString() ? e["path"].GetString() : "";
        out.emplace_back(e.HasMember("name") && e["name"].IsString() ? e["name"].GetString() : "", entry);
    }
    return out;
}

}  // namespace

TEST(ContentSounds, EveryNameTheGameAsksForHasAnOpenEntry) {
    const auto table = soundTable();
    // Must stop the test, because front() on an empty vector is undefined.
    ASSERT_GE(table.size(), 2u);
    EXPECT_EQ(table.front().first, "bgm");
    std::map<std::string, Entry> byName(table.begin(), table.end());
    const char* names[] = {"bgm", "btn", "buy", "target", "shoot", "switch", "selectprop", "eliminate", "noeliminate", "5combo", "complete",
                           "bonus", "collect", "star_lighten", "starbegin", "star1", "star2", "star3", "win", "lose", "catsave", "rock",
                           "lightning", "fire", "fire_end", "bomb", "blackhole", "gembreak", "item_color", "wallhit", "canhit",
                           "b_drop_green", "b_drop_purple", "b_drop_yellow", "b_hit_maoqiu1", "ui_open_chest"};
    for (const char* n : names) {
        auto it = byName.find(n);
        // An ASSERT, since the iterator is dereferenced next.
        ASSERT_NE(it, byName.end()) << n;
        EXPECT_TRUE(it->second.open) << n;
        EXPECT_TRUE(exists(it->second.path)) << n << ": " << it->second.path;
    }
    bool burst = false;
    // Matched by path and not by name, so any entry may carry the burst.
    for (const auto& e : table) burst |= e.second.path == "voice/bubblebomb.mp3";
    EXPECT_TRUE(burst) << "the pop burst keeps its path";
}

TEST(ContentSounds, TheAudioLibraryPlaysEveryFile) {
    // SDL reads this variable during initialisation, so it must be set first. The dummy driver
    // lets the test run on machines without a sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The mixer has to be open before anything is loaded, because Mix_LoadWAV converts samples to
    // the device's format.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    for (const auto& [name, entry] : soundTable()) {
        const std::string path = resourceRoot() + "/" + entry.path;
        // The background track goes through the music interface, while the other sounds are loaded
        // whole as chunks.
        if (name == "bgm") {
            Mix_Music* music = Mix_LoadMUS(path.c_str());
            EXPECT_NE(music, nullptr) << path << ": " << Mix_GetError();
            if (music) {
                // The duration is in seconds and is negative when the library can't tell it, which
                // fails here too.
                EXPECT_GT(Mix_MusicDuration(music), 15.0) << "the background track loops over a real tune";
                Mix_FreeMusic(music);
            }
            continue;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        EXPECT_NE(chunk, nullptr) << name << " " << path << ": " << Mix_GetError();
        if (chunk) {
            // alen counts bytes after conversion: in 16-bit mono at 22050 Hz, 1000 bytes are 500
            // samples, about 23 ms.
            EXPECT_GT(chunk->alen, 1000u) << name << " is silent or empty";
            Mix_FreeChunk(chunk);
        }
    }
    // Closed after the last chunk and track have been freed, in the reverse order of opening.
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
