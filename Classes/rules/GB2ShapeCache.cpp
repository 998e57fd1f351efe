#include "rules/GB2ShapeCache.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace {

GB2ShapeCache* s_instance = nullptr;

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
        return end == begin ? def : v;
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

double numberOf(const PlistValue& dict, const char* key, double def = 0.0) {
    const PlistValue* v = dict.get(key);
    return v ? v->number(def) : def;
}

// "{x,y}" (blanks allowed) -> point; (0, 0) for anything else.
b2Vec2 pointOf(const PlistValue* v) {
    if (!v || v->type != PlistValue::Type::Text) return b2Vec2(0.f, 0.f);
    const std::string& s = v->text;
    size_t open = s.find('{');
    size_t comma = s.find(',', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || comma == std::string::npos) return b2Vec2(0.f, 0.f);
    const double x = std::strtod(s.c_str() + open + 1, nullptr);
    const double y = std::strtod(s.c_str() + comma + 1, nullptr);
    return b2Vec2(static_cast<float>(x), static_cast<float>(y));
}

void assertFailed(const std::string& what, const std::string& fileName) {
    ELOG_WARN("Assert failed: %s (%s)", what.c_str(), fileName.c_str());
}

// Box2D asserts on polygons it cannot hull (all points welded together or on one line), so such
// polygons are refused here. Points closer than Box2D's weld distance count as one; what is left
// must span a convex hull of 3 or more points with a real area.
bool isUsablePolygon(const b2Vec2* points, int count) {
    std::vector<b2Vec2> pts;
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < count; ++i) {
        bool unique = true;
        for (const b2Vec2& q : pts)
            if (b2DistanceSquared(points[i], q) < weld * weld) unique = false;
        if (unique) pts.push_back(points[i]);
    }
    if (pts.size() < 3) return false;
    std::sort(pts.begin(), pts.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) { return b2Cross(a - o, b - o); };
    std::vector<b2Vec2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.f) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0.f) --k;
        hull[k++] = pts[i - 1];
    }
    if (k < 4) return false; // the last point repeats the first
    float area2 = 0.f;
    for (size_t i = 0; i + 1 < k; ++i) area2 += b2Cross(hull[i], hull[i + 1]);
    return 0.5f * area2 > 16.f * b2_epsilon;
}

uint16_t bits16(double v) { return static_cast<uint16_t>(static_cast<long long>(v) & 0xFFFF); }

} // namespace

GB2ShapeCache* GB2ShapeCache::sharedGB2ShapeCache() {
    if (!s_instance) s_instance = new GB2ShapeCache();
    return s_instance;
}

void GB2ShapeCache::destroyInstance() {
    if (!s_instance) return;
    s_instance->reset();
    delete s_instance;
    s_instance = nullptr;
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
    if (!(ptm > 0.0)) {
        // Every length is divided by it: a missing or zero ratio cannot give a shape.
        assertFailed("ptm_ratio missing or not positive", fileName);
        return false;
    }
    const PlistValue* bodies = root.get("bodies");
    if (!bodies || bodies->type != PlistValue::Type::Dict) {
        assertFailed("no bodies", fileName);
        return false;
    }
    const float scale = static_cast<float>(1.0 / ptm);

    for (size_t b = 0; b < bodies->keys.size(); ++b) {
        const std::string& name = bodies->keys[b];
        const PlistValue& bodyValue = bodies->values[b];
        auto body = std::make_unique<BodyDef>();
        b2Vec2 anchor = pointOf(bodyValue.get("anchorpoint"));
        body->anchorPoint = engine::Vec2(anchor.x, anchor.y);
        const PlistValue* fixtures = bodyValue.get("fixtures");
        if (fixtures && fixtures->type == PlistValue::Type::Array) {
            for (const PlistValue& fx : fixtures->items) {
                FixtureDef base;
                base.def.filter.categoryBits = bits16(numberOf(fx, "filter_categoryBits", 1));
                base.def.filter.maskBits = bits16(numberOf(fx, "filter_maskBits", 0xFFFF));
                base.def.filter.groupIndex = static_cast<int16_t>(bits16(numberOf(fx, "filter_groupIndex", 0)));
                base.def.friction = static_cast<float>(numberOf(fx, "friction"));
                base.def.density = static_cast<float>(numberOf(fx, "density"));
                base.def.restitution = static_cast<float>(numberOf(fx, "restitution"));
                base.def.isSensor = numberOf(fx, "isSensor") != 0.0;
                base.callbackData = static_cast<int>(numberOf(fx, "userdataCbValue"));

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
                        for (int i = 0; i < count; ++i) {
                            b2Vec2 p = pointOf(&poly.items[i]);
                            points[i] = b2Vec2(p.x * scale, p.y * scale);
                        }
                        if (!isUsablePolygon(points, count)) {
                            assertFailed("degenerate polygon in body " + name, fileName);
                            continue;
                        }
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
                    fd.radius = static_cast<float>(numberOf(*circle, "radius")) * scale;
                    if (!(fd.radius > 0.f)) {
                        assertFailed("circle without a positive radius in body " + name, fileName);
                        continue;
                    }
                    b2Vec2 p = pointOf(circle->get("position"));
                    fd.center = b2Vec2(p.x * scale, p.y * scale);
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

const GB2ShapeCache::BodyDef* GB2ShapeCache::findShape(const std::string& name) const {
    auto it = m_bodies.find(name);
    return it == m_bodies.end() ? nullptr : it->second.get();
}

void GB2ShapeCache::addFixturesToBody(b2Body* body, const std::string& name) const {
    const BodyDef* def = findShape(name);
    if (!def || !body) return;
    for (const FixtureDef& fd : def->fixtures) {
        b2FixtureDef fixture = fd.def;
        b2CircleShape circle;
        b2PolygonShape polygon;
        if (fd.isCircle) {
            circle.m_radius = fd.radius;
            circle.m_p = fd.center;
            fixture.shape = &circle;
        } else {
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
