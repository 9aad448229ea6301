// Registration of every game behaviour with the engine, once per process.
#pragma once

namespace vox {
class Engine;
struct Options;
}

namespace game {

void registerGameTypes();
// Game-side services and modules for a new engine (stores, platform services).
void startGame(vox::Engine& engine, const vox::Options& options);

}  // namespace game
