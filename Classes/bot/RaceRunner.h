#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ChildProcess.h"
#include "play/RaceRival.h"

/// The bot of a race on the desktop: a child process of the game's own program plays the level
/// headless on the race's seed and writes its lines (RaceRival), which poll() reads once a frame
/// without waiting:
///
///     quorbel --headless --autoplay --level N | --play-file FILE --bot expert|casual
///             --race-seed S --savedir T [--datadir D]
///
/// T is a fresh store of the race's own, removed with the runner. The child plays as fast as it
/// can; the counter shows it at the player's pace (RaceRival::standingAt). A child that cannot
/// start, dies, stays silent for `silentSeconds` while it should be playing, or writes nonsense
/// ends the race plainly (RaceRival::fail) and is stopped; the destructor stops and reaps it.
class RaceRunner : public RaceRival {
public:
    struct Options {
        std::string program;  ///< the game's executable
        std::string dataDir;  ///< passed on as --datadir when not empty
        int silentSeconds = 60; ///< longest wall-clock time without a line before the bot counts as lost
        /// Only for tests: the argument vector to run instead of the game's (argv[0] a path).
        std::vector<std::string> argvOverride;
    };

    RaceRunner(const Request& request, Options options);
    ~RaceRunner() override;

    /// Starts the child; false (the race failed, failure() says why) when it cannot.
    bool start();
    void poll() override;
    void stop() override;

    /// The child's argument vector for a request (the program first).
    static std::vector<std::string> childArguments(const Request& request, const Options& options,
                                                   const std::string& store);
    /// The maker the game registers (RaceRival::setMaker): a started runner of `program`.
    static RaceRival::Maker maker(const std::string& program, const std::string& dataDir);

private:
    Options m_options;
    engine::ChildProcess m_child;
    std::string m_store;
    std::chrono::steady_clock::time_point m_lastHeard;
};
