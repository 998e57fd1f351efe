/*
 * Turns JSON layout text into widget trees in two stages. First parse builds a Parsed with the DOM
 * and registers the animations; then buildWidget walks the DOM from "root", where makeTyped
 * creates each widget and applySize and applyCommon set the shared members. The Parsed goes along
 * through the build because it carries the checked member reader and the record of log lines
 * already written. For files it stays in m_cache, so a second request for the same name goes
 * straight to the build stage.
 */
#include "engine/ui/WidgetReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "engine/base/JsonValues.h"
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
    explicit Parsed(const std::string& fileName) : name(fileName), values("Layout file", fileName) {}
    rapidjson::Document doc;
    // Set only once "root" is known to be an object, so callers that see true may dereference that
    // member without checking it again.
    bool ok = false;
    std::string name;
    /// Member reads, checked and logged against this file.
    JsonValues values;
    /// Log lines already written for this file (wrong widget types, depth), so each appears once.
    std::set<std::string> logged;
};

namespace {

// Deeper trees are cut off: a layout is a handful of levels, a file nested thousands deep is broken.
const int kMaxDepth = 64;

// Returns a reference to the pointer itself, so getInstance can fill it and destroyInstance can
// reset it.
WidgetReader*& instanceSlot() {
    static WidgetReader* instance = nullptr;
    return instance;
}

using Value = rapidjson::Value;

const Value* member(const Value& obj, const char* key) { return JsonValues::member(obj, key); }

constexpr float kMaxCoord = JsonValues::kMaxCoordinate;
constexpr float kMaxScale = JsonValues::kMaxScale;

/// [r, g, b] or [r, g, b, a] of numbers 0 to 255 (rounded); anything else is logged and gives false.
bool getColor(JsonValues& j, const Value& obj, const char* key, Color4B* out) {
    const Value* v = member(obj, key);
    if (!v) return false;
    if (!v->IsArray() || v->Size() < 3 || v->Size() > 4) {
        j.fault(key, "is not a list of 3 or 4 colour channels");
        return false;
    }
    // Alpha starts at 255, so a list of three channels gives an opaque colour.
    uint8_t c[4] = {255, 255, 255, 255};
    for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
        const Value& e = (*v)[i];
        // Rounding comes before the range check: 255.4 becomes 255 and passes, 255.5 becomes 256
        // and is refused. A value that is not a number becomes -1 and fails the same check.
        const double d = e.IsNumber() ? std::round(e.GetDouble()) : -1.0;
        if (!(d >= 0.0 && d <= 255.0)) {
            j.fault(key, "holds a channel that is not a number from 0 to 255");
            return false;
        }
        // Channels are gathered in c and copied to *out only after all have passed, so a faulty
        // list leaves the caller's colour untouched.
        c[i] = static_cast<uint8_t>(d);
    }
    *out = Color4B(c[0], c[1], c[2], c[3]);
    return true;
}

void logOnce(WidgetReader::Parsed& file, const std::string& key, const std::string& what) {
    // insert reports true only for a key not yet in the set. The set lives in the Parsed, so
    // building many trees from one cached file still logs each key once.
    if (file.logged.insert(key).second) ELOG_WARN("Layout file %s: %s", file.name.c_str(), what.c_str());
}

Widget* buildWidget(const Value& obj, WidgetReader::Parsed& file, int depth);

// Sets the members that every widget type shares. A missing member gets the default given here,
// not the value the widget had, except for colour and touchEnabled.
void applyCommon(JsonValues& j, Widget* w, const Value& obj, bool isPanel) {
    w->setName(j.getString(obj, "name"));
    w->setTag(j.getInt(obj, "tag", -1, INT_MIN, INT_MAX));
    // Panels are placed by their origin corner, other widgets by their centre. An unknown type is
    // read as a panel and so takes the corner too.
    const float defaultAnchor = isPanel ? 0.f : 0.5f;
    w->setAnchorPoint({j.getFloat(obj, "anchorX", defaultAnchor, -kMaxScale, kMaxScale),
                       j.getFloat(obj, "anchorY", defaultAnchor, -kMaxScale, kMaxScale)});
    w->setPosition(j.getFloat(obj, "x", 0.f, -kMaxCoord, kMaxCoord), j.getFloat(obj, "y", 0.f, -kMaxCoord, kMaxCoord));
    w->setScaleX(j.getFloat(obj, "scaleX", 1.f, -kMaxScale, kMaxScale));
    w->setScaleY(j.getFloat(obj, "scaleY", 1.f, -kMaxScale, kMaxScale));
    w->setRotation(j.getFloat(obj, "rotation", 0.f, -JsonValues::kMaxAngle, JsonValues::kMaxAngle));
    w->setOpacity(static_cast<uint8_t>(j.getInt(obj, "opacity", 255, 0, 255)));
    Color4B color;
    // The alpha channel is dropped here, since transparency comes from "opacity". Without a valid
    // colour the widget keeps the one it has.
    if (getColor(j, obj, "color", &color)) w->setColor(Color3B(color.r, color.g, color.b));
    w->setVisible(j.getBool(obj, "visible", true));
    // The default is the widget's present flag, so a type that turns touches on when created keeps
    // them unless the file says otherwise.
    w->setTouchEnabled(j.getBool(obj, "touchEnabled", w->isTouchEnabled()));
}

