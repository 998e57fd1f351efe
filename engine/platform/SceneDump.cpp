/*
 * Writes a node tree as indented JSON, with the Director's frame count and screen geometry ahead
 * of it. toJson() builds the whole text in memory, writeNode() calls itself for the children, and
 * writeFile() puts the result on disk. A node type can add members through describe(); these are
 * parsed on their own before they reach the output, so a bad set costs that node its extras and
 * not the whole dump.
 */
#include "engine/platform/SceneDump.h"

#include <cstdio>
#include <cstring>
#include <set>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void pair(Writer& w, const char* key, float a, float b) {
    w.Key(key);
    w.StartArray();
    w.Double(static_cast<double>(a));
    w.Double(static_cast<double>(b));
    w.EndArray();
}

// These are the keys writeNode() writes itself. A described member of the same name is dropped,
// since it would put the key in the object twice.
bool isReserved(const char* key) {
    static const char* const kReserved[] = {"type", "tag",     "name", "position", "world",
                                            "size", "visible", "z",    "children"};
    for (const char* r : kReserved)
        if (std::strcmp(r, key) == 0) return true;
    return false;
}

/// Adds the node's describe() members; a node type whose members are not valid JSON is
/// reported once and its extra members left out (the dump itself stays valid).
void writeDescribed(Writer& w, const Node* node) {
    std::string members;
    node->describe(members);
    // Spaces and commas at both ends are trimmed so the braces can be added: the text , "hp": 3,
    // becomes {"hp": 3}. Text with nothing else in it means no extra members.
    size_t b = members.find_first_not_of(" \t\r\n,");
    if (b == std::string::npos) return;
    size_t e = members.find_last_not_of(" \t\r\n,");
    std::string text = "{" + members.substr(b, e - b + 1) + "}";
    rapidjson::Document doc;
    if (doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size()).HasParseError() || !doc.IsObject()) {
        static std::set<std::string> reported;
        // The set lasts as long as the process and insert() reports true only for a new name, so
        // many nodes of one type, or later dumps, give a single warning.
        if (reported.insert(node->typeName()).second)
            ELOG_WARN("SceneDump: %s::describe() gave malformed JSON; its members are left out",
                      node->typeName());
        return;
    }
    const rapidjson::Value& obj = doc; // const iterators: RapidJSON's mixed ones compare ambiguously in C++20
    for (auto it = obj.MemberBegin(); it != obj.MemberEnd(); ++it) {
        if (isReserved(it->name.GetString())) continue;
        w.Key(it->name.GetString(), it->name.GetStringLength());
        // Replays the parsed value into the writer, so nested objects and arrays take on the
        // dump's own indentation.
        it->value.Accept(w);
    }
}

void writeNode(Writer& w, const Node* node) {
    w.StartObject();
    w.Key("type");
    w.String(node->typeName());
    w.Key("tag");
    w.Int(node->getTag());
    w.Key("name");
    w.String(node->getName().c_str(), static_cast<rapidjson::SizeType>(node->getName().size()));
    pair(w, "position", node->getPositionX(), node->getPositionY());
    // The anchor point in world space, so nodes under different parents can be compared directly,
    // unlike "position".
    Vec2 world = node->convertToWorldSpace(node->getAnchorPointInPoints());
    pair(w, "world", world.x, world.y);
    pair(w, "size", node->getContentSize().width, node->getContentSize().height);
    w.Key("visible");
    w.Bool(node->isVisible());
    w.Key("z");
    w.Int(node->getLocalZOrder());
    writeDescribed(w, node);
    w.Key("children");
    w.StartArray();
    // Recursion goes as deep as the tree, and children keep the order getChildren() gives.
    for (const Node* child : node->getChildren())
        writeNode(w, child);
    w.EndArray();
    w.EndObject();
}

} // namespace

std::string SceneDump::toJson(const Node* root) {
    rapidjson::StringBuffer out;
    Writer w(out);
    w.SetIndent(' ', 1);
    Director* d = Director::getInstance();
    w.StartObject();
    w.Key("format");
    w.String("quorbel-scene");
    w.Key("version");
    w.Int(1);
    w.Key("frame");
    w.Uint64(d->getTotalFrames());
    pair(w, "frameSize", d->getFrameSize().width, d->getFrameSize().height);
    pair(w, "visibleOrigin", d->getVisibleOrigin().x, d->getVisibleOrigin().y);
    pair(w, "visibleSize", d->getVisibleSize().width, d->getVisibleSize().height);
    w.Key("scene");
    // Without a running scene the dump is still a complete document, with "scene" set to null.
    if (root)
        writeNode(w, root);
    else
        w.Null();
    w.EndObject();
    return std::string(out.GetString(), out.GetSize()) + "\n";
}

bool SceneDump::writeFile(const Node* root, const std::string& path) {
    std::string text = toJson(root);
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Closing flushes buffered data, so a full disk may show up only here. fclose() stands first
    // in the expression so that the file is closed even after a short write.
    if (f) ok = (std::fclose(f) == 0) && ok;
    if (!ok) ELOG_WARN("SceneDump: cannot write %s", path.c_str());
    return ok;
}

} // namespace engine
