// The shipped "Skate" scene, driven through the harness the way a player plays it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "game/modes/skate/GroundMove.h"
#include "game/modes/skate/Player.h"
#include "game/shell/TextPrefs.h"

namespace skatetest {

struct SkateScene : ::testing::Test {
    vox::testing::Harness h;

    // Enters the scene and runs its first frame, in which the run starts.
    void enter() {
        ASSERT_FALSE(h.loadScene("Skate")) << "the Skate scene did not load";
        h.step();
    }
    vox::Object* skater() { return h.find("Skater"); }
    game::Player& player() { return *skater()->get<game::Player>(); }
    vox::Body& body() { return *skater()->get<vox::Body>(); }
    std::string scoreText() { return h.find("ScoreText")->get<vox::Text>()->text(); }
    std::string bestText() { return h.find("BestText")->get<vox::Text>()->text(); }

    // The preference file as a player's earlier runs left it (before the scene reads it).
    std::string prefsPath() const { return h.dataDir() + "/" + game::TextPrefs::kFileName; }
    void writePrefs(const std::string& line) const { std::ofstream(prefsPath()) << line; }
    std::string readPrefs() const {
        std::ifstream in(prefsPath());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The obstacles on the course now.
    std::vector<vox::Object*> obstacles() {
        std::vector<vox::Object*> out;
        for (vox::Object* o : h.world().objects())
            if (o->activeInHierarchy() && o->tag().find("Enemy") != std::string::npos)
                out.push_back(o);
        return out;
    }
    // A course with nothing to jump over, now and from here on.
    void clearCourse() {
        for (vox::Object* o : obstacles()) o->setActive(false);
        player().grounds = {vox::TemplateRef{"SkateTileFlat"}};
    }
    // The tiles' places, left to right.
    std::vector<float> tileXs() {
        std::vector<float> xs;
        for (game::GroundMove* g : h.world().findComponents<game::GroundMove>())
            if (!g->object().destroying()) xs.push_back(g->object().position().x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    // Steps until the skater stands on the road, ready to jump.
    void waitOnGround() {
        ASSERT_TRUE(h.stepUntil([&] { return player().canJump; }, 3.0));
        h.step(5);
    }
};

}  // namespace skatetest
