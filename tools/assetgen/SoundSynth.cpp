// Sound effects and the looping background track, synthesized as 16-bit mono WAV at 22050 Hz.
#include "Manifest.h"
#include "SoundList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

// Samples of one sound as doubles, mixed by adding and with no limit on their size until
// writeWav() scales them.
struct Buffer {
    std::vector<double> s;
    // The extra sample means the buffer is never empty, so `s.size() - 1` in at() cannot wrap
    // round. 24 s gives 529200 + 1 samples.
    explicit Buffer(double seconds) : s(static_cast<size_t>(seconds * kRate) + 1, 0.0) {}
    // Turns seconds into an index and clamps it at both ends. A tone that runs past the end is
    // simply cut there, and nothing is written out of range.
    size_t at(double t) const { return std::min(s.size() - 1, static_cast<size_t>(std::max(0.0, t) * kRate)); }
};

double env(double t, double dur, double attack, double release) {
    if (t < 0 || t > dur) return 0;
    const double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    const double r = release > 0 ? std::min(1.0, (dur - t) / release) : 1.0;
    return a * r;
}

enum class Wave { Sine, Square, Triangle, Saw };

// `phase` counts whole cycles, not radians, and only its fraction matters. The square is held to
// 0.6 where the other waves reach 1. The triangle starts at its top (p = 0 gives 1, 0.25 gives 0,
// 0.5 gives -1), so it needs the attack ramp to begin without a jump.
double osc(Wave w, double phase) {
    const double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return std::sin(2 * M_PI * p);
    case Wave::Square: return p < 0.5 ? 0.6 : -0.6;
    case Wave::Triangle: return 4 * std::fabs(p - 0.5) - 1;
    case Wave::Saw: return 2 * p - 1;
    }
    return 0;
}

// A tone gliding exponentially from f0 to f1, with attack and an exponential decay.
void tone(Buffer& b, double start, double dur, double f0, double f1, double amp, Wave w = Wave::Sine,
          double attack = 0.004, double decay = 0.0, double vibrato = 0.0) {
    // The phase is summed sample by sample because the frequency changes all the time; computing
    // it as f * t would bend the pitch wrongly during a glide.
    double phase = 0;
    const size_t i0 = b.at(start), i1 = b.at(start + dur);
    for (size_t i = i0; i < i1; ++i) {
        const double t = (i - i0) / static_cast<double>(kRate);
        const double k = t / dur;
        // Equal times give equal musical intervals: from 400 to 1600 Hz the halfway point is 800,
        // not 1000. Both frequencies must be above zero.
        double f = f0 * std::pow(f1 / f0, k);
        // `vibrato` is the rate in Hz; the depth is fixed at 3 percent, about 13 Hz either way at
        // 440.
        if (vibrato > 0) f *= 1 + 0.03 * std::sin(2 * M_PI * vibrato * t);
        phase += f / kRate;
        // The release is at most 0.02 s, and shorter for short tones (0.018 s for one of 0.06 s).
        // It brings the tone to zero at its end, which prevents a click.
        double e = env(t, dur, attack, std::min(0.02, dur * 0.3));
        // `decay` is a time constant in seconds: after that time about 37 percent is left. 0 turns
        // the decay off and the tone holds its level.
        if (decay > 0) e *= std::exp(-t / decay);
        b.s[i] += amp * e * osc(w, phase);
    }
}

// Noise through a one-pole low-pass whose cut-off glides from c0 to c1 (0..1 of the band).
void noise(Buffer& b, double start, double dur, double amp, double c0, double c1, double decay, unsigned seed) {
    // Scrambles the seed so that neighbouring seeds start far apart. The arithmetic relies on
    // unsigned wrap-around, and the same seed gives the same noise on every run.
    unsigned st = seed * 747796405u + 2891336453u;
    double y = 0;
    const size_t i0 = b.at(start), i1 = b.at(start + dur);
    for (size_t i = i0; i < i1; ++i) {
        st = st * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones of such a generator, and maps the other 24
        // to the range from -1 up to just below 1.
        const double x = ((st >> 8) / 8388608.0) - 1.0;
        const double t = (i - i0) / static_cast<double>(kRate);
        const double c = c0 + (c1 - c0) * (t / dur);
        // Moves the output a fraction `c` of the way to the new value: 1 would pass the noise
        // unchanged, 0 would freeze it. A small `c` makes the noise quieter as well as duller.
        y += c * (x - y);
        double e = env(t, dur, 0.002, std::min(0.03, dur * 0.3));
        if (decay > 0) e *= std::exp(-t / decay);
        b.s[i] += amp * e * y;
    }
}

