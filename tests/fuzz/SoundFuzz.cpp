// The sound list and the look-up by name.
#include "FuzzTarget.h"
#include "kit/BGMControl.h"

QUORBEL_FUZZ_TARGET(sound) {
    quorbel_fuzz::setUpOnce();
    BGMControl* sound = BGMControl::sharedSoundControl();
    sound->loadSoundText(quorbel_fuzz::text(data, size), "voice/voice.json");
    (void)sound->useNameFindPath("btn", 1);
    (void)sound->useNameFindPath("", 0);
    return 0;
}
