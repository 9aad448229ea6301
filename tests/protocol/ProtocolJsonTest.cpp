// The API types survive a trip through their JSON text, and the readers refuse what a peer must
// not send: missing fields, wrong types, fractions for integers. The name rule is checked here,
// once, for both sides.
#include <gtest/gtest.h>

#include "protocol/Json.h"

namespace {

using namespace voxproto;

// Writes values to JSON text with dump, reads them back with parseInto and compares the fields,
// then feeds the readers bad bodies and tries the rules for names and ids. The first test goes
// through roundTrip, which records a failed parse with EXPECT_TRUE and carries on, so the caller
// then compares whatever was left in the default-made value. The tests share no state and can run
// in any order.
template <typename T>
T roundTrip(const T& v) {
    T back{};
    std::string error;
    EXPECT_TRUE(parseInto(dump(v), back, error)) << error << " in " << dump(v);
    return back;
}

TEST(ProtocolJson, EveryTypeSurvivesItsText) {
    auto e = roundTrip(ErrorBody{"rate_limited", "slow down"});
    EXPECT_EQ(e.code, "rate_limited");
    EXPECT_EQ(e.message, "slow down");
    // The exact text is pinned once, because a round trip would still pass if the writer and the
    // reader both lost the outer "error" object.
    EXPECT_EQ(dump(ErrorBody{"x", "y"}), R"({"error":{"code":"x","message":"y"}})");

    auto a = roundTrip(AuthDeviceRequest{"device-1234", "Крумпо"});
    EXPECT_EQ(a.deviceId, "device-1234");
    EXPECT_EQ(a.name, "Крумпо");
    // An empty name is read back as empty and does not make the parse fail.
    EXPECT_EQ(roundTrip(AuthDeviceRequest{"device-1234", ""}).name, "");

    auto t = roundTrip(AuthDeviceAnswer{42, "tok.en", 1798761600});
    EXPECT_EQ(t.playerId, 42);
    EXPECT_EQ(t.token, "tok.en");
    EXPECT_EQ(t.expiresAt, 1798761600);

    EXPECT_EQ(roundTrip(PlayerNameRequest{"Вася"}).name, "Вася");
    auto p = roundTrip(PlayerAnswer{7, "Вася"});
    EXPECT_EQ(p.playerId, 7);

    // INT64_MAX has no exact double, so a score that passed through floating point on the way
    // would come back changed.
    auto s = roundTrip(RecordSubmit{INT64_MAX, "run-1"});
    EXPECT_EQ(s.score, INT64_MAX);
    EXPECT_EQ(s.submissionId, "run-1");
    auto r = roundTrip(RecordAnswer{25, 3});
    EXPECT_EQ(r.best, 25);
    EXPECT_EQ(r.rank, 3);

    LeaderboardPage page{"runner_best", "all", {{1, 9, "Аня", 40}, {2, 4, "Bob", 38}}, "c1"};
    auto pb = roundTrip(page);
    // ASSERT, since entries[1] is read next and a shorter list would be indexed past its end.
    ASSERT_EQ(pb.entries.size(), 2u);
    EXPECT_EQ(pb.entries[1].name, "Bob");
    EXPECT_EQ(pb.entries[1].rank, 2);
    EXPECT_EQ(pb.nextCursor, "c1");
    // A cursor that is not set must come back as no value, not as an empty string.
    page.nextCursor.reset();
    EXPECT_FALSE(roundTrip(page).nextCursor.has_value());

    AroundMe around{"jump_top", "2026-12-28", LeaderboardEntry{5, 1, "Я", 10}, page.entries};
    auto ab = roundTrip(around);
    // ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(ab.me.has_value());
    EXPECT_EQ(ab.me->rank, 5);
    EXPECT_EQ(ab.period, "2026-12-28");
    around.me.reset();
    EXPECT_FALSE(roundTrip(around).me.has_value());

    EXPECT_DOUBLE_EQ(roundTrip(AchievementProgress{62.5}).progress, 62.5);
    auto list = roundTrip(AchievementList{{{"scream_power_5", 100, true}, {"b", 0, false}}});
    ASSERT_EQ(list.achievements.size(), 2u);
    EXPECT_TRUE(list.achievements[0].unlocked);
    EXPECT_FALSE(list.achievements[1].unlocked);

    auto c = roundTrip(RemoteConfig{{{"promocode1", "VOXSTART"}, {"promocode2", "ГОЛОС"}}});
    EXPECT_EQ(c.values.at("promocode2"), "ГОЛОС");

    auto redeemed = roundTrip(PromoRedeemedAnswer{"promocode2", true});
    EXPECT_EQ(redeemed.key, "promocode2");
    EXPECT_TRUE(redeemed.counted);
    EXPECT_EQ(promoRedeemedPath("promocode2"), "/v1/promo/promocode2/redeemed");
}

TEST(ProtocolJson, ReadersRefuseWhatIsWrongAndSayWhich) {
    struct Case {
        const char* body;
        const char* says;
    };
    // Each body is paired with a part of the message it must cause. The two big numbers fail at
    // different stages: 1e400 overflows a double, so the text itself is refused, while
    // 18446744073709551615 (2^64 - 1) is read as an unsigned integer and refused only because it
    // exceeds INT64_MAX.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"score\": 1", "not valid JSON"},
        {"[1,2]", "object"},
        {R"({"submission_id":"a"})", "\"score\" is missing"},
        {R"({"score":"10","submission_id":"a"})", "\"score\" must be an integer"},
        {R"({"score":10.5,"submission_id":"a"})", "\"score\" must be an integer"},
        {R"({"score":1e400,"submission_id":"a"})", "not valid JSON"},
        {R"({"score":18446744073709551615,"submission_id":"a"})", "out of range"},
        {R"({"score":10,"submission_id":5})", "\"submission_id\" must be a string"},
        {R"({"score":true,"submission_id":"a"})", "must be an integer"},
        {R"({"score":NaN,"submission_id":"a"})", "not valid JSON"},
    };
    for (const Case& c : cases) {
        RecordSubmit s;
        std::string error;
        EXPECT_FALSE(parseInto(c.body, s, error)) << c.body;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.body << " said " << error;
    }
    // From here only the verdict is checked, not the wording.
    AchievementProgress p;
    std::string error;
    EXPECT_FALSE(parseInto(R"({"progress":"full"})", p, error));
    RemoteConfig rc;
    EXPECT_FALSE(parseInto(R"({"values":{"a":1}})", rc, error));
    AuthDeviceRequest ad;
    EXPECT_FALSE(parseInto(R"({"device_id":"abcdefgh","name":7})", ad, error));
    // A missing name and an unknown field are both accepted, so a peer may send fields this reader
    // does not know.
    EXPECT_TRUE(parseInto(R"({"device_id":"abcdefgh","extra":[1]})", ad, error)) << error;
}

