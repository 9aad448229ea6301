// The two-character chooser: nothing forced on a fresh install, a choice that shows, stays and is
// on the disk at once, survival of scene loads without piling up; and the stored character number.
#include "game/economy/MyCharacters.h"

#include <gtest/gtest.h>

#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "game/economy/SaveCharacter.h"

using namespace vox;
using game::MyCharacters;

namespace {

struct Chooser {
    vox::testing::Harness h;
    Object* screen = nullptr;  // what the chooser sits in
    Object* char1 = nullptr;
    Object* char2 = nullptr;
    MyCharacters* chooser = nullptr;

    MyCharacters* add() {
        Object* o = h.world().create("CharacterChooser", screen);
        auto* c = o->add<MyCharacters>();
        c->char1 = char1->handle();
        c->char2 = char2->handle();
        return c;
    }
    void build() {
        screen = h.world().create("SkinScreen");
        char1 = h.world().create("Companion1", screen);
        char2 = h.world().create("Companion2", screen);
        char2->setActive(false);
        chooser = add();
        h.step();
    }
    int choosers() {
        int n = 0;
        for (Object* o : h.world().objects())
            n += o->get<MyCharacters>() != nullptr && !o->destroying();
        return n;
    }
};

TEST(CharacterChooserTest, AFreshInstallForcesNeitherCharacter) {
    Chooser c;
    c.build();
    c.h.step(3);
    EXPECT_EQ(c.chooser->character(), 0);
    EXPECT_TRUE(c.char1->activeSelf());
    EXPECT_FALSE(c.char2->activeSelf());
}

TEST(CharacterChooserTest, TheSecondCharacterStaysShownAndIsOnTheDiskAtOnce) {
    Chooser c;
    c.build();
    c.chooser->Character2();
    EXPECT_FALSE(c.char1->activeSelf());
    EXPECT_TRUE(c.char2->activeSelf());
    {
        ProgressStore other(ProgressStoreOptions{c.h.dataDir() + "/" + ProgressStore::kFileName});
        EXPECT_EQ(other.readInt("SelectedCharacter"), 2);
    }
    c.char1->setActive(true);  // whatever else shows it, the choice wins in the next frame
    c.h.step(2);
    EXPECT_FALSE(c.char1->activeSelf());
    EXPECT_TRUE(c.char2->activeSelf());

    c.h.restart();
    c.build();
    EXPECT_EQ(c.chooser->character(), 2);
    EXPECT_FALSE(c.char1->activeSelf());
    EXPECT_TRUE(c.char2->activeSelf());
}

TEST(CharacterChooserTest, TheChooserSurvivesSceneLoadsAndALaterOneTakesOver) {
    Chooser c;
    c.build();
    Object* first = &c.chooser->object();
    EXPECT_EQ(first->parent(), nullptr) << "it leaves the screen, which must not survive with it";
    ASSERT_FALSE(c.h.loadScene("Start"));
    c.h.step();
    ASSERT_NE(c.h.findAny("CharacterChooser"), nullptr);
    EXPECT_EQ(c.h.findAny("SkinScreen"), nullptr);

    // The menu again, with its own chooser: one is left, the new one.
    for (int visit = 0; visit < 3; ++visit) {
        c.build();
        c.h.step();
        EXPECT_EQ(c.choosers(), 1) << "visit " << visit;
        EXPECT_TRUE(c.chooser->object().survivesSceneLoad());
    }
}

TEST(CharacterChooserTest, TheStoredCharacterNumberIsReadAtStart) {
    for (auto [stored, expected] : {std::pair{-1, 1}, std::pair{2, 2}}) {
        vox::testing::Harness h;
        if (stored >= 0) progressStore(h.engine()).writeInt("CurrentCharacter", stored);
        h.world().create("SaveCharacter")->add<game::SaveCharacter>();
        h.step();
        EXPECT_EQ(game::SaveCharacter::CurrentCharacter(h.engine()), expected);
    }
}

}  // namespace
