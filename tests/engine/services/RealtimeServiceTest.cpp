// The local realtime service: connects answer a frame later, on the main thread; a connect it
// cannot start, or one the server refuses, is a log line and nothing more.
#include <gtest/gtest.h>

#include "engine/services/LocalRealtimeService.h"
#include "engine/testing/Harness.h"

using namespace vox;

namespace {

// The harness is new for each test, so the connection state and the count of answered connects
// start afresh.
struct RealtimeServiceTest : ::testing::Test {
    vox::testing::Harness h;
    // The cast is unchecked: it relies on the engine having the local service, and would be
    // undefined behaviour with another implementation.
    LocalRealtimeService& service() { return static_cast<LocalRealtimeService&>(realtime(h.engine())); }
};

TEST_F(RealtimeServiceTest, EveryEngineHasTheLocalServiceWithTheProjectSettings) {
    ASSERT_NE(h.engine().module<RealtimeService>(), nullptr);
    EXPECT_EQ(&realtime(h.engine()), h.engine().module<RealtimeService>());
    EXPECT_FALSE(realtime(h.engine()).settings().appId.empty());
}

TEST_F(RealtimeServiceTest, ConnectIsAnsweredInALaterFrame) {
    service().setNickname("Крумпо7");
    service().setAuth({"0123456789abcdef0123456789abcdef"});
    // True means that the attempt has started, not that it is connected; the state moves on in the
    // next frame.
    ASSERT_TRUE(service().connect(service().settings()));
    EXPECT_EQ(service().state(), RealtimeState::Connecting);
    h.step();
    EXPECT_EQ(service().state(), RealtimeState::Connected);
    EXPECT_EQ(service().connectedUser(), "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(h.logged("Realtime: connected as \"Крумпо7\""));

    // The same user again keeps the connection; another user connects afresh.
    ASSERT_TRUE(service().connect(service().settings()));
    // Checked without a step: the state never went back to Connecting.
    EXPECT_EQ(service().state(), RealtimeState::Connected);
    service().setAuth({"ffffffffffffffffffffffffffffffff"});
    service().connect(service().settings());
    h.step();
    EXPECT_EQ(service().connectedUser(), "ffffffffffffffffffffffffffffffff");
    // Three connects were asked for, but the repeated one for the same user needed no answer.
    EXPECT_EQ(service().connectsAnswered(), 2);
}

TEST_F(RealtimeServiceTest, FailuresAreLoggedOnly) {
    // The user id is set, so the missing app id is the sole reason to refuse; the next block turns
    // this round.
    RealtimeSettings none;
    service().setAuth({"0123456789abcdef0123456789abcdef"});
    EXPECT_FALSE(service().connect(none));
    EXPECT_TRUE(h.logged("no app id", LogLevel::Warning));

    service().setAuth({});
    EXPECT_FALSE(service().connect(service().settings()));
    EXPECT_TRUE(h.logged("no user id", LogLevel::Warning));

    service().setAuth({"0123456789abcdef0123456789abcdef"});
    service().setFailConnects(true);
    // Unlike the two refusals above, this attempt starts and returns true; the failure shows in
    // the state only after a frame.
    EXPECT_TRUE(service().connect(service().settings()));
    h.step();
    EXPECT_EQ(service().state(), RealtimeState::Failed);
    EXPECT_TRUE(service().connectedUser().empty());
    EXPECT_TRUE(h.logged("could not connect", LogLevel::Warning));
}

}  // namespace
