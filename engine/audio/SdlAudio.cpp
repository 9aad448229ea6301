// SDL audio subsystem sharing (SDL counts the holders itself).
#include "engine/audio/SdlAudio.h"

#include <SDL.h>

namespace vox {

bool SdlAudio::acquire(std::string& why) {
    if (held_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    held_ = true;
    return true;
}

void SdlAudio::release() {
    if (!held_) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    held_ = false;
}

}  // namespace vox
