// The committed text content is what the content tool writes, and the tool writes the same on
// every run: two runs into fresh folders agree file by file, and both agree with Resources/ in the
// source tree (a plan or table changed without re-running `assetgen --text Resources` fails here).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the tool into `dir`; true when it reported no failure.
bool generate(const fs::path& dir) {
#ifdef QUORBEL_ASSETGEN
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 \"" + std::string(QUORBEL_ASSETGEN) + "\" --text \"" + dir.string() + "\" > \"" +
                                (dir.parent_path() / (dir.filename().string() + ".log")).string() + "\" 2>&1";
    return std::system(command.c_str()) == 0;
#else
    (void)dir;
    return false;
#endif
}

}  // namespace

TEST(ContentGenerator, WritesTheCommittedTextContentOnEveryRun) {
#ifndef QUORBEL_ASSETGEN
    GTEST_SKIP() << "the content tool is not part of this build";
#else
    const fs::path base = fs::temp_directory_path() / ("quorbel-textgen-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    const fs::path first = base / "first", second = base / "second";
    ASSERT_TRUE(generate(first)) << slurp(base / "first.log");
    ASSERT_TRUE(generate(second)) << slurp(base / "second.log");

    int files = 0, levels = 0;
    for (const auto& entry : fs::recursive_directory_iterator(first)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), first);
        SCOPED_TRACE(rel.string());
        ++files;
        levels += rel.parent_path() == "LeveMesag";
        const std::string text = slurp(entry.path());
        ASSERT_TRUE(fs::exists(second / rel)) << "written by one run only";
        EXPECT_EQ(text, slurp(second / rel)) << "two runs differ";
        const fs::path committed = fs::path(QUORBEL_SOURCE_RESOURCES) / rel;
        ASSERT_TRUE(fs::exists(committed)) << "generated but not committed";
        EXPECT_EQ(text, slurp(committed)) << "committed file differs from the tool's output: run assetgen --text Resources";
    }
    EXPECT_GT(files, 50);
    EXPECT_EQ(levels, 100);
    // Every committed level file comes from the tool (none is typed by hand).
    for (const auto& entry : fs::directory_iterator(fs::path(QUORBEL_SOURCE_RESOURCES) / "LeveMesag"))
        EXPECT_TRUE(fs::exists(first / "LeveMesag" / entry.path().filename())) << entry.path().filename() << " is not generated";
    fs::remove_all(base);
#endif
}
