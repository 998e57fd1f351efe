// The settings store read from its file, and the player record's Base64 entries on top of it.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzTarget.h"
#include "engine/storage/UserDefault.h"
#include "progress/UserData.h"

QUORBEL_FUZZ_TARGET(store) {
    quorbel_fuzz::setUpOnce();
    const std::string bytes = quorbel_fuzz::text(data, size);
    // The Base64 reader alone, on the whole input.
    (void)UserData::leadingInt(UserData::parseStr(bytes));
    (void)UserData::encryptStr(bytes);

    // Needs setUpOnce() to have run: it sets the variable, and building a string from a null
    // getenv() result is undefined.
    static const std::string dir = std::string(std::getenv("QUORBEL_SAVEDIR")) + "/store";
    std::error_code ec;
    // The folder is wiped so that nothing an earlier input left there is read with this one.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    std::ofstream(dir + "/settings.json", std::ios::binary | std::ios::trunc) << bytes;
    // Both singletons may still hold the previous input's values. They are dropped before
    // sharedUserData() and getInstance() are called, so new ones are made with the directory
    // already pointing at the fresh file.
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setDirectory(dir);
    UserData::destroyInstance();
    UserData* record = UserData::sharedUserData();
    (void)record->GetValueByKey("USER_GOLD", "0");
    (void)record->GetValueByKey("UNLOCK_LEVEL", "1");
    (void)record->GetValueByKey("LEVEL_STAR_1", "0");
    (void)record->GetIsSoundOn();
    (void)record->GetIsMusicOn();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    (void)store->getFloatForKey("volume", 1.f);
    (void)store->getStringForKey("name");
    // Neither object outlives the input, so whatever runs next in this process starts without
    // these values.
    UserData::destroyInstance();
    engine::UserDefault::destroyInstance();
    return 0;
}
