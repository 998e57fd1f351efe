#pragma once
#include "engine/scene/Node.h"

namespace engine {

/// The root of what is shown: the Director runs one scene at a time. Its content size is the
/// visible size and it ignores its anchor point.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* typeName() const override { return "Scene"; }
};

} // namespace engine