TEST(ProtocolJson, InvalidUtf8IsReplacedWhenWrittenNeverThrown) {
    // The literal is split because a hex escape takes every hex digit that follows, and "b" is
    // one. The byte 0xff never occurs in UTF-8; the writer must put U+FFFD, the bytes EF BF BD, in
    // its place and keep the letters around it.
    std::string text = dump(PlayerAnswer{1, std::string("a\xff"
                                                        "b")});
    EXPECT_NE(text.find("a\xEF\xBF\xBD"
                        "b"),
              std::string::npos);
}

TEST(ProtocolJson, TheQuickWritersGiveTheSameTextAsTheTree) {
    // The reference text: the value is built as a Json tree and written without indentation, with
    // non-ASCII letters left as they are and invalid bytes replaced. dump must match it byte for
    // byte.
    auto tree = [](const auto& v) {
        return toJson(v).dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    // The names cover the kinds of escaping: quotes and backslashes, control characters with and
    // without a short escape, 0x7f which needs none, invalid and overlong bytes, an empty string
    // and a four-byte character.
    for (std::string name :
         std::vector<std::string>{"Вася", "a\"b\\c", std::string("\x01\b\f\n\r\t\x1f\x7f", 8),
                                  "\xff\xfe", "\xc0\xaf", "", "😀 emoji"}) {
        LeaderboardEntry e{3, -7, name, INT64_MIN};
        // Written first without a cursor and then with the name as cursor, so the optional field
        // is compared both absent and escaped.
        LeaderboardPage page{"b", "2026-12-28", {e, {4, 9, "x", INT64_MAX}}, std::nullopt};
        EXPECT_EQ(dump(page), tree(page)) << name;
        page.nextCursor = name;
        EXPECT_EQ(dump(page), tree(page)) << name;
        AroundMe around{"b", "all", e, {e}};
        EXPECT_EQ(dump(around), tree(around)) << name;
        // The other shape of the answer: no own entry and an empty list.
        around.me.reset();
        around.entries.clear();
        EXPECT_EQ(dump(around), tree(around)) << name;
    }
    RecordAnswer r{-1, 0};
    EXPECT_EQ(dump(r), tree(r));
}

TEST(ProtocolNames, TheNicknameRule) {
    struct Case {
        std::string raw;
        std::optional<std::string> name;
    };
    // No value means the name is refused. Length counts letters, not bytes: 16 pass and 17 do not,
    // in digits and in two-byte letters alike. The name with a zero byte is given its length of 3,
    // since a plain literal would end at the zero and test just "a".
    const Case cases[] = {
        {"Вася", "Вася"},
        {"  Вася  ", "Вася"},
        {"Крумпо Великий", "Крумпо Великий"},
        {"1234567890123456", "1234567890123456"},
        {"12345678901234567", std::nullopt},
        {"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"},  // 16 letters, 32 bytes
        {"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", std::nullopt},
        {"", std::nullopt},
        {"    ", std::nullopt},
        {"a\tb", std::nullopt},
        {"a\nb", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
        {"a\x7f", std::nullopt},
        {"\xff\xfe", std::nullopt},
        {"\xc0\xaf", std::nullopt},      // overlong '/'
        {"\xed\xa0\x80", std::nullopt},  // a surrogate
        {"\xe2\x80\xae"
         "abc",
         std::nullopt},                              // right-to-left override
        {"\xd0", std::nullopt},                      // cut short
        {"'; DROP TABLE players;--", std::nullopt},  // too long, not refused for its quotes
        {"O'Brien", "O'Brien"},
    };
    for (const Case& c : cases) EXPECT_EQ(normaliseName(c.raw), c.name) << c.raw;
}

TEST(ProtocolNames, IdsAndDeviceIds) {
    EXPECT_TRUE(isValidId("runner_best"));
    EXPECT_FALSE(isValidId(""));
    EXPECT_FALSE(isValidId("Runner"));
    EXPECT_FALSE(isValidId("../x"));
    // The three kinds have limits of their own: 33 letters are too many for an id, 65 for a
    // submission id and 129 for a device id.
    EXPECT_FALSE(isValidId(std::string(33, 'a')));
    EXPECT_TRUE(isValidDeviceId("0f3c9a2e-77aa-4b1b"));
    EXPECT_FALSE(isValidDeviceId("short"));
    EXPECT_FALSE(isValidDeviceId("spaces are out"));
    EXPECT_FALSE(isValidDeviceId(std::string(129, 'a')));
    EXPECT_TRUE(isValidSubmissionId("run-2026-12-31:3"));
    EXPECT_FALSE(isValidSubmissionId(""));
    EXPECT_FALSE(isValidSubmissionId(std::string(65, 'a')));
    EXPECT_EQ(recordsPath("skate_best"), "/v1/leaderboards/skate_best/records");
    EXPECT_EQ(aroundMePath("skate_best"), "/v1/leaderboards/skate_best/around/me");
}

}  // namespace
