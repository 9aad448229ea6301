// The advertising, leaderboard and promo code behaviours and their operations, under the game's
// names.
#include "game/services/ServicesTypes.h"

#include "engine/core/Operations.h"
#include "game/services/AchievementToast.h"
#include "game/services/AdReadyButton.h"
#include "game/services/AdsInitializer.h"
#include "game/services/InterstitialAd.h"
#include "game/services/LeaderBoard.h"
#include "game/services/LeaderBoardButtons.h"
#include "game/services/LoadAdScript.h"
#include "game/services/PromocodeSystem.h"
#include "game/services/QuestsCard.h"
#include "game/services/RewardedAds.h"
#include "game/services/RewardedAds1.h"
#include "game/services/RewardedAds3.h"
#include "game/services/ServerStatusText.h"
#include "game/services/ViewsLeftText.h"

namespace game {

// Adds each behaviour to the shared type registry under a string name, and chains onto it the
// methods that can be called by name. The strings are separate from the C++ identifiers, so
// renaming a class or method in code leaves its registered name as it was. Methods not listed
// here, such as PromocodeSystem::Load, get no operation name from this function.
void registerServicesTypes() {
    auto& r = vox::TypeRegistry::instance();
    r.add<AdsInitializer>("AdsInitializer").op("InitializeAds", &AdsInitializer::InitializeAds);
    r.add<InterstitialAd>("InterstitialAd")
        .op("LoadAd", &InterstitialAd::LoadAd)
        .op("ShowAd", &InterstitialAd::ShowAd);
    // LoadAd and ShowAd are inherited from RewardedAdBase, so these are pointers to the base's
    // members, registered again for each wrapper type.
    r.add<RewardedAds>("RewardedAds")
        .op("LoadAd", &RewardedAds::LoadAd)
        .op("ShowAd", &RewardedAds::ShowAd);
    // Ads3 is an operation too: calling it by name counts a view and may pay gems, with no advert
    // involved.
    r.add<RewardedAds1>("RewardedAds1")
        .op("LoadAd", &RewardedAds1::LoadAd)
        .op("ShowAd", &RewardedAds1::ShowAd)
        .op("Ads3", &RewardedAds1::Ads3);
    // The same holds for Ads4 and its count of four.
    r.add<RewardedAds3>("RewardedAds3")
        .op("LoadAd", &RewardedAds3::LoadAd)
        .op("ShowAd", &RewardedAds3::ShowAd)
        .op("Ads4", &RewardedAds3::Ads4);
    r.add<LoadAdScript>("LoadAdScript");
    r.add<AdReadyButton>("AdReadyButton").op("SayIfNotReady", &AdReadyButton::SayIfNotReady);
    // This type and the next are registered without operations, as they do their work in onStart
    // and onFrame.
    r.add<ViewsLeftText>("ViewsLeftText");
    r.add<ServerStatusText>("ServerStatusText");
    r.add<AchievementToast>("AchievementToast");
    r.add<LeaderBoardButtons>("LeaderBoardButtons")
        .op("ShowLeaderUI", &LeaderBoardButtons::ShowLeaderUI)
        .op("ShowAchievement", &LeaderBoardButtons::ShowAchievement)
        .op("ViewQuests", &LeaderBoardButtons::ViewQuests);
    // ShowLeaderUI, ShowAchievement and ViewQuests are also registered for LeaderBoardButtons;
    // each entry is bound to the method of its own class.
    r.add<LeaderBoard>("LeaderBoard")
        .op("LoginIn", &LeaderBoard::LoginIn)
        .op("UnlockAchievement", &LeaderBoard::UnlockAchievement)
        .op("PostScore", &LeaderBoard::PostScore)
        .op("GetUserScores", &LeaderBoard::GetUserScores)
        .op("ShowLeaderUI", &LeaderBoard::ShowLeaderUI)
        .op("ShowAchievement", &LeaderBoard::ShowAchievement)
        .op("IncrementEvent", &LeaderBoard::IncrementEvent)
        .op("ViewQuests", &LeaderBoard::ViewQuests);
    // Close is the same method that the card's back() runs.
    r.add<QuestsCard>("QuestsCard").op("Open", &QuestsCard::Open).op("Close", &QuestsCard::Close);
    r.add<PromocodeSystem>("PromocodeSystem")
        .op("InputPromocod", &PromocodeSystem::InputPromocod)
        .op("ClosePromoFalse", &PromocodeSystem::ClosePromoFalse);
}

}  // namespace game
