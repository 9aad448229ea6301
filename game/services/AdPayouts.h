// Where a watched advert pays: the wallet and the statistics, each written through at once.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

class AdPayouts {
  public:
    // RecordAccount.viewAds + 1, stored under "Ads".
    static void countView();
    static void payCoins(int32_t amount);
    static void payGems(int32_t amount);
    // A wrapper's view counter ("Ad3", "Ad4").
    static int32_t readCounter(std::string_view key, int32_t fallback);
    static void writeCounter(std::string_view key, int32_t value);
};

}  // namespace game
