#pragma once
#include <functional>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Widget;
} // namespace engine

/// "Enter a code" on My levels: "code_paste" (or Ctrl+V) reads the clipboard, checks the code
/// (or a link holding one) and adds its level to My levels (CustomLevels::addFromCode); a broken
/// code leaves the one sentence why on "code_status" and the dialog open. "code_close" or Back
/// closes it. Typing a code letter by letter is not offered: codes are hundreds of letters.
class EnterCodeDialog : public engine::Layer {
public:
    static constexpr int TAG = 9292;
    static constexpr int Z_ORDER = 15000;

    /// `added(number, message)` runs once a level is added, after the dialog has closed.
    static EnterCodeDialog* open(std::function<void(int, const std::string&)> added);

    const char* typeName() const override { return "EnterCodeDialog"; }
    /// Reads `text` as a code (the clipboard's, for Paste); true when its level was added.
    bool enter(const std::string& text);
    void paste();
    void close();
    const std::string& status() const { return m_statusText; }
    void onBackKey() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onEnter() override;
    void onExit() override;

private:
    EnterCodeDialog() = default;
    bool build();

    std::function<void(int, const std::string&)> m_added;
    engine::Widget* m_root = nullptr;
    engine::Label* m_status = nullptr;
    std::string m_statusText;
};
