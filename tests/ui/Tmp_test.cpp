/*
 * Prints how the reference count of a victory dialog changes after it is added, during 100 frames
 * and around a tap on its restart button; the numbers are for reading, as no count is checked.
 */
#include "UiTestSupport.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "progress/GlobalData.h"
#include "ui/QuorbelVictory.h"
using namespace engine;
namespace ui_test {
TEST_F(UiTest, TmpRefs) {
    GlobalData::sharedGlobalData()->setGameWin(true);
    GlobalData::sharedGlobalData()->setCurrentGainScoreandStar(5000, 2);
    QuorbelVictory* dialog = QuorbelVictory::create();
    runEmptyScene()->addChild(dialog, 34, QuorbelVictory::TAG);
    printf("after add %u\n", dialog->getReferenceCount());
    runFrames(1);
    printf("after frame %u\n", dialog->getReferenceCount());
    unsigned last = dialog->getReferenceCount();
    // Prints just the frames where the count changes, to keep the output short.
    for (int f = 0; f < 100; ++f) { runFrames(1); if (dialog->getReferenceCount() != last) { last = dialog->getReferenceCount(); printf("frame %d -> %u\n", f, last); } }
    Widget* button = widget(dialog->getRoot(), "btn_restart");
    tap(button);
    printf("after tap %u\n", dialog->getReferenceCount());
    runSeconds(0.5f);
    printf("after .5 %u\n", dialog->getReferenceCount());
}
}
