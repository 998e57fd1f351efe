#include "FuzzTarget.h"

#include <cstdlib>
#include <filesystem>

#include "app/StartupSteps.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace quorbel_fuzz {

std::vector<Target>& targets() {
    static std::vector<Target> all;
    return all;
}

void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    // Log lines are expected by the thousand here; what matters is that nothing breaks.
    if (!std::getenv("QUORBEL_FUZZ_LOG")) engine::Log::setSink([](engine::LogLevel, const std::string&) {}, false);
    engine::FileUtils::getInstance()->setResourceRoots({QUORBEL_DEFAULT_RESOURCE_ROOT});
    std::error_code ec;
    const std::filesystem::path saves = std::filesystem::temp_directory_path(ec) / "quorbel-fuzz-saves";
    std::filesystem::create_directories(saves, ec);
    setenv("QUORBEL_SAVEDIR", saves.c_str(), 1);
    StartupSteps::connectRooms(); // as the start-up handler does
}

} // namespace quorbel_fuzz
