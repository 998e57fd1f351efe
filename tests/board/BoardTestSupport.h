#pragma once
// A board hosted without the HUD: a small play layer that records every call the board makes,
// a real Box2D world, level files written into a temporary resource root, and helpers that
// drive frames and real touches through the engine's TouchDispatcher.

#include <map>
#include <string>
#include <vector>

#include "board/BoardHost.h"
#include "data/RowCol.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

class b2World;
class CircleMapLayer;
class Circles;

namespace engine {
class Scene;
}

namespace board_test {

/// One recorded call of the board into its host.
struct HostCall {
    std::string name;
    int value = 0;             ///< points, combo count, shots
    engine::Vec2 point;        ///< score position
    RowCol cell;               ///< the bubble's cell at call time
    std::string key;           ///< the bubble's key
    double timeMs = 0.0;       ///< engine clock at the call
};

/// The play layer stand-in: forwards frames and touches to its board and records calls.
class TestPlayLayer : public engine::Layer, public BoardHost {
public:
    static TestPlayLayer* create(int level, b2World* world);
    bool initWith(int level, b2World* world);
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    // BoardHost
    void reduceBubble(int n) override;
    int getLaveBubbleNum() const override { return shotsLeft; }
    bool isGameWin() const override { return win; }
    bool isAcceptInput() const override { return acceptInput; }
    int getGainGoalNum() const override { return gained; }
    int getGoalNumber() const override { return goalNumber; }
    int getGoalType() const override { return 1; }
    void sureRemoveBubble(Circles* bubble) override;
    void showRemoveBubble(Circles* bubble) override;
    void popStarNumber() override { record("popStarNumber"); }
    void bubbleCutLoose(Circles* bubble) override;
    void gameOver() override { record("gameOver"); }
    bool useMaoQiuTool() override { record("useMaoQiuTool"); return false; }
    void addScore(int points, const engine::Vec2& point, Circles* bubble) override;
    void addBigScore(int points, const engine::Vec2& point) override;
    void gameComb(int count) override { record("gameComb", count); }
    engine::Size getUpPannelSize() const override { return engine::Size(720.f, topPanelHeight); }
    void musicComplete() override { record("musicComplete"); }
    void musicBubbleRemove() override { record("musicBubbleRemove"); }
    void musicShotNotRemove() override { record("musicShotNotRemove"); }
    void musicBubbleDownToBucket() override { record("musicBubbleDownToBucket"); }
    void musicCollideMao(engine::Node*) override { record("musicCollideMao"); }
    void musicCollodeBucket() override { record("musicCollodeBucket"); }
    void musicRockRemove() override { record("musicRockRemove"); }
    void musicLightBubbleSpark() override { record("musicLightBubbleSpark"); }
    void musicFireEndBubbleSpark() override { record("musicFireEndBubbleSpark"); }
    void musicBlackHoleBlast() override { record("musicBlackHoleBlast"); }
    void musicBombExplode() override { record("musicBombExplode"); }
    void musicFlameBubble() override { record("musicFlameBubble"); }
    void musicShotLaveBubble() override { record("musicShotLaveBubble"); }
    void musicGemBreak() override { record("musicGemBreak"); }
    void musicCatSave() override { record("musicCatSave"); }
    void musicBubbleHitWall() override { record("musicBubbleHitWall"); }
    void musicSwitchBubble() override { record("musicSwitchBubble"); }
    void musicMaoRemove() override { record("musicMaoRemove"); }
    void musicBubbleDropInBlackHole() override { record("musicBubbleDropInBlackHole"); }

    int count(const std::string& name) const;
    std::vector<HostCall> callsNamed(const std::string& name) const;
    void clearCalls() { calls.clear(); }
    void record(const std::string& name, int value = 0);

    CircleMapLayer* board = nullptr;
    int shotsLeft = 30;
    int goalNumber = 100;
    int gained = 0;
    bool win = false;
    bool acceptInput = true;
    float topPanelHeight = 120.f;
    std::vector<HostCall> calls;

protected:
    TestPlayLayer() = default;
};

/// A level described in text: each row a string, one character per column ('.' empty), the
/// letters of tools/assetgen/levels/BubbleLetters.h (R hong, B lan, … K shitou, H heidong).
struct LevelDesc {
    std::vector<std::string> rows;
    /// Row offset of rows[0] (to build deep boards without writing empty rows).
    int firstRow = 0;
    std::vector<std::string> chances = {"hong", "lan", "lv"};
    int balls = 30;
    int type = 1;
    int number = 10;
    std::string goalKey = "hong";
    /// Extra cells: key, row, column, I, C, F.
    struct Cell {
        std::string key;
        int row, col, I = 0, C = 0;
        std::string F = "N";
    };
    std::vector<Cell> cells;
    struct Tile {
        std::string key;
        int row, col;
    };
    std::vector<Tile> tiles;
    /// The level's "Finish" object as JSON text ("" writes none: today's finish).
    std::string finish;
    /// Raw JSON appended instead of the generated text (bad-input tests).
    std::string rawJson;
};

/// The key a desc character stands for ("" for '.').
std::string keyFor(char c);
/// The level file's JSON text.
std::string levelJson(const LevelDesc& desc);

/// A running play scene with a board: the Director reset, a 720 x 1280 screen, a temporary
/// resource root holding the level file, a real world (gravity (0, -15), continuous).
class BoardGame {
public:
    explicit BoardGame(const LevelDesc& desc, int level = 9001, float screenHeight = 1280.f);
    /// A board of one of the game's own level files.
    explicit BoardGame(int gameLevel, float screenHeight = 1280.f);
    ~BoardGame();
    BoardGame(const BoardGame&) = delete;
    BoardGame& operator=(const BoardGame&) = delete;

    /// Runs n frames of 1/60 s.
    void frames(int n);
    /// Runs frames until the board is ready (at most `limit`); true when it is.
    bool untilReady(int limit = 2000);
    /// Runs frames until `done()` holds (at most `limit`); true when it did.
    template <class F> bool until(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    /// Real touches through the dispatcher (design points).
    void touchBegan(const engine::Vec2& p, int id = 0);
    void touchMoved(const engine::Vec2& p, int id = 0);
    void touchEnded(const engine::Vec2& p, int id = 0);
    /// Began, moved and ended at the same point.
    void tap(const engine::Vec2& p, int id = 0);
    /// Aims at `target` and lifts there (the shot, if the aim allows it).
    void fireAt(const engine::Vec2& target);
    /// Fires and runs frames until the shot has settled or gone (at most `limit` frames).
    bool shootAndSettle(const engine::Vec2& target, int limit = 240);

    /// Draws the scene with the offscreen software renderer and writes a PNG; false when the
    /// renderer cannot be made.
    bool screenshot(const std::string& path);

    int bodyCount() const;
    int bubbleBodyCount() const;
    int gridCount() const;
    Circles* at(int row, int col) const;

    engine::Scene* scene = nullptr;
    TestPlayLayer* layer = nullptr;
    CircleMapLayer* board = nullptr;
    b2World* world = nullptr;
    std::string root;

private:
    void start(int level, float screenHeight);
};

/// Loads catalogues and animation files once per process.
void ensureContent();

} // namespace board_test
