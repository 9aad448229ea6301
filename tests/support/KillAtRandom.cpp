// Fork, write, SIGKILL.
#include "tests/support/KillAtRandom.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace voxtest {

std::optional<int32_t> killAtRandom(std::mt19937& rng, int maxDelayUs,
                                    const std::function<void(const Reporter&)>& writer) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    pid_t kid = fork();
    if (kid < 0) std::abort();
    if (kid == 0) {
        close(fds[0]);
        vox::log::setEcho(false);
        int out = fds[1];
        writer([out](int32_t v) {
            // Four bytes are below the pipe's atomic size: a report is whole or absent.
            if (write(out, &v, sizeof v) != sizeof v) _exit(3);
        });
        _exit(0);
    }
    close(fds[1]);
    std::optional<int32_t> last;
    int32_t v = 0;
    if (rng() % 2 == 0 && read(fds[0], &v, sizeof v) == sizeof v) last = v;
    usleep(useconds_t(rng() % unsigned(maxDelayUs + 1)));
    kill(kid, SIGKILL);
    int status = 0;
    waitpid(kid, &status, 0);
    // Whatever the child reported before it died is still in the pipe.
    while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
    close(fds[0]);
    return last;
}

int crashRounds(int fallback) {
    const char* env = std::getenv("VOX_CRASH_ROUNDS");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : fallback;
}

}  // namespace voxtest