/// Explicit "width"/"height": the widget keeps that size (pictures stretch to it).
void applySize(JsonValues& j, Widget* w, const Value& obj) {
    const std::optional<float> width = j.optFloat(obj, "width", 0.f, kMaxCoord);
    const std::optional<float> height = j.optFloat(obj, "height", 0.f, kMaxCoord);
    // With neither member the widget keeps its own size, and pictures and buttons keep their
    // present adapt setting.
    if (!width && !height) return;
    if (auto* image = dynamic_cast<ImageView*>(w)) image->ignoreContentAdaptWithSize(false);
    if (auto* button = dynamic_cast<Button*>(w)) button->ignoreContentAdaptWithSize(false);
    // Fills in whichever member is missing: "width" 200 alone on an 80 x 60 widget gives 200 x 60.
    const Size current = w->getContentSize();
    w->setSize(Size(width.value_or(current.width), height.value_or(current.height)));
}

// Font sizes in points and atlas glyph sizes in pixels.
constexpr float kMaxFontSize = 1000.f;
constexpr int kMaxGlyph = 4096;

// Creates the widget for a type name and reads the members that belong to that type alone. It
// returns a widget for any name, since unknown ones end in the panel branch, and sets *isPanel
// there so applyCommon can choose the anchor default.
Widget* makeTyped(const std::string& type, const Value& obj, WidgetReader::Parsed& file, bool* isPanel) {
    JsonValues& j = file.values;
    *isPanel = false;
    if (type == "Image") {
        ImageView* v = ImageView::create();
        v->loadTexture(j.getString(obj, "image"));
        return v;
    }
    if (type == "Button") {
        Button* b = Button::create();
        b->loadTextures(j.getString(obj, "normal"), j.getString(obj, "pressed"), j.getString(obj, "disabled"));
        const std::string title = j.getString(obj, "title");
        // A "titleSize" is enough to set up font, size and colour even when the title is empty,
        // which leaves a button ready for text given later by code. "titleFont" or "titleColor"
        // without a title or size is not read.
        if (!title.empty() || member(obj, "titleSize")) {
            b->setTitleFontName(j.getString(obj, "titleFont"));
            b->setTitleFontSize(j.getFloat(obj, "titleSize", 24.f, 0.f, kMaxFontSize));
            Color4B c;
            if (getColor(j, obj, "titleColor", &c)) b->setTitleColor(Color3B(c.r, c.g, c.b));
            b->setTitleText(title);
        }
        b->setEnabled(j.getBool(obj, "enabled", true));
        return b;
    }
    if (type == "CheckBox") {
        CheckBox* c = CheckBox::create();
        c->loadTextures(j.getString(obj, "background"), j.getString(obj, "backgroundSelected"), j.getString(obj, "cross"),
                        j.getString(obj, "backgroundDisabled"), j.getString(obj, "crossDisabled"));
        c->setSelectedState(j.getBool(obj, "selected", false));
        return c;
    }
    if (type == "Slider") {
        Slider* s = Slider::create();
        s->loadBarTexture(j.getString(obj, "bar"));
        s->loadProgressBarTexture(j.getString(obj, "progressBar"));
        s->loadSlidBallTextures(j.getString(obj, "ball"), j.getString(obj, "ballPressed"), j.getString(obj, "ballDisabled"));
        s->setPercent(j.getInt(obj, "percent", 0, 0, 100));
        return s;
    }
    if (type == "LoadingBar") {
        LoadingBar* b = LoadingBar::create();
        b->loadTexture(j.getString(obj, "image"));
        b->setPercent(j.getFloat(obj, "percent", 0.f, 0.f, 100.f));
        // Only the exact word "right" selects RIGHT; a missing or different value fills from the
        // left.
        b->setDirection(j.getString(obj, "direction") == "right" ? LoadingBarDirection::RIGHT : LoadingBarDirection::LEFT);
        return b;
    }
    if (type == "AtlasLabel") {
        const std::string start = j.getString(obj, "startChar", "0");
        // Only the first byte of "startChar" counts. An empty string would make start[0] the null
        // character, so '0' takes its place.
        return TextAtlas::create(j.getString(obj, "text"), j.getString(obj, "atlas"), j.getInt(obj, "glyphWidth", 0, 0, kMaxGlyph),
                                 j.getInt(obj, "glyphHeight", 0, 0, kMaxGlyph), start.empty() ? '0' : start[0]);
    }
    if (type == "Label") {
        Text* t = Text::create("", j.getString(obj, "font"), j.getFloat(obj, "fontSize", 24.f, 0.f, kMaxFontSize));
        const std::string align = j.getString(obj, "align", "center");
        // A word other than "left" or "right" centres the text, as a missing one does.
        t->setAlignment(align == "left" ? TextHAlignment::Left
                                        : align == "right" ? TextHAlignment::Right : TextHAlignment::Center);
        t->setMaxLineWidth(j.getFloat(obj, "maxWidth", 0.f, 0.f, kMaxCoord));
        // The text goes in last, when font, alignment and wrap width are already in place.
        t->setString(j.getString(obj, "text"));
        return t;
    }
    // The type is part of the key, so each unknown name gets its own log line. Control then runs
    // on into the panel code, and buildWidget still reads the children of such a widget.
    if (type != "Panel") logOnce(file, "type:" + type, "unknown widget type \"" + type + "\", read as a Panel");
    *isPanel = true;
    Layout* l = Layout::create();
    Color4B bg;
    if (getColor(j, obj, "bgColor", &bg)) l->setBackGroundColor(bg);
    l->setClippingEnabled(j.getBool(obj, "clip", false));
    return l;
}

