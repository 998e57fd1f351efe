#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A small JSON value for writing the committed text content: objects keep their member order,
// and the printer puts short objects and arrays on one line so the files stay readable.
class Json {
public:
    enum class Type { Null, Bool, Int, Real, String, Array, Object };

    Json() = default;
    Json(bool b) : m_type(Type::Bool), m_bool(b) {}
    Json(int i) : m_type(Type::Int), m_int(i) {}
    Json(double d) : m_type(Type::Real), m_real(d) {}
    Json(const char* s) : m_type(Type::String), m_string(s) {}
    Json(std::string s) : m_type(Type::String), m_string(std::move(s)) {}

    static Json array() { Json j; j.m_type = Type::Array; return j; }
    static Json object() { Json j; j.m_type = Type::Object; return j; }
    static Json object(std::initializer_list<std::pair<std::string, Json>> members);
    static Json array(std::initializer_list<Json> items);

    /// Appends to an array.
    Json& push(Json v);
    /// Sets (appends) an object member.
    Json& set(const std::string& key, Json v);
    Json* find(const std::string& key);
    size_t size() const { return m_type == Type::Array ? m_items.size() : m_members.size(); }

    std::string dump() const;

private:
    void write(std::string& out, int indent) const;
    std::string inlineText() const;

    Type m_type = Type::Null;
    bool m_bool = false;
    int m_int = 0;
    double m_real = 0;
    std::string m_string;
    std::vector<Json> m_items;
    std::vector<std::pair<std::string, Json>> m_members;
};

/// Writes text to root/name (folders are made); false and one message on failure.
bool writeTextFile(const std::string& root, const std::string& name, const std::string& text);
/// The names given to writeTextFile so far, in the order written (the README of the text
/// content lists them).
const std::vector<std::string>& textFilesWritten();
