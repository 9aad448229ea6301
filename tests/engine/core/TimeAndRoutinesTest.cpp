// Time scale, fixed steps, routines and delayed calls.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestHarness.h"

using namespace vox;
using voxtest::journal;
using voxtest::Recorder;

namespace {

struct TimeTest : ::testing::Test {
    vox::testing::Harness h{voxtest::testContent()};
    Recorder* rec = nullptr;
    void SetUp() override {
        journal().clear();
        rec = h.world().create("R")->add<Recorder>();
        rec->label = "r";
        h.step();  // started
    }
};

struct ScaleCase {
    double scale;
    int fixedStepsPerGameSecond;  // fixed steps for one second of scaled game time
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << "scale " << c.scale;
}

class TimeScaleTest : public TimeTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTest, FixedStepsFollowScaledTimeAndFramesStillRun) {
    auto c = GetParam();
    h.time().timeScale = c.scale;
    int steps0 = rec->fixedSteps, frames0 = rec->frames;
    double game0 = h.time().time;
    rec->invoke("Ping", 0.5f);
    rec->startRoutine("Sleeper");
    h.step(120);  // two seconds of clock time
    EXPECT_EQ(rec->frames - frames0, 120);
    EXPECT_NEAR(h.time().time - game0, 2.0 * c.scale, 1e-9);
    if (c.scale == 0) {
        EXPECT_EQ(rec->fixedSteps, steps0);
        EXPECT_TRUE(voxtest::journalOf("ping").empty());  // delayed calls held
        EXPECT_TRUE(voxtest::journalOf("woke").empty());  // scaled waits held
    } else {
        EXPECT_NEAR(double(rec->fixedSteps - steps0) / (2.0 * c.scale), c.fixedStepsPerGameSecond,
                    0.6);
        EXPECT_EQ(voxtest::journalOf("ping").size(), 1u);
        EXPECT_EQ(voxtest::journalOf("woke").size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{0, 0}, ScaleCase{1, 50}, ScaleCase{1.5, 50}),
                         [](const auto& info) {
                             return voxtest::caseName(
                                 "scale " + std::to_string(info.param.scale).substr(0, 3));
                         });

TEST_F(TimeTest, ScaleAboveOneRunsMoreStepsPerFrame) {
    h.time().timeScale = 1.5;
    int steps0 = rec->fixedSteps;
    h.step(60);
    EXPECT_EQ(rec->fixedSteps - steps0, 75);  // 1.5 s of game time in 0.02 s steps
}

// The early phase of a frame sees this frame's input and comes before anything that acts on it:
// after the modules' input step and the starts, before the fixed steps and the per-frame calls,
// at time scale 0 too; a held frame runs no behaviour at all.
TEST(FramePhases, TheEarlyFrameComesAfterTheInputAndBeforeAnyStepOrFrame) {
    std::vector<std::string> order;
    struct Input : Module {
        std::vector<std::string>* order = nullptr;
        void frameBegin(Engine&) override { order->push_back("input"); }
    };
    struct Listener : Behaviour {
        std::vector<std::string>* order = nullptr;
        void onStart() override { order->push_back("start"); }
        void onEarlyFrame() override { order->push_back("early"); }
        void onFixedStep() override { order->push_back("fixed"); }
        void onFrame() override { order->push_back("frame"); }
    };
    vox::testing::Harness h{voxtest::testContent()};
    h.engine().addModule(std::make_unique<Input>())->order = &order;
    h.world().create("Ear")->add<Listener>()->order = &order;
    h.engine().frame(0.04);  // two fixed steps
    EXPECT_EQ(order,
              (std::vector<std::string>{"input", "start", "early", "fixed", "fixed", "frame"}));
    order.clear();
    h.time().timeScale = 0;
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "early", "frame"}));
    order.clear();
    h.engine().setHeld(true);
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"input"}));
}

// A window's frame clock jitters around the display's period. A step that divides the frame still
// comes once a frame, and the long run keeps the exact rate.
TEST(FramePhases, AJitteringFrameClockKeepsOneStepAFrame) {
    vox::testing::Harness h{voxtest::testContent()};
    Time& t = h.time();
    t.fixedDelta = 1.0 / 60;
    t.stepSlack = Time::kWindowStepSlack;
    // Frame k starts up to 3 ms off k / 60 s.
    const double jitter[] = {0.0012, -0.0021, 0.0030, -0.0009, -0.0030, 0.0018};
    double last = 0;
    int steps = 0;
    for (int i = 0; i < 600; ++i) {
        const double start = double(i + 1) / 60 + jitter[i % 6];
        h.engine().frame(start - last);
        last = start;
        EXPECT_EQ(t.fixedStepsThisFrame, 1) << "frame " << i;
        steps += t.fixedStepsThisFrame;
    }
    EXPECT_EQ(steps, 600);
}

