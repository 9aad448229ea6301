// Scene files: every kind of bad input gives one clear error and leaves the running scene alone;
// asynchronous loads report a true progress figure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/SceneLoader.h"
#include "engine/runtime/SceneManager.h"
#include "tests/support/TempContent.h"
#include "tests/support/TestHarness.h"

using namespace vox;

namespace {

// One row of the table. The name becomes part of a GoogleTest test name, so it must be unique and
// hold only letters, digits and underscores.
struct BadCase {
    const char* name;
    std::string sceneText;
    std::string error;  // the whole message
};

// Builds a small content folder around one bad scene and returns its path. The caller owns the
// folder and has to remove it.
std::string writeContent(const std::string& sceneText) {
    namespace fs = std::filesystem;
    std::string dir = vox::testing::makeTempFolder("voxarcade-content");
    fs::create_directories(dir + "/scenes");
    fs::create_directories(dir + "/templates");
    // "Sky" is left out of the layers on purpose: the UnknownLayer row needs a name that is not
    // here.
    std::ofstream(dir + "/settings.json") << R"({"layers": ["Default", "Ground"]})";
    // Bad is listed beside Good, so it is refused for what its file holds and not for being an
    // unknown scene.
    std::ofstream(dir + "/scenes/index.json") << R"({"scenes": ["Good", "Bad"]})";
    std::ofstream(dir + "/scenes/Good.json") << R"({"format": 1, "objects": [{"name": "Stays"}]})";
    // The text goes to disk unparsed, which lets the malformed row reach the loader. Each of these
    // streams is a temporary that closes at the end of its statement, so the files are complete
    // before a harness reads them.
    std::ofstream(dir + "/scenes/Bad.json") << sceneText;
    std::ofstream(dir + "/templates/ok.json")
        << R"({"format": 1, "object": {"name": "Ok", "components": [{"type": "Recorder"}]}})";
    // The fault here is text in a number field. Good still loads with this file in the folder; the
    // error appears once a scene uses the template, and it points into the template's own file.
    std::ofstream(dir + "/templates/broken.json")
        << R"({"format": 1, "object": {"components": [{"type": "Recorder", "count": "x"}]}})";
    return dir;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class SceneErrorTest : public ::testing::TestWithParam<BadCase> {};

// Loads Good first, so there is a running scene to protect, then asks for Bad and checks that the
// error is returned, logged, and has changed nothing.
TEST_P(SceneErrorTest, ReportsOneClearErrorAndDoesNotEnter) {
    const BadCase& c = GetParam();
    std::string dir = writeContent(c.sceneText);
    {
        // The harness lives in an inner block so that it is gone before the folder it reads from
        // is removed.
        vox::testing::HarnessOptions o;
        o.contentDir = dir;
        vox::testing::Harness h(o);
        ASSERT_FALSE(h.loadScene("Good"));
        // Counted with Good already loaded, so the later comparison shows up objects that the
        // failed load built and did not take away.
        size_t before = h.world().objectCount();
        auto err = h.loadScene("Bad");
        ASSERT_TRUE(err.has_value());
        EXPECT_EQ(err->text(), c.error);
        // Exactly one: the same fault must not be logged again by another layer on its way up.
        EXPECT_EQ(h.countLogged(c.error, LogLevel::Error), 1);
        EXPECT_EQ(h.engine().scenes().activeName(), "Good");
        EXPECT_NE(h.find("Stays"), nullptr);
        EXPECT_EQ(h.world().objectCount(), before);  // nothing half-built is left behind
        // The old scene must still be able to run a frame after the failed load.
        h.step();
    }
    std::filesystem::remove_all(dir);
}

// Some values are chosen for how they would slip through. 4294967297 is 2^32 + 1, which cut down
// to 32 bits would read as the accepted format 1. 1e39 fits a double but not a float, while 1e400
// does not fit a double either, hence the two different messages. The malformed text is 26
// characters long, so its error is at column 27, just past the end.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneErrorTest,
    ::testing::Values(
        BadCase{"UnknownComponent",
                R"({"format": 1, "objects": [{"components": [{"type": "Nope"}]}]})",
                "content/scenes/Bad.json: /objects/0/components/0/type: unknown component 'Nope'"},
        BadCase{
            "UnknownField",
            R"({"format": 1, "objects": [{}, {"components": [{"type": "Recorder", "lable": "x"}]}]})",
            "content/scenes/Bad.json: /objects/1/components/0/lable: unknown field 'lable' on "
            "Recorder"},
        BadCase{
            "WrongType",
            R"({"format": 1, "objects": [{"components": [{"type": "Recorder", "speed": "fast"}]}]})",
            "content/scenes/Bad.json: /objects/0/components/0/speed: expected a number"},
        BadCase{
            "OutOfRange",
            R"({"format": 1, "objects": [{"components": [{"type": "Recorder", "count": 101}]}]})",
            "content/scenes/Bad.json: /objects/0/components/0/count: out of range (0 to 100)"},
        BadCase{
            "MissingReference",
            R"({"format": 1, "objects": [{"components": [{"type": "Recorder", "partner": "@ghost"}]}]})",
            "content/scenes/Bad.json: /objects/0/components/0/partner: no object with id 'ghost'"},
        BadCase{"MissingTemplate", R"({"format": 1, "objects": [{"template": "nothing"}]})",
                "content/scenes/Bad.json: /objects/0/template: no template 'nothing'"},
        BadCase{
            "MissingTemplateField",
            R"({"format": 1, "objects": [{"components": [{"type": "Recorder", "spawn": "nothing"}]}]})",
            "content/scenes/Bad.json: /objects/0/components/0/spawn: no template 'nothing'"},
        BadCase{"BrokenTemplate", R"({"format": 1, "objects": [{"template": "broken"}]})",
                "content/templates/broken.json: /object/components/0/count: expected a number"},
        BadCase{
            "UnknownLayer", R"({"format": 1, "objects": [{"layer": "Sky"}]})",
            "content/scenes/Bad.json: /objects/0/layer: unknown layer (see content/settings.json)"},
        BadCase{"UnknownObjectKey", R"({"format": 1, "objects": [{"colour": "red"}]})",
                "content/scenes/Bad.json: /objects/0/colour: unknown key"},
        BadCase{
            "FloatBeyondAFloat",
            R"({"format": 1, "objects": [{}, {"components": [{"type": "Recorder", "speed": 1e39}]}]})",
            "content/scenes/Bad.json: /objects/1/components/0/speed: a number out of range (a "
            "float field holds at most 3.4e38)"},
        BadCase{
            "NumberBeyondADouble",
            R"({"format": 1, "objects": [{"components": [{"type": "Recorder", "speed": 1e400}]}]})",
            "content/scenes/Bad.json: /objects/0/components/0/speed: a number out of range"},
        BadCase{"PositionBeyondAFloat", R"({"format": 1, "objects": [{"position": [1, -4e38]}]})",
                "content/scenes/Bad.json: /objects/0/position/1: a number out of range (a float "
                "field holds at most 3.4e38)"},
        BadCase{"ScaleBeyondAFloat", R"({"format": 1, "objects": [{"scale": 1e300}]})",
                "content/scenes/Bad.json: /objects/0/scale: a number out of range (a float field "
                "holds at most 3.4e38)"},
        BadCase{"ColliderTooLargeForAnyBody",
                R"({"format": 1, "objects": [{"body": {"type": "dynamic"},
                    "colliders": [{"shape": "box", "size": [1e30, 1]}]}]})",
                "content/scenes/Bad.json: /objects/0/colliders/0/size: expected a width and height "
                "above 0, at most 1000000"},
        BadCase{"FormatThatWrapsToOne", R"({"format": 4294967297, "objects": []})",
                "content/scenes/Bad.json: /format: unsupported format (expected 1)"},
        BadCase{"ChildrenTooDeep",
                "{\"objects\": [" +
                    [] {
                        // Makes 101 objects, each inside the children of the one before, which is
                        // one more than the limit of 100.
                        std::string s;
                        for (int i = 0; i < 101; ++i) s += "{\"children\": [";
                        for (int i = 0; i < 101; ++i) s += "]}";
                        return s;
                    }() +
                    "]}",
                "content/scenes/Bad.json: /objects/0" +
                    [] {
                        // The outermost object is /objects/0 and each level adds one
                        // "/children/0", so 100 of them point at object 101, the first one beyond
                        // the limit.
                        std::string s;
                        for (int i = 0; i < 100; ++i) s += "/children/0";
                        return s;
                    }() +
                    ": nested too deeply (more than 100 objects and template copies inside one "
                    "another)"},
        BadCase{"PhysicsRateOutOfRange", R"({"format": 1, "physicsRate": 500, "objects": []})",
                "content/scenes/Bad.json: /physicsRate: expected a whole number of steps per "
                "second (10 to 240)"},
        BadCase{"PhysicsRateNotWhole", R"({"format": 1, "physicsRate": 59.94, "objects": []})",
                "content/scenes/Bad.json: /physicsRate: expected a whole number of steps per "
                "second (10 to 240)"},
        BadCase{"MalformedJson", R"({"format": 1, "objects": [)",
                "content/scenes/Bad.json: malformed JSON at line 1, column 27: syntax error while "
                "parsing value "
                "- unexpected end of input; expected '[', '{', or a literal"}),
    [](const auto& info) { return info.param.name; });

