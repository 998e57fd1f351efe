/*
 * Reads single members of a parsed JSON object, checking type and, for numbers, range. The typed
 * readers look the member up with member(), return quietly when it is absent, and test the value
 * before converting it. A bad value goes to fault(), whose flag is shared by all reads through the
 * same JsonValues, so one object should serve one file.
 */
#include "engine/base/JsonValues.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

// The result points into the caller's document, so it must not outlive that document or a change
// to it.
const rapidjson::Value* JsonValues::member(const rapidjson::Value& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

void JsonValues::fault(const char* key, const std::string& what) {
    if (m_faulted) return;
    m_faulted = true;
    ELOG_WARN("%s %s: member \"%s\" %s; it reads as its default (further faults in this file are not logged)",
              m_kind.c_str(), m_fileName.c_str(), key, what.c_str());
}

std::optional<float> JsonValues::optFloat(const rapidjson::Value& obj, const char* key, float lo, float hi) {
    const rapidjson::Value* v = member(obj, key);
    if (!v) return std::nullopt;
    if (!v->IsNumber()) {
        fault(key, "is not a number");
        return std::nullopt;
    }
    const double d = v->GetDouble();
    // The test runs on the double, so a value like 1e300 is refused before the cast to float.
    if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi))) { // NaN fails too
        fault(key, "is outside " + std::to_string(lo) + " to " + std::to_string(hi));
        return std::nullopt;
    }
    return static_cast<float>(d);
}

int JsonValues::getInt(const rapidjson::Value& obj, const char* key, int def, int lo, int hi) {
    const rapidjson::Value* v = member(obj, key);
    if (!v) return def;
    if (!v->IsNumber()) {
        fault(key, "is not a number");
        return def;
    }
    // The fraction goes before the range test: with hi = 10, 10.9 reads as 10 while 11 is refused.
    // Testing before the cast also keeps the conversion to int defined.
    const double d = std::trunc(v->GetDouble());
    if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi))) {
        fault(key, "is outside " + std::to_string(lo) + " to " + std::to_string(hi));
        return def;
    }
    return static_cast<int>(d);
}

std::optional<bool> JsonValues::optBool(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key);
    if (!v) return std::nullopt;
    if (!v->IsBool()) {
        fault(key, "is not true or false");
        return std::nullopt;
    }
    return v->GetBool();
}

bool JsonValues::getBool(const rapidjson::Value& obj, const char* key, bool def) {
    return optBool(obj, key).value_or(def);
}

std::optional<std::string> JsonValues::optString(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key);
    if (!v) return std::nullopt;
    if (!v->IsString()) {
        fault(key, "is not a text");
        return std::nullopt;
    }
    // Passing the length keeps text that follows an embedded NUL character.
    return std::string(v->GetString(), v->GetStringLength());
}

std::string JsonValues::getString(const rapidjson::Value& obj, const char* key, const std::string& def) {
    return optString(obj, key).value_or(def);
}

} // namespace engine
