// Sign-in, achievements, scores and the social views.
#include "game/services/LeaderBoard.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Operations.h"
#include "engine/services/PlatformServices.h"

namespace game {

namespace {

vox::SocialService* social(vox::Engine& engine) {
    vox::PlatformServices* s = engine.module<vox::PlatformServices>();
    if (!s) vox::log::warning("LeaderBoard: no social service in this build");
    return s ? &s->social() : nullptr;
}

// The record sound is the voice jump's sound player's ("PlayRecrod"). It is found by that
// operation, so the leaderboard, which outlives every mode, does not depend on one of them.
void playRecordSound(vox::World& world) {
    for (vox::Object* o : world.objects()) {
        if (!o->activeInHierarchy() || o->destroying()) continue;
        vox::Component* c = vox::findOperationTarget(*o, "PlayRecrod");
        if (c && c->isActiveAndEnabled()) {
            vox::callOperation(*c, "PlayRecrod");
            return;
        }
    }
}

}  // namespace

LeaderBoard::LeaderBoard(vox::Engine& engine) {
    if (vox::PlatformServices* s = engine.module<vox::PlatformServices>())
        googleLeaderBoardId = s->socialConfig().idOf("leaderboard_high_score");
}

void LeaderBoard::visitFields(vox::FieldVisitor& v) {
    v.field("iosLeaderBoard", iosLeaderBoard);
    v.field("googleLeaderBoardId", googleLeaderBoardId);
}

void LeaderBoard::onCreate() {
    vox::keepFirstOrDestroyObject(mInstance, this);
}

void LeaderBoard::onStart() {
    // A copy that gave way on creation is on its way out; it must not sign in again.
    if (mInstance.get() != this) return;
    // Survival belongs to a whole root object: step out of the template's group first, so the
    // rest of the group stays with its scene.
    object().setParent(nullptr);
    object().world().markSurvivor(&object());
    leaderBoardIdLocal = googleLeaderBoardId;
    if (!playerIsLoggedIn()) LoginIn();
}

bool LeaderBoard::playerIsLoggedIn() const {
    vox::PlatformServices* s = engine().module<vox::PlatformServices>();
    return s && s->social().signedIn();
}

void LeaderBoard::LoginIn() {
    vox::SocialService* service = social(engine());
    if (!service || service->signedIn()) return;
    service->signIn([](bool ok) {
        if (ok)
            vox::log::info("You have successfully logged in");
        else
            vox::log::warning("Login failed..");
    });
}

std::string LeaderBoard::playerName() const {
    vox::PlatformServices* s = engine().module<vox::PlatformServices>();
    return s && s->social().signedIn() ? s->social().userName() : std::string();
}

void LeaderBoard::UnlockAchievement(const std::string& id) {
    if (!playerIsLoggedIn()) return;
    // The answer comes on a later frame; the engine (which holds the services) is still there.
    social(engine())->reportProgress(id, 100.0, [&engine = engine()](bool ok) {
        if (ok)
            playRecordSound(engine.world());
        else
            vox::log::warning("achievement failed..");
    });
}

void LeaderBoard::PostScore(int score) {
    vox::SocialService* service = social(engine());
    if (!service) return;
    service->reportScore(score, leaderBoardIdLocal, [](bool ok) {
        if (ok) vox::log::info("Score Posted..");
    });
}

void LeaderBoard::GetUserScores() {
    vox::SocialService* service = social(engine());
    if (!service) return;
    service->loadScores(
        leaderBoardIdLocal, [](bool, const std::vector<vox::LeaderboardEntry>& entries) {
            vox::log::info("Received " + std::to_string(entries.size()) + " scores");
        });
}

void LeaderBoard::ShowLeaderUI() {
    vox::log::info("Show Leaderboard..");
    if (!playerIsLoggedIn()) {
        LoginIn();
        return;
    }
    // Signed in, the player gets to see the board they pressed for.
    social(engine())->showLeaderboard(leaderBoardIdLocal);
}

void LeaderBoard::ShowAchievement() {
    if (vox::SocialService* service = social(engine())) service->showAchievements();
}

void LeaderBoard::IncrementEvent(const std::string& id) {
    (void)id;
}

void LeaderBoard::ViewQuests() {
    vox::log::info("clicked:ViewQuests");
    vox::log::info("User Requests Quest Acceptance");
}

}  // namespace game
