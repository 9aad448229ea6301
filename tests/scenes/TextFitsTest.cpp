// Every label of every shipped screen stays inside what holds it: the renderer notes where each
// text's letters went, and the check wants them inside the label's own box and clear of the edges
// of the button or panel around it. A label that runs over, or sits edge to edge in its button,
// fails here with the screen and the words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/render/Painter.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/InputDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "game/voice/LevelGraph.h"
#include "tests/scenes/MenuTestSupport.h"
#include "tests/support/OfferSeen.h"

using namespace vox;

namespace {

struct Screen {
    const char* name;
    const char* scene;
    std::vector<const char*> presses;  // what the player presses to get there
};

struct TextFitsTest : ::testing::TestWithParam<Screen>, voxtest::ShippedGame {};

// The nearest object above `o` that draws a picture: the button or panel the label sits on.
const UiModule::Entry* holder(const std::vector<UiModule::Entry>& entries, const Object& o) {
    for (const Object* at = o.parent(); at; at = at->parent())
        for (const UiModule::Entry& e : entries)
            if (e.object == at && at->get<Image>()) return &e;
    return nullptr;
}

bool inside(const Rect& in, const Rect& out, float margin) {
    return in.x >= out.x + margin - 0.5f && in.x + in.w <= out.x + out.w - margin + 0.5f;
}

TEST_P(TextFitsTest, EveryLabelStaysInsideItsBox) {
    const Screen& s = GetParam();
    voxtest::offerSeen(h.engine());
    ASSERT_FALSE(h.loadScene(s.scene));
    h.stepSeconds(1.2);
    for (const char* p : s.presses) {
        ASSERT_TRUE(vox::testing::click(h, p)) << p;
        h.stepSeconds(0.6);
    }
    OffscreenCanvas& canvas = vox::testing::renderFrame(h);
    ASSERT_TRUE(canvas.valid());
    std::vector<DrawnText> drawn;
    canvas.painter().setTextLog(&drawn);
    vox::testing::renderFrame(h);
    canvas.painter().setTextLog(nullptr);
    ASSERT_FALSE(drawn.empty());

    const std::vector<UiModule::Entry> entries = h.engine().module<UiModule>()->layout();
    for (const UiModule::Entry& e : entries) {
        const Text* label = e.object->get<Text>();
        if (!label || label->text().empty()) continue;
        const DrawnText* d = nullptr;
        for (const DrawnText& t : drawn)
            if (t.text == label->text() && t.box.x == e.rect.x && t.box.y == e.rect.y) d = &t;
        if (!d) continue;  // not drawn (hidden behind a clip, say)
        EXPECT_TRUE(inside(d->drawn, d->box, 0)) << s.name << ": \"" << label->text() << "\" ("
                                                 << e.object->name() << ") runs past its box";
        // On a button or a small panel that holds the label, letters keep clear of its edges
        // (a caption beside a thin mark is not held by it).
        if (const UiModule::Entry* on = holder(entries, *e.object);
            on && on->rect.w < 1200 && inside(e.rect, on->rect, 0)) {
            EXPECT_TRUE(inside(d->drawn, on->rect, 8))
                << s.name << ": \"" << label->text() << "\" (" << e.object->name()
                << ") touches the edge of " << on->object->name();
        }
    }
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

struct CalibrationGraphTest : ::testing::Test, voxtest::ShippedGame {};

// The graph's mark captions keep clear of the graph's own caption and of each other, however
// close the levels lie and however near the top (a shout at full scale).
TEST_F(CalibrationGraphTest, MarkCaptionsNeverCoverEachOtherOrTheGraphCaption) {
    using game::LevelMark;
    const Color c = Color::white();
    const std::vector<std::vector<LevelMark>> cases = {
        {{-70, c, "тишина"}, {-20, c, "напев"}, {8, c, "крик"}, {-45, c, "напев от", true},
         {6, c, "крик от", true}},
        {{9, c, "напев"}, {10, c, "крик"}, {9.5f, c, "крик от", true}, {10, c, "предел", true}},
        {{-100, c, "тишина"}, {-99, c, "напев"}, {-98, c, "крик"}},
    };
    ASSERT_FALSE(h.loadScene("Calibration"));
    h.stepSeconds(0.5);
    auto* graph = h.component<game::LevelGraph>("LevelGraph");
    ASSERT_TRUE(graph);
    for (const std::vector<LevelMark>& marks : cases) {
        graph->setMarks(marks);
        OffscreenCanvas& canvas = vox::testing::renderFrame(h);
        std::vector<DrawnText> drawn;
        canvas.painter().setTextLog(&drawn);
        vox::testing::renderFrame(h);
        canvas.painter().setTextLog(nullptr);
        const DrawnText* caption = nullptr;
        std::vector<const DrawnText*> labels;
        for (const DrawnText& t : drawn) {
            if (t.text == "Громкость за последние 5 секунд") caption = &t;
            for (const LevelMark& m : marks)
                if (t.text == m.label) labels.push_back(&t);
        }
        ASSERT_TRUE(caption);
        ASSERT_EQ(labels.size(), marks.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_FALSE(overlap(labels[i]->drawn, caption->drawn))
                << "\"" << labels[i]->text << "\" sits on the graph's caption";
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(overlap(labels[i]->drawn, labels[j]->drawn))
                    << "\"" << labels[i]->text << "\" covers \"" << labels[j]->text << "\"";
        }
    }
}

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

INSTANTIATE_TEST_SUITE_P(
    ShippedScreens, TextFitsTest,
    ::testing::Values(
        Screen{"Menu", "Menu", {}}, Screen{"Skins", "Menu", {"SkinsSlot"}},
        Screen{"Avatars", "Menu", {"AvatarsSlot"}}, Screen{"Shop", "Menu", {"ShopSlot"}},
        Screen{"ShopTooPoor", "Menu", {"ShopSlot", "BuyGems3"}},
        Screen{"Pass", "Menu", {"PassSlot"}}, Screen{"Promo", "Menu", {"PromoSlot"}},
        Screen{"Quests", "Menu", {"Quests"}},
        Screen{"VoiceJump", "Game", {}}, Screen{"VoiceJumpSettings", "Game", {"DetailsButton"}},
        Screen{"VoiceJumpPause", "Game", {"PauseButton"}}, Screen{"Runner", "GameScene", {}},
        Screen{"RunnerPause", "GameScene", {"PauseButton"}}, Screen{"Football", "Football", {}},
        Screen{"FootballBoard", "Football", {"Play"}}, Screen{"Skate", "Skate", {}},
        Screen{"Calibration", "Calibration", {}}),
    [](const ::testing::TestParamInfo<Screen>& i) { return std::string(i.param.name); });

}  // namespace
