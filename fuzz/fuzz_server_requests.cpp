// Fuzz target: any bytes as one request to the online service (method, path and query, headers,
// body) go through the server's real router and handlers, with an in-memory service layer behind
// them. Every answer must be a status the API gives, with a JSON error body for every error.
//
// Input: "METHOD PATH[?QUERY]\n" then "Name: value\n" lines, a blank line, then the body. A header
// value "@token@" becomes a valid token, so the fuzzer reaches past the sign-in check too.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "fuzz/RequestText.h"
#include "protocol/Json.h"
#include "server/Api.h"

namespace {

using namespace voxserver;

// Answers every call as a well-behaved storage would, from a few maps.
class MemoryServices : public Services {
  public:
    Result<std::int64_t> signIn(const std::string& device, const std::string&) override {
        auto [it, made] = devices_.emplace(device, devices_.size() + 1);
        return {it->second, {}};
    }
    Result<voxproto::PlayerAnswer> rename(std::int64_t player, const std::string& name) override {
        return {voxproto::PlayerAnswer{player, name}, {}};
    }
    Result<voxproto::RecordAnswer> submit(std::int64_t player, const BoardConfig& b,
                                          const std::string& period, std::int64_t score,
                                          const std::string&) override {
        std::int64_t& best = best_[b.id + period][player];
        best = b.kind == BoardKind::Best ? std::max(best, score) : best + score;
        return {voxproto::RecordAnswer{best, 1}, {}};
    }
    Result<voxproto::LeaderboardPage> top(const BoardConfig& b, const std::string& period,
                                          int limit, const std::optional<Cursor>& after,
                                          std::optional<Cursor>& next) override {
        if (limit < 1 || limit > voxproto::kMaxLimit) __builtin_trap();
        next = Cursor{1, 2, after ? after->rank + 1 : 1};
        return {voxproto::LeaderboardPage{b.id, period, {{1, 1, "Я", 3}}, std::nullopt}, {}};
    }
    Result<voxproto::AroundMe> around(std::int64_t, const BoardConfig& b, const std::string& period,
                                      int k) override {
        if (k < 0 || k > voxproto::kMaxAround) __builtin_trap();
        // Now and then the storage is away: the handler must pass 503 on as JSON.
        if (period.size() % 2) return Result<voxproto::AroundMe>::fail(503, "unavailable", "away");
        return {voxproto::AroundMe{b.id, period, std::nullopt, {}}, {}};
    }
    Result<voxproto::Achievement> progress(std::int64_t, const std::string& id, double p) override {
        if (!(p >= 0 && p <= 100)) __builtin_trap();
        return {voxproto::Achievement{id, p, p >= 100}, {}};
    }
    Result<voxproto::AchievementList> achievements(std::int64_t) override {
        return {voxproto::AchievementList{}, {}};
    }
    Result<voxproto::RemoteConfig> config(std::string& etag) override {
        etag = "\"e\"";
        return {voxproto::RemoteConfig{{{"promocode1", "VOXSTART"}}}, {}};
    }
    bool healthy() override { return true; }
    int rateLimit(std::int64_t) override { return ++calls_ % 50 == 0 ? 7 : 0; }

  private:
    std::map<std::string, std::int64_t> devices_;
    std::map<std::string, std::map<std::int64_t, std::int64_t>> best_;
    int calls_ = 0;
};

struct World {
    ServerConfig config;
    TokenSigner signer{std::string(64, '7')};
    MemoryServices services;
    Metrics metrics;
    Api api;
    std::string token;
    static ServerConfig makeConfig() {
        std::string error;
        auto c = parseServerConfig(R"({"boards":[{"id":"vox_high_score","max":100000},
            {"id":"vox_high_score_weekly","schedule":"weekly"},
            {"id":"vox_football_goals","kind":"total","max":99}],
            "achievements":["vox_scream_power_5"]})",
                                   error);
        if (!c) __builtin_trap();
        return *c;
    }
    World()
        : config(makeConfig()),
          api(
              config, signer, services, metrics, [] { return std::int64_t(1798761600); },
              [] { return std::uint64_t(0); }),
          token(signer.issue(1, 1798761600 + 3600)) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    std::string_view in(reinterpret_cast<const char*>(data), size);
    HttpRequest req;
    voxfuzz::readRequestText(in, req, [](std::string& value) {
        auto at = value.find("@token@");
        if (at != std::string::npos) value.replace(at, 7, world.token);
    });

    std::string route;
    HttpResponse res = world.api.router().handle(req, route);
    static const int kStatuses[] = {200, 304, 400, 401, 404, 405, 429, 500, 503};
    bool known = false;
    for (int s : kStatuses) known = known || s == res.status;
    if (!known) __builtin_trap();
    if (res.status >= 400) {
        voxproto::ErrorBody e;
        std::string error;
        if (!voxproto::parseInto(res.body, e, error) || e.code.empty()) __builtin_trap();
    } else if (res.status == 200 && res.contentType == "application/json") {
        if (voxproto::parseBody(res.body).is_discarded()) __builtin_trap();
    }
    return 0;
}
