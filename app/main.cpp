// The voxarcade executable.
#include "engine/app/App.h"
#include "game/GameTypes.h"
#include "game/shell/SaveDump.h"

// Fills the hooks with the game's functions, then hands over to runApp, whose result becomes the
// exit code.
int main(int argc, char** argv) {
    vox::AppHooks hooks;
    hooks.registerTypes = game::registerGameTypes;
    hooks.afterStart = game::startGame;
    hooks.beforeScene = game::dumpSaveIfAsked;
    return vox::runApp(argc, argv, hooks);
}
