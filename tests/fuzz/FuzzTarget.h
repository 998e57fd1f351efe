#pragma once
// One fuzz target per reader of the game's files. Built with clang and libFuzzer (make fuzz),
// each target is a program of its own; in the normal build the same functions are registered by
// name and the replay test feeds them every input kept under tests/fuzz/regressions/<name>/.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorbel_fuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;
    Entry entry;
};

/// Every target linked into this program (the replay test links them all).
std::vector<Target>& targets();

struct Registration {
    Registration(const char* name, Entry entry) { targets().push_back({name, entry}); }
};

/// Points the engine at the build's resource tree, with a fresh temporary save folder and the
/// log kept quiet; done once per program.
void setUpOnce();
/// Sends stderr to /dev/null while it lives: readers that say once per input why it is no file
/// of theirs would otherwise fill the fuzz log.
struct QuietStderr {
    int saved = ::dup(2);
    QuietStderr() {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 2);
            ::close(null);
        }
    }
    ~QuietStderr() {
        if (saved < 0) return;
        ::dup2(saved, 2);
        ::close(saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
};

/// The input as text (bytes as given).
inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

} // namespace quorbel_fuzz

#if defined(QUORBEL_LIBFUZZER)
#define QUORBEL_FUZZ_TARGET(name)                                                                                      \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define QUORBEL_FUZZ_TARGET(name)                                                                                      \
    static int fuzz_##name(const uint8_t* data, size_t size);                                                           \
    static const ::quorbel_fuzz::Registration registration_##name(#name, fuzz_##name);                                  \
    static int fuzz_##name(const uint8_t* data, size_t size)
#endif
