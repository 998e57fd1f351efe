/*
 * Reads typed members out of parsed JSON, checking a value's type before it calls the matching
 * RapidJSON accessor. The typed readers look their member up through member(), then convert the
 * value or report a fault and return the default. Callers see no error from a read itself; they
 * can ask hadFault() afterwards. The fault flag belongs to the object, so one JsonFields should
 * serve one file: sharing it would silence the second file's first warning.
 */
#include "data/JsonFields.h"

#include <cmath>
#include <cfloat>
#include <climits>

#include "engine/base/Log.h"

void JsonFields::fault(const char* key, const char* what) {
    if (m_faulted) return;
    m_faulted = true;
    ELOG_WARN("%s: member \"%s\" %s; it reads as its default (further faults in this file are not logged)",
              m_fileName.c_str(), key, what);
}

const rapidjson::Value* JsonFields::member(const rapidjson::Value& obj, const char* key, bool required) {
    // FindMember may only be called on an object, so this check has to come first. It reports a
    // fault even for an optional member.
    if (!obj.IsObject()) {
        fault(key, "belongs to a value that is not an object");
        return nullptr;
    }
    auto it = obj.FindMember(key); // the first occurrence of a repeated name
    if (it == obj.MemberEnd()) {
        if (required) fault(key, "is missing");
        return nullptr;
    }
    return &it->value;
}

int JsonFields::getInt(const rapidjson::Value& obj, const char* key, int def, bool required) {
    const rapidjson::Value* v = member(obj, key, required);
    if (!v) return def;
    // RapidJSON stores a number written with a fraction or exponent as a double, so 3.0 fails
    // IsInt and counts as a fault here.
    if (v->IsInt()) return v->GetInt();
    fault(key, v->IsNumber() ? "is not a 32-bit whole number" : "is not a number");
    return def;
}

int JsonFields::getIntIn(const rapidjson::Value& obj, const char* key, int lo, int hi, int def) {
    const rapidjson::Value* v = member(obj, key, false);
    if (!v) return def;
    if (!v->IsInt()) {
        fault(key, v->IsNumber() ? "is not a 32-bit whole number" : "is not a number");
        return def;
    }
    // Nothing is clamped: with limits 0 to 100 and default 0, a value of 150 reads as 0, not 100.
    if (v->GetInt() < lo || v->GetInt() > hi) {
        fault(key, ("is outside " + std::to_string(lo) + " to " + std::to_string(hi)).c_str());
        return def;
    }
    return v->GetInt();
}

int JsonFields::getIntTruncated(const rapidjson::Value& obj, const char* key, int def) {
    const rapidjson::Value* v = member(obj, key, false);
    if (!v) return def;
    if (v->IsInt()) return v->GetInt();
    if (!v->IsNumber()) {
        fault(key, "is not a number");
        return def;
    }
    double d = std::trunc(v->GetDouble());
    // The limits are applied before the cast because converting a double outside the int range is
    // undefined. So 2.9 gives 2, -2.9 gives -2 and 3e9 gives INT_MAX. The negated test also
    // catches a NaN.
    if (!(d >= static_cast<double>(INT_MIN))) return INT_MIN;
    if (d > static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(d);
}

float JsonFields::getFloat(const rapidjson::Value& obj, const char* key, float def) {
    const rapidjson::Value* v = member(obj, key, false);
    if (!v) return def;
    if (!v->IsNumber()) {
        fault(key, "is not a number");
        return def;
    }
    const double d = v->GetDouble();
    // Written as a negated comparison so that a NaN is refused along with values such as 1e39.
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) {
        fault(key, "is beyond the range of a float");
        return def;
    }
    return static_cast<float>(d);
}

bool JsonFields::getBool(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key, false);
    if (!v) return false;
    if (v->IsBool()) return v->GetBool();
    fault(key, "is not true or false");
    return false;
}

std::string JsonFields::getString(const rapidjson::Value& obj, const char* key, const std::string& def,
                                  bool required) {
    const rapidjson::Value* v = member(obj, key, required);
    if (!v) return def;
    if (v->IsString()) return std::string(v->GetString(), v->GetStringLength());
    fault(key, "is not a text");
    return def;
}

const rapidjson::Value* JsonFields::getArray(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key, false);
    if (!v) return nullptr;
    // The pointer leads into the caller's document and is valid only while that document lives
    // unchanged.
    if (v->IsArray()) return v;
    fault(key, "is not a list");
    return nullptr;
}

const rapidjson::Value* JsonFields::getObject(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key, false);
    if (!v) return nullptr;
    if (v->IsObject()) return v;
    fault(key, "is not an object");
    return nullptr;
}
