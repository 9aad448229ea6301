// Tokens are standard HMAC-SHA256 (any tool with the key can check one; the benchmark signs its
// own), for short keys and for keys longer than a block, and only the exact token passes.
#include <gtest/gtest.h>

#include "server/Token.h"

namespace {

using voxserver::TokenSigner;

TEST(Token, IsTheStandardHmacOfItsPayload) {
    EXPECT_EQ(TokenSigner("Jefe").issue(42, 1798761600),
              "v1.42.1798761600.0bd34a914f0dfa92d3da7a3bbf73ace2ad62a16c35f96a9920f6aa9ddbec9d8c");
    EXPECT_EQ(TokenSigner(std::string(100, 'k')).issue(42, 1798761600),
              "v1.42.1798761600.4a329b4a7f95e8db2023a078127c0029821ade989af8f5b05bc1fb406be02bcc");
}

TEST(Token, OnlyTheExactUnexpiredTokenPasses) {
    TokenSigner s(std::string(64, 'a'));
    std::string t = s.issue(7, 2000);
    EXPECT_EQ(s.verify(t, 1999), 7);
    EXPECT_FALSE(s.verify(t, 2000));  // expired at its second
    for (size_t i = 0; i < t.size(); ++i) {
        std::string bad = t;
        bad[i] = bad[i] == '1' ? '2' : '1';
        EXPECT_FALSE(s.verify(bad, 1000)) << bad;
    }
    EXPECT_FALSE(s.verify(t + "0", 1000));
    EXPECT_FALSE(s.verify("v1.7.2000", 1000));
    EXPECT_FALSE(TokenSigner(std::string(64, 'b')).verify(t, 1000));
}

}  // namespace
