#include "rules/GB2ShapeCache.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <utility>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/base/SharedInstance.h"
#include "engine/storage/FileUtils.h"

namespace {

// A property-list value, as far as shape files use them.
struct PlistValue {
    enum class Type { None, Text, Integer, Real, Bool, Array, Dict };
    Type type = Type::None;
    std::string text; // Text, Integer, Real: the element's text; Bool: "1" or "0"
    std::vector<PlistValue> items;
    // Dict: keys[i] names values[i], in file order. Two lists, as a pair cannot hold the type
    // being defined.
    std::vector<std::string> keys;
    std::vector<PlistValue> values;

    const PlistValue* get(const char* key) const {
        if (type != Type::Dict) return nullptr;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return &values[i];
        return nullptr;
    }
    bool isNumberLike() const { return type == Type::Text || type == Type::Integer || type == Type::Real || type == Type::Bool; }
    double number(double def = 0.0) const {
        if (!isNumberLike()) return def;
        const char* begin = text.c_str();
        char* end = nullptr;
        double v = std::strtod(begin, &end);
        return end == begin || !std::isfinite(v) ? def : v;
    }
};

PlistValue readValue(const pugi::xml_node& node) {
    PlistValue v;
    const std::string tag = node.name();
    if (tag == "dict") {
        v.type = PlistValue::Type::Dict;
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string(child.name()) == "key") {
                key = child.text().get();
                haveKey = true;
            } else if (haveKey) {
                v.keys.push_back(key);
                v.values.push_back(readValue(child));
                haveKey = false;
            }
        }
    } else if (tag == "array") {
        v.type = PlistValue::Type::Array;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element) v.items.push_back(readValue(child));
    } else if (tag == "string") {
        v.type = PlistValue::Type::Text;
        v.text = node.text().get();
    } else if (tag == "integer") {
        v.type = PlistValue::Type::Integer;
        v.text = node.text().get();
    } else if (tag == "real") {
        v.type = PlistValue::Type::Real;
        v.text = node.text().get();
    } else if (tag == "true" || tag == "false") {
        v.type = PlistValue::Type::Bool;
        v.text = tag == "true" ? "1" : "0";
    }
    return v;
}

// The default covers both a missing key and a value that is not a number.
double numberOf(const PlistValue& dict, const char* key, double def = 0.0) {
    const PlistValue* v = dict.get(key);
    return v ? v->number(def) : def;
}

// "{x,y}" (blanks allowed) divided by `ptm` -> point; (0, 0) for anything else, and a point
// that no float holds comes out infinite (isUsablePoint refuses it).
b2Vec2 pointOf(const PlistValue* v, double ptm) {
    if (!v || v->type != PlistValue::Type::Text) return b2Vec2(0.f, 0.f);
    const std::string& s = v->text;
    size_t open = s.find('{');
    size_t comma = s.find(',', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || comma == std::string::npos) return b2Vec2(0.f, 0.f);
    auto toFloat = [](double d) {
        if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return std::numeric_limits<float>::infinity();
        return static_cast<float>(d);
    };
    const double x = std::strtod(s.c_str() + open + 1, nullptr) / ptm;
    const double y = std::strtod(s.c_str() + comma + 1, nullptr) / ptm;
    return b2Vec2(toFloat(x), toFloat(y));
}

// Only logs; the caller decides whether to skip one fixture or give up the whole file.
void assertFailed(const std::string& what, const std::string& fileName) {
    ELOG_WARN("Assert failed: %s (%s)", what.c_str(), fileName.c_str());
}

// The farthest a shape point may lie from its body's origin, metres (the board is about 22 m
// wide): beyond it Box2D's mass sums lose the precision its assertions need.
constexpr float kMaxMetres = 1000.f;

// Box2D's polygon set-up, step by step as Box2D 2.4 does it, so that a polygon passes here exactly
// when Box2D can take it without an assertion (which ends the process): points within the
// limits, welded points count once, the gift-wrapped hull has 3 or more points, no edge is
// shorter than Box2D's epsilon and the hull's area, summed from its first point, exceeds it.
// A dynamic body's inertia is then centred by subtracting mass × distance², so a polygon far
// from the origin must also have enough inertia of its own to outlast that rounding.
bool isUsablePoint(const b2Vec2& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxMetres && std::fabs(p.y) <= kMaxMetres;
}

