// The player's footballer: running by the step-scaled speed, jumping only from the ground and
// only in play, kicking whenever the ball is in the kick zone, a held move through a goal, the
// tears while crying, and the keys that drive it on a desktop.
#include "game/modes/football/Character2DController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputModule.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Content.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/InputDriver.h"
#include "game/modes/football/FootballControls.h"
#include "tests/game/modes/football/FootballRig.h"

using namespace vox;
using footballtest::FootballRig;
using game::Character2DController;

namespace {

// The harness is declared before the rig and so is destroyed after it, which the rig's reference
// to it needs.
struct FootballerTest : ::testing::Test {
    vox::testing::Harness h;
    std::unique_ptr<FootballRig> rig;
    Character2DController* c = nullptr;
    Object* tears = nullptr;

    // Turns the rig's floating player into a working footballer and waits until he stands. An
    // ASSERT in here leaves only this function, so the test itself would carry on after a failure.
    void start(float matchTime = 90) {
        rig = std::make_unique<FootballRig>(h, matchTime);
        World& w = h.world();
        Object* ground = w.create("Ground");
        // The same layer goes into ground_layers below; a ground on another layer would not count
        // for the ground check.
        ground->setLayer(h.engine().content().layerIndex("Ground"));
        // With box sizes taken as full width and height, the top of the ground is at -4.3 + 0.9 =
        // -3.4, which is also the bottom of the player's box at -2.9 - 0.5. He starts practically
        // standing.
        ground->setPosition({0, -4.3f, 0});
        ground->add<Collider>()->setBox({20, 1.8f});

        Object* p = rig->player;
        // The rig switched gravity off. It is needed here for landing after a jump and for
        // Grounded to become true again.
        p->get<Body>()->setGravityScale(1);
        // Keeps him upright, so the ground check stays below him and the kick zone stays at his
        // left.
        p->get<Body>()->setFixedRotation(true);
        p->get<Collider>()->setMaterial(0, 0);  // slides, as the shipped footballer does
        Object* feet = w.create("GroundCheck", p);
        feet->setLocalPosition({0, -0.5f, 0});
        Object* zone = w.create("KickZone", p);
        zone->setLocalPosition({-0.4f, -0.1f, 0});
        Collider* z = zone->add<Collider>();
        z->setCircle(0.9f);
        // A trigger reports the ball without pushing it, so the ball can enter the zone and reach
        // the boot.
        z->setTrigger(true);
        tears = w.create("Tears", p);
        tears->setActive(false);

        c = p->add<Character2DController>();
        // Large because it is multiplied by the step: 1 × 0.02 × 500 gives a running speed of 10.
        c->_velocity = 500;
        c->_jumpForce = 7;
        c->checkGround = feet->handle();
        c->ground_layers = LayerSet::ofLayer(ground->layer());
        c->cryObjs = {tears->handle()};
        rig->gc->playerController = c;
        // Far from the kick zone, which is around x = 4.1, so no test starts with a ball he can
        // kick.
        rig->ball->setPosition({-6, 2, 0});
        h.step();
        ASSERT_TRUE(h.stepUntil([&] { return c->Grounded(); }, 1.0));
    }
    Body& body() { return *rig->player->get<Body>(); }
    Body& ball() { return *rig->ball->get<Body>(); }
    // The ball at rest in front of the footballer's feet, inside the kick zone.
    void ballAtTheFeet() {
        // The zone's centre is at (-0.4, -0.1) from the player and the ball goes to (-0.6, -0.2),
        // about 0.22 away and well inside the radius of 0.9.
        ball().teleport(rig->player->position().xy() + Vec2{-0.6f, -0.2f});
        ball().setVelocity({0, 0});
        // The zone learns of the ball through the physics step, so a few steps must pass before
        // CanShoot is true.
        h.step(3);
        ASSERT_TRUE(c->CanShoot());
    }
};

TEST_F(FootballerTest, RunsAtDirectionTimesStepTimesVelocity) {
    start();
    c->Move(1);
    h.step(3);
    EXPECT_NEAR(body().velocity().x, 10, 1e-3);  // 1 × 0.02 × 500
    // The direction is a factor and is not cut to one: -2 gives twice the speed, -20.
    c->Move(-2);
    h.step(3);
    EXPECT_NEAR(body().velocity().x, -20, 1e-3);
    c->StopMove();
    h.step(3);
    EXPECT_NEAR(body().velocity().x, 0, 1e-3);
}

TEST_F(FootballerTest, AJumpLeavesOnlyTheGroundInPlayButAlwaysSounds) {
    struct Case {
        const char* when;
        bool lifts;
    };
    for (const Case& k : {Case{"grounded", true}, Case{"in the air", false},
                          Case{"goal pause", false}, Case{"after the end", false}}) {
        SCOPED_TRACE(k.when);
        // The rig goes first because its pointers lead into the world that the restart replaces.
        rig.reset();
        h.restart();
        // Two seconds of match are enough for the first three cases and let the last one reach the
        // end quickly.
        start(2);
        std::string when = k.when;
        if (when == "in the air") {
            c->Jump();
            // Twelve steps of 0.02 are 0.24 seconds, time enough to leave the ground but not to
            // land again.
            h.step(12);
            ASSERT_FALSE(c->Grounded());
        } else if (when == "goal pause") {
            // The jump follows at once, well inside the two-second pause.
            rig->gc->ScoredAgainst(true);
        } else if (when == "after the end") {
            ASSERT_TRUE(h.stepUntil([&] { return rig->gc->EndMatch(); }, 3));
        }
        rig->silenceAll();
        float before = body().velocity().y;
        c->Jump();
        // Exact comparison works because the jump sets the speed to the jump force directly and no
        // step has yet let gravity change it.
        EXPECT_EQ(body().velocity().y == 7.0f, k.lifts);
        if (!k.lifts) {
            EXPECT_FLOAT_EQ(body().velocity().y, before);
        }
        // Checked in all four cases: a refused jump still sounds.
        EXPECT_TRUE(rig->sounds->jump->playing());
    }
}

TEST_F(FootballerTest, EveryKickWhileTheBallStaysInTheZoneKicksItLeftAndUp) {
    start();
    ball().teleport({0, 4});  // far away: a kick only sounds
    h.step(2);
    rig->silenceAll();
    c->Shoot();
    h.step(2);
    EXPECT_NEAR(ball().velocity().x, 0, 1e-3);
    EXPECT_TRUE(rig->sounds->ballKick->playing());

    ballAtTheFeet();
    ball().setGravityScale(0);
    for (int kick = 1; kick <= 3; ++kick) {
        SCOPED_TRACE(kick);
        // The speed before the kick is subtracted, so the check measures the kick alone and not
        // what contact with the player left behind.
        Vec2 v = ball().velocity();
        c->Shoot();
        h.step(1);
        // (−500, 300) over one step on a ball of mass 1.
        EXPECT_NEAR(ball().velocity().x - v.x, -10, 0.05);
        EXPECT_NEAR(ball().velocity().y - v.y, 6, 0.05);
        // The animator may not have taken up the trigger yet after one step, so a trigger still
        // waiting counts as well.
        EXPECT_TRUE(c->Anim()->showing("Shoot") || c->Anim()->triggerSet("Shoot"));
        // Held in the zone, as a ball pressed against the boot would be.
        ball().teleport(rig->player->position().xy() + Vec2{-0.6f, -0.2f});
        ball().setVelocity({0, 0});
        h.step(1);
        // The next kick needs the ball in the zone; without this check a lost ball would look like
        // a kick without force.
        ASSERT_TRUE(c->CanShoot());
    }
    // Out of the zone, no more kicks.
    ball().teleport({-6, 3});
    h.step(2);
    EXPECT_FALSE(c->CanShoot());
}

TEST_F(FootballerTest, AMoveHeldThroughAGoalKeepsGoingAndStopMoveWorksAfterTheEnd) {
    start(4);
    c->Move(-1);
    rig->gc->ScoredAgainst(false);
    // The refusal keeps the earlier direction and does not stop him, so the axis is still -1 and
    // the speed 1 × 0.02 × 500 to the left.
    c->Move(1);  // refused during the goal pause
    // Thirty steps are 0.6 seconds, so the checks still fall inside the goal pause.
    h.step(30);
    EXPECT_FLOAT_EQ(c->HorizontalAxis(), -1);
    EXPECT_NEAR(body().velocity().x, -10, 1e-3);
    ASSERT_TRUE(h.stepUntil([&] { return rig->gc->EndMatch(); }, 5));
    c->Move(1);
    EXPECT_FLOAT_EQ(c->HorizontalAxis(), -1);
    // Stopping must work after the end although moving does not; otherwise a footballer caught
    // mid-run would go on running.
    c->StopMove();
    h.step(2);
    EXPECT_NEAR(body().velocity().x, 0, 1e-3);
}

TEST_F(FootballerTest, TearsComeWithTheCryingAndStopCryTakesThemAway) {
    start();
    rig->gc->ScoredAgainst(false);
    // The tears follow the crying in a frame update, so they need a step to appear.
    h.step();
    EXPECT_TRUE(tears->activeSelf());
    h.stepSeconds(2.1);  // the kick-off ends the crying
    EXPECT_FALSE(tears->activeSelf());
    rig->gc->Surrender();
    h.step();
    EXPECT_TRUE(tears->activeSelf());
    rig->gc->RestartMatch();
    // Here no step is run: the restart hides the tears itself. The step after it shows that the
    // update does not bring them back.
    EXPECT_FALSE(tears->activeSelf());
    h.step();
    EXPECT_FALSE(tears->activeSelf());
}

TEST_F(FootballerTest, KeysDriveTheSameMovesAsTheButtons) {
    start();
    Object* panel = h.world().create("Controls");
    auto* keys = panel->add<game::FootballControls>();
    keys->target = c;
    Object* overlay = h.world().create("Overlay");
    overlay->setActive(false);
    // The overlay is listed while hidden and so blocks nothing until it is switched on near the
    // end.
    keys->blockers = {overlay->handle()};
    InputModule& input = *h.engine().module<InputModule>();

    input.inject(InputEvent::keyEvent(InputEvent::Type::KeyDown, Key::A));
    h.step(3);
    EXPECT_FLOAT_EQ(c->HorizontalAxis(), -1);
    input.inject(InputEvent::keyEvent(InputEvent::Type::KeyUp, Key::A));
    h.step();
    EXPECT_FLOAT_EQ(c->HorizontalAxis(), 0);
    input.inject(InputEvent::keyEvent(InputEvent::Type::KeyDown, Key::Right));
    h.step();
    EXPECT_FLOAT_EQ(c->HorizontalAxis(), 1);
    // Hiding the controls (the end of the match) lets go of a held key.
    panel->setActive(false);
    // No step lies between hiding and checking, so the release happens as the panel is hidden and
    // not in a later frame.
    EXPECT_FLOAT_EQ(c->HorizontalAxis(), 0);
    panel->setActive(true);
    // The key is still down for the input module, so it is released here to keep it from moving
    // him in the checks that follow.
    input.inject(InputEvent::keyEvent(InputEvent::Type::KeyUp, Key::Right));
    h.step(2);

    rig->silenceAll();
    vox::testing::pressKey(h, Key::Space);
    // Looser than in the jump test, because pressing a key runs frames in which gravity already
    // slows him.
    EXPECT_NEAR(body().velocity().y, 7, 0.2);
    EXPECT_TRUE(rig->sounds->jump->playing());
    // He has to land first, since the ball is placed relative to where he stands.
    h.stepUntil([&] { return c->Grounded(); }, 2);
    ballAtTheFeet();
    rig->silenceAll();
    vox::testing::pressKey(h, Key::S);
    EXPECT_TRUE(rig->sounds->ballKick->playing());

    // A screen over the match takes the keys away.
    overlay->setActive(true);
    rig->silenceAll();
    vox::testing::pressKey(h, Key::W);
    // One key for a press and one for a held move: neither may get through while the overlay is
    // shown.
    input.inject(InputEvent::keyEvent(InputEvent::Type::KeyDown, Key::Left));
    h.step(2);
    EXPECT_FALSE(rig->sounds->jump->playing());
    EXPECT_FLOAT_EQ(c->HorizontalAxis(), 0);
}

}  // namespace
