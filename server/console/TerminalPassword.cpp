// The no-echo password prompt of --add-operator.
#include "server/console/TerminalPassword.h"

#include <termios.h>
#include <unistd.h>

#include "server/console/Password.h"

namespace voxserver::console {

namespace {

// One line from `fd`, without its end; false at the end of input before any newline.
bool readLine(int fd, std::string& out) {
    out.clear();
    char c = 0;
    for (;;) {
        ssize_t n = ::read(fd, &c, 1);
        if (n <= 0) return !out.empty();
        if (c == '\n') return true;
        if (c != '\r' && out.size() <= kMaxPasswordBytes) out.push_back(c);
    }
}

// Echo off for as long as this lives; the terminal's settings come back however it ends.
class NoEcho {
  public:
    explicit NoEcho(int fd) : fd_(fd), on_(tcgetattr(fd, &saved_) == 0) {
        if (!on_) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        on_ = tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
    }
    ~NoEcho() {
        if (on_) tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

  private:
    int fd_;
    termios saved_{};
    bool on_;
};

}  // namespace

bool readNewPassword(int in, std::FILE* prompt, std::string& password, std::string& error) {
    bool terminal = isatty(in) == 1;
    std::string again;
    bool ok = false;
    if (terminal) {
        NoEcho quiet(in);
        std::fputs("Пароль (password): ", prompt);
        std::fflush(prompt);
        ok = readLine(in, password);
        if (ok) {
            std::fputs("Ещё раз (again): ", prompt);
            std::fflush(prompt);
            ok = readLine(in, again);
        }
    } else {
        ok = readLine(in, password);
        again = password;
    }
    if (!ok) {
        error = "no password was given";
        return false;
    }
    if (password != again) {
        error = "the two passwords differ";
        return false;
    }
    if (password.size() < kMinPasswordBytes || password.size() > kMaxPasswordBytes) {
        error = "a password has " + std::to_string(kMinPasswordBytes) + " to " +
                std::to_string(kMaxPasswordBytes) + " bytes";
        return false;
    }
    return true;
}

}  // namespace voxserver::console
