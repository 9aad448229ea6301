// Turning ALSA's stderr report off through its error handler, found at run time.
#include "engine/audio/AlsaReports.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace vox {

#if defined(__linux__)

namespace {
// ALSA's snd_lib_error_handler_t. What it would have said reaches the game anyway, as SDL's
// error for the device that could not be opened.
void ignoreReport(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                  const char* /*fmt*/, ...) {}
}  // namespace

void silenceAlsaReports() {
    // SDL loads ALSA on its own (at run time, on Debian); RTLD_NOLOAD finds that copy and only
    // that one, so the game neither links ALSA nor loads it where SDL uses another driver.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&ignoreReport);
    // SDL keeps its own reference; the handler stays while ALSA is loaded, and acquiring audio
    // again after SDL let it go sets it again.
    dlclose(alsa);
}

#else

void silenceAlsaReports() {}

#endif

}  // namespace vox
