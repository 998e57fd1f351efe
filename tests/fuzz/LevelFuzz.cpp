// The level reader.
#include "FuzzTarget.h"
#include "data/KelvoJsonData.h"

QUORBEL_FUZZ_TARGET(level) {
    quorbel_fuzz::setUpOnce();
    // The loader's outcome is not looked at: refused text returns 0 as well.
    KelvoJsonData::getInstance()->loadLevelText(quorbel_fuzz::text(data, size), "LeveMesag/Level_fuzz.json");
    return 0;
}
