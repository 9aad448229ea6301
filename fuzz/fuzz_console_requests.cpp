// Fuzz target: any bytes as one request to the operations console (method, path and query,
// headers, body) through its real routes, over an in-memory store holding one operator with a
// live session. Every answer must be a status the console gives, with a JSON error body for every
// error, and nothing may change unless the request carried that session's CSRF token.
//
// Input: "METHOD PATH[?QUERY]\n" then "Name: value\n" lines, a blank line, then the body. In a
// header value "@session@" becomes the live session's id and "@csrf@" its CSRF token, so the
// fuzzer reaches past the session and CSRF checks too.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/RequestText.h"
#include "server/console/ConsoleApi.h"
#include "server/console/Secrets.h"
#include "tests/server/console/FakeConsoleStore.h"

namespace {

using namespace voxserver::console;

struct World {
    FakeConsoleStore store;
    std::string session = newSessionId();
    std::unique_ptr<ConsoleApi> api;
    World() {
        // A made-up hash: signing in fails, as it does for most guesses (hashing at the real
        // cost would make every run slow).
        store.operators.push_back({1, "anna", "$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHQ$aGFzaA", {}});
        store.createSession(sessionIdHash(session), 1, 1'900'000'000);
        store.players = {{7, "Крумпо", false, 0}, {8, "cheater", false, 0}};
        store.boards["vox_high_score"] = {{1, 8, "cheater", 99999, 5}, {2, 7, "Крумпо", 42, 6}};
        ConsoleOptions o;
        o.boards = {{"vox_high_score", "vox_high_score"}};
        o.now = [] { return std::int64_t(1'800'000'000); };
        api = std::make_unique<ConsoleApi>(store, nullptr, o);
    }
    // What a change without the token must leave as it was.
    std::string state() const {
        std::string s;
        for (const auto& [k, e] : store.config) s += k + "=" + e.value + ";";
        for (const auto& [b, list] : store.boards) s += b + ":" + std::to_string(list.size()) + ";";
        for (const auto& p : store.players) s += p.banned ? "b" : "-";
        return s + std::to_string(store.sessions.size());
    }
};

void substitute(std::string& value, const std::string& mark, const std::string& with) {
    for (auto at = value.find(mark); at != std::string::npos;
         at = value.find(mark, at + with.size()))
        value.replace(at, mark.size(), with);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    std::string_view in(reinterpret_cast<const char*>(data), size);
    ConsoleRequest req;
    voxfuzz::readRequestText(in, req, [](std::string& value) {
        substitute(value, "@session@", world.session);
        substitute(value, "@csrf@", csrfTokenFor(world.session));
    });
    if (!ConsoleApi::owns(req.path)) return 0;

    std::string before = world.state();
    ConsoleResponse res = world.api->handle(req);
    static const int kStatuses[] = {200, 400, 401, 403, 404, 405, 429, 500, 503};
    bool known = false;
    for (int s : kStatuses) known = known || s == res.status;
    if (!known) __builtin_trap();
    if (res.contentType == "application/json") {
        auto body = nlohmann::json::parse(res.body, nullptr, false);
        if (body.is_discarded()) __builtin_trap();
        if (res.status >= 400 && !(body.contains("error") && body["error"].contains("code")))
            __builtin_trap();
    }
    // A change went through: the request must have carried the session's token.
    if (world.state() != before && req.header("x-csrf-token") != csrfTokenFor(world.session))
        __builtin_trap();
    return 0;
}
