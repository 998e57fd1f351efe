// Every input a fuzz target ever failed on, kept under tests/fuzz/regressions/<target>/, fed to
// its reader again in the normal build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FuzzTarget.h"

namespace {

namespace fs = std::filesystem;

class FuzzRegressions : public ::testing::TestWithParam<const char*> {};

std::vector<const char*> targetNames() {
    std::vector<const char*> names;
    for (const auto& t : quorbel_fuzz::targets()) names.push_back(t.name);
    return names;
}

TEST_P(FuzzRegressions, EveryKeptInputIsReadWithoutFault) {
    quorbel_fuzz::setUpOnce();
    const std::string name = GetParam();
    const auto& all = quorbel_fuzz::targets();
    auto target = std::find_if(all.begin(), all.end(), [&](const auto& t) { return name == t.name; });
    ASSERT_NE(target, all.end());
    const fs::path dir = fs::path(QUORBEL_FUZZ_REGRESSIONS) / name;
    std::vector<fs::path> inputs;
    // A target without a folder leaves the list empty, and its test passes without reading
    // anything.
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) inputs.push_back(e.path());
    // Directory order is unspecified, and the inputs share one process with its singletons, so
    // sorting keeps the sequence the same from run to run.
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        std::ifstream in(input, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string s = bytes.str();
        // The trace names the input only when this check fails; an abort inside the reader ends
        // the whole test program.
        EXPECT_EQ(target->entry(reinterpret_cast<const uint8_t*>(s.data()), s.size()), 0);
    }
}

// gtest calls the generator when it registers the tests, after static initialisation, so targets
// registered from other source files are already listed. The names become test names and must be
// unique.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, ::testing::ValuesIn(targetNames()),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
