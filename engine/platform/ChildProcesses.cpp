/*
 * Keeps one process-wide answer that starts from a compile-time constant; setAvailable()
 * overwrites it for every later caller and restore() puts the constant back.
 */
#include "engine/platform/ChildProcesses.h"

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool PLATFORM_HAS_CHILDREN = false;
#else
constexpr bool PLATFORM_HAS_CHILDREN = true;
#endif

bool g_available = PLATFORM_HAS_CHILDREN;

} // namespace

bool ChildProcesses::available() { return g_available; }

void ChildProcesses::setAvailable(bool available) { g_available = available; }

void ChildProcesses::restore() { g_available = PLATFORM_HAS_CHILDREN; }

} // namespace engine
