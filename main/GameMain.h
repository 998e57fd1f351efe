#pragma once
#include <memory>
#include <string>

#include "engine/platform/Application.h"

namespace engine {
class CommandLine;
class HeadlessLoop;
} // namespace engine

/// The game's flags (--level N, the bot's --autoplay, --levels A-B, --revive, and the balance
/// report's --seeds S1-S2, --jobs N).
void registerGameFlags(engine::CommandLine& commandLine);
/// Every numeric game flag in range, before anything starts (window, headless, bot and report
/// alike): --level N (1 to 2147483647), --edit N (0 to 2147483647) or a file. False with `error`
/// saying what is wrong.
bool checkGameFlags(const engine::CommandLine& commandLine, std::string& error);
/// After the engine's flags are applied (data and save folders), before anything starts:
/// --print-code prints a level's code; --play-code reads its code into a level file of the run's
/// own, played as --play-file plays one. True when the run ends here, with `exitCode` set (2 and
/// one line for a broken code or level).
bool runGameCommand(engine::CommandLine& commandLine, int& exitCode);
/// The game's start-up handler, opening a level directly when --level N is given.
std::unique_ptr<engine::Application> createGameApplication(const engine::CommandLine& commandLine);
/// Headless only: lets the bot drive the loop when --autoplay is given. Returns false (with a
/// message printed) when the bot's flags are malformed.
bool configureGameHeadless(engine::HeadlessLoop& loop, const engine::CommandLine& commandLine);
/// Before any game starts: with --autoplay --seeds, runs the balance report (which plays in child
/// processes) and sets the exit code. Returns false for every other run.
bool runGameReport(const engine::CommandLine& commandLine, int& exitCode);