//
// `convex` tells whether the outline is its own hull: every point a corner of the hull or within
// Box2D's slop of one of its edges. Box2D makes any outline convex by taking its hull, so a
// concave one loads as a different shape from the one drawn.
bool isUsablePolygon(const b2Vec2* points, int count, bool& convex) {
    convex = true;
    if (count < 3 || count > b2_maxPolygonVertices) return false;
    b2Vec2 ps[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const b2Vec2 v = points[i];
        if (!isUsablePoint(v)) return false;
        bool unique = true;
        for (int j = 0; j < n && unique; ++j)
            if (b2DistanceSquared(v, ps[j]) < (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop)) unique = false;
        if (unique) ps[n++] = v;
    }
    if (n < 3) return false;
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        const float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        if (m >= n) return false; // the wrap does not close: rounding trouble
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[hull[m]];
            const b2Vec2 v = ps[j] - ps[hull[m]];
            const float c = b2Cross(r, v);
            if (c < 0.f) ie = j;
            if (c == 0.f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return false;
    b2Vec2 vs[b2_maxPolygonVertices];
    for (int i = 0; i < m; ++i) vs[i] = ps[hull[i]];
    for (int k = 0; k < n && convex; ++k) {
        bool corner = false;
        for (int i = 0; i < m && !corner; ++i) corner = hull[i] == k;
        if (corner) continue;
        // Inside the hull by construction: its distance to the outline is the nearest edge's.
        double nearest = std::numeric_limits<double>::infinity();
        for (int i = 0; i < m; ++i) {
            const b2Vec2 a = vs[i], b = vs[i + 1 < m ? i + 1 : 0];
            const double ex = static_cast<double>(b.x) - a.x, ey = static_cast<double>(b.y) - a.y;
            const double px = static_cast<double>(ps[k].x) - a.x, py = static_cast<double>(ps[k].y) - a.y;
            const double len2 = ex * ex + ey * ey;
            const double t = len2 > 0.0 ? std::clamp((px * ex + py * ey) / len2, 0.0, 1.0) : 0.0;
            nearest = std::min(nearest, std::hypot(px - t * ex, py - t * ey));
        }
        if (nearest > b2_linearSlop) convex = false;
    }
    for (int i = 0; i < m; ++i) {
        const b2Vec2 edge = vs[i + 1 < m ? i + 1 : 0] - vs[i];
        if (!(edge.LengthSquared() > 4.f * b2_epsilon * b2_epsilon)) return false;
    }
    // Area (float, as Box2D sums it, with a margin) and, in double, centroid and inertia.
    float area = 0.f;
    double a = 0.0, cx = 0.0, cy = 0.0, inertia = 0.0;
    const b2Vec2 s = vs[0];
    for (int i = 0; i < m; ++i) {
        const b2Vec2 e1 = vs[i] - s;
        const b2Vec2 e2 = (i + 1 < m ? vs[i + 1] : vs[0]) - s;
        area += 0.5f * b2Cross(e1, e2);
        const double d = static_cast<double>(e1.x) * e2.y - static_cast<double>(e1.y) * e2.x;
        a += 0.5 * d;
        cx += 0.5 * d * (e1.x + e2.x) / 3.0;
        cy += 0.5 * d * (e1.y + e2.y) / 3.0;
        const double ix = static_cast<double>(e1.x) * e1.x + static_cast<double>(e2.x) * e1.x +
                          static_cast<double>(e2.x) * e2.x;
        const double iy = static_cast<double>(e1.y) * e1.y + static_cast<double>(e2.y) * e1.y +
                          static_cast<double>(e2.y) * e2.y;
        inertia += d / 12.0 * (ix + iy);
    }
    if (!(area > 4.f * b2_epsilon) || !(a > 0.0)) return false;
    cx /= a;
    cy /= a;
    const double ownInertia = inertia - a * (cx * cx + cy * cy); // about the centroid, unit density
    const double px = cx + s.x, py = cy + s.y;
    const double distance2 = px * px + py * py;
    return ownInertia > 1e-4 * a * distance2 + 1e-9;
}

// Shape-file numbers and the range each use allows; a value outside is logged and skipped.
struct NumberRange {
    double lo, hi;
};
constexpr NumberRange kBits{0.0, 65535.0};
constexpr NumberRange kGroup{-32768.0, 32767.0};
constexpr NumberRange kMaterial{0.0, 10000.0};
constexpr NumberRange kWhole{-2147483648.0, 2147483647.0};



} // namespace

