// The realtime lobby publishes the stored name as the nickname, connects under the install's id
// (never the name), and stays one object across scene loads.
#include <gtest/gtest.h>

#include "engine/services/InstallId.h"
#include "engine/services/LocalRealtimeService.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "game/shell/RealtimeLobby.h"

using namespace vox;
using game::RealtimeLobby;

namespace {

struct RealtimeLobbyTest : ::testing::Test {
    vox::testing::Harness h;
    void SetUp() override { ASSERT_FALSE(h.loadScene("Start")); }

    // As a scene makes it: a label of the menu, and the lobby object with its field set.
    RealtimeLobby* makeLobby(Text** label = nullptr) {
        Text* text = h.world().create("LobbyLabel")->add<Text>();
        if (label) *label = text;
        auto lobby = std::make_unique<RealtimeLobby>();
        lobby->lobbyText = text;
        return static_cast<RealtimeLobby*>(
            h.world().create("Realtime")->attach(std::move(lobby), typeid(RealtimeLobby)));
    }
    LocalRealtimeService& service() { return static_cast<LocalRealtimeService&>(realtime(h.engine())); }
};

TEST_F(RealtimeLobbyTest, PublishesTheNameAndConnectsAsTheInstall) {
    progressStore(h.engine()).writeString("name", "Крумпо5");
    Text* label = nullptr;
    RealtimeLobby* lobby = makeLobby(&label);
    lobby->Publish();
    h.step();
    EXPECT_EQ(service().nickname(), "Крумпо5");
    EXPECT_EQ(service().auth().userId, installId(progressStore(h.engine())));
    EXPECT_NE(service().auth().userId, "Крумпо5");
    EXPECT_EQ(service().state(), RealtimeState::Connected);
    EXPECT_EQ(label->text(), "в сети: Крумпо5");

    // Someone types another player's name: still this install's user, under the new nickname.
    progressStore(h.engine()).writeString("name", "Чужое");
    lobby->Publish();
    h.step();
    EXPECT_EQ(service().nickname(), "Чужое");
    EXPECT_EQ(service().connectedUser(), installId(progressStore(h.engine())));
}

TEST_F(RealtimeLobbyTest, AnEmptyNamePublishesNothing) {
    progressStore(h.engine()).writeString("name", "");
    RealtimeLobby* lobby = makeLobby();
    lobby->Publish();
    h.step();
    EXPECT_EQ(service().state(), RealtimeState::Offline);
    EXPECT_EQ(service().connectsAnswered(), 0);
    EXPECT_EQ(progressStore(h.engine()).readString(kInstallIdKey), "");  // nothing asked for it yet
}

TEST_F(RealtimeLobbyTest, OneLobbySurvivesAndTakesTheNewMenusLabel) {
    RealtimeLobby* first = makeLobby();
    ObjectHandle firstObject = first->objectHandle();
    ASSERT_FALSE(h.loadScene("Start"));
    ASSERT_TRUE(firstObject);
    EXPECT_EQ(RealtimeLobby::_instance.get(), first);
    EXPECT_FALSE(first->lobbyText);  // the old label went with its scene

    Text* newLabel = nullptr;
    RealtimeLobby* copy = makeLobby(&newLabel);
    ObjectHandle copyObject = copy->objectHandle();
    h.step();
    EXPECT_FALSE(copyObject);
    EXPECT_EQ(RealtimeLobby::_instance.get(), first);
    EXPECT_EQ(first->lobbyText.get(), newLabel);
    EXPECT_EQ(newLabel->text(), "не в сети");
}

}  // namespace
