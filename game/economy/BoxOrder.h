// Boxes bought and not opened yet. The purchase counts the box under its key in the same store
// transaction that takes the price, and the reward that comes out of it takes it off in the
// same transaction that pays the reward: a box bought just before the game is killed is still
// there, unopened, at the next start, and a box never pays twice.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/store/ProgressStore.h"

namespace game::boxes {

constexpr std::string_view kSmall = "UnopenedBox1";
constexpr std::string_view kBig = "UnopenedBox2";

// How many boxes wait under `key`.
inline int32_t waiting(const vox::ProgressStore& store, std::string_view key) {
    return key.empty() ? 0 : store.readInt(key, 0);
}

}  // namespace game::boxes