TEST_F(TimeTest, DeactivationEndsRoutines) {
    rec->startRoutine("Ticker");
    EXPECT_EQ(voxtest::journalOf("tick").size(), 1u);  // runs at once to its first wait
    h.step(3);
    EXPECT_EQ(voxtest::journalOf("tick").size(), 4u);
    rec->object().setActive(false);
    rec->object().setActive(true);
    h.step(3);
    EXPECT_EQ(voxtest::journalOf("tick").size(), 4u);
    EXPECT_EQ(h.world().routineCount(), 0u);
}

TEST_F(TimeTest, RoutinesStopByName) {
    rec->startRoutine("Ticker");
    rec->startRoutine("Sleeper");
    rec->stopRoutine("Ticker");
    h.stepSeconds(1.1);
    EXPECT_EQ(voxtest::journalOf("tick").size(), 1u);
    EXPECT_EQ(voxtest::journalOf("woke").size(), 1u);
    rec->startRoutine("Ticker");
    rec->stopAllRoutines();
    h.step(2);
    EXPECT_EQ(voxtest::journalOf("tick").size(), 2u);
}

TEST_F(TimeTest, DelayedCallToADestroyedObjectNeverRuns) {
    rec->invoke("Ping", 0.2f);
    h.world().destroy(&rec->object());
    h.stepSeconds(0.5);
    EXPECT_TRUE(voxtest::journalOf("ping").empty());
}

TEST_F(TimeTest, DelayedCallsRunInDueOrderAndCanBeCancelled) {
    // Asked for out of order, and all due within one long frame: they run by due time, and
    // two due at the same moment in the order they were asked for.
    Recorder* late = h.world().create("Late")->add<Recorder>();
    Recorder* early = h.world().create("Early")->add<Recorder>();
    Recorder* middle = h.world().create("Middle")->add<Recorder>();
    Recorder* alsoMiddle = h.world().create("AlsoMiddle")->add<Recorder>();
    late->label = "late", early->label = "early", middle->label = "middle";
    alsoMiddle->label = "alsoMiddle";
    h.step();
    journal().clear();
    late->invoke("Ping", 0.3f);
    early->invoke("Ping", 0.1f);
    middle->invoke("Ping", 0.2f);
    alsoMiddle->invoke("Ping", 0.2f);
    h.engine().frame(1.0 / 3);
    EXPECT_EQ(
        voxtest::journalOf("ping"),
        (std::vector<std::string>{"early:ping", "middle:ping", "alsoMiddle:ping", "late:ping"}));

    rec->invoke("Ping", 0.3f);
    h.world().invoke(*rec, "SetCount", 0.1f, OpArg::ofInt(7));
    EXPECT_TRUE(rec->isInvoking("Ping"));
    h.stepSeconds(0.2);
    EXPECT_EQ(rec->count, 7);
    EXPECT_EQ(voxtest::journalOf("ping").size(), 4u);
    rec->cancelInvoke("Ping");
    EXPECT_FALSE(rec->isInvoking("Ping"));
    h.stepSeconds(0.5);
    EXPECT_EQ(voxtest::journalOf("ping").size(), 4u) << "a cancelled call never runs";
}

TEST(OperationsTest, CallsByNameWithArgumentsAndFamilies) {
    struct Panel : Behaviour {
        std::vector<int> picked;
        std::string name;
        void Select(int n) { picked.push_back(n); }
        void Rename(const std::string& s) { name = s; }
    };
    TypeRegistry::instance()
        .add<Panel>("TestPanel")
        .family("Select{}Skin", 1, 21, &Panel::Select)
        .op("Rename", &Panel::Rename);
    vox::testing::Harness h{voxtest::testContent()};
    auto* p = h.world().create("P")->add<Panel>();
    EXPECT_TRUE(callOperation(*p, "Select1Skin"));
    EXPECT_TRUE(callOperation(*p, "Select21Skin"));
    EXPECT_FALSE(callOperation(*p, "Select22Skin"));
    EXPECT_TRUE(callOperationOn(p->object(), "Rename", OpArg::ofString("Крумпо")));
    EXPECT_FALSE(callOperation(*p, "Rename", OpArg::ofInt(3)));
    EXPECT_EQ(p->picked, (std::vector<int>{1, 21}));
    EXPECT_EQ(p->name, "Крумпо");
}

TEST(RandomTest, IntegerRangesExcludeTheTopFloatRangesIncludeBoth) {
    Random r(7);
    bool sawLow = false, sawTop = false;
    for (int i = 0; i < 5000; ++i) {
        int v = r.range(5, 12);
        ASSERT_GE(v, 5);
        ASSERT_LT(v, 12);
        sawLow |= v == 5;
        sawTop |= v == 11;
        float f = r.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawTop);
    EXPECT_EQ(r.range(3, 3), 3);
    Random a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

}  // namespace
