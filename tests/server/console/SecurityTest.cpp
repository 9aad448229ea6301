// The console's security units: password hashes, session ids and their hashes, CSRF tokens,
// the sign-in lock, the session cookie and the no-echo password prompt.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <set>
#include <thread>

#include "server/console/Cookies.h"
#include "server/console/Lockout.h"
#include "server/console/Password.h"
#include "server/console/Secrets.h"
#include "server/console/TerminalPassword.h"
#include "server/console/Validate.h"

namespace voxserver::console {
namespace {

TEST(ConsolePassword, Argon2idHashVerifiesOnlyItsPassword) {
    std::string a = hashPassword("correct horse battery");
    std::string b = hashPassword("correct horse battery");
    ASSERT_EQ(a.rfind("$argon2id$", 0), 0u) << a;
    EXPECT_NE(a, b) << "every hash has its own salt";
    EXPECT_TRUE(verifyPassword(a, "correct horse battery"));
    EXPECT_TRUE(verifyPassword(b, "correct horse battery"));
    EXPECT_FALSE(verifyPassword(a, "correct horse batterY"));
    EXPECT_FALSE(verifyPassword(a, ""));
    EXPECT_FALSE(verifyPassword("", "correct horse battery"));
    EXPECT_FALSE(verifyPassword("$argon2id$v=19$garbage", "correct horse battery"));
    // A hash of another kind is never taken, even one that would match.
    EXPECT_FALSE(verifyPassword("$argon2i" + a.substr(9), "correct horse battery"));
}

TEST(ConsoleSecrets, SessionIdsAreRandomAndStoredOnlyAsHashes) {
    std::set<std::string> ids;
    for (int i = 0; i < 64; ++i) {
        std::string id = newSessionId();
        EXPECT_TRUE(isSessionIdShape(id)) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 64u);
    std::string id = *ids.begin();
    std::string h = sessionIdHash(id);
    EXPECT_EQ(h.size(), 64u);
    EXPECT_EQ(h.find(id), std::string::npos);
    EXPECT_EQ(h, sessionIdHash(id));
    EXPECT_NE(h, sessionIdHash(*ids.rbegin()));
    for (std::string bad : {std::string(), std::string(42, 'a'), std::string(44, 'a'),
                            std::string(42, 'a') + "=", std::string(42, 'a') + "'"})
        EXPECT_FALSE(isSessionIdShape(bad)) << bad;
}

TEST(ConsoleSecrets, CsrfTokenBelongsToItsSession) {
    std::string a = newSessionId(), b = newSessionId();
    EXPECT_EQ(csrfTokenFor(a), csrfTokenFor(a));
    EXPECT_NE(csrfTokenFor(a), csrfTokenFor(b));
    EXPECT_NE(csrfTokenFor(a), sessionIdHash(a)) << "the token must not be what the database keeps";
    EXPECT_EQ(csrfTokenFor(a).size(), 64u);
    EXPECT_TRUE(constantTimeEquals(csrfTokenFor(a), csrfTokenFor(a)));
    EXPECT_FALSE(constantTimeEquals(csrfTokenFor(a), csrfTokenFor(b)));
    EXPECT_FALSE(constantTimeEquals("", csrfTokenFor(a)));
}

TEST(ConsoleLockout, FifthWrongPasswordLocksForAWhile) {
    LoginGate g;
    const std::int64_t t = 1'000'000;
    for (int i = 1; i < kMaxWrongPasswords; ++i) {
        g = afterWrongPassword(g, t + i);
        EXPECT_FALSE(isLocked(g, t + i)) << i;
    }
    g = afterWrongPassword(g, t + 10);
    EXPECT_TRUE(isLocked(g, t + 10));
    EXPECT_TRUE(isLocked(g, t + 10 + kLockDuration.count() - 1));
    // Tries while locked neither count nor push the end further.
    LoginGate again = afterWrongPassword(g, t + 20);
    EXPECT_EQ(again.lockedUntil, g.lockedUntil);
    EXPECT_FALSE(isLocked(g, t + 10 + kLockDuration.count()));
    // After the lock, a new count of five starts.
    g = afterWrongPassword(g, t + 10 + kLockDuration.count());
    EXPECT_FALSE(isLocked(g, t + 11 + kLockDuration.count()));
    EXPECT_EQ(g.wrongPasswords, 1);
}

TEST(ConsoleCookies, SessionCookieIsHttpOnlyStrictAndScoped) {
    std::string c = sessionCookie("vox_console", "abc", std::chrono::seconds(60), true);
    for (const char* part : {"vox_console=abc", "HttpOnly", "SameSite=Strict", "Path=/console",
                             "Max-Age=60", "Secure"})
        EXPECT_NE(c.find(part), std::string::npos) << part << " in " << c;
    EXPECT_EQ(sessionCookie("n", "v", std::chrono::seconds(1), false).find("Secure"),
              std::string::npos);
    EXPECT_NE(clearedCookie("vox_console", true).find("Max-Age=0"), std::string::npos);

    EXPECT_EQ(cookieValue("a=1; vox_console=xyz; b=2", "vox_console"), "xyz");
    EXPECT_EQ(cookieValue("vox_console=xyz", "vox_console"), "xyz");
    EXPECT_EQ(cookieValue("xvox_console=no; vox_consolex=no", "vox_console"), "");
    EXPECT_EQ(cookieValue("", "vox_console"), "");
    EXPECT_EQ(cookieValue(";;=;vox_console", "vox_console"), "");
}

TEST(ConsoleValidate, KeysNamesAndText) {
    EXPECT_TRUE(isConfigKey("promocode2"));
    EXPECT_TRUE(isConfigKey("ads.interval_jump-1"));
    for (std::string bad : {std::string(), std::string("a b"), std::string("ключ"),
                            std::string("a'--"), std::string(65, 'k'), std::string("a/b")})
        EXPECT_FALSE(isConfigKey(bad)) << bad;
    EXPECT_TRUE(isOperatorName("anna.k"));
    EXPECT_FALSE(isOperatorName(std::string(33, 'a')));
    EXPECT_TRUE(isConfigValue(""));
    EXPECT_TRUE(isConfigValue("ЗИМА2027 🎁\tend"));
    for (std::string bad :
         {std::string("\xff"), std::string("\xd0"), std::string("a\nb"), std::string("\xc0\xaf"),
          std::string("\xed\xa0\x80"), std::string(1, '\0'), std::string(4097, 'v')})
        EXPECT_FALSE(isConfigValue(bad));
}

// The prompt on a real pseudo-terminal: what is typed is not echoed back, the terminal's
// settings come back afterwards, and two different entries are refused.
TEST(ConsoleTerminalPassword, TerminalDoesNotEchoThePassword) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before{};
    tcgetattr(slave, &before);
    ASSERT_TRUE(before.c_lflag & ECHO);

