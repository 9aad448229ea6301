// One line of a leaderboard as a query returns it.
#pragma once

#include <cstdint>
#include <string>

namespace vox {

struct LeaderboardEntry {
    int rank = 0;  // 1 for the best score
    std::string player;
    int64_t score = 0;
};

}  // namespace vox
