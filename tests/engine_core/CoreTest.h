#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace core_test {

constexpr float kFrame = 1.f / 60.f;

/// Every engine-core test starts and ends with a clean Director (scene, timers, actions,
/// touches, notifications, release pool) and a manual clock at 0.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        engine::Clock::useManual(0);
        m_liveAtStart = engine::Ref::liveCount();
    }
    void TearDown() override { engine::Director::reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    /// Runs `n` frames of 1/60 s.
    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            director()->mainLoop(kFrame);
    }
    /// Ref objects alive now that were not alive when the test began.
    long liveSinceStart() const { return engine::Ref::liveCount() - m_liveAtStart; }

    /// Shared by the journal nodes of a test; it outlives TearDown, where the last nodes go.
    std::vector<std::string> journal;

private:
    long m_liveAtStart = 0;
};

/// A node that writes what happens to it into a shared journal.
class JournalNode : public engine::Node {
public:
    static JournalNode* create(const std::string& name, std::vector<std::string>* journal) {
        auto* n = new JournalNode();
        n->setName(name);
        n->m_journal = journal;
        n->autorelease();
        return n;
    }
    void onEnter() override {
        note("enter");
        Node::onEnter();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void update(float dt) override {
        (void)dt;
        note("update");
    }
    void draw(engine::Renderer& r, const engine::AffineTransform& t, uint8_t opacity,
              const engine::Color3B& color) override {
        (void)r;
        (void)t;
        lastOpacity = opacity;
        lastColor = color;
        note("draw");
    }
    void note(const std::string& what) {
        if (m_journal) m_journal->push_back(getName() + ":" + what);
    }
    uint8_t lastOpacity = 0;
    engine::Color3B lastColor;

protected:
    ~JournalNode() override { note("deleted"); }

private:
    std::vector<std::string>* m_journal = nullptr;
};

/// A renderer that keeps every draw call (for checking what and where things are drawn).
class RecordingRenderer : public engine::Renderer {
public:
    struct Quad {
        engine::Texture* texture;
        engine::Rect src;
        engine::Vec2 corners[4];
        engine::Color4B color;
        bool additive;
    };
    struct Polygon {
        std::vector<engine::Vec2> points;
        engine::Color4B color;
    };
    void beginFrame(const engine::Color4B&) override {
        quads.clear();
        polygons.clear();
        ++frames;
    }
    void endFrame() override {}
    void drawTexturedQuad(engine::Texture* texture, const engine::Rect& src, const engine::Vec2 corners[4],
                          const engine::Color4B& color, bool additive) override {
        Quad q{texture, src, {corners[0], corners[1], corners[2], corners[3]}, color, additive};
        quads.push_back(q);
    }
    void drawSolidPolygon(const engine::Vec2* points, int count, const engine::Color4B& color) override {
        polygons.push_back({std::vector<engine::Vec2>(points, points + count), color});
    }
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
    const engine::Vec2& viewOrigin() const { return m_viewOrigin; }
    float viewScale() const { return m_viewScale; }
    const engine::Size& pixelSize() const { return m_pixelSize; }

    std::vector<Quad> quads;
    std::vector<Polygon> polygons;
    int frames = 0;
};

} // namespace core_test
