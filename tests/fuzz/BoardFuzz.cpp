// A level file played: read, its board built in a real Box2D world (the shared content loaded
// once, as the game's loading step does) and a second of frames run with the board scrolling in.
#include <box2d/box2d.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "FuzzTarget.h"
#include "app/SoleScene.h"
#include "board/CircleMapLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"

QUORBEL_FUZZ_TARGET(board) {
    quorbel_fuzz::setUpOnce();
    static const std::filesystem::path root = [] {
        std::error_code ec;
        auto dir = std::filesystem::temp_directory_path(ec) / ("quorbel-fuzz-board-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "LeveMesag", ec);
        engine::FileUtils::getInstance()->setResourceRoots({dir.string(), QUORBEL_DEFAULT_RESOURCE_ROOT});
        SoleScene::loadSharedContent();
        return dir;
    }();
    engine::FileUtils::getInstance()->setResourceRoots({root.string(), QUORBEL_DEFAULT_RESOURCE_ROOT});
    std::ofstream(root / "LeveMesag" / "Level_1.json", std::ios::binary | std::ios::trunc)
        << quorbel_fuzz::text(data, size);

    engine::Director::reset();
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(720.f, 1280.f);
    director->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::FixedWidth);
    auto* world = new b2World(b2Vec2(0.f, -15.f)); // the board destroys it with itself
    engine::Scene* scene = engine::Scene::create();
    CircleMapLayer* board = CircleMapLayer::create(1, scene, world);
    if (board) scene->addChild(board);
    else delete world;
    director->runWithScene(scene);
    for (int i = 0; i < 60; ++i) director->mainLoop(1.f / 60.f);
    engine::Director::reset();
    return 0;
}
