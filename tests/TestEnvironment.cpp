#include "TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/StartupSteps.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace quorbel_test {

namespace {
std::vector<std::string>& tempDirs() {
    static std::vector<std::string> dirs;
    return dirs;
}
} // namespace

std::string makeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the X characters in place, so it needs a writable buffer with its own
    // terminating null.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* made = mkdtemp(buf.data());
    std::string dir = made ? made : pattern;
    tempDirs().push_back(dir);
    return dir;
}

std::string fixturePath(const std::string& relative) { return std::string(QUORBEL_TEST_FIXTURES) + "/" + relative; }

void Environment::SetUp() {
    engine::FileUtils::getInstance()->setResourceRoots({QUORBEL_DEFAULT_RESOURCE_ROOT});
    engine::UserDefault::setDirectory(makeTempDir("quorbel-store"));
    engine::Clock::useManual(0);
    engine::Random::seed(1);
    // As the start-up handler does: the play globals switch the sounds on at a first start, a
    // purchase is credited, the screens find the scenes they open.
    StartupSteps::connectRooms();
}

void Environment::TearDown() {
    // Scenes, textures and whatever tests left in the release pool go before the leak check.
    engine::Director::reset();
    engine::AutoreleasePool::instance().clear();
    // The error_code overload keeps a directory that cannot be removed from throwing out of
    // TearDown.
    std::error_code ec;
    for (const auto& d : tempDirs()) std::filesystem::remove_all(d, ec);
}

} // namespace quorbel_test