// Equal temperament, 12 steps to the octave: 12 gives 880 Hz, 3 about 523.3 and -9 about 261.6.
double noteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Scales the whole sound so that its loudest sample reaches `peak`. The amplitudes in the recipes
// therefore only set the balance inside one sound, not how loud it is next to others. A silent
// buffer gets gain 0 and is written as silence.
bool writeWav(const std::string& path, const Buffer& b, double peak = 0.85) {
    double mx = 0;
    for (double v : b.s) mx = std::max(mx, std::fabs(v));
    const double g = mx > 0 ? peak / mx : 0;
    if (!makeParentDirs(path)) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // These write the number in the machine's own byte order, which must be little-endian because
    // RIFF files are.
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const uint32_t dataBytes = static_cast<uint32_t>(b.s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, so 36 of them
    // count plus the samples.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    // The format block: 16 bytes long, type 1 (plain PCM), one channel, sample rate, bytes per
    // second, bytes per sample frame, bits per sample. The rate times 2 and the frame size of 2
    // follow from 16-bit mono and have to change with it.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    std::vector<int16_t> pcm(b.s.size());
    // Scaling by 32767 keeps +1.0 inside the 16-bit range; a peak of 0.85 becomes 27852.
    for (size_t i = 0; i < b.s.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(b.s[i] * g, -1.0, 1.0) * 32767));
    std::fwrite(pcm.data(), 2, pcm.size(), f);
    return std::fclose(f) == 0;
}

// Starts a note every `step` seconds and lets each ring for `len`, so notes overlap when `len` is
// the longer. The last ends at (count - 1) * step + len: for "buy" 2 * 0.07 + 0.25 = 0.39 s. Each
// note also gets a softer sine one octave up.
void arpeggio(Buffer& b, double start, std::initializer_list<int> notes, double step, double len, double amp, Wave w) {
    double t = start;
    for (int n : notes) {
        tone(b, t, len, noteHz(n), noteHz(n), amp, w, 0.004, len * 0.5);
        tone(b, t, len, noteHz(n + 12), noteHz(n + 12), amp * 0.3, Wave::Sine, 0.004, len * 0.4);
        t += step;
    }
}

// The background track: 24 bars of 4 beats at 120 bpm (exactly 48 s would be long; 12 bars = 24 s).
void backgroundTrack(Buffer& b) {
    const double beat = 0.5;
    // I - vi - IV - V in C, three times, each chord two bars (8 beats).
    const int roots[] = {-9, -12 + 0, -16, -14};  // C3, A2, F2, G2 relative to A4
    const int chords[][3] = {{3, 7, 10}, {0, 3, 7}, {8, 12, 15}, {10, 14, 17}};
    // Melody (semitones from A4, 99 = rest), one entry per half beat.
    const int melody[] = {
        3, 99, 7, 10, 12, 99, 10, 7,   5, 7, 99, 3, 5, 99, 99, 99,
        12, 99, 10, 7, 3, 99, 7, 99,   5, 3, 0, 99, 3, 99, 99, 99,
        8, 99, 12, 15, 17, 99, 15, 12, 10, 12, 99, 8, 10, 99, 99, 99,
        10, 99, 14, 17, 19, 99, 17, 14, 15, 14, 12, 10, 7, 99, 99, 99,
    };
    // 12 bars of 4 beats of 0.5 s make 24 s, the length soundList() gives "bgm". Changing the bars
    // or the beat means changing that entry as well.
    const int bars = 12;
    for (int bar = 0; bar < bars; ++bar) {
        // Two bars per chord: bars 0 to 11 use chords 0 0 1 1 2 2 3 3 0 0 1 1.
        const int ci = (bar / 2) % 4;
        const double t0 = bar * 4 * beat;
        for (int k = 0; k < 4; ++k) {
            const double t = t0 + k * beat;
            // Bass on every beat, pad on the bar.
            tone(b, t, beat * 0.9, noteHz(roots[ci] - 12 + 12), noteHz(roots[ci]), 0.28, Wave::Triangle, 0.01, 0.35);
            // Soft percussion: a tick on each beat, a thump on 1 and 3.
            noise(b, t, 0.05, 0.06, 0.7, 0.4, 0.02, static_cast<unsigned>(bar * 4 + k));
            if (k % 2 == 0) tone(b, t, 0.12, 120, 50, 0.22, Wave::Sine, 0.002, 0.05);
        }
        // The pad sounds an octave below the chord table, fades in over 0.3 s and, with decay 0,
        // holds for the whole bar.
        for (int n : chords[ci]) tone(b, t0, 4 * beat, noteHz(n - 12), noteHz(n - 12), 0.05, Wave::Sine, 0.3, 0);
        for (int h = 0; h < 8; ++h) {
            // The melody has 64 entries, 8 for each of 8 bars, so bars 8 to 11 play its first half
            // again.
            const int note = melody[(bar % 8) * 8 + h];
            if (note == 99) continue;
            // Half beats are 0.25 s apart while a note lasts 0.35 s, so notes that follow directly
            // overlap by 0.1 s.
            const double t = t0 + h * beat / 2;
            tone(b, t, beat * 0.7, noteHz(note), noteHz(note), 0.16, Wave::Triangle, 0.01, 0.3);
            tone(b, t, beat * 0.7, noteHz(note + 12), noteHz(note + 12), 0.04, Wave::Sine, 0.01, 0.2);
        }
    }
}

