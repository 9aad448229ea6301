// The skin choice on 21 bare skin objects: all 21 keys get the chosen number, exactly the chosen
// skin shows, numbers outside 1 … 21 show none; and the skin screen's first-visit hint.
#include "game/economy/SelectSkin.h"

#include <gtest/gtest.h>

#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "game/economy/TutorShally.h"

using namespace vox;
using game::SelectSkin;

namespace {

struct Skins {
    vox::testing::Harness h;
    std::array<Object*, 21> skins{};
    SelectSkin* choice = nullptr;

    void build() {
        choice = h.world().create("SkinChoice")->add<SelectSkin>();
        for (int n = 1; n <= 21; ++n) {
            skins[size_t(n - 1)] = h.world().create("Skin" + std::to_string(n));
            choice->Skin[size_t(n - 1)] = skins[size_t(n - 1)]->handle();
        }
        h.step();
    }
    // The skins shown, by number.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (int n = 1; n <= 21; ++n)
            if (skins[size_t(n - 1)]->activeSelf()) out.push_back(n);
        return out;
    }
};

TEST(SkinChoiceTest, AFreshInstallWearsSkinOne) {
    Skins s;
    s.build();
    EXPECT_EQ(s.shown(), std::vector<int>{1});
}

TEST(SkinChoiceTest, ChoosingWritesTheNumberUnderAll21KeysAndShowsItNextFrame) {
    Skins s;
    s.build();
    s.choice->selectNumbered(12);
    ProgressStore& store = progressStore(s.h.engine());
    for (int n = 1; n <= 21; ++n)
        EXPECT_EQ(store.readInt("selectSkin" + std::to_string(n)), 12) << n;
    s.h.step();
    EXPECT_EQ(s.shown(), std::vector<int>{12});

    // A choice object that starts later (the next scene's) reads it.
    auto* later = s.h.world().create("LaterChoice")->add<SelectSkin>();
    Object* one = s.h.world().create("LaterSkin1");
    Object* twelve = s.h.world().create("LaterSkin12");
    later->Skin[0] = one->handle();
    later->Skin[11] = twelve->handle();
    s.h.step();
    EXPECT_TRUE(twelve->activeSelf());
    EXPECT_FALSE(one->activeSelf());
}

TEST(SkinChoiceTest, StoredNumbersDecideWhatShows) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int32_t>> stored;  // key number, value; the rest hold `rest`
        int32_t rest;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"none chosen", {}, 0, {}},
        {"past the last skin", {}, 22, {}},
        {"a negative number", {}, -1, {}},
        {"the last skin", {}, 21, {21}},
        // Disagreeing keys: the highest skin holding its own number is the one left.
        {"disagreeing keys", {{3, 3}, {5, 5}, {9, 4}}, 1, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Skins s;
        for (int n = 1; n <= 21; ++n)
            progressStore(s.h.engine()).writeInt("selectSkin" + std::to_string(n), c.rest);
        for (auto [n, v] : c.stored) progressStore(s.h.engine()).writeInt("selectSkin" + std::to_string(n), v);
        s.build();
        EXPECT_EQ(s.shown(), c.shown);
    }
}

struct Hint {
    vox::testing::Harness h;
    Object* tutorial = nullptr;
    game::TutorShally* tutor = nullptr;
    void build() {
        tutorial = h.world().create("Tutorial");
        tutor = h.world().create("Tutor")->add<game::TutorShally>();
        tutor->Tutorial = tutorial->handle();
        h.step();
    }
};

TEST(SkinChoiceTest, TheHintGoesFiveSecondsIntoTheFirstVisitAndAtOnceOnLaterOnes) {
    std::string dataDir;
    {
        Hint first;
        dataDir = first.h.dataDir();
        first.build();
        first.h.stepSeconds(4.9);
        EXPECT_TRUE(first.tutorial->activeSelf());
        EXPECT_EQ(progressStore(first.h.engine()).readInt(" tutor"), 0);
        first.h.stepSeconds(0.15);
        EXPECT_FALSE(first.tutorial->activeSelf());
        EXPECT_EQ(progressStore(first.h.engine()).readInt(" tutor"), 1);

        // The next visit, in the next run of the game: hidden from its first frame.
        first.h.restart();
        first.build();
        EXPECT_FALSE(first.tutorial->activeSelf());
    }
}

}  // namespace
