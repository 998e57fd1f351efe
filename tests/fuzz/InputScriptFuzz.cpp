// Input scripts of the headless runner.
#include "FuzzTarget.h"
#include "engine/platform/InputScript.h"

QUORBEL_FUZZ_TARGET(input_script) {
    quorbel_fuzz::setUpOnce();
    engine::InputScript script;
    script.parse(quorbel_fuzz::text(data, size), "fuzz.script");
    int64_t events = 0;
    for (int64_t frame = 0; frame <= script.lastFrame() && frame < 100000; ++frame)
        script.forEachAt(frame, [&events](const engine::InputScript::Event&) { ++events; });
    return events < 0;
}