using Synth = std::function<void(Buffer&)>;

// Picks the recipe that fills the buffer for a sound name. A recipe does not know the buffer's
// length: what runs beyond the seconds in soundList() is cut off, so the two have to be changed
// together.
Synth synthFor(const std::string& name) {
    if (name == "bgm") return backgroundTrack;
    if (name == "btn") return [](Buffer& b) { tone(b, 0, 0.06, 900, 1300, 0.6, Wave::Sine, 0.002, 0.03); };
    if (name == "buy") return [](Buffer& b) { arpeggio(b, 0, {14, 19, 26}, 0.07, 0.25, 0.4, Wave::Square); };
    if (name == "target") return [](Buffer& b) { tone(b, 0, 0.35, 500, 1200, 0.35, Wave::Sine, 0.02, 0.2); noise(b, 0, 0.3, 0.15, 0.05, 0.4, 0.15, 3); };
    if (name == "shoot") return [](Buffer& b) { tone(b, 0, 0.16, 1100, 300, 0.5, Wave::Triangle, 0.002, 0.08); noise(b, 0, 0.08, 0.2, 0.5, 0.1, 0.03, 4); };
    if (name == "switch") return [](Buffer& b) { tone(b, 0, 0.07, 700, 700, 0.4, Wave::Sine, 0.003, 0.04); tone(b, 0.07, 0.08, 1050, 1050, 0.4, Wave::Sine, 0.003, 0.04); };
    if (name == "selectprop") return [](Buffer& b) { arpeggio(b, 0, {7, 11, 14, 19}, 0.05, 0.15, 0.35, Wave::Sine); };
    if (name == "eliminate") return [](Buffer& b) { tone(b, 0, 0.09, 1400, 420, 0.7, Wave::Sine, 0.001, 0.035); noise(b, 0, 0.02, 0.25, 0.9, 0.6, 0.006, 5); };
    if (name == "noeliminate") return [](Buffer& b) { tone(b, 0, 0.18, 220, 140, 0.6, Wave::Sine, 0.003, 0.07); };
    if (name == "5combo") return [](Buffer& b) { arpeggio(b, 0, {3, 7, 10, 15, 19, 22}, 0.06, 0.3, 0.35, Wave::Square); };
    if (name == "complete") return [](Buffer& b) { arpeggio(b, 0, {3, 7, 10, 15}, 0.12, 0.4, 0.4, Wave::Triangle); };
    if (name == "bonus") return [](Buffer& b) { tone(b, 0, 0.12, 1200, 1800, 0.45, Wave::Square, 0.002, 0.05); };
    if (name == "collect") return [](Buffer& b) { tone(b, 0, 0.3, noteHz(15), noteHz(15), 0.4, Wave::Sine, 0.002, 0.1); tone(b, 0.06, 0.3, noteHz(22), noteHz(22), 0.35, Wave::Sine, 0.002, 0.12); };
    if (name == "star_lighten") return [](Buffer& b) { tone(b, 0, 0.5, noteHz(27), noteHz(27), 0.4, Wave::Sine, 0.002, 0.2); tone(b, 0, 0.5, noteHz(34), noteHz(34), 0.2, Wave::Sine, 0.002, 0.15); };
    if (name == "starbegin") return [](Buffer& b) { tone(b, 0, 0.4, 400, 1600, 0.3, Wave::Sine, 0.05, 0); noise(b, 0, 0.4, 0.15, 0.05, 0.5, 0, 6); };
    if (name == "star1") return [](Buffer& b) { tone(b, 0, 0.45, noteHz(15), noteHz(15), 0.5, Wave::Triangle, 0.002, 0.18); };
    if (name == "star2") return [](Buffer& b) { tone(b, 0, 0.45, noteHz(19), noteHz(19), 0.5, Wave::Triangle, 0.002, 0.18); };
    if (name == "star3") return [](Buffer& b) { tone(b, 0, 0.55, noteHz(22), noteHz(22), 0.5, Wave::Triangle, 0.002, 0.22); tone(b, 0, 0.55, noteHz(27), noteHz(27), 0.25, Wave::Sine, 0.002, 0.2); };
    // Three quick notes lead at 0.45 s into a held chord of three tones, which ends at 1.65 s.
    if (name == "win") return [](Buffer& b) {
        arpeggio(b, 0, {3, 7, 10}, 0.15, 0.3, 0.35, Wave::Square);
        tone(b, 0.45, 1.2, noteHz(15), noteHz(15), 0.35, Wave::Square, 0.01, 0.6);
        tone(b, 0.45, 1.2, noteHz(10), noteHz(10), 0.25, Wave::Triangle, 0.01, 0.6);
        tone(b, 0.45, 1.2, noteHz(7), noteHz(7), 0.25, Wave::Triangle, 0.01, 0.6);
    };
    // Three notes, each a semitone lower; the last slides down two more semitones with a 5 Hz
    // vibrato.
    if (name == "lose") return [](Buffer& b) {
        tone(b, 0, 0.35, noteHz(2), noteHz(2), 0.4, Wave::Saw, 0.01, 0);
        tone(b, 0.35, 0.35, noteHz(1), noteHz(1), 0.4, Wave::Saw, 0.01, 0);
        tone(b, 0.7, 0.9, noteHz(0), noteHz(-2), 0.4, Wave::Saw, 0.01, 0.5, 5);
    };
    if (name == "catsave") return [](Buffer& b) { arpeggio(b, 0, {22, 27, 31}, 0.05, 0.3, 0.3, Wave::Sine); };
    if (name == "rock") return [](Buffer& b) { noise(b, 0, 0.2, 0.8, 0.35, 0.08, 0.06, 7); tone(b, 0, 0.1, 160, 90, 0.4, Wave::Triangle, 0.001, 0.04); };
    if (name == "lightning") return [](Buffer& b) { noise(b, 0, 0.45, 0.6, 0.9, 0.2, 0.15, 8); tone(b, 0, 0.4, 2400, 300, 0.2, Wave::Saw, 0.001, 0.15); };
    if (name == "fire") return [](Buffer& b) { noise(b, 0, 0.6, 0.7, 0.05, 0.3, 0.3, 9); tone(b, 0, 0.5, 120, 240, 0.2, Wave::Saw, 0.05, 0.25); };
    if (name == "fire_end") return [](Buffer& b) { noise(b, 0, 0.9, 0.5, 0.6, 0.05, 0.35, 10); };
    if (name == "bomb") return [](Buffer& b) { noise(b, 0, 0.9, 1.0, 0.25, 0.02, 0.3, 11); tone(b, 0, 0.5, 110, 35, 0.8, Wave::Sine, 0.001, 0.2); };
    if (name == "blackhole") return [](Buffer& b) { tone(b, 0, 0.8, 600, 60, 0.5, Wave::Triangle, 0.01, 0.4, 9); noise(b, 0, 0.6, 0.2, 0.2, 0.02, 0.3, 12); };
    if (name == "gembreak") return [](Buffer& b) {
        noise(b, 0, 0.35, 0.6, 0.95, 0.5, 0.1, 13);
        // Five high partials, 700 Hz apart from 2000 to 4800, each starting 0.02 s after the one
        // before and sinking by 200 Hz.
        for (int k = 0; k < 5; ++k) tone(b, 0.02 * k, 0.3, 2000 + 700 * k, 1800 + 700 * k, 0.15, Wave::Sine, 0.001, 0.08);
    };
    if (name == "item_color") return [](Buffer& b) { for (int k = 0; k < 6; ++k) tone(b, 0.04 * k, 0.25, noteHz(15 + 4 * k), noteHz(15 + 4 * k), 0.22, Wave::Sine, 0.002, 0.1); };
    if (name == "wallhit") return [](Buffer& b) { tone(b, 0, 0.05, 600, 350, 0.5, Wave::Triangle, 0.001, 0.015); };
    if (name == "canhit") return [](Buffer& b) { tone(b, 0, 0.25, 1800, 1750, 0.3, Wave::Sine, 0.001, 0.06); tone(b, 0, 0.25, 2710, 2700, 0.2, Wave::Sine, 0.001, 0.05); };
    if (name == "b_drop_green") return [](Buffer& b) { tone(b, 0, 0.15, 500, 900, 0.6, Wave::Sine, 0.002, 0.05); };
    if (name == "b_drop_purple") return [](Buffer& b) { tone(b, 0, 0.15, 420, 760, 0.6, Wave::Sine, 0.002, 0.05); };
    if (name == "b_drop_yellow") return [](Buffer& b) { tone(b, 0, 0.15, 600, 1080, 0.6, Wave::Sine, 0.002, 0.05); };
    if (name == "b_hit_maoqiu1") return [](Buffer& b) { tone(b, 0, 0.3, 220, 520, 0.6, Wave::Sine, 0.002, 0.12, 18); };
    if (name == "ui_open_chest") return [](Buffer& b) {
        tone(b, 0, 0.2, 150, 300, 0.3, Wave::Saw, 0.01, 0.08);
        // Eight notes 0.05 s apart; `k % 4` plays the steps 19, 22, 25, 28 twice. The last starts
        // at 0.5 s and ends at 0.8 s, the full length of this sound.
        for (int k = 0; k < 8; ++k) tone(b, 0.15 + 0.05 * k, 0.3, noteHz(19 + 3 * (k % 4)), noteHz(19 + 3 * (k % 4)), 0.18, Wave::Sine, 0.002, 0.1);
    };
    // An empty function, which tests as false in synthesizeSounds().
    return nullptr;
}

}  // namespace

