/*
 * Turns JSON layout files into widget trees. parse() checks the text once and registers its
 * animations; widgetFromFile() caches that result by name, and each call builds a fresh tree from
 * the cached DOM. buildWidget() recurses over the children, with makeTyped() choosing the class
 * and applySize() and applyCommon() setting the shared properties. Missing or mistyped values fall
 * back to defaults, and a file that cannot be used yields an empty panel instead of null.
 */
#include "engine/ui/WidgetReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

namespace engine {

/// A parsed layout file: the DOM (when it parsed) and the file's name for log lines.
struct WidgetReader::Parsed {
    rapidjson::Document doc;
    bool ok = false;
    std::string name;
    /// Log lines already written for this file (wrong widget types, depth), so each appears once.
    std::set<std::string> logged;
};

namespace {

// Deeper trees are cut off: a layout is a handful of levels, a file nested thousands deep is broken.
const int kMaxDepth = 64;

// Returns the pointer by reference, so getInstance() can fill the slot and destroyInstance() can
// clear it.
WidgetReader*& instanceSlot() {
    static WidgetReader* instance = nullptr;
    return instance;
}

using Value = rapidjson::Value;

// Gives nullptr both for a missing key and for a value that is not an object, so the readers below
// accept any JSON value. FindMember() itself may only be called on an object.
const Value* member(const Value& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

// Integers and fractions both count as numbers; a number held in a string, such as "12", does not.
bool hasNumber(const Value& obj, const char* key) {
    const Value* v = member(obj, key);
    return v && v->IsNumber() && std::isfinite(v->GetDouble());
}

float getFloat(const Value& obj, const char* key, float def) {
    return hasNumber(obj, key) ? static_cast<float>(member(obj, key)->GetDouble()) : def;
}

int getInt(const Value& obj, const char* key, int def) {
    if (!hasNumber(obj, key)) return def;
    const double d = member(obj, key)->GetDouble();
    // Clamped first because converting an out-of-range double to int is undefined. 1e12 becomes
    // 2147483647, and 2.9 is cut to 2.
    return static_cast<int>(std::clamp(d, -2147483648.0, 2147483647.0));
}

bool getBool(const Value& obj, const char* key, bool def) {
    const Value* v = member(obj, key);
    return v && v->IsBool() ? v->GetBool() : def;
}

std::string getString(const Value& obj, const char* key, const std::string& def = "") {
    const Value* v = member(obj, key);
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : def;
}

uint8_t channel(const Value& v, uint8_t def) {
    if (!v.IsNumber()) return def;
    // Rounds, then clamps: 127.6 gives 128, 300 gives 255 and -4 gives 0.
    return static_cast<uint8_t>(std::clamp(std::lround(v.GetDouble()), 0L, 255L));
}

/// [r, g, b] or [r, g, b, a]; anything else gives false.
bool getColor(const Value& obj, const char* key, Color4B* out) {
    const Value* v = member(obj, key);
    // On false *out is left untouched, so callers test the result and otherwise keep the widget's
    // own colour. A component that is not a number reads as 255: [10, 300, "x"] gives 10, 255, 255
    // with alpha 255.
    if (!v || !v->IsArray() || v->Size() < 3) return false;
    const auto& a = *v;
    *out = Color4B(channel(a[0], 255), channel(a[1], 255), channel(a[2], 255), a.Size() > 3 ? channel(a[3], 255) : 255);
    return true;
}

void logOnce(WidgetReader::Parsed& file, const std::string& key, const std::string& what) {
    // insert().second is true only the first time a key is added. The set lives in the cached
    // Parsed, so building the same file again does not repeat the line until purge() drops the
    // entry.
    if (file.logged.insert(key).second) ELOG_WARN("Layout file %s: %s", file.name.c_str(), what.c_str());
}

Widget* buildWidget(const Value& obj, WidgetReader::Parsed& file, int depth);

void applyCommon(Widget* w, const Value& obj, bool isPanel) {
    w->setName(getString(obj, "name"));
    w->setTag(getInt(obj, "tag", -1));
    // Panels are placed by their bottom-left corner, other widgets by their centre, unless the
    // file gives an anchor.
    const float defaultAnchor = isPanel ? 0.f : 0.5f;
    w->setAnchorPoint({getFloat(obj, "anchorX", defaultAnchor), getFloat(obj, "anchorY", defaultAnchor)});
    w->setPosition(getFloat(obj, "x", 0.f), getFloat(obj, "y", 0.f));
    w->setScaleX(getFloat(obj, "scaleX", 1.f));
    w->setScaleY(getFloat(obj, "scaleY", 1.f));
    w->setRotation(getFloat(obj, "rotation", 0.f));
    // Clamped before narrowing to eight bits; otherwise 300 would wrap to 44.
    w->setOpacity(static_cast<uint8_t>(std::clamp(getInt(obj, "opacity", 255), 0, 255)));
    Color4B color;
    // Only r, g and b are used here; a fourth component has no effect, as transparency comes from
    // "opacity".
    if (getColor(obj, "color", &color)) w->setColor(Color3B(color.r, color.g, color.b));
    w->setVisible(getBool(obj, "visible", true));
    // The fallback is the flag the widget already has, so a type that turns touch on when created
    // keeps it if the file says nothing.
    w->setTouchEnabled(getBool(obj, "touchEnabled", w->isTouchEnabled()));
}

/// Explicit "width"/"height": the widget keeps that size (pictures stretch to it).
void applySize(Widget* w, const Value& obj) {
    // One of the two is enough, and the other side keeps its current length: an 80 x 40 picture
    // with only "width": 120 becomes 120 x 40. Negative lengths become 0.
    if (!hasNumber(obj, "width") && !hasNumber(obj, "height")) return;
    if (auto* image = dynamic_cast<ImageView*>(w)) image->ignoreContentAdaptWithSize(false);
    if (auto* button = dynamic_cast<Button*>(w)) button->ignoreContentAdaptWithSize(false);
    const Size current = w->getContentSize();
    w->setSize(Size(std::max(0.f, getFloat(obj, "width", current.width)),
                    std::max(0.f, getFloat(obj, "height", current.height))));
}

// Creates the widget and reads the keys special to its type; shared properties are left to
// buildWidget(). *isPanel tells the caller which default anchor to use, and is also true for an
// unknown type.
Widget* makeTyped(const std::string& type, const Value& obj, WidgetReader::Parsed& file, bool* isPanel) {
    *isPanel = false;
    if (type == "Image") {
        ImageView* v = ImageView::create();
        v->loadTexture(getString(obj, "image"));
        return v;
    }
    if (type == "Button") {
        Button* b = Button::create();
        b->loadTextures(getString(obj, "normal"), getString(obj, "pressed"), getString(obj, "disabled"));
        const std::string title = getString(obj, "title");
        // A "titleSize" alone also applies the title style, so a button can have its font and
        // colour ready for a title that code sets later.
        if (!title.empty() || member(obj, "titleSize")) {
            b->setTitleFontName(getString(obj, "titleFont"));
            b->setTitleFontSize(getFloat(obj, "titleSize", 24.f));
            Color4B c;
            if (getColor(obj, "titleColor", &c)) b->setTitleColor(Color3B(c.r, c.g, c.b));
            b->setTitleText(title);
        }
        b->setEnabled(getBool(obj, "enabled", true));
        return b;
    }
    if (type == "CheckBox") {
        CheckBox* c = CheckBox::create();
        c->loadTextures(getString(obj, "background"), getString(obj, "backgroundSelected"), getString(obj, "cross"),
                        getString(obj, "backgroundDisabled"), getString(obj, "crossDisabled"));
        c->setSelectedState(getBool(obj, "selected", false));
        return c;
    }
    if (type == "Slider") {
        Slider* s = Slider::create();
        s->loadBarTexture(getString(obj, "bar"));
        s->loadProgressBarTexture(getString(obj, "progressBar"));
        s->loadSlidBallTextures(getString(obj, "ball"), getString(obj, "ballPressed"), getString(obj, "ballDisabled"));
        s->setPercent(getInt(obj, "percent", 0));
        return s;
    }
    if (type == "LoadingBar") {
        LoadingBar* b = LoadingBar::create();
        b->loadTexture(getString(obj, "image"));
        b->setPercent(getFloat(obj, "percent", 0.f));
        // Any value other than "right", a missing one included, means LEFT.
        b->setDirection(getString(obj, "direction") == "right" ? LoadingBarDirection::RIGHT : LoadingBarDirection::LEFT);
        return b;
    }
    if (type == "AtlasLabel") {
        const std::string start = getString(obj, "startChar", "0");
        // Only the first byte of "startChar" counts. An explicit empty string also falls back to
        // '0', since start[0] would then be a NUL character.
        return TextAtlas::create(getString(obj, "text"), getString(obj, "atlas"), getInt(obj, "glyphWidth", 0),
                                 getInt(obj, "glyphHeight", 0), start.empty() ? '0' : start[0]);
    }
    if (type == "Label") {
        Text* t = Text::create("", getString(obj, "font"), getFloat(obj, "fontSize", 24.f));
        const std::string align = getString(obj, "align", "center");
        // Values other than "left" and "right" are centred.
        t->setAlignment(align == "left" ? TextHAlignment::Left
                                        : align == "right" ? TextHAlignment::Right : TextHAlignment::Center);
        t->setMaxLineWidth(getFloat(obj, "maxWidth", 0.f));
        t->setString(getString(obj, "text"));
        return t;
    }
    // An unknown type does not stop the load: the widget becomes a panel and its children are
    // still built. The "type:" prefix keeps a type that happens to be called "depth" from sharing
    // a key with the nesting message.
    if (type != "Panel") logOnce(file, "type:" + type, "unknown widget type \"" + type + "\", read as a Panel");
    *isPanel = true;
    Layout* l = Layout::create();
    Color4B bg;
    if (getColor(obj, "bgColor", &bg)) l->setBackGroundColor(bg);
    l->setClippingEnabled(getBool(obj, "clip", false));
    return l;
}

// Builds one widget and, through recursion, its subtree. It does not return null, because
// makeTyped() ends in a panel for types it does not know.
Widget* buildWidget(const Value& obj, WidgetReader::Parsed& file, int depth) {
    const std::string type = getString(obj, "type", "Panel");
    bool isPanel = false;
    Widget* w = makeTyped(type, obj, file, &isPanel);
    const bool isLabel = type == "AtlasLabel" || type == "Label";
    // "width" and "height" are ignored for labels, whose size follows their text.
    if (!isLabel) applySize(w, obj);
    applyCommon(w, obj, isPanel);
    const Value* children = member(obj, "children");
    if (!children || !children->IsArray()) return w;
    // The root has depth 0, so widgets down to depth 64 are built and the children of those at 64
    // are dropped. This also bounds the recursion, which the iterative JSON parser does not do for
    // it.
    if (depth >= kMaxDepth) {
        logOnce(file, "depth", "widgets nested deeper than 64 levels are left out");
        return w;
    }
    for (const Value& childObj : children->GetArray()) {
        if (!childObj.IsObject()) continue;
        Widget* child = buildWidget(childObj, file, depth + 1);
        // The z order is read from the child's object here because the parent needs it when adding
        // the child; equal values are added in file order.
        w->addChild(child, getInt(childObj, "z", 0));
    }
    return w;
}

// Reads one animation; a missing or negative duration becomes 0, and without a "tracks" array the
// result has no tracks.
std::shared_ptr<LayoutAnimation> readAnimation(const std::string& name, const Value& obj) {
    auto anim = std::make_shared<LayoutAnimation>();
    anim->name = name;
    anim->duration = std::max(0.f, getFloat(obj, "duration", 0.f));
    const Value* tracks = member(obj, "tracks");
    if (!tracks || !tracks->IsArray()) return anim;
    for (const Value& t : tracks->GetArray()) {
        LayoutTrack track;
        track.widget = getString(t, "widget");
        const Value* keys = member(t, "keys");
        if (keys && keys->IsArray()) {
            for (const Value& k : keys->GetArray()) {
                if (!k.IsObject()) continue;
                LayoutKey key;
                key.t = std::max(0.f, getFloat(k, "t", 0.f));
                // Keeps "not given" apart from zero: "x": 0 yields a value of 0, while a key
                // without "x" yields nullopt.
                auto opt = [&k](const char* m) -> std::optional<float> {
                    return hasNumber(k, m) ? std::optional<float>(getFloat(k, m, 0.f)) : std::nullopt;
                };
                key.x = opt("x");
                key.y = opt("y");
                key.scaleX = opt("scaleX");
                key.scaleY = opt("scaleY");
                key.rotation = opt("rotation");
                key.opacity = opt("opacity");
                if (const Value* v = member(k, "visible"); v && v->IsBool()) key.visible = v->GetBool();
                Easing::parse(getString(k, "ease", "linear"), &key.ease);
                track.keys.push_back(key);
            }
        }
        // Keys may stand in any order in the file. The stable sort keeps those with equal times in
        // file order: times 0.5, 0, 0.5 become 0, 0.5, 0.5 with the two 0.5 keys not swapped.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const LayoutKey& a, const LayoutKey& b) { return a.t < b.t; });
        // Added even when no key was read, so code that plays tracks has to expect an empty key
        // list.
        anim->tracks.push_back(std::move(track));
    }
    return anim;
}

} // namespace

WidgetReader* WidgetReader::getInstance() {
    WidgetReader*& slot = instanceSlot();
    if (!slot) slot = new WidgetReader();
    return slot;
}

void WidgetReader::destroyInstance() {
    WidgetReader*& slot = instanceSlot();
    delete slot;
    // Resetting the slot lets a later getInstance() create a new reader, with an empty cache,
    // instead of returning the deleted one.
    slot = nullptr;
}

WidgetReader::~WidgetReader() = default;

// Does not return null: on failure the result has ok == false and callers substitute an empty
// panel. nameForLog is more than a log label, as the file's animations are registered under it.
std::shared_ptr<WidgetReader::Parsed> WidgetReader::parse(const std::string& text, const std::string& nameForLog) {
    auto parsed = std::make_shared<Parsed>();
    parsed->name = nameForLog;
    // Iterative parsing: a deeply nested file cannot exhaust the stack.
    parsed->doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (parsed->doc.HasParseError()) {
        ELOG_WARN("Layout file %s: not valid JSON at offset %zu (%s); using an empty panel", nameForLog.c_str(),
                  parsed->doc.GetErrorOffset(), rapidjson::GetParseError_En(parsed->doc.GetParseError()));
        return parsed;
    }
    const Value* root = member(parsed->doc, "root");
    if (!root || !root->IsObject()) {
        ELOG_WARN("Layout file %s: no \"root\" widget object; using an empty panel", nameForLog.c_str());
        return parsed;
    }
    // Set only after "root" is known to be an object, which is why callers may dereference
    // member(doc, "root") unchecked once ok is true.
    parsed->ok = true;
    if (const Value* anims = member(parsed->doc, "animations"); anims && anims->IsObject()) {
        for (auto it = anims->MemberBegin(); it != anims->MemberEnd(); ++it) {
            if (!it->value.IsObject()) continue;
            // Registration belongs to parsing, not building, so widgets made from a cached file do
            // not register the animations again.
            LayoutAnimationManager::getInstance()->addAnimation(
                nameForLog, readAnimation(std::string(it->name.GetString(), it->name.GetStringLength()), it->value));
        }
    }
    return parsed;
}

Widget* WidgetReader::widgetFromFile(const std::string& name) {
    std::shared_ptr<Parsed> parsed;
    auto found = m_cache.find(name);
    if (found != m_cache.end()) {
        parsed = found->second;
    } else {
        FileUtils* files = FileUtils::getInstance();
        const std::string text = files->getStringFromFile(name);
        // Missing and empty files take the same path; isFileExist() only picks the word for the
        // log.
        if (text.empty()) {
            parsed = std::make_shared<Parsed>();
            parsed->name = name;
            ELOG_WARN("Layout file %s: %s; using an empty panel", name.c_str(),
                      files->isFileExist(name) ? "empty" : "missing");
        } else {
            parsed = parse(text, name);
        }
        // Failures are cached too. A missing file is logged once and keeps giving empty panels,
        // even if it appears later, until purge() is called.
        m_cache[name] = parsed;
    }
    if (!parsed->ok) return Layout::create();
    // Builds new widgets on each call, so callers can change their tree without affecting the next
    // one.
    return buildWidget(*member(parsed->doc, "root"), *parsed, 0);
}

Widget* WidgetReader::widgetFromJsonText(const std::string& text, const std::string& nameForLog) {
    // Goes round the cache: every call parses the text and registers its animations again.
    std::shared_ptr<Parsed> parsed = parse(text, nameForLog);
    if (!parsed->ok) return Layout::create();
    return buildWidget(*member(parsed->doc, "root"), *parsed, 0);
}

// The next widgetFromFile() reads from storage again. Widgets already built are unaffected, since
// they hold no reference to the DOM, and registered animations are not removed here.
void WidgetReader::purge() { m_cache.clear(); }

} // namespace engine