// Works on the loader directly, without a scene around it. The template has to come back as an
// error instead of being copied into itself until the stack runs out.
TEST(SceneLoaderTest, TemplateThatContainsItselfIsAnErrorNotACrash) {
    vox::testing::Harness h{voxtest::testContent()};
    SceneLoader loader(h.world(), h.engine().content());
    Result<Object*> copy = loader.buildTemplate("loop");
    EXPECT_FALSE(copy);
    // The error is read only when there is no copy. An unexpected success leaves an empty error,
    // and the search below then fails.
    LoadError err = copy ? LoadError{} : copy.error();
    EXPECT_NE(err.text().find("contains itself"), std::string::npos);
}

// Steps frame by frame, noting the progress after each one, and then checks the whole series: it
// never falls, waits at 0.9 and ends at 1.
TEST(SceneLoaderTest, AsyncLoadProgressRisesToNineTenthsThenDone) {
    vox::testing::Harness h{voxtest::testContent()};
    ASSERT_FALSE(h.loadScene("Empty"));
    auto load = h.engine().scenes().loadAsync("Big");
    std::vector<float> seen;
    // The cap of 1000 frames turns a load that never finishes into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 1000 && !load->isDone(); ++i) {
        h.step();
        seen.push_back(load->progress());
        // Until the load is done the old scene stays the active one; no frame may show a
        // half-loaded Big as active.
        if (!load->isDone()) {
            EXPECT_EQ(h.engine().scenes().activeName(), "Empty");
        }
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(h.engine().scenes().activeName(), "Big");
    EXPECT_NE(h.find("Obj999"), nullptr);
    EXPECT_GT(seen.size(), 20u);  // the work really is spread over frames
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    // The loop stops at the first frame that is done, so the last sample is the finished 1.0 and
    // the one before it is the highest figure an unfinished load reports.
    EXPECT_FLOAT_EQ(seen[seen.size() - 2], 0.9f);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}

