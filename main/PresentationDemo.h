#pragma once

namespace engine {
class Scene;
}

/// The presentation demo (`--demo presentation`): a widget layout with a button, a check box, a
/// slider and labels; an armature whose movement raises a frame event (shown in a label); and a
/// scrolling table. Returns an autoreleased scene.
engine::Scene* createPresentationDemoScene();