const std::vector<SoundEntry>& soundList() {
    // "bgm" first; the second entry ("btn") is what a missing name plays.
    static const std::vector<SoundEntry> list = [] {
        const char* names[] = {"bgm", "btn", "buy", "target", "shoot", "switch", "selectprop", "eliminate",
                               "noeliminate", "5combo", "complete", "bonus", "collect", "star_lighten", "starbegin",
                               "star1", "star2", "star3", "win", "lose", "catsave", "rock", "lightning", "fire",
                               "fire_end", "bomb", "blackhole", "gembreak", "item_color", "wallhit", "canhit",
                               "b_drop_green", "b_drop_purple", "b_drop_yellow", "b_hit_maoqiu1", "ui_open_chest"};
        // Only sounds that differ from the 0.4 s default below need an entry here.
        const std::pair<const char*, double> lengths[] = {
            {"bgm", 24.0}, {"win", 1.8}, {"lose", 1.7}, {"bomb", 1.0}, {"fire_end", 1.0}, {"blackhole", 0.9},
            {"complete", 0.9}, {"5combo", 0.7}, {"ui_open_chest", 0.8}, {"fire", 0.7}, {"lightning", 0.5},
            {"star3", 0.6}, {"star_lighten", 0.55}, {"selectprop", 0.4}, {"item_color", 0.5}, {"buy", 0.5}};
        std::vector<SoundEntry> out;
        for (const char* n : names) {
            double sec = 0.4;
            for (const auto& l : lengths)
                if (std::string(l.first) == n) sec = l.second;
            const std::string name = n;
            // "btn" gives "voice/btn.wav"; "eliminate" is the one name whose path is not built
            // from it.
            const std::string path = name == "eliminate" ? "voice/bubblebomb.mp3" : "voice/" + name + ".wav";
            out.push_back({name, path, sec});
        }
        return out;
    }();
    return list;
}

// Gives each sound a fresh buffer, fills it, writes it and records the result. A failed write is
// counted by the manifest and does not stop the sounds after it.
void synthesizeSounds(Manifest& m) {
    for (const auto& e : soundList()) {
        Buffer b(e.seconds);
        // A name without a recipe leaves the buffer at zero, so its file is still written, as
        // silence.
        if (Synth s = synthFor(e.name)) s(b);
        // The manifest gets the path relative to its root, the writer the full one. The music
        // peaks at 0.7, below the effects at 0.85.
        m.record("sounds", e.path, writeWav(m.root() + "/" + e.path, b, e.name == "bgm" ? 0.7 : 0.85));
    }
}
