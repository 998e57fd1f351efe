// quorbel: the desktop game and, with --headless, the headless runner.
//
// The program parses the command line, applies the engine's flags (save and data directories,
// sound), picks the application to run and hands it to the desktop loop or the headless loop
// (in the WebAssembly build, to the browser loop).
//
// The game plugs in through "GameMain.h" beside this file:
//     void registerGameFlags(engine::CommandLine& commandLine);   // --level N, --autoplay, ...
//     std::unique_ptr<engine::Application> createGameApplication(const engine::CommandLine& commandLine);
// With --demo NAME a demo runs instead.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "DemoApp.h"
#include "DemoScene.h"
#include "GameMain.h"
#include "PresentationDemo.h"
#include "SessionRecord.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/BrowserLoop.h"
#endif
#include "engine/platform/CommandLine.h"
#include "engine/platform/DesktopLoop.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace {

std::string demoNames() { return "core, presentation"; }

/// The application asked for; nullptr (with a message) for an unknown demo name.
std::unique_ptr<engine::Application> chooseApplication(const engine::CommandLine& cl) {
    const std::string demo = cl.value("demo");
    if (!cl.has("demo")) return createGameApplication(cl);
    if (demo.empty() || demo == "core")
        return std::make_unique<DemoApp>([] { return DemoScene::createScene(); });
    if (demo == "presentation")
        return std::make_unique<DemoApp>([] { return createPresentationDemoScene(); });
    std::fprintf(stderr, "quorbel: unknown demo \"%s\" (demos: %s)\n", demo.c_str(), demoNames().c_str());
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    // A child run that only tells whether OpenGL here is drawn by the CPU (see SdlRenderer). Its
    // exit status is the answer: it ends at once, so that no exit-time work (a leak check that
    // finds the GL driver's own allocations, in a sanitizer build) can change it.
    if (argc == 2 && std::strcmp(argv[1], "--probe-gl") == 0) std::_Exit(engine::SdlRenderer::runGlProbe());
#ifndef __EMSCRIPTEN__
    engine::SdlRenderer::setGlProbeProgram("/proc/self/exe"); // a browser has no child runs
#endif
    engine::CommandLine cl;
    cl.addFlag("demo", "NAME", "run a demo scene instead of the game (" + demoNames() + ")");
    registerGameFlags(cl);
    if (!cl.parse(argc, argv)) {
        std::fprintf(stderr, "quorbel: %s\n\n%s", cl.error().c_str(), cl.helpText().c_str());
        return 2;
    }
    const engine::RunOptions& o = cl.options();
    if (o.help) {
        std::printf("%s", cl.helpText().c_str());
        return 0;
    }
    if (o.version) {
        std::printf("%s\n", engine::CommandLine::versionText().c_str());
        return 0;
    }
    // A replay starts where its recording started: its seed, screen, level and store.
    if (!o.replayPath.empty() && !SessionRecord::prepareReplay(cl)) return 2;
    // Every numeric game flag in range before anything starts, whichever way the run goes.
    if (std::string error; !checkGameFlags(cl, error)) {
        std::fprintf(stderr, "quorbel: %s\n", error.c_str());
        return 2;
    }
    engine::CommandLine::setCurrent(&cl);

    if (!o.dataDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(o.dataDir, ec))
            ELOG_WARN("quorbel: --datadir %s is not a directory; resources will be missing",
                      o.dataDir.c_str());
        engine::FileUtils::getInstance()->setResourceRoots({o.dataDir});
    }
    if (!o.saveDir.empty()) engine::UserDefault::setDirectory(o.saveDir);
#ifdef __EMSCRIPTEN__
    // The page's link names a level: quorbel.html#level=CODE opens it once the game has loaded.
    if (!cl.has("play-code") && !cl.has("demo")) {
        const std::string hash = emscripten_run_script_string("(typeof location !== 'undefined' && location.hash) || ''");
        if (hash.rfind("#level=", 0) == 0) cl.setValue("play-code", hash.substr(1));
    }
#endif
    if (int commandCode = 0; runGameCommand(cl, commandCode)) return commandCode;
    if (!o.recordPath.empty()) cl.options().recordHeader = SessionRecord::header(cl);
    // The balance report plays in child processes of this program; this one only gathers.
    if (int reportCode = 0; runGameReport(cl, reportCode)) return reportCode;
    // Headless runs and --mute keep the silent backend, which records what was asked.
    if (o.headless || o.mute)
        engine::AudioEngine::getInstance()->useSilentBackend();
    else
        engine::AudioEngine::getInstance()->open();

    int code = 0;
    {
        std::unique_ptr<engine::Application> app = chooseApplication(cl);
        if (!app) return 2;
        if (o.headless) {
            engine::HeadlessLoop loop(o);
            if (!cl.has("demo") && !configureGameHeadless(loop, cl)) return 2;
            code = loop.run(*app);
        } else {
#ifdef __EMSCRIPTEN__
            // In a web page the browser runs the frames: this returns only when the game could
            // not start.
            return engine::BrowserLoop::run(std::move(app), o);
#else
            engine::DesktopLoop loop(o);
            code = loop.run(*app);
#endif
        }
        // Scenes go before the application that made them.
        engine::Director::reset();
    }
    engine::AudioEngine::destroyInstance();
    engine::CommandLine::setCurrent(nullptr);
    return code;
}
