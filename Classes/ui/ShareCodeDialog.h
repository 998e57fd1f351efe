#pragma once
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Widget;
} // namespace engine

struct LevelContent;

/// "Share": a level's code and its link ("quorbel.html#level=CODE") in a dialog over the running
/// scene; the code goes to the clipboard as the dialog opens ("share_copy" copies it again,
/// "share_close" or Back closes it). A level that cannot be shared shows the one sentence why.
/// Nodes: "share_dialog" (the dialog), "share_code" (the code, broken over lines), "share_link",
/// "share_status".
class ShareCodeDialog : public engine::Layer {
public:
    static constexpr int TAG = 9291;
    static constexpr int Z_ORDER = 15000;
    /// Letters of the code shown on a line, and lines at most (a longer code ends in "…").
    static constexpr size_t LINE_LETTERS = 32, MOST_LINES = 8;

    /// Opens the dialog with `code` (a level code, already made) under `title`; `note` is one
    /// line under the title (the level's name, the score to beat). Replaces an open one.
    static ShareCodeDialog* openWithCode(const std::string& title, const std::string& code, const std::string& note);
    /// The code of `level`, or why it has none.
    static ShareCodeDialog* openForLevel(const std::string& title, const LevelContent& level, const std::string& note);

    const char* typeName() const override { return "ShareCodeDialog"; }
    const std::string& code() const { return m_code; }
    /// The code to the clipboard again; the status line says so.
    void copy();
    void close();
    void onBackKey() override;
    bool onTouchBegan(engine::Touch* touch) override;

private:
    ShareCodeDialog() = default;
    bool build(const std::string& title, const std::string& code, const std::string& note, const std::string& error);
    static ShareCodeDialog* openOnRunningScene(ShareCodeDialog* dialog);

    std::string m_code;
    engine::Widget* m_root = nullptr;
    engine::Label* m_status = nullptr;
};
