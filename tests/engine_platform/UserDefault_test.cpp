/*
 * Exercises the key-value settings store through real files on disk. Each test points the
 * singleton at a fresh directory, sets values in memory, flushes them to settings.json, then
 * destroys and re-creates the instance so that reads have to come from the file. Other tests plant
 * broken stores or leftover temporary files first and check what loading does with them. The
 * instance, its directory and the before-replace hook are process-wide, so a pointer from
 * getInstance must be fetched again after a reopen or a change of directory, and a hook has to be
 * taken out again by the test that set it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <rapidjson/document.h>

#include "LogCapture.h"
#include "TestEnvironment.h"
#include "engine/storage/UserDefault.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

// Binary mode keeps the bytes as they are, so before and after contents can be compared exactly. A
// file that cannot be opened reads as an empty string, not as an error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream closes when the function returns, so the whole text is in the file before the next
// statement opens the store.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

/// Each test gets its own store directory; the store is re-opened from disk to check what survived.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = quorbel_test::makeTempDir("quorbel-ud");
        UserDefault::setDirectory(m_dir);
    }
    // Nothing is flushed here: changes made since the last flush are expected to be lost. The old
    // instance is gone afterwards, so callers that go on using the store take the returned pointer
    // in place of their own.
    UserDefault* reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    std::string file() const { return m_dir + "/settings.json"; }
    /// Temporary files of flushes beside the store, by name.
    std::vector<std::string> temporaryFiles() const {
        // The rfind at position 0 is a prefix test: it accepts settings.json.tmp and
        // settings.json.tmp.123 but not settings.json itself.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir))
            if (e.path().filename().string().rfind("settings.json.tmp", 0) == 0) names.push_back(e.path().filename().string());
        // Directory iteration has no defined order; sorting makes the result comparable with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string m_dir;
};

} // namespace

TEST_F(UserDefaultTest, EveryTypeSurvivesFlushAndReopen) {
    // The length is given because the constructor would otherwise stop at the zero byte and keep
    // just "nul": 3 + 1 + 4 = 8 bytes.
    const std::string binary("nul\0byte", 8);
    auto* ud = UserDefault::getInstance();
    ud->setBoolForKey("FIRST_TIME_VALUE", true);
    ud->setBoolForKey("off", false);
    ud->setIntegerForKey("int_max", 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would start from a wider type.
    ud->setIntegerForKey("int_min", -2147483647 - 1);
    ud->setFloatForKey("SOUND_VOLUME_PERCENT", 50.f);
    ud->setFloatForKey("tenth", 0.1f);
    // Below the smallest normal float (about 1.18e-38), so the file must carry enough digits for a
    // subnormal value and the reader must not round it to zero.
    ud->setFloatForKey("tiny", 1.0e-38f);
    ud->setStringForKey("base64", "MTIzNA==");
    ud->setStringForKey("quotes", "say \"hi\"\n\\ \t end");
    // The space after the bytes also ends the last hex escape; without it the b of "bubble" would
    // be taken as another hex digit.
    ud->setStringForKey("utf8", "\xE6\xB3\xA1\xE6\xB3\xA1 bubble");
    ud->setStringForKey("binary", binary);
    ud->setStringForKey("empty", "");
    ASSERT_TRUE(ud->flush());

    ud = reopen();
    EXPECT_TRUE(ud->getBoolForKey("FIRST_TIME_VALUE"));
    // The default is the opposite of the stored value, so a lost key would show up as true.
    EXPECT_FALSE(ud->getBoolForKey("off", true));
    EXPECT_EQ(ud->getIntegerForKey("int_max"), 2147483647);
    EXPECT_EQ(ud->getIntegerForKey("int_min"), -2147483647 - 1);
    EXPECT_EQ(ud->getFloatForKey("SOUND_VOLUME_PERCENT"), 50.f);
    EXPECT_EQ(ud->getFloatForKey("tenth"), 0.1f); // bit-exact, not merely close
    EXPECT_EQ(ud->getFloatForKey("tiny"), 1.0e-38f);
    EXPECT_EQ(ud->getStringForKey("base64"), "MTIzNA==");
    EXPECT_EQ(ud->getStringForKey("quotes"), "say \"hi\"\n\\ \t end");
    EXPECT_EQ(ud->getStringForKey("utf8"), "\xE6\xB3\xA1\xE6\xB3\xA1 bubble");
    EXPECT_EQ(ud->getStringForKey("binary"), binary);
    EXPECT_TRUE(ud->hasKey("empty"));
    // An empty string is a stored value, not an absent one: the default "x" must not come back.
    EXPECT_EQ(ud->getStringForKey("empty", "x"), "");
}

TEST_F(UserDefaultTest, AbsentKeysAndOtherTypesGiveTheDefault) {
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("n", 7);
    ud->setStringForKey("s", "7");
    ud->setBoolForKey("b", true);
    // A key read as a type it is not stored as reads as absent.
    struct Case {
        const char* key;
        bool readsBool, readsInt, readsFloat, readsString;
    } cases[] = {
        {"missing", false, false, false, false},
        {"n", false, true, false, false},
        {"s", false, false, false, true},
        {"b", true, false, false, false},
    };
    // The defaults (-5, 2.5, "dflt") differ from everything stored, so each answer tells whether
    // the value or the default was used.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ud->getBoolForKey(c.key, false), c.readsBool);
        EXPECT_EQ(ud->getIntegerForKey(c.key, -5), c.readsInt ? 7 : -5);
        // There is no conversion between number types: "n" holds the int 7, yet reading it as a
        // float gives 2.5.
        EXPECT_EQ(ud->getFloatForKey(c.key, 2.5f), 2.5f);
        EXPECT_EQ(ud->getStringForKey(c.key, "dflt"), c.readsString ? "7" : "dflt");
    }
    EXPECT_FALSE(ud->hasKey("missing"));
    // A null key is an absent key, never a crash.
    ud->setIntegerForKey(nullptr, 3);
    EXPECT_EQ(ud->getIntegerForKey(nullptr, 9), 9);
    EXPECT_FALSE(ud->hasKey(nullptr));
}

TEST_F(UserDefaultTest, WritesStayInMemoryUntilFlush) {
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("coins", 120);
    ASSERT_TRUE(ud->flush());
    // Neither the 999 nor the deletion is flushed, so the reopened store still has the 120 of the
    // last flush. A deletion needs a flush just as a write does.
    ud->setIntegerForKey("coins", 999);
    ud->deleteValueForKey("coins");
    ud = reopen();
    EXPECT_EQ(ud->getIntegerForKey("coins"), 120);

    ud->deleteValueForKey("coins");
    ASSERT_TRUE(ud->flush());
    EXPECT_FALSE(reopen()->hasKey("coins"));
}

TEST_F(UserDefaultTest, FlushReplacesTheFileAtomically) {
    auto* ud = UserDefault::getInstance();
    for (int i = 0; i < 5; ++i) {
        ud->setIntegerForKey("round", i);
        ASSERT_TRUE(ud->flush());
    }
    // Only the store itself is left in the directory: no temporary file behind.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(m_dir))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.json"});

    // The file is our own JSON with typed entries.
    rapidjson::Document doc;
    std::string text = readText(file());
    // Has to be fatal: the member lookups below need a parsed object, and RapidJSON asserts on a
    // missing member instead of reporting it.
    ASSERT_FALSE(doc.Parse(text.c_str()).HasParseError());
    EXPECT_STREQ(doc["format"].GetString(), "quorbel-settings");
    EXPECT_STREQ(doc["entries"]["round"]["type"].GetString(), "int");
    // The loop wrote 0 to 4, so 4 shows that the fifth flush replaced the file left by the fourth.
    EXPECT_EQ(doc["entries"]["round"]["value"].GetInt(), 4);
}

TEST_F(UserDefaultTest, ATemporaryFileLeftByAnInterruptedFlushIsNotTheStore) {
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("level", 3);
    ASSERT_TRUE(ud->flush());
    // A kill between writing the temporary file and the rename leaves a half-written temp file:
    // this process's own, one of a process gone, or one of the older name. One of a game still
    // running on the folder (our parent here) is its flush under way: it stays.
    const std::string half = "{\"format\":\"quorbel-settings\",\"version\":1,\"entries\":{\"level\":{\"ty";
    const std::string live = "settings.json.tmp." + std::to_string(getppid());
    for (const std::string& name : {std::string("settings.json.tmp"), "settings.json.tmp." + std::to_string(getpid()),
                                    std::string("settings.json.tmp.999999999"), live})
        writeText(m_dir + "/" + name, half);
    // Loading does the clearing up. Of the four planted files three go, and the one carrying the
    // parent's process id stays because that process is alive. None of them is read as the store,
    // so level is still 3.
    ud = reopen();
    EXPECT_EQ(ud->getIntegerForKey("level"), 3);
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{live});
    // Our own flushes never write the other game's file.
    EXPECT_EQ(ud->temporaryPath(), file() + ".tmp." + std::to_string(getpid()));
    ud->setIntegerForKey("level", 5);
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(readText(m_dir + "/" + live), half);
}

TEST_F(UserDefaultTest, AFailureOrAKillBetweenWritingAndRenamingLeavesTheOldFileWhole) {
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("level", 3);
    ASSERT_TRUE(ud->flush());
    const std::string before = readText(file());
    ud->setIntegerForKey("level", 4);

    // A failure once the new store is written and synced, before it replaces the old one.
    std::string seen;
    // The hook gets the path of the finished temporary file just before it replaces the store;
    // returning false makes the flush fail at that point.
    UserDefault::setBeforeReplaceHook([&seen](const std::string& tmp) {
        seen = readText(tmp);
        return false;
    });
    EXPECT_FALSE(ud->flush());
    // The hook is static and holds a reference to the local `seen`; left in place, it would fail
    // later flushes and outlive that variable.
    UserDefault::setBeforeReplaceHook(nullptr);
    EXPECT_NE(seen.find("\"value\":4"), std::string::npos) << "the new store was complete on disk: " << seen;
    EXPECT_EQ(readText(file()), before);
    // A flush that fails while the process lives removes its own temporary file, unlike the kill
    // below.
    EXPECT_TRUE(temporaryFiles().empty());
    EXPECT_EQ(ud->getIntegerForKey("level"), 4); // still in memory for the next flush

    // A kill at the same moment: the process is gone, its whole temporary file stays behind.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child inherits the open store with level 4 in memory. _exit ends it inside the hook
    // without running destructors or exit handlers, so nothing tidies up the temporary file, and
    // the child does not go on to run the remaining tests.
    if (child == 0) {
        UserDefault::setBeforeReplaceHook([](const std::string&) -> bool { _exit(9); });
        UserDefault::getInstance()->flush();
        // Reached if the flush returns without calling the hook; the status would then be 0, so
        // the 9 checked below proves that the hook ran.
        _exit(0);
    }
    int status = 0;
    // Waiting also reaps the child, so its process id no longer names a process when the store is
    // reopened and the leftover can be recognised as abandoned.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 9);
    // The instance was created before the fork, yet the name carries the child's id: the path must
    // be built from the current process, not remembered from the parent.
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{"settings.json.tmp." + std::to_string(child)});
    EXPECT_EQ(readText(file()), before);
    EXPECT_EQ(reopen()->getIntegerForKey("level"), 3);
    EXPECT_TRUE(temporaryFiles().empty());
}

TEST_F(UserDefaultTest, CorruptStoreIsMovedAsideWithOneLogLine) {
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"garbage", "\x01\x02 not json at all"},
        {"empty file", ""},
        {"truncated", "{\"format\":\"quorbel-settings\",\"version\":1,\"entries\":{\"a\":"},
        {"other JSON", "[1, 2, 3]"},
        {"wrong format name", "{\"format\":\"something-else\",\"version\":1,\"entries\":{}}"},
        {"newer version", "{\"format\":\"quorbel-settings\",\"version\":99,\"entries\":{}}"},
        {"entries not an object", "{\"format\":\"quorbel-settings\",\"version\":1,\"entries\":[]}"},
        {"nested deeper than the stack could follow", std::string(400000, '[')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A directory for each case keeps the backup names predictable: an earlier case's .corrupt
        // file would push this one to a numbered name.
        std::string dir = quorbel_test::makeTempDir("quorbel-corrupt");
        writeText(dir + "/settings.json", c.content);
        // Capturing starts before the directory is chosen, because loading the store is what
        // writes the line.
        quorbel_test::LogCapture log;
        UserDefault::setDirectory(dir);
        auto* ud = UserDefault::getInstance();
        EXPECT_EQ(log.count(), 1u) << log.all();
        EXPECT_EQ(log.countContaining(dir + "/settings.json"), 1u) << log.all();
        EXPECT_FALSE(fs::exists(dir + "/settings.json"));
        ASSERT_TRUE(fs::exists(dir + "/settings.json.corrupt"));
        // The backup holds the original bytes unchanged, so whatever was in the file can still be
        // recovered by hand.
        EXPECT_EQ(readText(dir + "/settings.json.corrupt"), c.content);
        EXPECT_FALSE(ud->hasKey("a"));

        // The store goes on working and a second corrupt file does not overwrite the first backup.
        ud->setIntegerForKey("after", 1);
        ASSERT_TRUE(ud->flush());
        writeText(dir + "/settings.json", "again broken");
        // Choosing the same directory again loads the file anew; the checks below follow without a
        // getInstance, so the move aside has to happen within this call.
        UserDefault::setDirectory(dir);
        EXPECT_EQ(readText(dir + "/settings.json.corrupt"), c.content);
        EXPECT_EQ(readText(dir + "/settings.json.corrupt.1"), "again broken");
    }
}

TEST_F(UserDefaultTest, MalformedEntriesAreSkippedAndTheRestIsKept) {
    // Six entries, two of them usable. An integer literal is accepted for a float, while a value
    // of the wrong JSON type, an unknown type name, a missing type and a bare number are each
    // dropped on their own.
    writeText(file(), R"({"format":"quorbel-settings","version":1,"entries":{
        "good":{"type":"int","value":5},
        "float_as_int":{"type":"float","value":2},
        "wrong_value":{"type":"int","value":"five"},
        "unknown_type":{"type":"colour","value":1},
        "no_type":{"value":1},
        "not_object":3}})");
    quorbel_test::LogCapture log;
    auto* ud = reopen();
    EXPECT_EQ(ud->getIntegerForKey("good"), 5);
    EXPECT_EQ(ud->getFloatForKey("float_as_int"), 2.f);
    EXPECT_FALSE(ud->hasKey("wrong_value"));
    EXPECT_FALSE(ud->hasKey("unknown_type"));
    EXPECT_FALSE(ud->hasKey("no_type"));
    EXPECT_FALSE(ud->hasKey("not_object"));
    ASSERT_EQ(log.count(), 1u) << log.all();
    // wrong_value, unknown_type, no_type and not_object make the 4; they are counted in one line
    // instead of being logged one by one.
    EXPECT_NE(log.lines()[0].find("4 malformed"), std::string::npos) << log.all();
    EXPECT_TRUE(fs::exists(file())); // readable files are not moved aside
}

TEST_F(UserDefaultTest, NonFiniteFloatsDoNotMakeTheFileUnreadable) {
    auto* ud = UserDefault::getInstance();
    // JSON has no notation for NaN or infinity, so writing them as they are would make the whole
    // file unparsable and cost the other keys too.
    ud->setFloatForKey("nan", std::nanf(""));
    ud->setFloatForKey("inf", INFINITY);
    ud->setIntegerForKey("other", 4);
    ASSERT_TRUE(ud->flush());
    quorbel_test::LogCapture log;
    ud = reopen();
    EXPECT_EQ(log.count(), 0u) << log.all();
    // The default is 1, so 0 means that the key was stored, with zero in place of the non-finite
    // number.
    EXPECT_EQ(ud->getFloatForKey("nan", 1.f), 0.f);
    EXPECT_EQ(ud->getFloatForKey("inf", 1.f), 0.f);
    EXPECT_EQ(ud->getIntegerForKey("other"), 4);
}

TEST_F(UserDefaultTest, FailedFlushKeepsValuesAndReportsOnce) {
    // The store's "directory" is a regular file, so nothing can be written there.
    std::string blocker = m_dir + "/not-a-dir";
    writeText(blocker, "x");
    UserDefault::setDirectory(blocker);
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("coins", 10);
    // Capturing starts after the directory is chosen, so the single line counted is the flush's
    // own.
    quorbel_test::LogCapture log;
    EXPECT_FALSE(ud->flush());
    EXPECT_EQ(log.count(), 1u) << log.all();
    EXPECT_EQ(ud->getIntegerForKey("coins"), 10);
    EXPECT_EQ(readText(blocker), "x");
}

TEST_F(UserDefaultTest, DirectoryComesFromTheEnvironmentUnlessChosen) {
    // makeTempDir creates the outer directory; nested/save does not exist until the flush makes
    // both levels.
    std::string envDir = quorbel_test::makeTempDir("quorbel-env") + "/nested/save";
    setenv("QUORBEL_SAVEDIR", envDir.c_str(), 1);
    // The variable has to be set before this call for the store to land there. The directory comes
    // back with a slash appended.
    UserDefault::useDefaultDirectory();
    EXPECT_EQ(UserDefault::directory(), envDir + "/");
    auto* ud = UserDefault::getInstance();
    ud->setBoolForKey("k", true);
    ASSERT_TRUE(ud->flush());
    EXPECT_TRUE(fs::exists(envDir + "/settings.json")); // created on demand
    unsetenv("QUORBEL_SAVEDIR");

    // An explicit directory (the --savedir flag) wins over the environment.
    setenv("QUORBEL_SAVEDIR", envDir.c_str(), 1);
    UserDefault::setDirectory(m_dir);
    EXPECT_EQ(UserDefault::directory(), m_dir + "/");
    unsetenv("QUORBEL_SAVEDIR");
}
