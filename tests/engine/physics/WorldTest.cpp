// The physics world as a whole: repeatable runs, scene loads and survivors, colliders that follow
// their objects, queries and the press picker, and what the loader says about bad values.
#include <cstring>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerSet.h"
#include "engine/physics/Mover3D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/physics/PhysicsTestKit.h"

namespace vox::testing {
namespace {

// Positions and rotations of every object of the pile, as raw bits.
std::vector<uint32_t> poseBits(Harness& h) {
    std::vector<uint32_t> out;
    // Poses are compared by index later, so two runs match only if the world lists its objects in
    // the same order as well.
    for (Object* o : h.world().objects()) {
        float v[3] = {o->position().x, o->position().y, o->rotation()};
        for (float f : v) {
            uint32_t bits;
            // Copying the bits makes the comparison exact: as floats, 0.0 and -0.0 would count as
            // equal and a NaN would differ even from itself.
            std::memcpy(&bits, &f, 4);
            out.push_back(bits);
        }
    }
    return out;
}

// Loads the pile afresh, runs it for 600 steps (12 s) and returns the final poses. It uses EXPECT
// because gtest's ASSERT macros return without a value and so don't compile in a function that
// returns one.
std::vector<uint32_t> runPile(Harness& h) {
    EXPECT_FALSE(h.loadScene("Pile"));
    fixedSteps(h, 600);
    return poseBits(h);
}

TEST(PhysicsWorld, SameSceneGivesBitIdenticalPosesAfter600Steps) {
    std::vector<uint32_t> first, second, reloaded;
    {
        Harness h(physicsHarness());
        first = runPile(h);
        // The same scene loaded again in the same engine plays out the same too.
        reloaded = runPile(h);
    }
    {
        Harness h(physicsHarness());
        second = runPile(h);
    }
    // Three floats for nine objects make 27 entries. Without this check, runs that found no
    // objects would compare equal and prove nothing.
    ASSERT_EQ(first.size(), 3u * 9u);  // eight objects and a child
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, reloaded);
    // And something did move: the pile is not where the file put it.
    Harness h(physicsHarness());
    ASSERT_FALSE(h.loadScene("Pile"));
    EXPECT_NE(poseBits(h), first);
}

TEST(PhysicsWorld, SurvivorOfASceneLoadKeepsFallingAndLandsInTheNextScene) {
    Harness h(physicsHarness());
    ASSERT_FALSE(h.loadScene("Drop"));
    Object* keeper = h.world().create("Keeper");
    keeper->setPosition({5, 3});
    keeper->add<Body>()->setFixedRotation(true);
    keeper->add<Collider>()->setCircle(0.5f);
    ContactLog* log = keeper->add<ContactLog>();
    // The mark has to be set before the next loadScene(), which otherwise has no reason to keep an
    // object of the old scene.
    h.world().markSurvivor(keeper);
    fixedSteps(h, 10);
    // Ten steps of gravity give about -1.96 and a drop of only some 0.2 from height 3, so the
    // keeper is still in free fall when the scene changes.
    float speed = keeper->get<Body>()->velocity().y;
    ASSERT_LT(speed, -1);
    ASSERT_FALSE(h.loadScene("Empty"));
    // Comparing pointers shows that the same object lives on, not a copy of it, which is also why
    // the log pointer is still usable below.
    ASSERT_EQ(h.find("Keeper"), keeper);
    EXPECT_FLOAT_EQ(keeper->get<Body>()->velocity().y, speed);
    fixedSteps(h, 120);
    EXPECT_NEAR(keeper->position().y, -1.0f, 0.02f);  // on the floor of Empty (top at -1.5)
    EXPECT_EQ(log->count("collision begin Untagged"), 1);
}

TEST(PhysicsWorld, ColliderFollowsItsObjectsScaleAndPlace) {
    Harness h(physicsHarness());
    Object* platform = h.world().create("Platform");
    platform->add<Collider>()->setBox({1, 1});
    // The scaled box spans x from -3 to 3. The ball at 2.5 lands only if the collider took up the
    // scale, since the unscaled box ends at 0.5. It then rests at 0.5 + 0.25 = 0.75.
    platform->setLocalScale({6, 1, 1});  // scaled after it was made, as spawners do
    Object* ball = h.world().create("Ball");
    ball->setPosition({2.5f, 3});
    ball->add<Body>();
    ball->add<Collider>()->setCircle(0.25f);
    fixedSteps(h, 100);
    EXPECT_NEAR(ball->position().y, 0.75f, 0.02f);
    // The platform moves away under the ball (code moves it); the ball falls.
    platform->setPosition({-10, 0});
    fixedSteps(h, 40);
    EXPECT_LT(ball->position().y, -1);
}

TEST(PhysicsWorld, OverlapCircleHonoursTheLayerMask) {
    Harness h(physicsHarness());
    Content& content = h.engine().content();
    // Makes a 1 × 1 box on the named layer and returns its collider, because the queries answer
    // with colliders and not with objects.
    auto place = [&](const char* name, const char* layer, Vec2 at, bool trigger) {
        Object* o = h.world().create(name);
        o->setLayer(content.layerIndex(layer));
        o->setPosition(at);
        Collider* c = o->add<Collider>();
        c->setBox({1, 1});
        c->setTrigger(trigger);
        return c;
    };
    Collider* ground = place("Ground", "Ground", {0, 0}, false);
    Collider* enemy = place("Enemy", "Enemy", {0.5f, 0}, false);
    Collider* ball = place("Ball", "Ball", {3, 0}, true);
    PhysicsModule& p = *h.engine().module<PhysicsModule>();
    struct Case {
        Vec2 at;
        float radius;
        LayerSet layers;
        std::vector<Collider*> expected;
    };
    // The boxes have their tops at 0.5, and a circle at height 0.6 with radius 0.2 reaches down to
    // 0.4. At x = 0 it touches Ground (-0.5 to 0.5) and Enemy (0 to 1) alike, so in the first five
    // cases the mask alone decides the answer.
    std::vector<Case> cases = {
        {{0, 0.6f}, 0.2f, LayerSet::of(h.engine().content(), {"Ground"}), {ground}},
        {{0, 0.6f}, 0.2f, LayerSet::of(h.engine().content(), {"Enemy"}), {enemy}},
        {{0, 0.6f}, 0.2f, LayerSet::of(h.engine().content(), {"Ground", "Enemy"}), {ground, enemy}},
        {{0, 0.6f}, 0.2f, LayerSet::of(h.engine().content(), {"Player"}), {}},
        {{0, 0.6f}, 0.2f, LayerSet::none(), {}},
        {{0, 1.0f}, 0.2f, LayerSet::all(), {}},          // 0.5 above the boxes, radius 0.2: clear
        {{3, 0}, 0.1f, LayerSet::of(h.engine().content(), {"Ball"}), {ball}},  // triggers count
        {{-1.2f, 0}, 0.25f, LayerSet::all(), {}},        // near the corner of the bounding box only
    };
    // Vectors compare element by element, so the order counts too: ground is expected before
    // enemy, the order in which they were made.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(p.overlapCircleAll(cases[i].at, cases[i].radius, cases[i].layers),
                  cases[i].expected)
            << "case " << i;
    // Both boxes lie under this circle; the single-result query gives the first one of the list.
    EXPECT_EQ(p.overlapCircle({0, 0.6f}, 0.2f, LayerSet::all()), ground);
    // The last argument leaves triggers out. The same circle found the ball in the table above,
    // where the argument was not given.
    EXPECT_EQ(p.overlapCircleAll({3, 0}, 0.1f, LayerSet::all(), false), std::vector<Collider*>{});
    EXPECT_TRUE(overlapsCircle(h.world(), {0.5f, 0}, 0.1f, LayerSet::of(h.engine().content(), {"Enemy"})));
}