GB2ShapeCache* GB2ShapeCache::sharedGB2ShapeCache() { return engine::SharedInstance<GB2ShapeCache>::get(); }

void GB2ShapeCache::destroyInstance() {
    if (GB2ShapeCache* cache = engine::SharedInstance<GB2ShapeCache>::peek()) cache->reset();
    engine::SharedInstance<GB2ShapeCache>::destroy();
}

void GB2ShapeCache::reset() { m_bodies.clear(); }

bool GB2ShapeCache::addShapesWithFile(const std::string& path) {
    auto* files = engine::FileUtils::getInstance();
    if (files->fullPathForFilename(path).empty()) {
        assertFailed("Shape-file not found", path);
        return false;
    }
    return addShapesWithText(files->getStringFromFile(path), path);
}

bool GB2ShapeCache::addShapesWithText(const std::string& text, const std::string& fileName) {
    pugi::xml_document doc;
    PlistValue root;
    if (doc.load_buffer(text.data(), text.size())) {
        pugi::xml_node top = doc.child("plist");
        pugi::xml_node dict = top ? top.child("dict") : doc.child("dict");
        if (dict) root = readValue(dict);
    }
    if (root.type != PlistValue::Type::Dict || root.keys.empty()) {
        assertFailed("plist file empty or not existing", fileName);
        return false;
    }
    const PlistValue* metadata = root.get("metadata");
    const PlistValue* format = metadata ? metadata->get("format") : nullptr;
    if (!format || format->number(-1.0) != 1.0) {
        assertFailed("Format not supported", fileName);
        return false;
    }
    const double ptm = numberOf(*metadata, "ptm_ratio", 0.0);
    if (!(ptm > 1e-3 && ptm < 1e6)) {
        // Every length is divided by it: a missing, zero or absurd ratio cannot give a shape.
        assertFailed("ptm_ratio missing or out of range", fileName);
        return false;
    }
    const PlistValue* bodies = root.get("bodies");
    if (!bodies || bodies->type != PlistValue::Type::Dict) {
        assertFailed("no bodies", fileName);
        return false;
    }

    for (size_t b = 0; b < bodies->keys.size(); ++b) {
        const std::string& name = bodies->keys[b];
        const PlistValue& bodyValue = bodies->values[b];
        auto body = std::make_unique<BodyDef>();
        b2Vec2 anchor = pointOf(bodyValue.get("anchorpoint"), 1.0);
        if (!isUsablePoint(anchor)) {
            assertFailed("anchorpoint out of range in body " + name, fileName);
            anchor = b2Vec2(0.f, 0.f);
        }
        body->anchorPoint = engine::Vec2(anchor.x, anchor.y);
        const PlistValue* fixtures = bodyValue.get("fixtures");
        if (fixtures && fixtures->type == PlistValue::Type::Array) {
            for (const PlistValue& fx : fixtures->items) {
                // A number outside what its field can hold reads as the field's default.
                auto checked = [&](const char* key, double def, NumberRange range) {
                    const double v = numberOf(fx, key, def);
                    if (v >= range.lo && v <= range.hi) return v;
                    assertFailed(std::string(key) + " out of range in body " + name, fileName);
                    return def;
                };
                FixtureDef base;
                base.def.filter.categoryBits = static_cast<uint16_t>(checked("filter_categoryBits", 1, kBits));
                base.def.filter.maskBits = static_cast<uint16_t>(checked("filter_maskBits", 0xFFFF, kBits));
                base.def.filter.groupIndex = static_cast<int16_t>(checked("filter_groupIndex", 0, kGroup));
                base.def.friction = static_cast<float>(checked("friction", 0, kMaterial));
                base.def.density = static_cast<float>(checked("density", 0, kMaterial));
                base.def.restitution = static_cast<float>(checked("restitution", 0, kMaterial));
                base.def.isSensor = numberOf(fx, "isSensor") != 0.0;
                base.callbackData = static_cast<int>(checked("userdataCbValue", 0, kWhole));

                const PlistValue* typeValue = fx.get("fixture_type");
                const std::string type = typeValue && typeValue->type == PlistValue::Type::Text ? typeValue->text : "";
                if (type == "POLYGON") {
                    const PlistValue* polygons = fx.get("polygons");
                    if (!polygons || polygons->type != PlistValue::Type::Array) continue;
                    for (const PlistValue& poly : polygons->items) {
                        const int count = static_cast<int>(poly.items.size());
                        if (poly.type != PlistValue::Type::Array || count < 3 || count > b2_maxPolygonVertices) {
                            // Box2D takes 3 to 8 points; anything else would give a wrong shape.
                            assertFailed("polygon of " + std::to_string(count) + " points in body " + name, fileName);
                            continue;
                        }
                        b2Vec2 points[b2_maxPolygonVertices];
                        for (int i = 0; i < count; ++i) points[i] = pointOf(&poly.items[i], ptm);
                        bool convex = true;
                        if (!isUsablePolygon(points, count, convex)) {
                            assertFailed("degenerate polygon in body " + name, fileName);
                            continue;
                        }
                        if (!convex) assertFailed("polygon not convex in body " + name + " (its hull is used)", fileName);
                        FixtureDef fd = base;
                        fd.isCircle = false;
                        fd.polygon.assign(points, points + count);
                        body->fixtures.push_back(fd);
                    }
                } else if (type == "CIRCLE") {
                    const PlistValue* circle = fx.get("circle");
                    if (!circle) continue;
                    FixtureDef fd = base;
                    fd.isCircle = true;
                    const double radius = numberOf(*circle, "radius") / ptm;
                    const b2Vec2 p = pointOf(circle->get("position"), ptm);
                    if (!(radius > 0.0 && radius <= kMaxMetres) || !isUsablePoint(p)) {
                        assertFailed("circle without a usable radius and centre in body " + name, fileName);
                        continue;
                    }
                    fd.radius = static_cast<float>(radius);
                    fd.center = p;
                    body->fixtures.push_back(fd);
                } else {
                    assertFailed("Unknown fixtureType", fileName);
                }
            }
        }
        m_bodies[name] = std::move(body); // a name loaded again replaces the earlier entry
    }
    return true;
}

