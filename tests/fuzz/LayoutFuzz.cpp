// Widget layouts: built on a stage, every animation of the file played, a few frames run and
// drawn by the offscreen renderer.
#include "FuzzTarget.h"
#include "FuzzStage.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetReader.h"

QUORBEL_FUZZ_TARGET(layout) {
    quorbel_fuzz::setUpOnce();
    quorbel_fuzz::FuzzStage stage;
    const std::string file = "UI/Fuzz_UI.ExportJson";
    engine::Widget* root = engine::WidgetReader::getInstance()->widgetFromJsonText(quorbel_fuzz::text(data, size), file);
    stage.scene()->addChild(root);
    auto* animations = engine::LayoutAnimationManager::getInstance();
    for (const char* name : {"Add", "Remove", "Loop", "Show"})
        animations->playAnimation(file, name, root);
    stage.frames(4);
    return 0;
}
