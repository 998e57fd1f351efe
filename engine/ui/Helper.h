#pragma once
#include <string>

namespace engine {

class Widget;

/// Look-ups in widget trees.
class Helper {
public:
    /// The first widget named `name` anywhere under `root` (root included), or nullptr; a null
    /// root gives nullptr.
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekWidgetByTag(Widget* root, int tag);
};

} // namespace engine
