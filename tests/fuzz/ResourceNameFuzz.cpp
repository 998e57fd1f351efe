// Resource names as data files give them (pattern-filled names included): resolved and read.
#include "FuzzTarget.h"
#include "data/NamePattern.h"
#include "engine/storage/FileUtils.h"

QUORBEL_FUZZ_TARGET(resource_names) {
    quorbel_fuzz::setUpOnce();
    const std::string name = quorbel_fuzz::text(data, size);
    auto* files = engine::FileUtils::getInstance();
    (void)engine::FileUtils::isSafeResourceName(name);
    (void)files->fullPathForFilename(name);
    if (files->isFileExist(name) && size < 200) (void)files->getStringFromFile(name);
    // The same text as a name pattern, as the catalogues and configuration use them.
    std::string filled;
    (void)tryFormatPattern(name, {3, 4}, filled);
    (void)tryFormatPattern(name, {"qev"}, filled);
    return 0;
}
