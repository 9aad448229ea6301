// Which subsystem modules an engine gets, for the game and for the test harness alike.
#pragma once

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

}  // namespace vox
