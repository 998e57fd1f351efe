/*
 * Builds JSON trees, lays them out as readable text and writes text files below a root folder.
 * Callers fill a value with push and set, and dump turns it into text through write, which keeps a
 * value on one line if it fits and otherwise breaks it up and calls itself for each child. Writing
 * to disk is separate and takes any text; it also adds to a program-wide list of names that
 * textFilesWritten hands out.
 */
#include "JsonOut.h"

#include "Canvas.h"

#include <cmath>
#include <cstdio>

// Takes the members as given, without looking for repeated keys; set and find would then act on
// the first match only.
Json Json::object(std::initializer_list<std::pair<std::string, Json>> members) {
    Json j = object();
    for (const auto& m : members) j.m_members.push_back(m);
    return j;
}

Json Json::array(std::initializer_list<Json> items) {
    Json j = array();
    for (const auto& i : items) j.m_items.push_back(i);
    return j;
}

Json& Json::push(Json v) {
    m_items.push_back(std::move(v));
    return *this;
}

// An existing key keeps its place and gets the new value, a new one goes to the end, so the output
// follows the order of first insertion.
Json& Json::set(const std::string& key, Json v) {
    for (auto& m : m_members)
        if (m.first == key) {
            m.second = std::move(v);
            return *this;
        }
    m_members.emplace_back(key, std::move(v));
    return *this;
}

// Gives null for an unknown key. The pointer leads into this object's own members, so look it up
// again after adding any.
Json* Json::find(const std::string& key) {
    for (auto& m : m_members)
        if (m.first == key) return &m.second;
    return nullptr;
}

namespace {

std::string quote(const std::string& s) {
    std::string out = "\"";
    // Unsigned, so that UTF-8 bytes from 0x80 up do not count as negative and get escaped as
    // control characters.
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string number(double d) {
    // Whole values keep a decimal point, 3 becoming 3.0, so they still read as reals; others get
    // six significant digits, 56.27439 becoming 56.2744.
    if (std::fabs(d - std::round(d)) < 1e-9 && std::fabs(d) < 1e9) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", d);
        return buf;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", d);
    return buf;
}

}  // namespace

std::string Json::inlineText() const {
    switch (m_type) {
    case Type::Null: return "null";
    case Type::Bool: return m_bool ? "true" : "false";
    case Type::Int: return std::to_string(m_int);
    case Type::Real: return number(m_real);
    case Type::String: return quote(m_string);
    case Type::Array: {
        std::string s = "[";
        for (size_t i = 0; i < m_items.size(); ++i) s += (i ? ", " : "") + m_items[i].inlineText();
        return s + "]";
    }
    case Type::Object: {
        std::string s = "{ ";
        for (size_t i = 0; i < m_members.size(); ++i)
            s += (i ? ", " : "") + quote(m_members[i].first) + ": " + m_members[i].second.inlineText();
        return m_members.empty() ? "{}" : s + " }";
    }
    }
    return "null";
}

void Json::write(std::string& out, int indent) const {
    const std::string one = inlineText();
    // The limit counts the indent and the value, not a key before it or a comma after it: at
    // indent 2, 108 characters stay on one line and 109 are broken up.
    if ((m_type != Type::Array && m_type != Type::Object) || one.size() + indent <= 110) {
        out += one;
        return;
    }
    const std::string pad(static_cast<size_t>(indent + 2), ' ');
    if (m_type == Type::Array) {
        out += "[\n";
        for (size_t i = 0; i < m_items.size(); ++i) {
            out += pad;
            m_items[i].write(out, indent + 2);
            out += i + 1 < m_items.size() ? ",\n" : "\n";
        }
    } else {
        out += "{\n";
        for (size_t i = 0; i < m_members.size(); ++i) {
            out += pad + quote(m_members[i].first) + ": ";
            m_members[i].second.write(out, indent + 2);
            out += i + 1 < m_members.size() ? ",\n" : "\n";
        }
    }
    out += std::string(static_cast<size_t>(indent), ' ') + (m_type == Type::Array ? "]" : "}");
}

std::string Json::dump() const {
    std::string out;
    write(out, 0);
    return out + "\n";
}

namespace {
std::vector<std::string>& writtenNames() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

const std::vector<std::string>& textFilesWritten() { return writtenNames(); }

bool writeTextFile(const std::string& root, const std::string& name, const std::string& text) {
    // Noted before anything is written, so a name is listed even when its file fails, and twice if
    // written twice.
    writtenNames().push_back(name);
    const std::string path = root + "/" + name;
    if (!makeParentDirs(path)) {
        std::fprintf(stderr, "assetgen: cannot make the folder for %s\n", path.c_str());
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands first so the file is closed even after a short write; it also flushes the
    // buffer, so a full disk may only show here.
    return std::fclose(f) == 0 && ok;
}
