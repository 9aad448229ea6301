// Marks a claim control of the pass track; it has no behaviour of its own.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ClaimButton : public vox::Behaviour {};

}  // namespace game
