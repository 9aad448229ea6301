// The voice of a player watching the screen, for benchmarks that play a scene: a hum, and a short
// shout when the ground ahead ends or spikes come close (in the voice jump), or every second and
// a half elsewhere, so the course keeps moving, stages keep coming and runs end and start again.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/SyntheticMicrophone.h"
#include "engine/testing/Harness.h"
#include "game/modes/jump/VoiceJump.h"

namespace vox::bench {

inline float amplitudeFor(float db) {
    return 0.1f * std::pow(10.0f, db / 20) * std::numbers::sqrt2_v<float>;
}

struct PlayerVoice {
    SyntheticMicrophone& mic;
    double shoutUntil = -1;

    // Distance to the next edge or spike ahead in the voice jump; a large number elsewhere.
    static float dangerAhead(testing::Harness& h, bool& jumping) {
        Object* player = h.find("PlayerSprite");
        auto* jumper = player ? player->get<game::VoiceJump>() : nullptr;
        jumping = jumper != nullptr;
        if (!jumper || !jumper->isGrounded) return 1e9f;
        float x = player->position().x;
        float edge = 1e9f;
        if (Object* row = h.find("AllPlatforms"))
            for (const ObjectHandle& c : row->children())
                if (Object* p = c.get(); p && p->activeInHierarchy()) {
                    float half = p->lossyScale().x / 2, px = p->position().x;
                    if (x >= px - half - 0.3f && x <= px + half + 0.3f) edge = px + half;
                }
        if (Object* spikes = h.find("Spikes"))
            if (float s = spikes->position().x - 0.8f; s > x) edge = std::min(edge, s);
        return edge - x;
    }

    void listen(testing::Harness& h) {
        double t = h.time().time;
        bool jumping = false;
        float ahead = dangerAhead(h, jumping);
        bool due = jumping ? ahead < 0.8f : std::fmod(t, 1.5) < 1.0 / 60;
        if (due && t > shoutUntil + 0.3) shoutUntil = t + 0.2;
        mic.sine(amplitudeFor(t < shoutUntil ? 0.0f : -25.0f), t < shoutUntil ? 330.0f : 220.0f);
    }
};

}  // namespace vox::bench
