/*
 * Checks how resource names turn into files and how their contents are read back. The fixture
 * builds two temporary roots with overlapping contents and installs them in the shared FileUtils
 * instance, so that lookups show which root wins, when the second one is tried and what a miss
 * returns. The tests then cover exact bytes, silent misses, names refused with a log line, the
 * writable path and fresh temporary directories.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TestEnvironment.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The roots live in a singleton, so they are kept here and put back in TearDown; otherwise
        // later tests would search these temporary directories.
        m_saved = FileUtils::getInstance()->getResourceRoots();
        m_first = quorbel_test::makeTempDir("quorbel-res-a");
        m_second = quorbel_test::makeTempDir("quorbel-res-b");
        writeFile(m_first + "/UI/ui_cfg.json", "{\"first\":1}");
        writeFile(m_second + "/UI/ui_cfg.json", "{\"second\":2}");
        writeFile(m_second + "/DataCSV/Circle.csv", "only in the second root");
        writeFile(m_second + "/a..b/x.txt", "dots inside a name are fine");
        fs::create_directories(m_first + "/crash");
        // One root is given without a trailing slash and one with, so both spellings must join
        // correctly with a name.
        FileUtils::getInstance()->setResourceRoots({m_first, m_second + "/"});
    }
    void TearDown() override { FileUtils::getInstance()->setResourceRoots(m_saved); }
    std::vector<std::string> m_saved;
    std::string m_first, m_second;
};

} // namespace

TEST_F(FileUtilsTest, RootsAreSearchedInOrder) {
    auto* fu = FileUtils::getInstance();
    EXPECT_EQ(fu->fullPathForFilename("UI/ui_cfg.json"), m_first + "/UI/ui_cfg.json");
    EXPECT_EQ(fu->getStringFromFile("UI/ui_cfg.json"), "{\"first\":1}");
    EXPECT_EQ(fu->getStringFromFile("DataCSV/Circle.csv"), "only in the second root");
    EXPECT_EQ(fu->getStringFromFile("a..b/x.txt"), "dots inside a name are fine");
}

TEST_F(FileUtilsTest, ReadsWholeFilesByteForByte) {
    std::string bytes;
    // 7 and 256 share no factor, so the pattern passes through all 256 byte values, line ends
    // included, before it repeats: i = 0 gives 0, i = 37 gives 259 % 256 = 3.
    for (int i = 0; i < 70000; ++i)
        bytes.push_back(static_cast<char>(i * 7 % 256)); // several read buffers, NULs
    writeFile(m_first + "/big.bin", bytes);
    auto* fu = FileUtils::getInstance();
    EXPECT_EQ(fu->getStringFromFile("big.bin"), bytes);
    auto data = fu->getDataFromFile("big.bin");
    // Sizes must match before the comparison below, because std::equal with three iterators reads
    // data.size() bytes from the string without checking its end.
    ASSERT_EQ(data.size(), bytes.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), bytes.begin(),
                           [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }));
}

TEST_F(FileUtilsTest, MissingFilesAndDirectoriesReadEmptyWithoutLogging) {
    auto* fu = FileUtils::getInstance();
    quorbel_test::LogCapture log;
    for (const char* name : {"nothing.json", "crash", "UI"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fu->isFileExist(name));
        EXPECT_EQ(fu->fullPathForFilename(name), "");
        EXPECT_EQ(fu->getStringFromFile(name), "");
        EXPECT_TRUE(fu->getDataFromFile(name).empty());
    }
    EXPECT_EQ(log.count(), 0u) << log.all();
}

TEST_F(FileUtilsTest, NamesThatWouldLeaveTheRootsAreRefusedWithOneLogLine) {
    // Files these names would reach if they were followed.
    writeFile(fs::path(m_first).parent_path().string() + "/x", "outside");
    struct Case {
        // A std::string, not a char pointer, so that a name can hold a NUL: 14 characters, the NUL
        // and ".png" make the 19 passed below.
        std::string name;
    } cases[] = {
        {"../x"},  {"/etc/passwd"},   {"UI/../../x"}, {".."}, {"UI/.."},
        {"..\\x"}, {"\\etc\\passwd"}, {"C:\\x"},      {""},   {std::string("UI/ui_cfg.json\0.png", 19)}};
    auto* fu = FileUtils::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(FileUtils::isSafeResourceName(c.name));
        // Created per case and after the direct check above, so the count covers the read alone.
        quorbel_test::LogCapture log;
        EXPECT_EQ(fu->getStringFromFile(c.name), "");
        EXPECT_EQ(log.count(), 1u) << log.all();
        EXPECT_EQ(log.countContaining("refused"), 1u) << log.all();
    }
    // Dots are refused as a whole ".." component, not as part of a longer name.
    for (const char* ok : {"UI/ui_cfg.json", "a..b/x.txt", "...", "x..", "./UI/ui_cfg.json"}) {
        SCOPED_TRACE(ok);
        EXPECT_TRUE(FileUtils::isSafeResourceName(ok));
    }
}

TEST_F(FileUtilsTest, WritablePathIsTheStoreDirectory) {
    std::string dir = quorbel_test::makeTempDir("quorbel-writable");
    engine::UserDefault::setDirectory(dir);
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), dir + "/");
}

TEST(FileUtilsTemporary, EachCallMakesANewEmptyDirectoryWithThePrefix) {
    const std::string a = engine::FileUtils::makeTemporaryDirectory("quorbel-test");
    const std::string b = engine::FileUtils::makeTemporaryDirectory("quorbel-test");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    for (const std::string& dir : {a, b}) {
        EXPECT_TRUE(std::filesystem::is_directory(dir));
        EXPECT_TRUE(std::filesystem::is_empty(dir));
        // rfind with position 0 can match at the start alone, which makes it a prefix test.
        EXPECT_EQ(std::filesystem::path(dir).filename().string().rfind("quorbel-test-", 0), 0u);
        std::filesystem::remove_all(dir);
    }
}
