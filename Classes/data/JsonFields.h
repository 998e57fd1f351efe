#pragma once
#include <string>

#include <rapidjson/document.h>

/// Typed member reads for the game's JSON files (levels, configuration, sound list) that never
/// reach a RapidJSON accessor on a value of the wrong type. A member of another type than
/// expected reads as the given default; so does a missing member marked required. The first
/// such fault of a file is logged, naming the file and the member; later ones stay quiet.
/// Missing optional members read as their default silently (the files' documented defaults).
class JsonFields {
public:
    explicit JsonFields(std::string fileName) : m_fileName(std::move(fileName)) {}

    /// A whole number that fits in 32 bits; a fraction, a text or a too large value is a fault.
    int getInt(const rapidjson::Value& obj, const char* key, int def = 0, bool required = false);
    /// A whole number in [lo, hi]; another number is a fault and reads as `def`.
    int getIntIn(const rapidjson::Value& obj, const char* key, int lo, int hi, int def = 0);
    /// Any number, truncated toward zero and clamped to the int range (counts written with a fraction).
    int getIntTruncated(const rapidjson::Value& obj, const char* key, int def = 0);
    /// Any number a float can hold; a larger one is a fault.
    float getFloat(const rapidjson::Value& obj, const char* key, float def = 0.f);
    /// True only for the literal true; another type is a fault and reads false.
    bool getBool(const rapidjson::Value& obj, const char* key);
    /// A text (bytes as in the file, NULs included).
    std::string getString(const rapidjson::Value& obj, const char* key, const std::string& def = std::string(),
                          bool required = false);
    /// The member when it is an array, else nullptr (a present non-array is a fault).
    const rapidjson::Value* getArray(const rapidjson::Value& obj, const char* key);
    /// The member when it is an object, else nullptr (a present non-object is a fault).
    const rapidjson::Value* getObject(const rapidjson::Value& obj, const char* key);

    /// Records a fault found by the caller (an array element that is not an object, …).
    void fault(const char* key, const char* what);
    bool hadFault() const { return m_faulted; }
    const std::string& fileName() const { return m_fileName; }

private:
    const rapidjson::Value* member(const rapidjson::Value& obj, const char* key, bool required);

    std::string m_fileName;
    bool m_faulted = false;
};
