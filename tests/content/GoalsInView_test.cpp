// Every goal a short level asks for shows when the level opens: once the opening scroll has
// pushed the board up to the scroll band (or the band keeping has pulled a short board down
// toward it), each floor tile and gem lies wholly below the top panel on the 720 x 1280 screen.
// Boards of 40 rows or more pan over their whole length at the opening and are left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "ContentFiles.h"
#include "board/BubbleGrid.h"
#include "board/MovePlanLayer.h"
#include "data/KelvoJsonData.h"
#include "data/QuorbelCSVData.h"

using namespace content_check;

namespace {

constexpr float kWidth = 720.f, kHeight = 1280.f;
constexpr int kLongBoardRows = 40;
constexpr float kPixelsPerMetre = 32.f;

// The top panel's height, from the play layout's "main_goal" panel.
float topPanelHeight() {
    rapidjson::Document doc;
    std::string error;
    EXPECT_TRUE(parseJson("UI/Game_UI.ExportJson", doc, error)) << error;
    float height = -1.f;
    std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& w) {
        if (!w.IsObject()) return;
        if (w.HasMember("name") && w["name"].IsString() && std::string(w["name"].GetString()) == "main_goal" && w.HasMember("height"))
            height = w["height"].GetFloat();
        if (w.HasMember("children") && w["children"].IsArray())
            for (const auto& c : w["children"].GetArray()) walk(c);
    };
    if (doc.IsObject() && doc.HasMember("root")) walk(doc["root"]);
    return height;
}

float halfPictureHeight(const std::string& picture) {
    int w = 0, h = 0;
    EXPECT_TRUE(pngSize(picture, w, h)) << picture;
    return h / 2.f;
}

// The scroll a board settles at after the opening whose lowest cell centre lies at `lowest`
// (scroll 0): pushed up 0.3 m a frame until it reaches the band's lower edge, or pulled down
// 0.1 m a frame while it lies above the band's upper edge, at most the panel's height plus 30.
// Stopping one step early errs on the side of a board that sits higher.
float settledScroll(float lowest, float panel) {
    int upper = 0, lower = 0;
    MovePlanLayer::bandFor(kWidth, kHeight, upper, lower);
    const float push = MovePlanLayer::BASE_STEP * 3.f * kPixelsPerMetre, pull = MovePlanLayer::BASE_STEP * kPixelsPerMetre;
    float scroll = 0.f;
    if (lowest < static_cast<float>(lower)) {
        while (lowest + scroll < static_cast<float>(lower)) scroll += push;
    } else {
        while (lowest + scroll > static_cast<float>(upper) && scroll + panel + 30.f > 0.f) scroll -= pull;
    }
    return scroll;
}

}  // namespace

TEST(ContentLevels, GoalTilesAndGemsOfShortLevelsShowBelowTheTopPanelAtTheOpening) {
    QuorbelCSVData::SharedBubbleDate()->initData();
    std::map<std::string, int> kindOfKey;
    for (const auto& b : QuorbelCSVData::SharedBubbleDate()->GetBubbleDate()) kindOfKey[b.key] = b.kind;
    const float panel = topPanelHeight();
    ASSERT_GT(panel, 0.f) << "no main_goal panel in the play layout";
    const float tileHalf = halfPictureHeight("qev_star/star_tile.png");
    const float gemHalf = halfPictureHeight("qev_baoshi/baoshi_1.png");
    const float panelEdge = kHeight - panel;

    int level = 1, shortLevels = 0;
    for (; exists("LeveMesag/Level_" + std::to_string(level) + ".json"); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        KelvoJsonData* data = KelvoJsonData::getInstance();
        data->InitLveleData(level);
        int deepest = 0;
        for (const auto& cell : data->bubbleList) deepest = std::max(deepest, cell.x);
        if (deepest + 1 >= kLongBoardRows) continue;
        ++shortLevels;
        const float scroll = settledScroll(cellCentre(deepest, 0, kHeight, 0.f).y, panel);
        for (const auto& t : data->tileList)
            EXPECT_LE(cellCentre(t.x, t.y, kHeight, scroll).y + tileHalf, panelEdge) << "the star at " << t.x << "," << t.y << " starts behind the top panel";
        for (const auto& cell : data->bubbleList) {
            if (kindOfKey[cell.key] != 6 || cell.I != 0) continue;
            EXPECT_LE(cellCentre(cell.x, cell.y, kHeight, scroll).y + gemHalf, panelEdge) << "the gem at " << cell.x << "," << cell.y << " starts behind the top panel";
        }
    }
    EXPECT_EQ(level - 1, 100);
    EXPECT_GT(shortLevels, 50);
}
