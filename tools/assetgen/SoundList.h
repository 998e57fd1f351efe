#pragma once
#include <string>
#include <vector>

// Every sound the game asks for by name, with the file that plays it. The pop burst keeps the
// path "voice/bubblebomb.mp3": the sound control queues that path instead of throttling it. The
// file is a WAV stream; the audio library recognises the format by its content, not its name.
struct SoundEntry {
    std::string name;
    std::string path;
    double seconds;  // length of the synthesized sound
};

const std::vector<SoundEntry>& soundList();
