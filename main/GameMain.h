#pragma once
#include <memory>

#include "engine/platform/Application.h"

namespace engine {
class CommandLine;
class HeadlessLoop;
} // namespace engine

/// The game's flags (--level N, and the bot's --autoplay, --levels A-B, --revive).
void registerGameFlags(engine::CommandLine& commandLine);
/// The game's start-up handler, opening a level directly when --level N is given.
std::unique_ptr<engine::Application> createGameApplication(const engine::CommandLine& commandLine);
/// Headless only: lets the bot drive the loop when --autoplay is given. Returns false (with a
/// message printed) when the bot's flags are malformed.
bool configureGameHeadless(engine::HeadlessLoop& loop, const engine::CommandLine& commandLine);
