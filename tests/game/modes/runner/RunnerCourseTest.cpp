// The runner's course in the shipped scene: every gap needs a jump, the pieces left behind come
// round again instead of piling up, and the course suits the slider it is laid out for.
#include "game/modes/runner/RunnerCourse.h"

#include <gtest/gtest.h>

#include <numbers>

#include "engine/physics/Body.h"
#include "engine/testing/Harness.h"
#include "engine/testing/MicrophoneRig.h"
#include "engine/ui/Slider.h"
#include "game/modes/runner/SoundSC.h"
#include "tests/support/OfferSeen.h"

using namespace vox;
using game::RunnerCourse;
using game::SoundSC;

namespace {

struct CourseFixture : ::testing::Test {
    vox::testing::Harness h;
    vox::testing::MicrophoneRig mics{h};
    SyntheticMicrophone* mic = nullptr;

    void SetUp() override {
        mic = &mics.add("Test mic");
        voxtest::offerSeen(h.engine());
        ASSERT_FALSE(h.loadScene("GameScene"));
        h.step();
    }
    Object* player() { return h.find("PlayerSprite"); }
    SoundSC& runner() { return *player()->get<SoundSC>(); }
    RunnerCourse& course() { return *h.component<RunnerCourse>("Course"); }
    void voice(float loudness) { mic->sine(loudness / 100 * std::numbers::pi_v<float> / 2, 220); }
    // Puts the runner down at rest on a piece, `before` units short of its far edge.
    void standBefore(const RunnerCourse::Piece& p, float before) {
        Body* b = player()->get<Body>();
        b->setVelocity({0, 0});
        b->teleport({p.right - before, p.top + 0.5f});
    }
};

// Running on without a jump, the runner drops into every gap: none is narrow enough, or the
// next piece low enough, to be crossed by running. Checked over the easy start and the hard end
// (each time just before the runner would drop below the fall height).
TEST_F(CourseFixture, EveryGapNeedsAJump) {
    const SoundSC::Thresholds t = runner().thresholds();
    voice((t.walk + t.jump) / 2);
    Body* b = player()->get<Body>();
    float from = player()->position().x;
    for (int gap = 0; gap < 40; ++gap) {
        // Somewhere along the course, held in the air, so that the course is laid out there.
        b->setKinematic(true);
        b->teleport({from, 2});
        h.step();
        const auto& pieces = course().pieces();
        size_t i = 0;
        while (i + 1 < pieces.size() && pieces[i].right < from + 3) ++i;
        ASSERT_LT(i + 1, pieces.size());
        const RunnerCourse::Piece here = pieces[i], next = pieces[i + 1];
        b->setKinematic(false);
        standBefore(here, 1.5f);
        h.stepSeconds(0.7);
        EXPECT_LT(player()->position().y, next.top + 0.3f)
            << "ran across the gap from " << here.right << " to " << next.left;
        EXPECT_FALSE(runner().fallen());
        from = next.right + 20;
    }
    EXPECT_GT(from, 800) << "into the hard part of the course";
}

// However long the run, the course keeps about the same number of pieces.
TEST_F(CourseFixture, PiecesLeftBehindComeRoundAgain) {
    const size_t objects = h.world().objectCount();
    Body* b = player()->get<Body>();
    b->setKinematic(true);
    for (int i = 0; i < 300; ++i) {
        b->teleport({player()->position().x + 5, 0});
        h.step();
    }
    EXPECT_GT(course().end(), 1500);
    EXPECT_LT(h.world().objectCount(), objects + 30);
    EXPECT_LT(course().pieces().size(), 12u);
}

// Laid out far ahead, every gap lies within what its step allows: at least what a run without a
// jump would cross (wider on a step down, where the runner falls further before it meets the
// piece) and at most what the quietest jump makes. Checked as shipped, and with the designer's
// gaps set narrower than any run needs, where the step alone decides each gap.
TEST_F(CourseFixture, EveryGapSuitsItsStep) {
    Body* b = player()->get<Body>();
    b->setKinematic(true);
    const RunnerCourse::Runner r = course().runnerNow();
    for (bool narrow : {false, true}) {
        SCOPED_TRACE(narrow ? "narrow gaps" : "as shipped");
        if (narrow) course().gapEasy = course().gapHard = {0.6f, 0.7f};
        int downhill = 0;
        float widest = 0;
        for (int i = 0; i < 100; ++i) {
            b->teleport({player()->position().x + 8, 2});
            h.step();
            const auto& pieces = course().pieces();
            for (size_t k = 0; k + 1 < pieces.size(); ++k) {
                const RunnerCourse::Piece &from = pieces[k], &to = pieces[k + 1];
                const float drop = from.top - to.top, gap = to.left - from.right;
                const RunnerCourse::GapLimits limits =
                    RunnerCourse::gapLimits(drop, r, course().runMargin, course().timingWindow);
                ASSERT_GE(gap, limits.least - 1e-3f) << "a run crosses it, at " << from.right;
                ASSERT_LE(gap, limits.most + 1e-3f) << "no quiet jump makes it, at " << from.right;
                if (drop > 0.3f) ++downhill, widest = std::max(widest, gap);
            }
        }
        EXPECT_GT(downhill, 20);
        if (narrow) {
            const float level = RunnerCourse::gapLimits(0, r, course().runMargin, 1).least;
            EXPECT_GT(widest, level + 0.1f) << "a step down needs a wider gap than a level one";
        }
    }
}

TEST(RunnerCourseLimits, TheQuietestJumpAndARunWithoutOneBoundEveryGap) {
    const RunnerCourse::Runner r{5, 12.5f / 3, 9.81f, 0.46f};
    // Level: a run without a jump reaches about 2 units; the quietest jump about 4.25.
    const RunnerCourse::GapLimits level = RunnerCourse::gapLimits(0, r, 0.3f, 1);
    EXPECT_NEAR(level.least, 0.46f + 5 * std::sqrt(2 * 0.46f / 9.81f) + 0.3f, 1e-4);
    EXPECT_NEAR(level.most, 5 * 2 * (12.5f / 3) / 9.81f - 1, 1e-4);
    // A lower piece needs a wider gap and allows one; a higher one the other way round.
    const RunnerCourse::GapLimits down = RunnerCourse::gapLimits(0.6f, r, 0.3f, 1);
    const RunnerCourse::GapLimits up = RunnerCourse::gapLimits(-0.4f, r, 0.3f, 1);
    EXPECT_GT(down.least, level.least);
    EXPECT_GT(down.most, level.most);
    EXPECT_LT(up.least, level.least);
    EXPECT_LT(up.most, level.most);
    // A rise above the quietest jump's top leaves no gap to make.
    EXPECT_LT(RunnerCourse::gapLimits(-1.0f, r, 0.3f, 1).most, 0);
}

}  // namespace
