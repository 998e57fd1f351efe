// The game configuration and its look-ups.
#include "FuzzTarget.h"
#include "data/UiConfigDec.h"

// Loads the input as the configuration, then looks up levels 0 to 2 whether or not it describes
// them; the results are dropped.
QUORBEL_FUZZ_TARGET(config) {
    quorbel_fuzz::setUpOnce();
    UiConfigDec* config = UiConfigDec::getInstance();
    config->loadConfigText(quorbel_fuzz::text(data, size), "UI/ui_cfg.json");
    for (int level = 0; level < 3; ++level) {
        (void)config->getHaveGuid(level);
        (void)config->getGuidPicArray(level);
        (void)config->getScrollViewBg(level);
        (void)config->getScrollMenuPic(level);
    }
    return 0;
}