TEST(PhysicsWorld, PickerAnswersWhichObjectsAreUnderAPoint) {
    Harness h(physicsHarness());
    Object* back = h.world().create("Back");
    // Back is made first but lies deeper, at z = 1 against the button's 0. The picker must still
    // name the button first, so depth decides and not the order of creation.
    back->setPosition({0, 0, 1});
    back->add<Collider>()->setBox({4, 4});
    Object* button = h.world().create("Button");
    button->add<Collider>()->setCircle(0.5f);
    const ColliderPicker& picker = h.engine().module<InputModule>()->colliderPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker({0.2f, 0.2f}),
              (std::vector<ObjectHandle>{button->handle(), back->handle()}));
    // This point is inside the 4 × 4 box, which reaches 2 from its centre, but well outside the
    // circle of radius 0.5.
    EXPECT_EQ(picker({1.5f, 1.5f}), (std::vector<ObjectHandle>{back->handle()}));
    EXPECT_TRUE(picker({9, 9}).empty());
    // No step runs before the next query, so hiding an object has to take it out of the picker's
    // answers at once.
    button->setActive(false);
    EXPECT_EQ(picker({0.2f, 0.2f}), (std::vector<ObjectHandle>{back->handle()}));
}

TEST(PhysicsWorld, Mover3DMovesAlongItsOwnAxes) {
    Harness h(physicsHarness());
    Object* o = h.world().create("Scenery");
    Mover3D* m = o->add<Mover3D>();
    fixedSteps(h, 1);  // started
    EXPECT_FLOAT_EQ(m->forward().z, 1);
    m->setVelocity(m->back() * 5);
    fixedSteps(h, 10);
    // Ten steps are 0.2 s, so a speed of 5 backwards covers 1 unit along negative z.
    EXPECT_NEAR(o->position().z, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(o->position().x, 0);
    o->setRotation(90);
    // Set after the turn, the local velocity goes through the object's rotation: 2 × 0.2 s = 0.4
    // along world y.
    m->setLocalVelocity({2, 0, 0});  // along its own right, which now points up
    fixedSteps(h, 10);
    EXPECT_NEAR(o->position().y, 0.4f, 1e-5f);
}

TEST(PhysicsWorld, BadPhysicsValuesInAScenePointAtTheField) {
    // The object text is spliced into a scene as its only object, hence the /objects/0 in the
    // pointers. The message is only a fragment to look for.
    struct Case {
        const char* object;
        const char* pointer;
        const char* message;
    };
    // Points are a flat list of x and y: four numbers are two points, too few, and three numbers
    // leave an x without its y. In the non-convex case (1, 0.2) dents the outline between (2, 0)
    // and (2, 2).
    const Case cases[] = {
        {R"({"body": {"type": "floaty"}})", "/objects/0/body/type",
         "expected \"dynamic\", \"kinematic\" or \"static\""},
        {R"({"colliders": [{"shape": "star"}]})", "/objects/0/colliders/0/shape",
         "expected \"box\""},
        {R"({"colliders": [{"shape": "polygon", "points": [0, 0, 1, 0]}]})",
         "/objects/0/colliders/0/points", "3 to 8 points"},
        {R"({"colliders": [{"shape": "polygon", "points": [0, 0, 2, 0, 1, 0.2, 2, 2, 0, 2]}]})",
         "/objects/0/colliders/0/points", "not convex"},
        {R"({"colliders": [{"shape": "polygon", "points": [0, 0, 1]}]})",
         "/objects/0/colliders/0/points", "x and y"},
        {R"({"colliders": [{"size": [0, 1]}]})", "/objects/0/colliders/0/size", "above 0"},
        {R"({"colliders": [{"radius": -1, "shape": "circle"}]})", "/objects/0/colliders/0/radius",
         "out of range"},
        {R"({"colliders": [{"wobble": 1}]})", "/objects/0/colliders/0/wobble", "unknown field"},
        {R"({"components": [{"type": "Mover3D", "facing": [0, 0, 0]}]})",
         "/objects/0/components/0/facing", "a direction"},
    };
    Harness h(physicsHarness());
    for (const Case& c : cases) {
        auto doc = std::make_shared<const nlohmann::json>(
            nlohmann::json::parse(std::string(R"({"format": 1, "objects": [)") + c.object + "]}"));
        SceneLoader loader(h.world(), h.engine().content());
        // begin() accepts the document even though a field in it is bad; the error appears only
        // once step() has read the objects.
        ASSERT_TRUE(loader.begin("scenes/Bad.json", doc));
        loader.step(100);
        ASSERT_TRUE(loader.error()) << c.object;
        EXPECT_EQ(loader.error()->pointer, c.pointer) << c.object;
        EXPECT_NE(loader.error()->message.find(c.message), std::string::npos)
            << loader.error()->message;
    }
    // The cases share one world, so this also shows that none of the failed loads left a collider
    // behind.
    EXPECT_EQ(h.engine().module<PhysicsModule>()->colliderCount(), 0u);
}

TEST(PhysicsWorld, BodyListedAmongComponentsKeepsItsKind) {
    // There "type" names the component, so it cannot also say the kind of body.
    Harness h(physicsHarness());
    auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(
        R"({"format": 1, "objects": [{"name": "B", "components": [{"type": "Body", "mass": 2}]}]})"));
    SceneLoader loader(h.world(), h.engine().content());
    ASSERT_TRUE(loader.begin("scenes/B.json", doc));
    loader.step(10);
    // The text after the macro is evaluated only when the assertion fails, which is exactly when
    // there is an error to dereference.
    ASSERT_FALSE(loader.error()) << loader.error()->text();
    Body* b = loader.roots().front().get()->get<Body>();
    // The document names no kind, so the body has the default one, while the mass beside it is
    // still read.
    EXPECT_EQ(b->kind(), Body::Kind::Dynamic);
    EXPECT_FLOAT_EQ(b->mass(), 2);
}