    std::string password, error;
    bool ok = false;
    std::FILE* prompt = std::tmpfile();
    std::thread reader([&] { ok = readNewPassword(slave, prompt, password, error); });
    // Type only once the prompt has turned echo off (a real person cannot type faster).
    for (int i = 0; i < 500; ++i) {
        termios now{};
        tcgetattr(slave, &now);
        if (!(now.c_lflag & ECHO)) break;
        usleep(2000);
    }
    const char typed[] = "s3cret-pass-word\ns3cret-pass-word\n";
    ASSERT_EQ(write(master, typed, sizeof typed - 1), static_cast<ssize_t>(sizeof typed - 1));
    reader.join();
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(password, "s3cret-pass-word");

    std::string echoed;
    char buf[256];
    fcntl(master, F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) echoed.append(buf, n);
    EXPECT_EQ(echoed.find("s3cret"), std::string::npos) << "echoed: " << echoed;
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_TRUE(after.c_lflag & ECHO) << "echo must come back after the prompt";

    std::thread second([&] { ok = readNewPassword(slave, prompt, password, error); });
    usleep(20000);
    const char differ[] = "first-password-1\nsecond-password\n";
    ASSERT_GT(write(master, differ, sizeof differ - 1), 0);
    second.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "the two passwords differ");
    std::fclose(prompt);
    close(master);
    close(slave);
}

TEST(ConsoleTerminalPassword, PipeGivesOneLineAndShortOnesAreRefused) {
    struct Case {
        std::string input;
        bool ok;
        std::string password;
    };
    for (const Case& c : {Case{"long-enough-pw\nignored\n", true, "long-enough-pw"},
                          Case{"long-enough-pw", true, "long-enough-pw"},
                          Case{"short\n", false, ""}, Case{"", false, ""}}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_EQ(write(fds[1], c.input.data(), c.input.size()),
                  static_cast<ssize_t>(c.input.size()));
        close(fds[1]);
        std::string password, error;
        std::FILE* prompt = std::tmpfile();
        EXPECT_EQ(readNewPassword(fds[0], prompt, password, error), c.ok) << c.input << error;
        if (c.ok) {
            EXPECT_EQ(password, c.password);
        }
        std::fclose(prompt);
        close(fds[0]);
    }
}

}  // namespace
}  // namespace voxserver::console
