// The leaderboard and achievements buttons.
#include "game/services/LeaderBoardButtons.h"

#include "engine/core/Log.h"
#include "game/services/LeaderBoard.h"

namespace game {

namespace {
// Forwards menu button presses to the shared LeaderBoard, looked up at each press and not stored,
// so the buttons hold no link to a particular copy. With no board, a press logs a warning and does
// nothing else.
LeaderBoard* leaderBoard() {
    LeaderBoard* board = LeaderBoard::mInstance.get();
    if (!board) vox::log::warning("LeaderBoardButtons: there is no LeaderBoard in the game");
    return board;
}
}  // namespace

void LeaderBoardButtons::ShowLeaderUI() {
    if (LeaderBoard* board = leaderBoard()) board->ShowLeaderUI();
}

void LeaderBoardButtons::ShowAchievement() {
    if (LeaderBoard* board = leaderBoard()) board->ShowAchievement();
}

void LeaderBoardButtons::ViewQuests() {
    if (LeaderBoard* board = leaderBoard()) board->ViewQuests();
}

}  // namespace game