// A scene may ask for its own physics rate; the next scene without one is back on the engine's.
TEST(SceneLoaderTest, APhysicsRateHoldsForItsSceneOnly) {
    voxtest::TempContent content;
    content.write("scenes/index.json", R"({"scenes": ["Plain", "Quick"]})");
    content.write("scenes/Plain.json", R"({"format": 1, "objects": []})");
    content.write("scenes/Quick.json", R"({"format": 1, "physicsRate": 60, "objects": []})");
    auto h = content.harness();
    ASSERT_FALSE(h->loadScene("Quick"));
    // Compared exactly, so the step must be held as the double 1.0 / 60; a trip through float
    // would change it.
    EXPECT_EQ(h->time().fixedDelta, 1.0 / 60);
    for (int i = 0; i < 30; ++i) {
        h->step();
        // A harness frame is as long as one physics step at this rate, so each of the 30 frames
        // owes exactly one. Rounding that built up between the two clocks would show as a frame
        // with 0 or 2.
        EXPECT_EQ(h->time().fixedStepsThisFrame, 1) << "frame " << i;
    }
    ASSERT_FALSE(h->loadScene("Plain"));
    // Plain gives no rate, so the step must go back to the default and not stay at the 1.0 / 60
    // that Quick left.
    EXPECT_EQ(h->time().fixedDelta, Time::kFixedStep);
}

// True from load and reload means that the request was accepted. The tests run a frame before they
// look at the scene, so that the change has had its chance to happen.
TEST(SceneLoaderTest, LoadByBuildIndexAndReload) {
    vox::testing::Harness h{voxtest::testContent()};
    ASSERT_FALSE(h.loadScene("Empty"));
    EXPECT_TRUE(h.engine().scenes().load(1));
    h.step();
    EXPECT_EQ(h.engine().scenes().activeName(), "Pair");
    // A handle and not a pointer, because the object dies in the reload. The handle then turns
    // false, although a new object with the same name exists, which proves that the scene was
    // rebuilt and not kept.
    ObjectHandle a = h.find("A")->handle();
    EXPECT_TRUE(h.engine().scenes().reload());
    h.step();
    EXPECT_FALSE(a);
    EXPECT_NE(h.find("A"), nullptr);
    // A number past the end of the scene list is refused with false.
    EXPECT_FALSE(h.engine().scenes().load(99));
}

}  // namespace
