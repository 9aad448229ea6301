// Lifecycle order, destroys, survivors and the two static-instance forms.
#include <gtest/gtest.h>

#include "engine/core/Instance.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/SceneManager.h"
#include "tests/support/TestHarness.h"

using namespace vox;
using voxtest::journal;
using voxtest::Recorder;

namespace {

// Walks objects and components through creation, start, deactivation, destruction and scene
// changes, and checks the order of the calls they get. Recorder components write entries such as
// "a:create" to a journal that outlives a single test, so SetUp() empties it first. setActive()
// takes effect at once, while starts, destroys and loads asked of the scene manager wait for
// h.step(). The small behaviours further down keep a static reference to one instance, which
// outlives the engine that filled it.
struct LifecycleTest : ::testing::Test {
    vox::testing::Harness h{voxtest::testContent()};
    void SetUp() override { journal().clear(); }
};

TEST_F(LifecycleTest, OrderAcrossTwoBehavioursAndATemplateCopy) {
    ASSERT_FALSE(h.loadScene("Pair"));
    // Every object exists before any onCreate; then creation order, start before the first frame.
    std::vector<std::string> expected = {"a:create", "a:enable", "b:create", "b:enable", "placed:create",
                                         "placed:enable"};
    EXPECT_EQ(journal(), expected);
    h.step();
    expected.insert(expected.end(), {"a:start", "b:start", "placed:start"});
    EXPECT_EQ(journal(), expected);

    // A copy made during play gets onCreate at once, its start on the next frame.
    Recorder* a = h.component<Recorder>("A");
    journal().clear();
    Object* copy = instantiate(h.world(), a->spawn, {3, 3, 0}, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"spawned:create", "spawned:enable"}));
    EXPECT_EQ(copy->position(), Vec3(3, 3, 0));
    EXPECT_EQ(copy->findChild("Eye")->position(), Vec3(3, 4, 0));
    h.step();
    EXPECT_EQ(journal().back(), "spawned:start");
    EXPECT_EQ(copy->get<Recorder>()->frames, 1);
}

TEST_F(LifecycleTest, ReferencesAndPlacementFromTheSceneFile) {
    ASSERT_FALSE(h.loadScene("Pair"));
    Object* a = h.find("A");
    Object* b = h.find("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->get<Recorder>()->partner.get(), b);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 2);
    EXPECT_EQ(a->position(), Vec3(1, 2, 0));
    // A template instance keeps the template's children, takes the scene's overrides.
    Object* placed = h.find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->get<Recorder>()->label, "placed");
    // A single Recorder means the scene's label changed the template's component instead of adding
    // a second one.
    EXPECT_EQ(placed->getAll<Recorder>().size(), 1u);
    EXPECT_EQ(placed->findChild("Eye")->position(), Vec3(4, 2, 0));
}

TEST_F(LifecycleTest, DestroyedObjectIsFoundThisFrameAndGoneTheNext) {
    ASSERT_FALSE(h.loadScene("Pair"));
    Object* b = h.find("B");
    // Handles are taken before the destroy because they can still be tested afterwards, while the
    // pointer b must not be followed once the step has run.
    ObjectHandle handle = b->handle();
    ObjectHandle child = b->findChild("BChild")->handle();
    h.world().destroy(b);
    EXPECT_EQ(h.find("B"), b);
    EXPECT_TRUE(handle);
    h.step();
    EXPECT_EQ(h.find("B"), nullptr);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(child);
    // A's partner was B, so this reference empties along with the object.
    EXPECT_FALSE(h.component<Recorder>("A")->partner);
    EXPECT_EQ(voxtest::journalOf("destroy"), std::vector<std::string>{"b:destroy"});
}

TEST_F(LifecycleTest, DestroyAfterADelayWaitsForScaledTime) {
    ASSERT_FALSE(h.loadScene("Pair"));
    h.world().destroy(h.find("B"), 0.5f);
    h.stepSeconds(0.45);
    EXPECT_NE(h.find("B"), nullptr);
    // 0.45 s was still short of the delay; 0.55 s in total is past it.
    h.stepSeconds(0.1);
    EXPECT_EQ(h.find("B"), nullptr);
}

TEST_F(LifecycleTest, DeactivationCallsOnDisableAndHidesFromFind) {
    ASSERT_FALSE(h.loadScene("Pair"));
    h.step();
    Object* b = h.find("B");
    b->setActive(false);
    EXPECT_EQ(journal().back(), "b:disable");
    EXPECT_EQ(h.find("B"), nullptr);
    EXPECT_EQ(h.findAny("B"), b);
    // The child was not switched off itself; it counts as inactive through its parent.
    EXPECT_FALSE(b->findChild("BChild")->activeInHierarchy());
    int frames = b->get<Recorder>()->frames;
    h.step(3);
    EXPECT_EQ(b->get<Recorder>()->frames, frames);
    b->setActive(true);
    EXPECT_EQ(journal().back(), "b:enable");
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlySurvivors) {
    ASSERT_FALSE(h.loadScene("Survivor"));
    h.step();
    ObjectHandle keeper = h.find("Keeper")->handle();
    ObjectHandle local = h.find("Local")->handle();
    // Unlike the harness's loadScene(), which returns an error and has loaded the scene on return,
    // this returns true when the request is accepted and leaves the load for later.
    ASSERT_TRUE(h.engine().scenes().load("Pair"));
    EXPECT_TRUE(local);  // the load happens at the end of the frame
    h.step();
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    EXPECT_NE(h.find("A"), nullptr);
    EXPECT_TRUE(h.logged("Loaded scene Pair"));
    // Entering the survivor's own scene again makes a second keeper beside the first.
    ASSERT_TRUE(h.engine().scenes().load("Survivor"));
    h.step();
    EXPECT_EQ(h.world().findAllWithTag("Untagged").size(), 3u);  // two keepers and the new Local
}

