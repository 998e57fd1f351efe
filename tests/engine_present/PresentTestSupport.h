#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/render/Renderer.h"

namespace engine {
class Scene;
class Texture;
} // namespace engine

namespace present_test {

/// Records what nodes draw, in world units (geometry checks without pixels).
class RecordingRenderer : public engine::Renderer {
public:
    struct Quad {
        engine::Texture* texture = nullptr;
        engine::Rect src;
        engine::Vec2 corners[4];
        engine::Color4B color;
        /// World bounds of the corners.
        engine::Rect bounds() const;
    };
    void beginFrame(const engine::Color4B&) override { quads.clear(), polygons.clear(), clips.clear(); }
    void endFrame() override {}
    void drawTexturedQuad(engine::Texture* texture, const engine::Rect& srcPixels, const engine::Vec2 corners[4],
                          const engine::Color4B& color, bool additive) override;
    void drawSolidPolygon(const engine::Vec2* points, int count, const engine::Color4B& color) override;
    void pushClip(const engine::Rect& worldRect) override { clips.push_back(worldRect), ++depth; }
    void popClip() override { --depth; }

    std::vector<Quad> quads;
    std::vector<std::vector<engine::Vec2>> polygons;
    std::vector<engine::Rect> clips;
    int depth = 0;
};

/// Warning lines logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines;
    /// Lines that contain `text`.
    int count(const std::string& text) const;
};

/// Every presentation test: a clean Director with a running scene, resource roots = a fresh
/// temporary folder (with generated pictures under "pics/"), this area's fixtures, then the
/// build's resources; engine caches emptied before and after.
class PresentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Runs `n` frames of 1/60 s.
    static void frames(int n);
    /// Writes a solid-colour PNG of w x h into the temporary root as `name`.
    void writePicture(const std::string& name, int w, int h, engine::Color4B color) const;
    void writeText(const std::string& name, const std::string& text) const;
    void touchBegan(float x, float y);
    void touchMoved(float x, float y);
    void touchEnded(float x, float y);

    std::string m_root;
    engine::Scene* m_scene = nullptr; // the running scene
};

} // namespace present_test
