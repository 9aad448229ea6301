// A simple scripted attacker for the football scene, used by the scene tests and the frame
// benchmark: it runs at the ball from the side of the computer's goal, kicks whenever it can,
// jumps for a ball overhead and over a ball on the wrong side. A seed gives it a reaction time
// and an aim of its own, so matches differ.
#pragma once

#include <cmath>
#include <random>

#include "engine/core/Object.h"
#include "engine/testing/Harness.h"
#include "game/modes/football/Character2DController.h"

namespace voxtest {

class FootballAttacker {
  public:
    explicit FootballAttacker(uint64_t seed = 1) : rng_(uint32_t(seed)) { aim_ = aim(); }

    // One frame of decisions, before the frame runs.
    void play(vox::testing::Harness& h) {
        vox::Object* player = h.find("Player");
        vox::Object* ball = h.find("Ball");
        if (!player || !ball) return;
        auto* c = player->get<game::Character2DController>();
        if (!c) return;
        if (wait_ > 0) {
            --wait_;
            return;
        }
        float px = player->position().x, py = player->position().y;
        float bx = ball->position().x, by = ball->position().y;
        float target = bx + aim_;
        if (px > target + 0.2f)
            c->Move(-1);
        else if (px < target - 0.2f)
            c->Move(1);
        else
            c->StopMove();
        if (c->CanShoot()) {
            c->Shoot();
            wait_ = std::uniform_int_distribution<int>(0, 12)(rng_);
            aim_ = aim();
        }
        bool overhead = by > py + 1.6f && std::fabs(bx - px) < 1.2f;
        bool wrongSide = bx > px && bx - px < 1.4f && by < py + 1.0f;
        if (overhead || wrongSide) c->Jump();
    }

  private:
    float aim() { return std::uniform_real_distribution<float>(0.3f, 1.0f)(rng_); }
    std::mt19937 rng_;
    float aim_ = 0.6f;
    int wait_ = 0;
};

}  // namespace voxtest