TEST_F(LifecycleTest, UnknownSceneIsReportedAndTheSceneStays) {
    ASSERT_FALSE(h.loadScene("Pair"));
    EXPECT_FALSE(h.engine().scenes().load("Nowhere"));
    EXPECT_TRUE(h.logged("scene not found", LogLevel::Error));
    // If the unknown name had been queued after all, this step would carry out the load.
    h.step();
    EXPECT_EQ(h.engine().scenes().activeName(), "Pair");
}

// Two instance forms, on small behaviours of their own.
struct Newest : Behaviour {
    static inline Ref<Newest> instance;
    void onCreate() override { takeInstance(instance, this); }
};
struct FirstRemovesComponent : Behaviour {
    static inline Ref<FirstRemovesComponent> instance;
    // onCreate() runs inside add(), so the first component added claims the reference and a later
    // one removes itself, leaving its object in place.
    void onCreate() override { keepFirstOrRemoveSelf(instance, this); }
};
struct FirstDestroysObject : Behaviour {
    static inline Ref<FirstDestroysObject> instance;
    void onCreate() override { keepFirstOrDestroyObject(instance, this); }
};

TEST_F(LifecycleTest, StaticInstanceForms) {
    World& w = h.world();
    Object* o1 = w.create("one");
    Object* o2 = w.create("two");
    auto* n1 = o1->add<Newest>();
    auto* n2 = o2->add<Newest>();
    EXPECT_EQ(Newest::instance.get(), n2);
    (void)n1;

    auto* r1 = o1->add<FirstRemovesComponent>();
    o2->add<FirstRemovesComponent>();
    EXPECT_EQ(FirstRemovesComponent::instance.get(), r1);
    h.step();
    EXPECT_EQ(o2->get<FirstRemovesComponent>(), nullptr);
    EXPECT_NE(o2->get<Newest>(), nullptr);  // only the component went

    Object* o3 = w.create("three");
    auto* d1 = o1->add<FirstDestroysObject>();
    o3->add<FirstDestroysObject>();
    EXPECT_EQ(FirstDestroysObject::instance.get(), d1);
    h.step();
    // findAny() also sees inactive objects, so null here means the object is gone and not merely
    // hidden.
    EXPECT_EQ(w.findAny("three"), nullptr);

    // Once the holder is gone the instance reads empty and the next object takes it.
    w.destroy(o1);
    h.step();
    // o1 held both first instances, so both references empty together. Newest still points at n2,
    // which lives on o2.
    EXPECT_FALSE(FirstDestroysObject::instance);
    EXPECT_FALSE(FirstRemovesComponent::instance);
    EXPECT_EQ(Newest::instance.get(), n2);
    Object* o4 = w.create("four");
    auto* d4 = o4->add<FirstDestroysObject>();
    EXPECT_EQ(FirstDestroysObject::instance.get(), d4);
}

TEST_F(LifecycleTest, StaticInstanceOfAnEndedEngineReadsEmpty) {
    Object* o = h.world().create("one");
    o->add<Newest>();
    EXPECT_TRUE(Newest::instance);
    // restart() ends the engine that held the component, but the static reference lives on. It has
    // to read empty rather than lead to the old component.
    h.restart();
    EXPECT_FALSE(Newest::instance);
}

}  // namespace

// Two engines in one process (a test beside the game, two rooms) each resolve their own handles:
// making the second does not blind the first, and ending one leaves the other's intact.
TEST(TwoEngines, EachWorldResolvesItsOwnHandlesWhileTheOtherRuns) {
    auto first = std::make_unique<vox::testing::Harness>(voxtest::testContent());
    Object* a = first->world().create("A");
    ObjectHandle ha = a->handle();
    vox::testing::Harness second(voxtest::testContent());
    Object* b = second.world().create("B");
    ObjectHandle hb = b->handle();
    EXPECT_EQ(ha.get(), a);
    EXPECT_EQ(hb.get(), b);
    EXPECT_EQ(&a->world(), &first->world());
    EXPECT_EQ(&a->world().engine(), &first->engine());
    // Same slot in both worlds: the handles still tell them apart.
    EXPECT_EQ(ha.index(), hb.index());
    EXPECT_FALSE(ha == hb);
    first.reset();
    EXPECT_EQ(ha.get(), nullptr);
    EXPECT_EQ(hb.get(), b);
}
