// The operations console inside the server: its routes on the server's router, its storage over
// the server's database and rank index, its health page over the server's metrics; and the
// players' report of a redeemed promo code, which the console counts.
#pragma once

#include <functional>

#include "server/Api.h"
#include "server/Metrics.h"
#include "server/PgConsoleStore.h"
#include "server/console/ConsoleApi.h"

namespace voxserver {

class ConsoleRoutes {
  public:
    ConsoleRoutes(const ServerConfig& config, Pool& db, RankIndex& index, TopCache& topCache,
                  Metrics& metrics, std::function<std::int64_t()> now);
    // Adds the console's routes and POST /v1/promo/{key}/redeemed to the API's router.
    void addTo(Api& api);
    PgConsoleStore& store() { return store_; }

  private:
    class MetricsReader : public console::MetricsSource {
      public:
        explicit MetricsReader(Metrics& m) : m_(m) {}
        std::vector<console::RouteMetrics> readMetrics() override;

      private:
        Metrics& m_;
    };
    PgConsoleStore store_;
    MetricsReader metrics_;
    console::ConsoleApi console_;
};

}  // namespace voxserver