// Drawing order within a parent.
constexpr int kMaxZ = 1000000;

// Builds one widget and, by recursion, everything below it. A child's subtree is complete before
// the child is added to its parent.
Widget* buildWidget(const Value& obj, WidgetReader::Parsed& file, int depth) {
    JsonValues& j = file.values;
    const std::string type = j.getString(obj, "type", "Panel");
    bool isPanel = false;
    Widget* w = makeTyped(type, obj, file, &isPanel);
    const bool isLabel = type == "AtlasLabel" || type == "Label";
    // Labels take their size from their text, so "width" and "height" are not read for them.
    if (!isLabel) applySize(j, w, obj);
    applyCommon(j, w, obj, isPanel);
    const Value* children = member(obj, "children");
    if (!children || !children->IsArray()) return w;
    // The root has depth 0, so a widget at depth 64 is still built but its children are not. This
    // also bounds the recursion, which the iterative parser alone would not do.
    if (depth >= kMaxDepth) {
        logOnce(file, "depth", "widgets nested deeper than 64 levels are left out");
        return w;
    }
    for (const Value& childObj : children->GetArray()) {
        // An entry that is not an object is skipped without a log line, and its siblings are still
        // built.
        if (!childObj.IsObject()) continue;
        Widget* child = buildWidget(childObj, file, depth + 1);
        // "z" is read from the child's object but handed to the parent's addChild, so a "z" on the
        // root widget has no effect.
        w->addChild(child, j.getInt(childObj, "z", 0, -kMaxZ, kMaxZ));
    }
    return w;
}

