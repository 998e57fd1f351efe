/*
 * Runs a race's bot as a child process and feeds its output lines to RaceRival, which keeps the
 * race state. start() makes the temporary store and launches the child; poll() then passes on
 * lines and watches for an early exit or long silence. Failed and Finished are final here: once
 * either is reached, the child is stopped and its further output dropped.
 */
#include "bot/RaceRunner.h"

#include <filesystem>
#include <system_error>

#include "engine/storage/FileUtils.h"

RaceRunner::RaceRunner(const Request& request, Options options)
    : RaceRival(request), m_options(std::move(options)), m_child(MAX_LINE + 1) {}

RaceRunner::~RaceRunner() {
    m_child.stopAndReap(); // gone before its store goes
    if (!m_store.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_store, ignored);
    }
}

std::vector<std::string> RaceRunner::childArguments(const Request& request, const Options& options,
                                                    const std::string& store) {
    // An override replaces the whole vector, so the store and data folder are not passed on
    // either.
    if (!options.argvOverride.empty()) return options.argvOverride;
    std::vector<std::string> a = {options.program, "--headless", "--autoplay"};
    // A level file takes precedence over the level number.
    if (!request.levelFile.empty()) {
        a.insert(a.end(), {"--play-file", request.levelFile});
    } else {
        a.insert(a.end(), {"--level", std::to_string(request.level)});
    }
    a.insert(a.end(), {"--bot", RaceChoice::rivalName(request.rival), "--race-seed", std::to_string(request.seed)});
    if (!store.empty()) a.insert(a.end(), {"--savedir", store});
    if (!options.dataDir.empty()) a.insert(a.end(), {"--datadir", options.dataDir});
    return a;
}

bool RaceRunner::start() {
    m_store = engine::FileUtils::makeTemporaryDirectory("quorbel-race");
    if (m_store.empty()) {
        fail("there is no temporary folder for the bot's record");
        return false;
    }
    if (!m_child.start(childArguments(request(), m_options, m_store))) {
        fail(m_child.error());
        return false;
    }
    // Silence is measured from the launch; left unset, the first poll() would count from the
    // clock's epoch.
    m_lastHeard = std::chrono::steady_clock::now();
    return true;
}

void RaceRunner::poll() {
    if (state() == State::Failed || state() == State::Finished) {
        // Decided: what the child still says is not needed.
        if (m_child.running()) m_child.stop();
        if (!m_child.finished()) m_child.readLines();
        return;
    }
    const std::vector<engine::ChildProcess::Line> lines = m_child.readLines();
    if (!lines.empty()) m_lastHeard = std::chrono::steady_clock::now();
    for (const engine::ChildProcess::Line& line : lines) {
        if (line.tooLong) {
            fail("the bot sent a line too long to be its progress");
            break;
        }
        readLine(line.text);
        // Lines later in the same batch must not touch a decided race.
        if (state() == State::Failed || state() == State::Finished) break;
    }
    if (state() == State::Failed || state() == State::Finished) {
        m_child.stop();
        return;
    }
    // Checked only after the batch is read, so a child that writes its last lines and exits is
    // judged by them first.
    if (m_child.finished()) {
        endOfOutput(m_child.how());
        return;
    }
    if (std::chrono::steady_clock::now() - m_lastHeard > std::chrono::seconds(m_options.silentSeconds)) {
        fail("the bot said nothing for " + std::to_string(m_options.silentSeconds) + " s");
        m_child.stop();
    }
}

void RaceRunner::stop() { m_child.stop(); }

RaceRival::Maker RaceRunner::maker(const std::string& program, const std::string& dataDir) {
    return [program, dataDir](const Request& request) -> std::unique_ptr<RaceRival> {
        Options options;
        options.program = program;
        options.dataDir = dataDir;
        auto runner = std::make_unique<RaceRunner>(request, options);
        // The result can be ignored because the failure is kept in the runner, which is returned
        // either way.
        runner->start(); // a runner that could not start is a failed race: it says why
        return runner;
    };
}
