#pragma once
#include <string>

namespace engine {

class Node;

/// The scene graph as JSON, for scripts, bots and tests (the headless runner's --dump-scene).
///
///     { "format": "quorbel-scene", "version": 1, "frame": 600,
///       "frameSize": [720, 1280], "visibleOrigin": [0, 0], "visibleSize": [720, 1280],
///       "scene": { "type": "Scene", "tag": -1, "name": "", "position": [0, 0], "world": [360, 640],
///                  "size": [720, 1280], "visible": true, "z": 0, ...describe() members...,
///                  "children": [ ... ] } }
///
/// `world` is the node's anchor point in design coordinates (origin bottom left, y up): where a
/// script would touch it. Children are listed in drawing order (z, then insertion).
class SceneDump {
public:
    /// The dump of `root` and its subtree ("scene": null when root is null).
    static std::string toJson(const Node* root);
    /// Writes toJson(root) to `path`; false (one log line) when it cannot.
    static bool writeFile(const Node* root, const std::string& path);
};

} // namespace engine
