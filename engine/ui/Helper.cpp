/*
 * Look-ups that accept a null root and otherwise leave the search to the root widget.
 */
#include "engine/ui/Helper.h"

#include "engine/ui/Widget.h"

namespace engine {

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    return root ? root->seekByName(name) : nullptr;
}

Widget* Helper::seekWidgetByTag(Widget* root, int tag) { return root ? root->seekByTag(tag) : nullptr; }

} // namespace engine
