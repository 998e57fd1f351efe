#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/Vec2.h"

namespace engine {
template <class T> class SharedInstance;
}

/// Body fixtures read from physics shape files (XML property lists exported by a shape editor,
/// format below), by body name. One shared instance; the board resets and refills it at every
/// set-up. Never call addFixturesToBody inside a physics step.
///
/// File format: a plist dictionary with "metadata" {"format" = 1, "ptm_ratio" = pixels per
/// metre} and "bodies" {name -> {"anchorpoint" = "{x,y}", "fixtures" = [ {filter_categoryBits,
/// filter_maskBits, filter_groupIndex, friction, density, restitution, isSensor,
/// userdataCbValue (optional), fixture_type "POLYGON" with "polygons" = [[ "{x,y}", ...], ...]
/// (convex, at most 8 points each, pixels) or "CIRCLE" with "circle" {radius, position}} ]}}.
/// Faults are logged as "Assert failed: <what>" ("Shape-file not found", "plist file empty or
/// not existing", "Format not supported", "Unknown fixtureType"); the file or fixture adds nothing.
/// A polygon Box2D could not take (a point beyond the board's reach, fewer than 3 distinct points,
/// too small an area) is logged and left out; a concave one is logged and loads as its hull.
class GB2ShapeCache {
public:
    /// One Box2D fixture to make (a polygon entry with n polygons gives n of these).
    struct FixtureDef {
        b2FixtureDef def;              ///< filter and material (`def.shape` is set when the fixture is made)
        bool isCircle = false;
        std::vector<b2Vec2> polygon;   ///< polygon points, metres (3 to 8, checked to form a real hull)
        float radius = 0.f;            ///< circle radius, metres
        b2Vec2 center{0.f, 0.f};       ///< circle centre relative to the body, metres
        int callbackData = 0;          ///< "userdataCbValue"; not read by the game
    };
    struct BodyDef {
        engine::Vec2 anchorPoint;  ///< unit coordinates of the image
        std::vector<FixtureDef> fixtures;
    };

    static GB2ShapeCache* sharedGB2ShapeCache();
    /// Start-up teardown: reset, then free.
    static void destroyInstance();

    /// Forgets every loaded body.
    void reset();
    /// Reads one shape file (a resource name) and adds its bodies; a name loaded again replaces
    /// the earlier entry. False (and one "Assert failed" line) when the file adds nothing.
    bool addShapesWithFile(const std::string& path);
    /// Same on an in-memory property-list text; `fileName` names it in the log.
    bool addShapesWithText(const std::string& text, const std::string& fileName);
    /// One fixture per fixture definition of `name`, in file order; nothing for an unknown name.
    void addFixturesToBody(b2Body* body, const std::string& name) const;
    /// The body's anchor point; (0, 0) for an unknown name.
    engine::Vec2 anchorPointForShape(const std::string& name) const;

    bool hasShape(const std::string& name) const { return m_bodies.count(name) != 0; }
    const BodyDef* findShape(const std::string& name) const;
    size_t shapeCount() const { return m_bodies.size(); }
    /// Every body name held, sorted.
    std::vector<std::string> shapeNames() const {
        std::vector<std::string> names;
        for (const auto& entry : m_bodies) names.push_back(entry.first);
        return names;
    }

private:
    friend class engine::SharedInstance<GB2ShapeCache>;
    GB2ShapeCache() = default;
    std::map<std::string, std::unique_ptr<BodyDef>> m_bodies;
};