// The cache keeps ownership. The pointer stays valid until reset, destroyInstance or a reload of
// the same name.
const GB2ShapeCache::BodyDef* GB2ShapeCache::findShape(const std::string& name) const {
    auto it = m_bodies.find(name);
    return it == m_bodies.end() ? nullptr : it->second.get();
}

void GB2ShapeCache::addFixturesToBody(b2Body* body, const std::string& name) const {
    const BodyDef* def = findShape(name);
    if (!def || !body) return;
    for (const FixtureDef& fd : def->fixtures) {
        // Works on a copy, so the cached definition never holds a pointer to the shapes below,
        // which live only for this pass. CreateFixture clones the shape, so they may go
        // afterwards.
        b2FixtureDef fixture = fd.def;
        b2CircleShape circle;
        b2PolygonShape polygon;
        if (fd.isCircle) {
            circle.m_radius = fd.radius;
            circle.m_p = fd.center;
            fixture.shape = &circle;
        } else {
            // Set builds the hull itself and asserts on degenerate input, which is why polygons
            // are checked while loading.
            polygon.Set(fd.polygon.data(), static_cast<int32>(fd.polygon.size()));
            fixture.shape = &polygon;
        }
        body->CreateFixture(&fixture);
    }
}

engine::Vec2 GB2ShapeCache::anchorPointForShape(const std::string& name) const {
    const BodyDef* def = findShape(name);
    return def ? def->anchorPoint : engine::Vec2();
}
