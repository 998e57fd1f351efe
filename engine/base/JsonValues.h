#pragma once
#include <optional>
#include <string>

#include <rapidjson/document.h>

namespace engine {

/// Checked member reads of the engine's JSON files (widget layouts, animation exports). A number
/// must be finite and inside the range its use allows; one outside, or a member of the wrong
/// type, reads as the caller's default; the file's first such fault is logged, as "<kind> <file>:
/// member "<name>" <what>; it reads as its default", later ones stay quiet. Missing members read
/// as their default silently: every member of these files is optional.
class JsonValues {
public:
    /// Ranges the readers share. Positions and sizes in design units or pixels: far beyond any
    /// screen, yet small enough that a scaled position still fits the renderer's integers.
    static constexpr float kMaxCoordinate = 100000.f;
    /// Scale factors (a widget or bone drawn a thousand times its size is already off every screen).
    static constexpr float kMaxScale = 1000.f;
    /// Angles in degrees.
    static constexpr float kMaxAngle = 1.0e6f;
    /// Durations and frame numbers (frames of 1/60 s, or seconds): hours of play.
    static constexpr float kMaxTime = 1.0e6f;

    /// `kind` starts each log line ("Layout file", "Animation file").
    JsonValues(std::string kind, std::string fileName) : m_kind(std::move(kind)), m_fileName(std::move(fileName)) {}

    /// The member, or nullptr when `obj` is no object or has none.
    static const rapidjson::Value* member(const rapidjson::Value& obj, const char* key);

    /// A number in [lo, hi]; nullopt when absent, and (logged) when of another type or outside.
    std::optional<float> optFloat(const rapidjson::Value& obj, const char* key, float lo, float hi);
    float getFloat(const rapidjson::Value& obj, const char* key, float def, float lo, float hi) {
        return optFloat(obj, key, lo, hi).value_or(def);
    }
    /// A number in [lo, hi], its fraction cut off.
    int getInt(const rapidjson::Value& obj, const char* key, int def, int lo, int hi);
    /// true or false; another type is logged and reads as `def`.
    bool getBool(const rapidjson::Value& obj, const char* key, bool def);
    std::optional<bool> optBool(const rapidjson::Value& obj, const char* key);
    /// A text (bytes as in the file); another type is logged and reads as `def`.
    std::string getString(const rapidjson::Value& obj, const char* key, const std::string& def = std::string());
    std::optional<std::string> optString(const rapidjson::Value& obj, const char* key);

    /// Logs a fault of member `key` (the file's first fault only).
    void fault(const char* key, const std::string& what);
    const std::string& fileName() const { return m_fileName; }

private:
    std::string m_kind;
    std::string m_fileName;
    bool m_faulted = false;
};

} // namespace engine
