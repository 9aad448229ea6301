// Which subsystem modules an engine gets, for the game and for the test harness alike.
#pragma once

#include <string>

namespace vox {

class Engine;
struct Options;

// Registers the engine's own component types (bodies, sprites, widgets…) once per process.
void registerEngineTypes();
// Registers the command-line options of every subsystem.
void registerEngineOptions();
// Adds the physics, input, audio and rendering modules that fit these options. False (with an
// error line in the log) when an option's file or the content it needs is unusable.
bool installEngineModules(Engine& engine, const Options& options);
// What the game cannot start without and the engine lacks ("no progress store"), or empty when
// it has all of it: the progress store, the realtime service and the platform services. The
// game keeps nothing in a stand-in that would lose the player's progress.
std::string missingEssentials(const Engine& engine);

}  // namespace vox
