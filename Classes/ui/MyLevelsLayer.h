#pragma once
#include <functional>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Label;
class Widget;
} // namespace engine

/// "My levels": the player's own levels, made in the level editor, listed with their best score
/// and stars (kept apart from the campaign's), each with Play ("mylevel_play_<n>"), Edit
/// ("mylevel_edit_<n>") and Share ("mylevel_share_<n>": its level code, ShareCodeDialog); a level
/// added from a code shows its name and where it came from. "Enter a code"
/// ("mylevels_enter_code", EnterCodeDialog) adds a level from a code; Create ("mylevels_create") opens the editor on a new level, Back
/// ("mylevels_back", or the Back key) returns to the level map. The menu scene shows it for its
/// mode SoleScene::MODE_MY_LEVELS (where a custom level leads back to); the level map reaches
/// it by its "btn_my_levels" button.
class MyLevelsLayer : public engine::Layer {
public:
    static constexpr int TAG = 4344;
    /// Rows shown at a time ("mylevels_prev" / "mylevels_next" turn the page).
    static constexpr int PAGE_ROWS = 7;

    static MyLevelsLayer* create();
    bool init() override;
    const char* typeName() const override { return "MyLevelsLayer"; }
    void onBackKey() override;

    /// The level map's button to this list, added to `map` (a node over the whole screen).
    static void addMapButton(engine::Node* map);

    /// Plays the player's level `number`; Back from it returns to this list.
    static bool playLevel(int number);
    /// The share dialog with the code of the player's level `number`.
    static bool shareLevel(int number);
    /// Opens the editor on the player's level `number`.
    static bool editLevel(int number);

    int page() const { return m_page; }
    void showPage(int page);

private:
    engine::Button* addButton(const std::string& name, const std::string& title, float x, float y, float w,
                              float h, const std::string& picture, std::function<void()> tap);

    engine::Widget* m_root = nullptr;
    engine::Widget* m_rows = nullptr;
    engine::Label* m_notice = nullptr;
    int m_page = 0;
    float m_height = 0.f;
    float m_left = 0.f;
};