TEST(PhysicsWorld, LayerFieldsReadNamesAndRefuseUnknownOnes) {
    struct WithLayers : Component {
        LayerSet layers;
        void visitFields(FieldVisitor& v) override { layers.visit(v, "ground_layers"); }
    };
    // The loader finds component types by their registered name, so this has to happen before a
    // scene mentions WithLayers.
    TypeRegistry::instance().add<WithLayers>("WithLayers");
    Harness h(physicsHarness());
    // Takes the layer list as raw JSON and returns the loader itself, so that the caller can look
    // at its error or its roots afterwards.
    auto load = [&](const char* layers) {
        auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(
            std::string(
                R"({"format": 1, "objects": [{"name": "Checker", "components": [{"type": "WithLayers", "ground_layers": )") +
            layers + "}]}]}"));
        auto loader = std::make_unique<SceneLoader>(h.world(), h.engine().content());
        loader->begin("scenes/Layers.json", doc);
        loader->step(10);
        return loader;
    };
    auto good = load(R"(["Ground", "Enemy"])");
    ASSERT_FALSE(good->error());
    Object* checker = good->roots().front().get();
    EXPECT_EQ(checker->get<WithLayers>()->layers, LayerSet::of(h.engine().content(), {"Ground", "Enemy"}));
    std::string text;
    // Goes the other way, from the stored set back to text: the field is written as layer names in
    // compact JSON, not as a number.
    ASSERT_TRUE(readFieldText(*checker->get<WithLayers>(), "ground_layers", text));
    EXPECT_EQ(text, R"(["Ground","Enemy"])");
    // One known name does not save the list. The error points at the field as a whole, without an
    // index, and the message names the culprit.
    auto bad = load(R"(["Ground", "Lava"])");
    ASSERT_TRUE(bad->error());
    EXPECT_EQ(bad->error()->pointer, "/objects/0/components/0/ground_layers");
    EXPECT_NE(bad->error()->message.find("unknown layer 'Lava'"), std::string::npos);
}

}  // namespace
}  // namespace vox::testing
