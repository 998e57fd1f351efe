#pragma once
#include <box2d/box2d.h>

/// The play world's debug-draw object: 32 pixels per metre, every debug flag set (shapes,
/// joints, bounding boxes, broad-phase pairs, centres of mass). It is attached to the world but
/// the game never asks the world to draw it, so every drawing call is empty; it only has to
/// outlive nothing and cost nothing.
class PhysicsDebugDraw : public b2Draw {
public:
    explicit PhysicsDebugDraw(float pixelsPerMetre = 32.f);
    float getPixelsPerMetre() const { return m_ptm; }

    void DrawPolygon(const b2Vec2*, int32, const b2Color&) override {}
    void DrawSolidPolygon(const b2Vec2*, int32, const b2Color&) override {}
    void DrawCircle(const b2Vec2&, float, const b2Color&) override {}
    void DrawSolidCircle(const b2Vec2&, float, const b2Vec2&, const b2Color&) override {}
    void DrawSegment(const b2Vec2&, const b2Vec2&, const b2Color&) override {}
    void DrawTransform(const b2Transform&) override {}
    void DrawPoint(const b2Vec2&, float, const b2Color&) override {}

private:
    float m_ptm;
};
