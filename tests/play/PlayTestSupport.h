#pragma once
// Shared set-up of the play tests: a fresh store and fresh game singletons per test, the
// build's resource tree behind a per-test root for level files written by the test, and a
// look at the effects the silent audio backend recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TestEnvironment.h"
#include "kit/BGMControl.h"
#include "app/SoleScene.h"
#include "data/DownQuorbelCSV.h"
#include "data/KelvoJsonData.h"
#include "data/LevelWriter.h"
#include "data/QuorbelCSVData.h"
#include "data/UiConfigDec.h"
#include "data/UpQuorbelCSV.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "progress/CustomLevels.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"

namespace play_test {

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        engine::NotificationCenter::getInstance()->clear();
        m_root = quorbel_test::makeTempDir("quorbel-play-root");
        engine::FileUtils::getInstance()->setResourceRoots({m_root, QUORBEL_DEFAULT_RESOURCE_ROOT});
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDirectory(quorbel_test::makeTempDir("quorbel-play-store"));
        BGMControl::destroyInstance();
        GlobalData::destroyInstance();
        UserData::destroyInstance();
        UiConfigDec::destroyInstance();
        KelvoJsonData::destroyInstance();
        CustomLevels::destroyInstance();
        engine::AudioEngine::getInstance()->useSilentBackend();
        engine::AudioEngine::getInstance()->clearRecordedCalls();
        engine::Random::seed(1);
        GlobalData::sharedGlobalData();
        // What the menu scene's loading step does: catalogues and animation files.
        SoleScene::loadSharedContent();
    }

    void TearDown() override {
        engine::Director::reset();
        engine::NotificationCenter::getInstance()->clear();
    }

    /// Writes a resource file under the test's own root (it hides the build's file of that name).
    void writeResource(const std::string& name, const std::string& text) {
        const std::filesystem::path p = std::filesystem::path(m_root) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    /// The shipped level `level` with another finish (FinishRule() is the plain one: every bubble
    /// and thrown shot of the finish scores by its jar), so a test of the finish does not hang on
    /// what the tuning gave the shipped level.
    void writeShippedLevelWithFinish(int level, const FinishRule& finish) {
        const std::string name = "LeveMesag/Level_" + std::to_string(level) + ".json";
        std::ifstream in(std::filesystem::path(QUORBEL_DEFAULT_RESOURCE_ROOT) / name, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LevelContent content;
        ASSERT_TRUE(KelvoJsonData::parseLevel(text, name, content)) << name;
        content.finish = finish;
        writeResource(name, LevelWriter::toText(content));
    }

    /// A level without bubbles: goal type and count, star scores and shots.
    void writeLevel(int level, int type, int number, const std::string& key, int s1, int s2, int s3, int shots) {
        writeResource("LeveMesag/Level_" + std::to_string(level) + ".json",
                      "{\"bubble\":[],\"tile\":[],\"ObjChance\":[{\"Key\":\"hong\",\"P\":1}],"
                      "\"Star\":{\"star1\":" + std::to_string(s1) + ",\"star2\":" + std::to_string(s2) +
                          ",\"star3\":" + std::to_string(s3) + "},\"LevelType\":{\"Type\":" + std::to_string(type) +
                          ",\"Number\":" + std::to_string(number) + ",\"Key\":\"" + key + "\"},\"BallNumber\":" +
                          std::to_string(shots) + "}");
    }

    /// How many times the effect named `name` was asked of the audio engine.
    static int effectCount(const std::string& name) {
        const SOUNDPARAM* sound = BGMControl::sharedSoundControl()->useNameFindPath(name, 0);
        if (!sound) return 0;
        int n = 0;
        for (const engine::AudioCall& c : engine::AudioEngine::getInstance()->recordedCalls())
            if (c.op == "playEffect" && c.path == sound->path) ++n;
        return n;
    }

    std::string m_root;
};

} // namespace play_test