// Reads one animation. Missing "tracks" still give an animation with its name and duration, and a
// track without "keys" is kept with an empty key list.
std::shared_ptr<LayoutAnimation> readAnimation(JsonValues& j, const std::string& name, const Value& obj) {
    constexpr float kMaxTime = JsonValues::kMaxTime;
    auto anim = std::make_shared<LayoutAnimation>();
    anim->name = name;
    anim->duration = j.getFloat(obj, "duration", 0.f, 0.f, kMaxTime);
    const Value* tracks = member(obj, "tracks");
    if (!tracks || !tracks->IsArray()) return anim;
    for (const Value& t : tracks->GetArray()) {
        LayoutTrack track;
        track.widget = j.getString(t, "widget");
        const Value* keys = member(t, "keys");
        if (keys && keys->IsArray()) {
            for (const Value& k : keys->GetArray()) {
                if (!k.IsObject()) continue;
                LayoutKey key;
                key.t = j.getFloat(k, "t", 0.f, 0.f, kMaxTime);
                // These members are optional: one that the key lacks stays empty, which differs
                // from a 0 written in the file.
                key.x = j.optFloat(k, "x", -kMaxCoord, kMaxCoord);
                key.y = j.optFloat(k, "y", -kMaxCoord, kMaxCoord);
                key.scaleX = j.optFloat(k, "scaleX", -kMaxScale, kMaxScale);
                key.scaleY = j.optFloat(k, "scaleY", -kMaxScale, kMaxScale);
                key.rotation = j.optFloat(k, "rotation", -JsonValues::kMaxAngle, JsonValues::kMaxAngle);
                key.opacity = j.optFloat(k, "opacity", 0.f, 255.f);
                key.visible = j.optBool(k, "visible");
                Easing::parse(j.getString(k, "ease", "linear"), &key.ease);
                track.keys.push_back(key);
            }
        }
        // Keys may stand in any order in the file. The stable sort keeps keys of equal time in
        // file order: times 0.5, 0, 0.5 become 0, then the first 0.5, then the second.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const LayoutKey& a, const LayoutKey& b) { return a.t < b.t; });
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

// Clearing the slot lets a later getInstance start afresh with an empty cache, and makes a second
// call here harmless, as deleting a null pointer does nothing.
void WidgetReader::destroyInstance() {
    WidgetReader*& slot = instanceSlot();
    delete slot;
    slot = nullptr;
}

WidgetReader::~WidgetReader() = default;

// Never returns null: a failure is logged and shows as ok == false. Animations are registered
// under nameForLog, so for files that is the name passed to widgetFromFile.
std::shared_ptr<WidgetReader::Parsed> WidgetReader::parse(const std::string& text, const std::string& nameForLog) {
    auto parsed = std::make_shared<Parsed>(nameForLog);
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
    // Set before the animations are read, because a usable root is all a tree needs. A text
    // without one has returned by now and registers no animations.
    parsed->ok = true;
    if (const Value* anims = member(parsed->doc, "animations"); anims && anims->IsObject()) {
        for (auto it = anims->MemberBegin(); it != anims->MemberEnd(); ++it) {
            if (!it->value.IsObject()) continue;
            // The name is built with its length because a JSON string may hold a null character,
            // at which a plain C string would end.
            LayoutAnimationManager::getInstance()->addAnimation(
                nameForLog,
                readAnimation(parsed->values, std::string(it->name.GetString(), it->name.GetStringLength()), it->value));
        }
    }
    return parsed;
}

Widget* WidgetReader::widgetFromFile(const std::string& name) {
    std::shared_ptr<Parsed> parsed;
    auto found = m_cache.find(name);
    if (found != m_cache.end()) {
        // Copies the shared pointer, so the DOM outlives the build below even if the cache is
        // purged meanwhile.
        parsed = found->second;
    } else {
        FileUtils* files = FileUtils::getInstance();
        const std::string text = files->getStringFromFile(name);
        // The read gives an empty string both for a missing and for an empty file; isFileExist
        // tells them apart for the log line only.
        if (text.empty()) {
            parsed = std::make_shared<Parsed>(name);
            ELOG_WARN("Layout file %s: %s; using an empty panel", name.c_str(),
                      files->isFileExist(name) ? "empty" : "missing");
        } else {
            parsed = parse(text, name);
        }
        // Failures are stored as well, so a missing or broken file is neither read nor logged
        // again until purge().
        m_cache[name] = parsed;
    }
    if (!parsed->ok) return Layout::create();
    return buildWidget(*member(parsed->doc, "root"), *parsed, 0);
}

// Nothing is cached here: each call parses the text again, registers its animations again and
// repeats any log lines.
Widget* WidgetReader::widgetFromJsonText(const std::string& text, const std::string& nameForLog) {
    std::shared_ptr<Parsed> parsed = parse(text, nameForLog);
    if (!parsed->ok) return Layout::create();
    return buildWidget(*member(parsed->doc, "root"), *parsed, 0);
}

// Failed entries go too, so a file that was missing is looked for again at the next request.
// Animations already handed to the LayoutAnimationManager are not touched.
void WidgetReader::purge() { m_cache.clear(); }

} // namespace engine
